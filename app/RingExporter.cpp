#include "app/RingExporter.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Model/COM/NMR_DLLInterfaces.h"
#include "app/DesignOptions.h"
#include "design/RingPipeline.h"
#include "files/AtomicFileWriter.h"
#include "ring/RingLaying.h"
#include "ring/RingStl.h"

namespace {

// The process's umask, read without setting it: umask(2) can only be read by setting it, and a
// batch writes from several threads at once, where one thread's umask(0) would let another make
// its file writable by all (or leave the process's umask at 0). The kernel says it in
// /proc/self/status; without that, the set-and-restore runs once, on the first call.
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "Umask:") != 0) continue;
        const unsigned long mask = std::strtoul(line.c_str() + 6, nullptr, 8);
        return static_cast<mode_t>(mask & 0777);
    }
    static const mode_t once = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }();
    return once;
}

// ENAMETOOLONG, said as what the system accepts.
std::string tooLong() {
    return "the path is too long: the system takes at most " + std::to_string(PATH_MAX - 1) +
           " bytes, and " + std::to_string(NAME_MAX) + " for each name in it";
}

std::string errorText() { return std::strerror(errno); }

bool endsWithNoCase(const std::string& text, const std::string& tail) {
    if (text.size() < tail.size()) return false;
    return std::equal(
        tail.begin(), tail.end(), text.end() - static_cast<std::ptrdiff_t>(tail.size()),
        [](char want, char got) { return std::tolower(static_cast<unsigned char>(got)) == want; });
}

// lib3mf, opened on the first 3MF the process writes: an STL export (and the whole command line
// but for a .3mf) never loads it, nor the zip and crypto libraries it brings. The functions are
// those of NMR_DLLInterfaces.h, the 1.x interface, whose library is lib3MF.so.1.
struct Lib3mf {
    decltype(&NMR::lib3mf_createmodel) createmodel = nullptr;
    decltype(&NMR::lib3mf_model_setunit) setunit = nullptr;
    decltype(&NMR::lib3mf_model_addmetadatautf8) addmetadata = nullptr;
    decltype(&NMR::lib3mf_model_addmeshobject) addmeshobject = nullptr;
    decltype(&NMR::lib3mf_meshobject_setgeometry) setgeometry = nullptr;
    decltype(&NMR::lib3mf_model_addbuilditem) addbuilditem = nullptr;
    decltype(&NMR::lib3mf_object_setuuidutf8) setobjectuuid = nullptr;
    decltype(&NMR::lib3mf_builditem_setuuidutf8) setitemuuid = nullptr;
    decltype(&NMR::lib3mf_model_setbuilduuidutf8) setbuilduuid = nullptr;
    decltype(&NMR::lib3mf_model_querywriter) querywriter = nullptr;
    decltype(&NMR::lib3mf_writer_getstreamsize) getstreamsize = nullptr;
    decltype(&NMR::lib3mf_writer_writetobuffer) writetobuffer = nullptr;
    decltype(&NMR::lib3mf_getlasterror) getlasterror = nullptr;
    decltype(&NMR::lib3mf_release) release = nullptr;
    std::string failure;  // why it cannot be used; empty when every function is there
};

template <typename Function>
void take(void* library, const char* name, Function& function, std::string& failure) {
    function = reinterpret_cast<Function>(library != nullptr ? ::dlsym(library, name) : nullptr);
    if (function == nullptr && failure.empty()) failure = std::string("lib3mf has no ") + name;
}

// Opened once per process, whichever thread asks first (a batch writes from many).
const Lib3mf& lib3mf() {
    static const Lib3mf loaded = [] {
        Lib3mf l;
        void* library = ::dlopen("lib3MF.so.1", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = ::dlerror();
            l.failure = std::string("lib3mf cannot be loaded: ") + (why ? why : "lib3MF.so.1");
            return l;
        }
        take(library, "lib3mf_createmodel", l.createmodel, l.failure);
        take(library, "lib3mf_model_setunit", l.setunit, l.failure);
        take(library, "lib3mf_model_addmetadatautf8", l.addmetadata, l.failure);
        take(library, "lib3mf_model_addmeshobject", l.addmeshobject, l.failure);
        take(library, "lib3mf_meshobject_setgeometry", l.setgeometry, l.failure);
        take(library, "lib3mf_model_addbuilditem", l.addbuilditem, l.failure);
        take(library, "lib3mf_object_setuuidutf8", l.setobjectuuid, l.failure);
        take(library, "lib3mf_builditem_setuuidutf8", l.setitemuuid, l.failure);
        take(library, "lib3mf_model_setbuilduuidutf8", l.setbuilduuid, l.failure);
        take(library, "lib3mf_model_querywriter", l.querywriter, l.failure);
        take(library, "lib3mf_writer_getstreamsize", l.getstreamsize, l.failure);
        take(library, "lib3mf_writer_writetobuffer", l.writetobuffer, l.failure);
        take(library, "lib3mf_getlasterror", l.getlasterror, l.failure);
        take(library, "lib3mf_release", l.release, l.failure);
        return l;
    }();
    return loaded;
}

