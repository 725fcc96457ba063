#include "files/FileOps.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

ssize_t FileOps::write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }

int FileOps::fsync(int fd) { return ::fsync(fd); }

int FileOps::close(int fd) { return ::close(fd); }

int FileOps::rename(const char* from, const char* to) { return std::rename(from, to); }

int FileOps::renameNoReplace(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
    // A second name that cannot replace anything, then the first one goes (if that fails, the
    // file is in place all the same).
    if (::link(from, to) != 0) return -1;
    ::unlink(from);
    return 0;
}

int FileOps::openUnnamed(const char* directory) {
#ifdef O_TMPFILE
    // The name is given through /proc (see linkUnnamed): without it the file could never get one.
    if (::access("/proc/self/fd", X_OK) != 0) {
        errno = ENOTSUP;
        return -1;
    }
    return ::open(directory, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#else
    (void)directory;
    errno = ENOTSUP;
    return -1;
#endif
}

int FileOps::linkUnnamed(int fd, const char* to) {
    // linkat with AT_EMPTY_PATH needs a privilege; following the /proc link does not.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}

FileOps& FileOps::system() {
    static FileOps calls;
    return calls;
}
