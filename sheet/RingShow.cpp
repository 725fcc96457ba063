/*
 * Draws a ring's picture or sheet in memory, then puts the finished bytes on disk. Both writers
 * run checkTarget, the renderer and put in that order and return at the first step that fails.
 * With checkTarget first, a bad target costs no drawing; with put last, a failed drawing leaves
 * any file at the target as it was.
 */
#include "sheet/RingShow.h"

#include <sys/stat.h>
#include <unistd.h>

#include "files/AtomicFileWriter.h"

namespace {

mode_t currentUmask() {
    // POSIX umask can be read only by setting it, so the second call puts the old mask back;
    // without it the process would go on creating files with mask 0.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The plain refusals before any work: a missing or unwritable folder, a file in the way.
bool checkTarget(const ShowTarget& target, std::string& error) {
    if (target.path.empty() || target.path.back() == '/') {
        error = (target.path.empty() ? std::string("the file name") : target.path) + ": names no file";
        return false;
    }
    const std::size_t slash = target.path.rfind('/');
    // The slash stays in the folder: "out/ring.png" gives "out/", "/ring.png" gives "/", and a
    // bare "ring.png" gives ".".
    const std::string folder = slash == std::string::npos ? "." : target.path.substr(0, slash + 1);
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = folder + ": no such folder";
        return false;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        error = folder + ": the folder cannot be written";
        return false;
    }
    // lstat does not follow links, so even a dangling symbolic link counts as a file in the way.
    if (!target.replace && ::lstat(target.path.c_str(), &info) == 0) {
        error = target.path + ": the file exists";
        return false;
    }
    return true;
}

// A shown file is the user's document, readable by others as their umask allows; the no-replace
// link keeps a file that appears meanwhile.
bool put(const ShowTarget& target, const std::string& bytes, std::string& error) {
    AtomicFileWriter writer;
    const auto ifExists = target.replace ? AtomicFileWriter::IfExists::Replace : AtomicFileWriter::IfExists::Fail;
    // With a umask of 022 the mode is 0644.
    if (!writer.write(target.path, bytes, ifExists, 0666 & ~currentUmask())) {
        error = target.path + ": " + writer.failure();
        return false;
    }
    return true;
}

}  // namespace

bool writeRingPicture(const PictureMesh& mesh, const std::string& metal, PictureView view, int width, int height,
                      const ShowTarget& target, std::string& error) {
    if (!checkTarget(target, error)) return false;
    PictureImage image;
    if (!RingPicture::render(mesh, RingPicture::metalOrSilver(metal), view, width, height, image, error)) return false;
    const std::string bytes = RingPicture::encodePng(image);
    if (bytes.empty()) {
        error = target.path + ": the picture could not be encoded as PNG";
        return false;
    }
    return put(target, bytes, error);
}

bool writeRingSheet(const SheetContent& content, const ShowTarget& target, std::string& error) {
    if (!checkTarget(target, error)) return false;
    std::string pdf;
    if (!RingSheet::render(content, pdf, error)) return false;
    return put(target, pdf, error);
}
