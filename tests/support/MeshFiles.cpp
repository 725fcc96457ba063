/*
 * Reads ring files back in three independent ways. runAdmesh runs the admesh command and picks
 * figures out of its printed report, which defects() then compares with those of a closed solid.
 * readStl checks the size of a binary STL against its facet count and decodes the bytes itself.
 * readThreeMf walks a package through lib3mf's C interface, from model to reader to build items
 * and mesh objects, and copies the result into plain arrays.
 */
#include "tests/support/MeshFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>

#include "Model/COM/NMR_DLLInterfaces.h"

namespace {

// Gives the first integer after the label and a colon, or -1 when there is none. That equals the
// fields' defaults, so a figure missing from the report shows up in defects(). The label becomes
// part of a regular expression.
int intAfter(const std::string& text, const std::string& label) {
    const std::regex pattern(label + R"(\s*:\s*(-?\d+))");
    std::smatch m;
    return std::regex_search(text, m, pattern) ? std::stoi(m[1]) : -1;
}

// Puts four little-endian bytes together: 00 03 00 00 in hexadecimal gives 768. The casts to
// unsigned char stop bytes above 127 from being sign-extended. The caller makes sure that at + 3
// lies inside the string.
std::uint32_t u32(const std::string& b, size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Copies the bit pattern with memcpy, as reading it through a cast pointer would break the
// aliasing rules.
float f32(const std::string& b, size_t at) {
    const std::uint32_t bits = u32(b, at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

AdmeshReport runAdmesh(const std::string& stlPath) {
    AdmeshReport r;
    // Standard error joins the output, so that a message such as the shell's not finding admesh
    // reaches the text that defects() quotes.
    const std::string command = "admesh '" + stlPath + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
    // A failing exit status leaves ran false and the figures at -1, with the output kept for the
    // message.
    if (::pclose(pipe) != 0) return r;
    r.ran = r.output.find("Results produced by ADMesh") != std::string::npos;
    // "Number of facets : 768 768" and the like: the first figure is the file as read, before
    // admesh mends anything.
    r.facets = intAfter(r.output, "Number of facets");
    r.disconnectedFacets = intAfter(r.output, "Total disconnected facets");
    r.parts = intAfter(r.output, "Number of parts");
    r.degenerateFacets = intAfter(r.output, "Degenerate facets");
    r.facetsReversed = intAfter(r.output, "Facets reversed");
    r.backwardsEdges = intAfter(r.output, "Backwards edges");
    r.normalsFixed = intAfter(r.output, "Normals fixed");
    r.edgesFixed = intAfter(r.output, "Edges fixed");
    r.facetsAdded = intAfter(r.output, "Facets added");
    r.facetsRemoved = intAfter(r.output, "Facets removed");
    std::smatch m;
    if (std::regex_search(r.output, m, std::regex(R"(Volume\s*:\s*([0-9.eE+-]+))")))
        r.volume = std::stod(m[1]);
    return r;
}

// Appends one phrase per mismatch, so a single failure message shows them all: 2 parts reads
// "parts 2 (not 1); ".
std::string AdmeshReport::defects(int wantFacets) const {
    if (!ran) return "admesh did not run: " + output;
    std::string found;
    auto expect = [&](const char* what, int got, int want) {
        if (got != want)
            found += std::string(what) + " " + std::to_string(got) + " (not " + std::to_string(want) + "); ";
    };
    expect("facets", facets, wantFacets);
    expect("disconnected facets", disconnectedFacets, 0);
    expect("parts", parts, 1);
    expect("degenerate facets", degenerateFacets, 0);
    expect("facets reversed", facetsReversed, 0);
    expect("backwards edges", backwardsEdges, 0);
    expect("normals fixed", normalsFixed, 0);
    expect("edges fixed", edgesFixed, 0);
    expect("facets added", facetsAdded, 0);
    expect("facets removed", facetsRemoved, 0);
    // Zero is also what remains when the report held no volume line, so that case is reported here
    // too.
    if (!(volume > 0.0)) found += "volume " + std::to_string(volume) + "; ";
    return found;
}

bool readStl(const std::string& path, StlFile& out) {
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header takes 80 bytes and the facet count 4. A file that could not be opened gives an
    // empty string and ends here as well.
    if (b.size() < 84) return false;
    out.header = b.substr(0, 80);
    out.count = u32(b, 80);
    // Each facet takes 50 bytes: 12 for the normal, 36 for the corners, 2 for the attribute. So
    // 768 facets need 84 + 38400 = 38484 bytes. Widening the count first keeps the product from
    // wrapping at 32 bits, and the equality makes every later offset valid.
    if (b.size() != 84 + 50 * static_cast<size_t>(out.count)) return false;
    out.triangles.resize(out.count);
    for (unsigned t = 0; t < out.count; ++t) {
        const size_t at = 84 + 50 * static_cast<size_t>(t);
        StlTriangle& tri = out.triangles[t];
        for (int k = 0; k < 3; ++k) tri.normal[k] = f32(b, at + 4 * k);
        // The corners follow the 12-byte normal: coordinate y (k = 1) of the last corner (c = 2)
        // starts at 12 + 24 + 4 = 40 within the facet.
        for (int c = 0; c < 3; ++c) {
            for (int k = 0; k < 3; ++k) tri.corners[c][k] = f32(b, at + 12 + 12 * c + 4 * k);
        }
        tri.attribute = static_cast<unsigned char>(b[at + 48]) | static_cast<unsigned char>(b[at + 49]) << 8;
    }
    return true;
}

// Adds to out without clearing it, so the caller passes a fresh ThreeMfMesh. After a failure out
// may be partly filled, and why names the step that failed.
bool readThreeMf(const std::string& path, ThreeMfMesh& out, std::string& why) {
    std::vector<NMR::PLib3MFBase*> handles;
    // Every return goes through here, which releases the handles newest first. A new handle
    // therefore has to be pushed as soon as it is obtained, or an early return would leak it.
    auto done = [&](bool ok, const std::string& reason) {
        for (auto it = handles.rbegin(); it != handles.rend(); ++it) NMR::lib3mf_release(*it);
        why = reason;
        return ok;
    };
    NMR::PLib3MFModel* model = nullptr;
    if (NMR::lib3mf_createmodel(&model) != LIB3MF_OK) return done(false, "createmodel");
    handles.push_back(model);
    NMR::PLib3MFModelReader* reader = nullptr;
    if (NMR::lib3mf_model_queryreader(model, "3mf", &reader) != LIB3MF_OK) return done(false, "queryreader");
    handles.push_back(reader);
    if (NMR::lib3mf_reader_readfromfileutf8(reader, path.c_str()) != LIB3MF_OK) return done(false, "read");
    DWORD unit = 0;
    if (NMR::lib3mf_model_getunit(model, &unit) != LIB3MF_OK) return done(false, "getunit");
    out.millimetres = unit == NMR::MODELUNIT_MILLIMETER;
    DWORD metadataCount = 0;
    if (NMR::lib3mf_model_getmetadatacount(model, &metadataCount) != LIB3MF_OK) return done(false, "getmetadatacount");
    for (DWORD m = 0; m < metadataCount; ++m) {
        ULONG keySize = 0, valueSize = 0;
        // The first pair of calls passes no buffer and only asks for the lengths; the second pair
        // fills buffers with one more byte for the terminating zero.
        if (NMR::lib3mf_model_getmetadatakeyutf8(model, m, nullptr, 0, &keySize) != LIB3MF_OK ||
            NMR::lib3mf_model_getmetadatavalueutf8(model, m, nullptr, 0, &valueSize) != LIB3MF_OK)
            return done(false, "metadata sizes");
        std::vector<char> key(keySize + 1), value(valueSize + 1);
        if (NMR::lib3mf_model_getmetadatakeyutf8(model, m, key.data(), keySize + 1, &keySize) != LIB3MF_OK ||
            NMR::lib3mf_model_getmetadatavalueutf8(model, m, value.data(), valueSize + 1, &valueSize) != LIB3MF_OK)
            return done(false, "metadata");
        out.metadata.emplace_back(std::string(key.data()), std::string(value.data()));
    }

    NMR::PLib3MFModelBuildItemIterator* items = nullptr;
    if (NMR::lib3mf_model_getbuilditems(model, &items) != LIB3MF_OK) return done(false, "getbuilditems");
    handles.push_back(items);
    BOOL more = false;
    while (NMR::lib3mf_builditemiterator_movenext(items, &more) == LIB3MF_OK && more) ++out.buildItems;

    NMR::PLib3MFModelResourceIterator* objects = nullptr;
    if (NMR::lib3mf_model_getmeshobjects(model, &objects) != LIB3MF_OK) return done(false, "getmeshobjects");
    handles.push_back(objects);
    while (NMR::lib3mf_resourceiterator_movenext(objects, &more) == LIB3MF_OK && more) {
        NMR::PLib3MFModelResource* object = nullptr;
        if (NMR::lib3mf_resourceiterator_getcurrent(objects, &object) != LIB3MF_OK)
            return done(false, "getcurrent");
        handles.push_back(object);
        // Further mesh objects are counted but not read, so the geometry is the first object's
        // alone and a test can still see that there were more.
        if (++out.objects > 1) continue;
        DWORD vertexCount = 0, triangleCount = 0;
        if (NMR::lib3mf_meshobject_getvertexcount(object, &vertexCount) != LIB3MF_OK ||
            NMR::lib3mf_meshobject_gettrianglecount(object, &triangleCount) != LIB3MF_OK) {
            return done(false, "counts");
        }
        std::vector<NMR::MODELMESHVERTEX> v(vertexCount);
        std::vector<NMR::MODELMESHTRIANGLE> t(triangleCount);
        if (NMR::lib3mf_meshobject_getvertices(object, v.data(), vertexCount, nullptr) != LIB3MF_OK ||
            NMR::lib3mf_meshobject_gettriangleindices(object, t.data(), triangleCount, nullptr) !=
                LIB3MF_OK) {
            return done(false, "geometry");
        }
        for (const auto& p : v)
            out.vertices.push_back({p.m_fPosition[0], p.m_fPosition[1], p.m_fPosition[2]});
        for (const auto& i : t) out.triangles.push_back({i.m_nIndices[0], i.m_nIndices[1], i.m_nIndices[2]});
    }
    if (out.objects == 0) return done(false, "no mesh object");
    return done(true, "");
}
