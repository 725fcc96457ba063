#include "panel/settings/AtomicFileWriter.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "panel/settings/SafeFileReader.h"

namespace {

// A POSIX system gives up after this many links in a row (ELOOP); so do we.
constexpr int maxLinkHops = 40;

// Up to and including the last '/', or empty when there is none.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.empty() ? "." : path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string errorText(int error = errno) { return std::strerror(error); }

}  // namespace

AtomicFileWriter::AtomicFileWriter(FileOps& calls) : ops(calls) {}

bool AtomicFileWriter::fail(std::string reason) {
    why = std::move(reason);
    return false;
}

bool AtomicFileWriter::write(const std::string& path, const std::string& bytes) {
    why.clear();
    Target target;
    if (!resolve(path, target) || !prepareDirectory(target)) return false;

    std::string temporary;
    int fd = -1;
    if (!createTemporary(target, temporary, fd)) return false;
    if (!writeAll(fd, bytes) || !syncAndClose(fd) || !putInPlace(temporary, target)) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    return syncDirectory(target.directory);
}

bool AtomicFileWriter::putInPlace(const std::string& temporary, const Target& target) {
    if (ops.rename(temporary.c_str(), target.path.c_str()) != 0) return fail(errorText());
    return true;
}

// Follows symbolic links to the file that is really meant, so that the rename replaces that
// file and the link keeps pointing at it.
bool AtomicFileWriter::resolve(const std::string& path, Target& target) {
    if (path.empty() || path.back() == '/') return fail("no file name");
    target.path = path;
    for (int hops = 0;; ++hops) {
        struct stat info;
        if (::lstat(target.path.c_str(), &info) != 0) {
            if (errno != ENOENT) return fail(errorText());
            break;
        }
        if (S_ISLNK(info.st_mode)) {
            if (hops == maxLinkHops) return fail(errorText(ELOOP));
            std::vector<char> link(PATH_MAX + 1);
            const ssize_t length = ::readlink(target.path.c_str(), link.data(), link.size());
            if (length < 0) return fail(errorText());
            if (static_cast<size_t>(length) >= link.size()) return fail(errorText(ENAMETOOLONG));
            const std::string next(link.data(), static_cast<size_t>(length));
            target.path = next[0] == '/' ? next : directoryOf(target.path) + next;
            target.throughLink = true;
            continue;
        }
        if (!S_ISREG(info.st_mode)) return fail(SafeFileReader::describeNonRegular(info.st_mode));
        target.exists = true;
        target.mode = info.st_mode & 0777;
        break;
    }
    if (target.path.back() == '/') return fail("the symbolic link does not name a file");
    target.directory = directoryOf(target.path);
    return true;
}

// A dangling link names the file to create, but a link into a missing directory is more likely
// stale than meant: only the directories of the path itself are made.
bool AtomicFileWriter::prepareDirectory(const Target& target) {
    if (target.exists) return true;
    if (!target.throughLink) return makeDirectories(target.directory);
    if (!isDirectory(target.directory)) return fail("the symbolic link points into a missing directory");
    return true;
}

bool AtomicFileWriter::makeDirectories(const std::string& directory) {
    for (size_t slash = directory.find('/', 1); slash != std::string::npos;
         slash = directory.find('/', slash + 1)) {
        const std::string prefix = directory.substr(0, slash);
        if (isDirectory(prefix)) continue;
        // The XDG rule for configuration directories: private to the user, whatever the umask.
        if (::mkdir(prefix.c_str(), 0700) == 0) {
            if (::chmod(prefix.c_str(), 0700) != 0) return fail(prefix + ": " + errorText());
            continue;
        }
        if (errno == EEXIST && isDirectory(prefix)) continue;
        if (errno == EEXIST) return fail(prefix + " is not a directory");
        return fail("could not create directory " + prefix + ": " + errorText());
    }
    return true;
}

bool AtomicFileWriter::createTemporary(const Target& target, std::string& temporary, int& fd) {
    temporary = target.directory + "." + target.path.substr(target.directory.size()) + ".XXXXXX";
    fd = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) return fail("could not create a temporary file: " + errorText());
    if (target.exists && ::fchmod(fd, target.mode) != 0) {
        fail(errorText());
        ::close(fd);
        fd = -1;
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool AtomicFileWriter::writeAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ops.write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errorText());
        }
        if (n == 0) return fail(errorText(ENOSPC));
        written += static_cast<size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::syncAndClose(int& fd) {
    int synced;
    do {
        synced = ops.fsync(fd);
    } while (synced != 0 && errno == EINTR);
    if (synced != 0) return fail(errorText());
    // Some file systems report a failed write only when the file is closed.
    const int closed = ops.close(fd);
    fd = -1;
    if (closed != 0) return fail(errorText());
    return true;
}

// The rename is durable only once the directory is.
bool AtomicFileWriter::syncDirectory(const std::string& directory) {
    const int dirFd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return fail("the directory could not be synced: " + errorText());
    int dirSynced;
    do {
        dirSynced = ops.fsync(dirFd);
    } while (dirSynced != 0 && errno == EINTR);
    const int dirError = errno;
    ::close(dirFd);
    // A file system that cannot sync directories at all says so with EINVAL.
    if (dirSynced != 0 && dirError != EINVAL) {
        return fail("the directory could not be synced: " + errorText(dirError));
    }
    return true;
}
