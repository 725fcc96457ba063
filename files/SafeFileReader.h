#pragma once
// Reads a whole settings file into memory without trusting what lies at the path: only a regular
// file of at most a given size is read; a directory, FIFO, device or socket (also behind a
// symbolic link) is refused without blocking, and nothing is ever read past the size allowed.

#include <cstddef>
#include <string>

class SafeFileReader {
public:
    enum class Status {
        Read,     // bytes holds the whole file
        Missing,  // nothing at the path (a dangling symbolic link included)
        Refused,  // something is there but was not read; reason says why
    };

    struct Result {
        Status status = Status::Missing;
        std::string bytes;
        std::string reason;
    };

    static Result read(const std::string& path, size_t maxBytes);

    // Why a file of this mode (from stat) is not one we read or replace: a phrase that follows
    // the file's name, "is a directory, not a regular file".
    static std::string describeNonRegular(unsigned int mode);
};
