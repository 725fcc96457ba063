#include "files/SafeFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

SafeFileReader::Result refused(std::string reason) {
    SafeFileReader::Result result;
    result.status = SafeFileReader::Status::Refused;
    result.reason = std::move(reason);
    return result;
}

SafeFileReader::Result failedCall(int error) {
    if (error == ENOENT) return SafeFileReader::Result{};
    return refused(std::strerror(error));
}

std::string tooLarge(size_t maxBytes) { return "is larger than " + std::to_string(maxBytes) + " bytes"; }

}  // namespace

SafeFileReader::Result SafeFileReader::read(const std::string& path, size_t maxBytes) {
    // Look before opening: opening a device can already do something, and opening a FIFO for
    // reading waits for a writer.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return failedCall(errno);
    if (!S_ISREG(info.st_mode)) return refused(describeNonRegular(info.st_mode));

    // Non-blocking in case the path was swapped for a FIFO since: the open must not wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failedCall(errno);
    Result result;
    if (::fstat(fd, &info) != 0) {
        result = refused(std::strerror(errno));
    } else if (!S_ISREG(info.st_mode)) {
        result = refused(describeNonRegular(info.st_mode));
    } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        result = refused(tooLarge(maxBytes));
    } else {
        // The size seen by fstat is only a hint (the file may grow while it is read): read up to
        // one byte past the limit and judge by what actually arrived.
        result.status = Status::Read;
        result.bytes.reserve(static_cast<size_t>(info.st_size));
        char chunk[64 * 1024];
        for (;;) {
            const size_t room = maxBytes + 1 - result.bytes.size();
            const ssize_t got = ::read(fd, chunk, room < sizeof chunk ? room : sizeof chunk);
            if (got < 0) {
                if (errno == EINTR) continue;
                result = refused(std::strerror(errno));
                break;
            }
            if (got == 0) break;
            result.bytes.append(chunk, static_cast<size_t>(got));
            if (result.bytes.size() > maxBytes) {
                result = refused(tooLarge(maxBytes));
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

std::string SafeFileReader::describeNonRegular(unsigned int mode) {
    if (S_ISDIR(mode)) return "is a directory, not a regular file";
    if (S_ISFIFO(mode)) return "is a named pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}