// Every handle lib3mf gives out is released when this goes, whatever failed on the way.
class Lib3mfHandles {
public:
    explicit Lib3mfHandles(const Lib3mf& library) : library(library) {}
    ~Lib3mfHandles() {
        for (auto it = handles.rbegin(); it != handles.rend(); ++it) library.release(*it);
    }
    void keep(NMR::PLib3MFBase* handle) {
        if (handle != nullptr) handles.push_back(handle);
    }

private:
    const Lib3mf& library;
    std::vector<NMR::PLib3MFBase*> handles;
};

std::string lib3mfFailure(const Lib3mf& library, const char* call, LIB3MFRESULT result, NMR::PLib3MFBase* instance) {
    std::string message = std::string("lib3mf ") + call + " failed (" + std::to_string(result) + ")";
    DWORD code = 0;
    LPCSTR text = nullptr;
    if (instance != nullptr && library.getlasterror(instance, &code, &text) == LIB3MF_OK && text != nullptr) {
        message += ": " + std::string(text);
    }
    return message;
}

// The package's identifiers (the object's, the build's and its item's) from the solid itself:
// lib3mf would draw random ones, so that one ring's file had new bytes at every export. Two
// 64-bit FNV-1a hashes of the vertices and triangles and of the identifier's role, set out as
// an RFC 9562 version 8 UUID: the same solid gets the same file, different solids differ.
std::string uuidOf(const RingSolid& mesh, const char* role) {
    std::uint64_t h1 = 0xcbf29ce484222325ull, h2 = 0x84222325cbf29ce4ull;
    auto mix = [&](const void* data, std::size_t size) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (std::size_t k = 0; k < size; ++k) {
            h1 = (h1 ^ p[k]) * 0x100000001b3ull;
            h2 = (h2 ^ p[k]) * 0x100000001b3ull;
            h2 ^= h2 >> 29;
        }
    };
    mix(role, std::strlen(role) + 1);
    if (!mesh.vertices.empty()) mix(mesh.vertices.data(), mesh.vertices.size() * sizeof(mesh.vertices[0]));
    if (!mesh.triangles.empty()) mix(mesh.triangles.data(), mesh.triangles.size() * sizeof(mesh.triangles[0]));
    unsigned char b[16];
    for (int k = 0; k < 8; ++k) {
        b[k] = static_cast<unsigned char>(h1 >> (8 * k));
        b[8 + k] = static_cast<unsigned char>(h2 >> (8 * k));
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x80);  // version 8
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // the RFC's variant
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

// lib3mf 1.x writes a metadata value into the XML as it is given, and reads it back as it stands:
// the text's markup characters are escaped here, so that the package is well-formed for every
// reader (a "&" or "<" of an inscription would otherwise end PrusaSlicer's import).
std::string xmlText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

}  // namespace

RingExporter::Metadata RingExporter::metadataOf(const RingDesign* design) {
    if (design == nullptr) return {{"Application", DesignOptions::application}};
    return DesignOptions::threeMfMetadata(*design);
}

RingExporter::Format RingExporter::formatOf(const std::string& path) {
    if (endsWithNoCase(path, ".stl")) return Format::Stl;
    if (endsWithNoCase(path, ".3mf")) return Format::ThreeMf;
    return Format::Unknown;
}

