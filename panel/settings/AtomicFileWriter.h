#pragma once
// Replaces a regular file so that it always holds all of its old bytes or all of the new ones:
// a synced temporary file beside it is renamed over it. A symbolic link at the path stays and
// the file it leads to is replaced. The calls that can fail half-way go through FileOps.

#include <sys/types.h>

#include <string>

#include "panel/settings/FileOps.h"

class AtomicFileWriter {
public:
    explicit AtomicFileWriter(FileOps& ops = FileOps::system());

    // True when the new bytes are in place and synced. Missing directories of a path that is
    // not a symbolic link are created with mode 0700. A new file gets mode 0600, a replaced one
    // keeps its mode. On false, failure() says why; the file is then as it was and the temporary
    // file is removed (unless the rename itself succeeded and only the directory sync failed).
    bool write(const std::string& path, const std::string& bytes);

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

    bool fail(std::string reason);
    bool resolve(const std::string& path, Target& target);
    bool prepareDirectory(const Target& target);
    bool makeDirectories(const std::string& directory);
    bool createTemporary(const Target& target, std::string& temporary, int& fd);
    bool writeAll(int fd, const std::string& bytes);
    bool syncAndClose(int& fd);
    bool putInPlace(const std::string& temporary, const Target& target);
    bool syncDirectory(const std::string& directory);

    FileOps& ops;
    std::string why;
};
