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
    // Renames unless something is at `to`, which then fails with EEXIST: renameat2's
    // RENAME_NOREPLACE, or where the file system lacks it a hard link and an unlink.
    virtual int renameNoReplace(const char* from, const char* to);
    // A file with no name in `directory`, open for writing, mode 0600 (Linux O_TMPFILE); -1 where
    // the system or the file system cannot make one.
    virtual int openUnnamed(const char* directory);
    // Gives a file from openUnnamed its first name; fails with EEXIST when `to` exists.
    virtual int linkUnnamed(int fd, const char* to);

    static FileOps& system();
};
