#pragma once
// Puts a whole file in place so that its path always holds all of the old bytes (or nothing) or
// all of the new ones. The new bytes go to a synced temporary file beside it that has no name
// until it is complete (Linux O_TMPFILE). In no-replace mode that file is linked straight to the
// path, which fails if anything is there: no other name ever exists. To replace a file it is
// linked to one of a few short hidden names of fixed length, the folder's temporary names
// (".trivolute-tmp-00" to "-0f", whatever the target is called, so a target name of the longest
// legal length still works), and renamed from there over the old file. Where the file system
// makes no unnamed files the bytes are written under such a name from the start. A symbolic link
// at the path stays and the file it leads to is replaced. The calls that can fail half-way go
// through FileOps.
//
// A write holds its temporary file locked (flock) from before it has a name until it has its
// final one. What a killed write leaves under a temporary name, unlocked, is removed by the
// next write into that folder, of any file: it looks only at the temporary names, so its cost
// does not grow with what else the folder holds.

#include <sys/types.h>

#include <string>

#include "files/FileOps.h"

class AtomicFileWriter {
public:
    enum class IfExists {
        Replace,  // a regular file at the path (or behind a link there) is replaced
        Fail,     // anything at the path, a link too, makes the write fail and stays untouched
    };

    explicit AtomicFileWriter(FileOps& ops = FileOps::system());

    // True when the new bytes are in place and synced. Missing directories of a path that is not
    // a symbolic link are created with mode 0700. A new file gets `newFileMode`; a replaced one
    // keeps its permission bits, but always with read and write for its owner. On false,
    // failure() says why; the path is then as it was and no temporary file stays (unless the
    // rename itself succeeded and only the directory sync failed).
    //
    // Before writing, the folder's temporary names that no running write holds are removed:
    // what a killed write may have left.
    bool write(const std::string& path, const std::string& bytes, IfExists ifExists = IfExists::Replace,
               mode_t newFileMode = 0600);

    const std::string& failure() const { return why; }

    // The folder's temporary names, temporaryName(0) to temporaryName(temporaryNameCount - 1).
    static constexpr int temporaryNameCount = 16;
    static std::string temporaryName(int index);

private:
    // The file a path means once symbolic links are followed.
    struct Target {
        std::string path;
        std::string directory;  // up to and including the last '/', or empty
        bool exists = false;
        bool throughLink = false;
        mode_t mode = 0600;  // permission bits for the new file
    };
    // The file being written: open (and locked) as `fd` until closed, and as `hold` until the
    // write is over, so that the lock lasts until it has its final name.
    struct Temporary {
        int fd = -1;
        int hold = -1;
        std::string name;  // empty while it has none
    };

    bool fail(std::string reason);
    bool resolve(const std::string& path, IfExists ifExists, Target& target);
    bool prepareDirectory(const Target& target);
    bool makeDirectories(const std::string& directory);
    void removeStaleTemporaries(const Target& target) const;
    bool createTemporary(const Target& target, Temporary& temporary);
    bool createNamedTemporary(const Target& target, Temporary& temporary);
    // Calls `attempt` with each temporary name in turn until it returns 0 (true) or fails with
    // anything but EEXIST (false); when every name is taken, removes the stale ones and waits a
    // little before trying again, for a while.
    template <typename Attempt>
    bool claimTemporaryName(const Target& target, Temporary& temporary, Attempt attempt);
    bool writeAll(int fd, const std::string& bytes);
    bool syncAndClose(int& fd);
    bool putInPlace(Temporary& temporary, const Target& target, IfExists ifExists);
    bool nameTemporary(Temporary& temporary, const Target& target);
    void discard(Temporary& temporary) const;
    bool syncDirectory(const std::string& directory);

    FileOps& ops;
    std::string why;
};
