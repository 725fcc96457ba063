#include "files/AtomicFileWriter.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "files/SafeFileReader.h"

namespace {

// A POSIX system gives up after this many links in a row (ELOOP); so do we.
constexpr int maxLinkHops = 40;
// How long a write waits for a free temporary name when every one is held by a running write,
// in steps of a millisecond.
constexpr int claimRounds = 5000;

const char* const alreadyExists = "a file of that name already exists";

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

int lock(int fd, int how) {
    int locked;
    do {
        locked = ::flock(fd, how);
    } while (locked != 0 && errno == EINTR);
    return locked;
}

// Whether the file open as fd is still the one at `name`.
bool stillNamed(int fd, const std::string& name) {
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(FileOps& calls) : ops(calls) {}

bool AtomicFileWriter::fail(std::string reason) {
    why = std::move(reason);
    return false;
}

bool AtomicFileWriter::write(const std::string& path, const std::string& bytes, IfExists ifExists,
                             mode_t newFileMode) {
    why.clear();
    Target target;
    target.mode = newFileMode & 0777;
    if (!resolve(path, ifExists, target) || !prepareDirectory(target)) return false;
    removeStaleTemporaries(target);

    Temporary temporary;
    if (!createTemporary(target, temporary)) return false;
    const bool placed = writeAll(temporary.fd, bytes) && syncAndClose(temporary.fd) &&
                        putInPlace(temporary, target, ifExists);
    discard(temporary);
    return placed && syncDirectory(target.directory);
}

// Follows symbolic links to the file that is really meant, so that the rename replaces that
// file and the link keeps pointing at it. In no-replace mode nothing may be at the path at all.
bool AtomicFileWriter::resolve(const std::string& path, IfExists ifExists, Target& target) {
    if (path.empty() || path.back() == '/') return fail("no file name");
    target.path = path;
    if (ifExists == IfExists::Fail) {
        struct stat info;
        if (::lstat(path.c_str(), &info) == 0) return fail(alreadyExists);
        if (errno != ENOENT) return fail(errorText());
        target.directory = directoryOf(path);
        return true;
    }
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
        // The old mode's bits, but never a file its owner could not read back or replace.
        target.mode = (info.st_mode & 0777) | S_IRUSR | S_IWUSR;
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

std::string AtomicFileWriter::temporaryName(int index) {
    static const char hex[] = "0123456789abcdef";
    std::string name = ".trivolute-tmp-00";
    name[name.size() - 2] = hex[(index >> 4) & 15];
    name[name.size() - 1] = hex[index & 15];
    return name;
}

// Only temporaries this user owns and no write holds locked: a write in progress, here or in
// another instance, keeps its lock until its file has its final name. A fixed handful of names
// is looked at, never the whole folder.
void AtomicFileWriter::removeStaleTemporaries(const Target& target) const {
    for (int index = 0; index < temporaryNameCount; ++index) {
        const std::string path = target.directory + temporaryName(index);
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info;
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            lock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, path)) {
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
}

template <typename Attempt>
bool AtomicFileWriter::claimTemporaryName(const Target& target, Temporary& temporary, Attempt attempt) {
    for (int round = 0; round < claimRounds; ++round) {
        for (int index = 0; index < temporaryNameCount; ++index) {
            const std::string name = target.directory + temporaryName(index);
            if (attempt(name)) {
                temporary.name = name;
                return true;
            }
            if (errno != EEXIST) return false;
        }
        removeStaleTemporaries(target);
        const timespec pause = {0, 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    errno = EEXIST;
    return false;
}

bool AtomicFileWriter::createTemporary(const Target& target, Temporary& temporary) {
    temporary.fd = ops.openUnnamed(target.directory.empty() ? "." : target.directory.c_str());
    if (temporary.fd < 0) {
        if (!createNamedTemporary(target, temporary)) return false;
    } else if (lock(temporary.fd, LOCK_EX) != 0) {
        fail("could not lock the temporary file: " + errorText());
        discard(temporary);
        return false;
    }
    if (::fchmod(temporary.fd, target.mode) != 0) {
        fail(errorText());
        discard(temporary);
        return false;
    }
    // The lock belongs to the open file: it lasts while this copy of the descriptor is open,
    // after fd has been closed to learn of late write errors.
    temporary.hold = ::fcntl(temporary.fd, F_DUPFD_CLOEXEC, 0);
    if (temporary.hold < 0) {
        fail(errorText());
        discard(temporary);
        return false;
    }
    return true;
}

// Where the system has no unnamed files: the bytes go under a temporary name, locked as soon
// as it exists.
bool AtomicFileWriter::createNamedTemporary(const Target& target, Temporary& temporary) {
    const bool claimed = claimTemporaryName(target, temporary, [&](const std::string& name) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        // Between its creation and the lock another write may have found it unlocked and removed
        // it: then it is no longer at its name, and the next name is tried. On a file system
        // without locks it stays unlocked, and other writes never remove it.
        const bool locked = lock(fd, LOCK_EX) == 0;
        if (!locked || stillNamed(fd, name)) {
            temporary.fd = fd;
            return true;
        }
        ::close(fd);
        errno = EEXIST;
        return false;
    });
    if (!claimed) {
        return fail("could not create a temporary file: " +
                    (errno == EEXIST ? std::string("every temporary name in the folder is in use") : errorText()));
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

bool AtomicFileWriter::putInPlace(Temporary& temporary, const Target& target, IfExists ifExists) {
    if (ifExists == IfExists::Fail) {
        const int placed = temporary.name.empty()
                               ? ops.linkUnnamed(temporary.hold, target.path.c_str())
                               : ops.renameNoReplace(temporary.name.c_str(), target.path.c_str());
        if (placed != 0) return fail(errno == EEXIST ? alreadyExists : errorText());
        temporary.name.clear();
        return true;
    }
    // Only a name can replace another atomically: the complete file gets a temporary one first.
    if (temporary.name.empty() && !nameTemporary(temporary, target)) return false;
    if (ops.rename(temporary.name.c_str(), target.path.c_str()) != 0) return fail(errorText());
    temporary.name.clear();
    return true;
}

bool AtomicFileWriter::nameTemporary(Temporary& temporary, const Target& target) {
    const bool claimed = claimTemporaryName(target, temporary, [&](const std::string& name) {
        return ops.linkUnnamed(temporary.hold, name.c_str()) == 0;
    });
    if (!claimed) {
        return fail("could not name the temporary file: " +
                    (errno == EEXIST ? std::string("every temporary name in the folder is in use") : errorText()));
    }
    return true;
}

// The name goes before the lock does, so that no other write ever finds it unlocked.
void AtomicFileWriter::discard(Temporary& temporary) const {
    if (temporary.fd >= 0) ::close(temporary.fd);
    if (!temporary.name.empty()) ::unlink(temporary.name.c_str());
    if (temporary.hold >= 0) ::close(temporary.hold);
    temporary = Temporary();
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