bool RingExporter::threeMfBytes(const RingSolid& mesh, const Metadata& metadata, std::string& bytes,
                                std::string& why) {
    const Lib3mf& l3 = lib3mf();
    if (!l3.failure.empty()) return why = l3.failure, false;
    Lib3mfHandles handles(l3);
    NMR::PLib3MFModel* model = nullptr;
    LIB3MFRESULT result = l3.createmodel(&model);
    handles.keep(model);
    if (result != LIB3MF_OK) return why = lib3mfFailure(l3, "createmodel", result, nullptr), false;
    result = l3.setunit(model, NMR::MODELUNIT_MILLIMETER);
    if (result != LIB3MF_OK) return why = lib3mfFailure(l3, "setunit", result, model), false;
    for (const auto& entry : metadata) {
        result = l3.addmetadata(model, entry.first.c_str(), xmlText(entry.second).c_str());
        if (result != LIB3MF_OK) return why = lib3mfFailure(l3, "addmetadata", result, model), false;
    }

    NMR::PLib3MFModelMeshObject* object = nullptr;
    result = l3.addmeshobject(model, &object);
    handles.keep(object);
    if (result != LIB3MF_OK) return why = lib3mfFailure(l3, "addmeshobject", result, model), false;
    result = l3.setobjectuuid(object, uuidOf(mesh, "object").c_str());
    if (result != LIB3MF_OK) return why = lib3mfFailure(l3, "setuuid", result, object), false;

    std::vector<NMR::MODELMESHVERTEX> vertices(mesh.vertices.size());
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        const ofVec3f& p = mesh.vertices[v];
        vertices[v].m_fPosition[0] = p.x;
        vertices[v].m_fPosition[1] = p.y;
        vertices[v].m_fPosition[2] = p.z;
    }
    std::vector<NMR::MODELMESHTRIANGLE> triangles(mesh.triangles.size());
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        for (int k = 0; k < 3; ++k) triangles[t].m_nIndices[k] = mesh.triangles[t][k];
    }
    result = l3.setgeometry(object, vertices.data(), static_cast<DWORD>(vertices.size()),
                                                triangles.data(), static_cast<DWORD>(triangles.size()));
    if (result != LIB3MF_OK) return why = lib3mfFailure(l3, "setgeometry", result, object), false;

    // Without a build item the package holds no part to print.
    NMR::PLib3MFModelBuildItem* item = nullptr;
    result = l3.addbuilditem(model, object, nullptr, &item);
    handles.keep(item);
    if (result != LIB3MF_OK) return why = lib3mfFailure(l3, "addbuilditem", result, model), false;
    result = l3.setitemuuid(item, uuidOf(mesh, "item").c_str());
    if (result != LIB3MF_OK) return why = lib3mfFailure(l3, "setuuid", result, item), false;
    result = l3.setbuilduuid(model, uuidOf(mesh, "build").c_str());
    if (result != LIB3MF_OK) return why = lib3mfFailure(l3, "setbuilduuid", result, model), false;

    NMR::PLib3MFModelWriter* writer = nullptr;
    result = l3.querywriter(model, "3mf", &writer);
    handles.keep(writer);
    if (result != LIB3MF_OK) return why = lib3mfFailure(l3, "querywriter", result, model), false;
    ULONG64 size = 0;
    result = l3.getstreamsize(writer, &size);
    if (result != LIB3MF_OK) return why = lib3mfFailure(l3, "getstreamsize", result, writer), false;
    std::string out(static_cast<size_t>(size), '\0');
    result = l3.writetobuffer(writer, reinterpret_cast<BYTE*>(&out[0]), size);
    if (result != LIB3MF_OK) return why = lib3mfFailure(l3, "writetobuffer", result, writer), false;
    bytes.swap(out);
    return true;
}

bool RingExporter::fail(std::string reason) {
    why = std::move(reason);
    return false;
}

bool RingExporter::write(const RingSolid& mesh, const RingMeasure& measure, const std::string& path,
                         bool replace, const RingDesign* design) {
    why.clear();
    if (formatOf(path) == Format::Unknown) return fail(path + ": the file name must end in .stl or .3mf");
    const std::string refusal = RingPipeline::refusalOf(measure, mesh);
    if (!refusal.empty()) return fail(refusal);
    return writeSolid(mesh, metadataOf(design), path, replace);
}

bool RingExporter::write(const RingBuild& build, const std::string& path, bool replace) {
    why.clear();
    if (formatOf(path) == Format::Unknown) return fail(path + ": the file name must end in .stl or .3mf");
    if (!build.refusal.empty()) return fail(build.refusal);
    return writeSolid(build.solid, metadataOf(&build.design), path, replace);
}

bool RingExporter::writeSolid(const RingSolid& mesh, const Metadata& metadata, const std::string& path,
                              bool replace) {
    const Format format = formatOf(path);
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, std::max<size_t>(slash, 1));
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0) {
        if (errno == ENAMETOOLONG || path.size() >= PATH_MAX) return fail(tooLong());
        return fail(folder + (errno == ENOENT || errno == ENOTDIR ? ": no such folder" : ": " + errorText()));
    }
    if (!S_ISDIR(info.st_mode)) return fail(folder + ": no such folder");
    if (path.size() >= PATH_MAX) return fail(tooLong());
    if (::access(folder.c_str(), W_OK) != 0) return fail(folder + ": the folder cannot be written");
    if (!replace && ::lstat(path.c_str(), &info) == 0) {
        return fail(path + ": the file exists");
    }

    // Every file lies as it is printed; the design's solid stays as the views show it.
    const RingSolid laid = RingLaying::laid(mesh);
    std::string bytes;
    if (format == Format::Stl) {
        bytes = RingStl::bytes(laid);
    } else {
        std::string libraryFailure;
        if (!threeMfBytes(laid, metadata, bytes, libraryFailure)) return fail(path + ": " + libraryFailure);
    }
    // The check above gives the plain message; the writer's no-replace link is what keeps a
    // file that appears meanwhile. An exported file is the user's document, readable by others
    // as their umask allows.
    AtomicFileWriter writer;
    const auto ifExists = replace ? AtomicFileWriter::IfExists::Replace : AtomicFileWriter::IfExists::Fail;
    if (!writer.write(path, bytes, ifExists, 0666 & ~currentUmask()))
        return fail(path + ": " + writer.failure());
    return true;
}
