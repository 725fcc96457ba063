#pragma once
// The system calls by which a settings file is written, behind virtual functions so that a test
// can make any of them fail, or stop the process between them. The base class passes each call
// straight to the system; system() is that shared instance.

#include <sys/types.h>

#include <cstddef>

class FileOps {
public:
    virtual ~FileOps() = default;

    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);

    static FileOps& system();
};
