/*
 * Forwards to the system; the leading :: matters, since an unqualified write, fsync or close would
 * find the member and recurse.
 */
#include "panel/settings/FileOps.h"

#include <unistd.h>

#include <cstdio>

ssize_t FileOps::write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }

int FileOps::fsync(int fd) { return ::fsync(fd); }

int FileOps::close(int fd) { return ::close(fd); }

int FileOps::rename(const char* from, const char* to) { return std::rename(from, to); }

FileOps& FileOps::system() {
    static FileOps calls;
    return calls;
}
