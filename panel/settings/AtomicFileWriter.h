#pragma once
// Puts a whole file in place so that its path always holds all of the old bytes (or nothing) or
// all of the new ones. The new bytes go to a synced temporary file beside it that has no name
// until it is complete (Linux O_TMPFILE; elsewhere a hidden named one), which is then renamed
// over the old file or, in no-replace mode, linked to a path where nothing is. A symbolic link
// at the path stays and the file it leads to is replaced. The calls that can fail half-way go
// through FileOps.

#include <sys/types.h>

#include <string>

#include "panel/settings/FileOps.h"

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
    // Before writing, the hidden temporaries ".<name>.XXXXXX" beside the file that no running
    // write holds (each write keeps its own locked with flock while it exists) are removed:
    // what a killed write may have left.
    bool write(const std::string& path, const std::string& bytes, IfExists ifExists = IfExists::Replace,
               mode_t newFileMode = 0600);

    const std::string& failure() const { return why; }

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
    bool writeAll(int fd, const std::string& bytes);
    bool syncAndClose(int& fd);
    bool putInPlace(Temporary& temporary, const Target& target, IfExists ifExists);
    bool nameTemporary(Temporary& temporary, const Target& target);
    void discard(Temporary& temporary) const;
    bool syncDirectory(const std::string& directory);

    FileOps& ops;
    std::string why;
};
