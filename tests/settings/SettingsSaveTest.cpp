// Saving the settings file: the directory is made when missing, the old file is replaced whole
// or left exactly as it was, whatever fails on the way (injected through FileOps, or real: a file
// size limit, a directory the user may not write, a process killed half-way), and only a regular
// file is ever replaced, also behind a symbolic link.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "files/AtomicFileWriter.h"
#include "files/FileOps.h"
#include "panel/settings/ofxXmlSettings.h"
#include "tests/support/ForkedRun.h"
#include "tests/support/DirectoryListing.h"
#include "tests/support/TempConfigDir.h"

namespace {

const char* const fileName = "controlPanelxml";
constexpr int timeLimitSeconds = 20;

std::string key(const std::string& name, const std::string& text) {
    return "<" + name + ">\n    <val_0>" + text + "</val_0>\n</" + name + ">\n";
}

const std::string oldBytes = key("YEAR", "1969.000000");
const std::string newBytes = key("YEAR", "2000.000000") + key("MONTH", "1.000000");

ofxXmlSettings newSettings() {
    ofxXmlSettings settings;
    settings.setValue("YEAR:val_0", 2000, 0);
    settings.setValue("MONTH:val_0", 1, 0);
    return settings;
}

void writeFile(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

mode_t modeOf(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

std::string linkOf(const std::string& path) {
    char target[4096];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    return n < 0 ? std::string() : std::string(target, static_cast<size_t>(n));
}

// saveFile in a child (a save must not block either): "1" or "0", and the log.
ForkedRun::Result saveBounded(const std::function<void()>& before = [] {}) {
    return ForkedRun::run(
        [&] {
            before();
            ofxXmlSettings settings = newSettings();
            return std::string(settings.saveFile(fileName) ? "1" : "0");
        },
        timeLimitSeconds);
}

std::string warning(const std::string& path, const std::string& reason) {
    return "OF: OF_LOG_WARNING: Could not write " + path + ": " + reason + "\n";
}

TEST(SettingsSave, MissingDataDirectoryIsCreatedPrivate) {
    TempConfigDir config;
    ofxXmlSettings settings = newSettings();
    ASSERT_TRUE(settings.saveFile(fileName));
    EXPECT_EQ(modeOf(config.dataDir()) & 07777, 0700u);
    EXPECT_EQ(modeOf(config.dataDir() + fileName) & 07777, 0600u);
    EXPECT_EQ(readFile(config.dataDir() + fileName), newBytes);
    EXPECT_EQ(listDirectory(config.dataDir()), std::vector<std::string>{fileName});

    // Every missing parent too, whatever the umask.
    const mode_t previous = ::umask(0077 ^ 0777);
    const std::string deep = config.path() + "/a/b/c/settings";
    const bool saved = settings.saveFile(deep);
    ::umask(previous);
    ASSERT_TRUE(saved);
    for (const char* dir : {"/a", "/a/b", "/a/b/c"}) {
        EXPECT_EQ(modeOf(config.path() + dir) & 07777, 0700u) << dir;
    }
    EXPECT_EQ(readFile(deep), newBytes);
}

TEST(SettingsSave, ReplacedFileKeepsItsMode) {
    TempConfigDir config;
    config.createDataDir();
    const std::string path = config.dataDir() + fileName;
    writeFile(path, oldBytes, 0640);
    ofxXmlSettings settings = newSettings();
    ASSERT_TRUE(settings.saveFile(fileName));
    EXPECT_EQ(readFile(path), newBytes);
    EXPECT_EQ(modeOf(path) & 07777, 0640u);
    EXPECT_EQ(listDirectory(config.dataDir()), std::vector<std::string>{fileName});
}

TEST(SettingsSave, SavedFileLoadsBackAsTheSameBytes) {
    TempConfigDir config;
    const std::string bom = "\xEF\xBB\xBF";
    for (const std::string& start : {oldBytes, bom + oldBytes}) {
        ofxXmlSettings settings;
        ASSERT_TRUE(settings.loadFromBuffer(start.data(), start.size()));
        settings.setValue("MONTH:val_0", 1, 0);
        ASSERT_TRUE(settings.saveFile(fileName));
        const std::string written = readFile(config.dataDir() + fileName);
        EXPECT_EQ(written, settings.toString());
        EXPECT_EQ(written.rfind(bom, 0) == 0, start.rfind(bom, 0) == 0);
        ofxXmlSettings again;
        ASSERT_TRUE(again.loadFile(fileName));
        EXPECT_EQ(again.toString(), written);
        EXPECT_EQ(again.hadByteOrderMark(), settings.hadByteOrderMark());
    }
}

enum class Fault {
    None,
    DiskFull,
    WriteNothing,
    Trickle,
    FileSyncFails,
    CloseFails,
    RenameFails,
    DirectorySyncFails,
    KilledBeforeRename
};

// Each write is tried with both kinds of temporary file.
const char* temporaryKind(bool unnamed) {
    return unnamed ? ", unnamed temporary file" : ", named temporary file";
}

// Real system calls, with one fault; `unnamed` false makes the system one without O_TMPFILE.
class InjectedFault : public FileOps {
public:
    explicit InjectedFault(Fault f, bool unnamed = true) : fault(f), unnamedFiles(unnamed) {}

    int openUnnamed(const char* directory) override {
        if (!unnamedFiles) {
            errno = ENOTSUP;
            return -1;
        }
        return FileOps::openUnnamed(directory);
    }

    ssize_t write(int fd, const void* data, size_t size) override {
        ++writes;
        switch (fault) {
            case Fault::DiskFull: {
                // Room for 16 bytes, then none.
                if (written >= 16) {
                    errno = ENOSPC;
                    return -1;
                }
                const ssize_t n = FileOps::write(fd, data, std::min<size_t>(size, 16 - written));
                if (n > 0) written += static_cast<size_t>(n);
                return n;
            }
            case Fault::WriteNothing:
                return 0;
            case Fault::Trickle:
                // A signal before every other call, and never more than three bytes at once.
                if (writes % 2) {
                    errno = EINTR;
                    return -1;
                }
                return FileOps::write(fd, data, std::min<size_t>(size, 3));
            default:
                return FileOps::write(fd, data, size);
        }
    }
    int fsync(int fd) override {
        ++syncs;
        if ((fault == Fault::FileSyncFails && syncs == 1) ||
            (fault == Fault::DirectorySyncFails && syncs == 2)) {
            errno = EIO;
            return -1;
        }
        return FileOps::fsync(fd);
    }
    int close(int fd) override {
        const int closed = FileOps::close(fd);
        if (fault == Fault::CloseFails) {
            // As NFS reports a full disk.
            errno = ENOSPC;
            return -1;
        }
        return closed;
    }
    int rename(const char* from, const char* to) override {
        if (fault == Fault::RenameFails) {
            errno = EXDEV;
            return -1;
        }
        if (fault == Fault::KilledBeforeRename) ::kill(::getpid(), SIGKILL);
        return FileOps::rename(from, to);
    }

    int writes = 0;

private:
    Fault fault;
    bool unnamedFiles;
    size_t written = 0;
    int syncs = 0;
};

struct WriteFault {
    const char* name;
    Fault fault;
    bool replaced;       // the new bytes are in place afterwards
    const char* reason;  // part of failure(), or nullptr on success
};

TEST(SettingsSave, FailureAtAnyStepLeavesTheOldFileWhole) {
    const std::vector<WriteFault> cases = {
        {"no fault", Fault::None, true, nullptr},
        {"short writes and interrupted calls", Fault::Trickle, true, nullptr},
        {"disk full during the write", Fault::DiskFull, false, "No space left on device"},
        {"a write that writes nothing", Fault::WriteNothing, false, "No space left on device"},
        {"fsync fails", Fault::FileSyncFails, false, "Input/output error"},
        {"close reports the full disk", Fault::CloseFails, false, "No space left on device"},
        {"rename fails", Fault::RenameFails, false, "Invalid cross-device link"},
        // The rename is done: the new file is complete, only its durability is unknown.
        {"the directory sync fails", Fault::DirectorySyncFails, true, "the directory could not be synced"},
    };
    for (const bool unnamed : {true, false})
        for (const WriteFault& c : cases) {
            SCOPED_TRACE(std::string(c.name) + temporaryKind(unnamed));
            TempConfigDir config;
            config.createDataDir();
            const std::string path = config.dataDir() + fileName;
            writeFile(path, oldBytes, 0644);
            InjectedFault calls(c.fault, unnamed);
            AtomicFileWriter writer(calls);
            const bool ok = writer.write(path, newBytes);
            EXPECT_EQ(ok, c.reason == nullptr);
            EXPECT_EQ(readFile(path), c.replaced ? newBytes : oldBytes);
            EXPECT_EQ(modeOf(path) & 07777, 0644u);
            EXPECT_EQ(listDirectory(config.dataDir()), std::vector<std::string>{fileName});
            if (c.reason) {
                EXPECT_NE(writer.failure().find(c.reason), std::string::npos) << writer.failure();
            }
            if (c.fault == Fault::Trickle) {
                EXPECT_GT(calls.writes, static_cast<int>(newBytes.size() / 3));
            }
        }
}

// A real limit on file size: the kernel fails the write with EFBIG, as a full disk fails it.
// The limit lets the log line through (it goes to a file too) but not the document.
TEST(SettingsSave, WriteRefusedByTheSystemIsReportedAndTheOldFileKept) {
    TempConfigDir config;
    config.createDataDir();
    const std::string path = config.dataDir() + fileName;
    writeFile(path, oldBytes);
    const ForkedRun::Result run = ForkedRun::run(
        [] {
            ofxXmlSettings settings;
            for (const char* name :
                 {"YEAR", "MONTH", "DATE", "planet_0", "planet_1", "planet_2", "PLANET_SCALE", "C_X"}) {
                settings.setValue(std::string(name) + ":val_0", 1, 0);
            }
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit small = {256, 256};
            ::setrlimit(RLIMIT_FSIZE, &small);
            return std::string(settings.saveFile(fileName) ? "1" : "0");
        },
        timeLimitSeconds);
    ASSERT_TRUE(run.finished) << run.describe();
    EXPECT_EQ(run.value, "0");
    EXPECT_EQ(run.output, warning(path, "File too large"));
    EXPECT_EQ(readFile(path), oldBytes);
    EXPECT_EQ(listDirectory(config.dataDir()), std::vector<std::string>{fileName});
}

// Temporary files piled up: a save killed before its rename left its temporary file behind,
// and nothing ever removed it. Now the next save removes what no running save holds, looking
// only at the folder's temporary names.
TEST(SettingsSave, TemporaryFilesOfKilledSavesDoNotPileUp) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary files" : "named temporary files");
        TempConfigDir config;
        config.createDataDir();
        const std::string dir = config.dataDir();
        const std::string path = dir + fileName;
        writeFile(path, oldBytes);
        for (int kill = 0; kill < 3; ++kill) {
            const ForkedRun::Result run = ForkedRun::run(
                [&] {
                    InjectedFault calls(Fault::KilledBeforeRename, unnamed);
                    AtomicFileWriter writer(calls);
                    writer.write(path, newBytes);
                    return std::string("not killed");
                },
                timeLimitSeconds);
            EXPECT_EQ(run.signal, SIGKILL) << run.describe();
        }
        EXPECT_EQ(readFile(path), oldBytes);
        // Each killed save removed what the one before had left, and left its own complete
        // temporary file, hidden beside the old one under the folder's first temporary name.
        const std::vector<std::string> names = listDirectory(dir);
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], AtomicFileWriter::temporaryName(0));
        EXPECT_EQ(readFile(dir + names[0]), newBytes);

        // A save still being written elsewhere holds its temporary file locked; a link or a
        // folder under a temporary name, and files that only look alike, are someone else's.
        const std::string running = dir + AtomicFileWriter::temporaryName(1);
        writeFile(running, "half");
        const int held = ::open(running.c_str(), O_RDONLY);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        ASSERT_EQ(::symlink(fileName, (dir + AtomicFileWriter::temporaryName(2)).c_str()), 0);
        ASSERT_EQ(::mkdir((dir + AtomicFileWriter::temporaryName(3)).c_str(), 0700), 0);
        const std::vector<std::string> alike = {"." + std::string(fileName) + ".abcdef", ".trivolute-tmp-0",
                                                ".trivolute-tmp-10", ".trivolute-tmp-0g", "trivolute-tmp-00",
                                                ".trivolute-tmp-000"};
        for (const std::string& name : alike) writeFile(dir + name, "not ours");

        AtomicFileWriter writer;
        EXPECT_TRUE(writer.write(path, newBytes)) << writer.failure();
        ::close(held);
        EXPECT_EQ(readFile(path), newBytes);
        std::vector<std::string> expected = alike;
        expected.push_back(fileName);
        for (int index : {1, 2, 3}) expected.push_back(AtomicFileWriter::temporaryName(index));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listDirectory(dir), expected);
        EXPECT_EQ(readFile(running), "half");
    }
}

// A save replaced a file of mode 0000 by another of mode 0000, which no later start could read.
TEST(SettingsSave, FileOfModeZeroIsReplacedByOneItsOwnerCanRead) {
    const std::vector<std::pair<mode_t, mode_t>> cases = {{0000, 0600}, {0040, 0640}, {0444, 0644},
                                                          {0640, 0640}, {0755, 0755}, {0200, 0600}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.first));
        TempConfigDir config;
        config.createDataDir();
        const std::string path = config.dataDir() + fileName;
        writeFile(path, oldBytes, c.first);
        ofxXmlSettings settings = newSettings();
        ASSERT_TRUE(settings.saveFile(fileName));
        EXPECT_EQ(modeOf(path) & 07777, c.second);
        ofxXmlSettings again;
        EXPECT_TRUE(again.loadFile(fileName));
        EXPECT_EQ(again.getValue("YEAR:val_0", 0, 0), 2000);
    }
}

struct NoReplaceCase {
    const char* name;
    std::function<void(const std::string& path)> make;  // what is at the path before
    bool written;
};

// For files that must never replace anything (exports): the write fails where anything is,
// also when it appears while the file is being written, and leaves it as it was.
TEST(AtomicFileWriter, NoReplaceModeWritesOnlyWhereNothingIs) {
    const std::vector<NoReplaceCase> cases = {
        {"nothing", [](const std::string&) {}, true},
        {"a file", [](const std::string& p) { writeFile(p, oldBytes); }, false},
        {"a dangling symbolic link", [](const std::string& p) { ASSERT_EQ(::symlink("gone", p.c_str()), 0); },
         false},
        {"a directory", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); }, false},
        {"a file made while the new one is written", [](const std::string&) {}, false},
    };
    for (const bool unnamed : {true, false})
        for (const NoReplaceCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + temporaryKind(unnamed));
            TempConfigDir config;
            config.createDataDir();
            const std::string dir = config.dataDir();
            const std::string path = dir + "ring.stl";
            c.make(path);
            const bool race = std::string(c.name).find("while") != std::string::npos;
            // Another program takes the name between the check and the link.
            class Racer : public InjectedFault {
            public:
                Racer(bool u, std::string p, bool r)
                    : InjectedFault(Fault::None, u), target(std::move(p)), race(r) {}
                int fsync(int fd) override {
                    if (race && !raced) {
                        raced = true;
                        writeFile(target, oldBytes);
                    }
                    return InjectedFault::fsync(fd);
                }
                std::string target;
                bool race;
                bool raced = false;
            } calls(unnamed, path, race);
            AtomicFileWriter writer(calls);
            const bool ok = writer.write(path, newBytes, AtomicFileWriter::IfExists::Fail, 0644);
            EXPECT_EQ(ok, c.written) << writer.failure();
            if (c.written) {
                EXPECT_EQ(readFile(path), newBytes);
                EXPECT_EQ(modeOf(path) & 07777, 0644u);
            } else {
                EXPECT_EQ(writer.failure(), "a file of that name already exists");
            }
            if (race || std::string(c.name) == "a file") {
                EXPECT_EQ(readFile(path), oldBytes);
            }
            EXPECT_EQ(listDirectory(dir), std::vector<std::string>{"ring.stl"});
        }
}

TEST(SettingsSave, DirectoryNotWritableIsReportedAndTheOldFileKept) {
    TempConfigDir config;
    config.createDataDir();
    const std::string path = config.dataDir() + fileName;
    writeFile(path, oldBytes);
    ASSERT_EQ(::chmod(config.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(config.dataDir().c_str(), 0555), 0);
    // Permissions do not stop root: the save runs as nobody in that case.
    const bool root = ::geteuid() == 0;
    const std::string dir = config.dataDir();
    const ForkedRun::Result run = saveBounded([root, &dir] {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(77);
        if (::access(dir.c_str(), R_OK | X_OK) != 0) ::_exit(78);
    });
    ::chmod(config.dataDir().c_str(), 0700);
    if (run.exitCode == 77) GTEST_SKIP() << "cannot drop root privileges here";
    if (run.exitCode == 78) GTEST_SKIP() << "the temporary directory is out of reach of user nobody";
    ASSERT_TRUE(run.finished) << run.describe();
    if (!root && run.value == "1") GTEST_SKIP() << "this user may write a read-only directory";
    EXPECT_EQ(run.value, "0");
    EXPECT_EQ(run.output, warning(path, "could not create a temporary file: Permission denied"));
    EXPECT_EQ(readFile(path), oldBytes);
    EXPECT_EQ(listDirectory(config.dataDir()), std::vector<std::string>{fileName});
}

struct SavePlace {
    const char* name;
    std::function<void(const std::string& path, const std::string& dir)> make;
    std::function<void(const std::string& path, const std::string& dir)> verify;
    const char* reason;  // nullptr: the save succeeds
};

TEST(SettingsSave, OnlyARegularFileIsReplacedAndLinksStay) {
    const std::vector<SavePlace> cases = {
        {"a FIFO", [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         [](const std::string& p, const std::string&) { EXPECT_TRUE(S_ISFIFO(modeOf(p))); },
         "is a named pipe, not a regular file"},
        {"a link to a FIFO",
         [](const std::string& p, const std::string&) {
             ASSERT_EQ(::mkfifo((p + ".fifo").c_str(), 0600), 0);
             ASSERT_EQ(::symlink((p + ".fifo").c_str(), p.c_str()), 0);
         },
         [](const std::string& p, const std::string&) {
             EXPECT_TRUE(S_ISLNK(modeOf(p)));
             EXPECT_TRUE(S_ISFIFO(modeOf(p + ".fifo")));
         },
         "is a named pipe, not a regular file"},
        {"a directory",
         [](const std::string& p, const std::string&) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); },
         [](const std::string& p, const std::string&) { EXPECT_TRUE(S_ISDIR(modeOf(p))); },
         "is a directory, not a regular file"},
        {"a link to /dev/null",
         [](const std::string& p, const std::string&) { ASSERT_EQ(::symlink("/dev/null", p.c_str()), 0); },
         [](const std::string& p, const std::string&) { EXPECT_EQ(linkOf(p), "/dev/null"); },
         "is a device, not a regular file"},
        {"a symbolic link to the file elsewhere",
         [](const std::string& p, const std::string& dir) {
             ASSERT_EQ(::mkdir((dir + "elsewhere").c_str(), 0700), 0);
             writeFile(dir + "elsewhere/real", oldBytes, 0640);
             ASSERT_EQ(::symlink((dir + "elsewhere/real").c_str(), p.c_str()), 0);
         },
         [](const std::string& p, const std::string& dir) {
             EXPECT_EQ(linkOf(p), dir + "elsewhere/real");
             EXPECT_EQ(readFile(dir + "elsewhere/real"), newBytes);
             EXPECT_EQ(modeOf(dir + "elsewhere/real") & 07777, 0640u);
             EXPECT_EQ(listDirectory(dir + "elsewhere"), std::vector<std::string>{"real"});
         },
         nullptr},
        {"a relative link through another link",
         [](const std::string& p, const std::string& dir) {
             writeFile(dir + "real", oldBytes);
             ASSERT_EQ(::symlink("real", (dir + "middle").c_str()), 0);
             ASSERT_EQ(::symlink("middle", p.c_str()), 0);
         },
         [](const std::string& p, const std::string& dir) {
             EXPECT_EQ(linkOf(p), "middle");
             EXPECT_EQ(linkOf(dir + "middle"), "real");
             EXPECT_EQ(readFile(dir + "real"), newBytes);
         },
         nullptr},
        {"a dangling link: the file it names is created",
         [](const std::string& p, const std::string& dir) {
             ASSERT_EQ(::symlink((dir + "new").c_str(), p.c_str()), 0);
         },
         [](const std::string& p, const std::string& dir) {
             EXPECT_EQ(linkOf(p), dir + "new");
             EXPECT_EQ(readFile(dir + "new"), newBytes);
             EXPECT_EQ(modeOf(dir + "new") & 07777, 0600u);
         },
         nullptr},
        {"a dangling link into a missing directory",
         [](const std::string& p, const std::string& dir) {
             ASSERT_EQ(::symlink((dir + "gone/new").c_str(), p.c_str()), 0);
         },
         [](const std::string& p, const std::string& dir) {
             EXPECT_EQ(linkOf(p), dir + "gone/new");
             EXPECT_EQ(modeOf(dir + "gone"), 0u);
         },
         "the symbolic link points into a missing directory"},
        {"a link to itself",
         [](const std::string& p, const std::string&) { ASSERT_EQ(::symlink(p.c_str(), p.c_str()), 0); },
         [](const std::string& p, const std::string&) { EXPECT_TRUE(S_ISLNK(modeOf(p))); },
         "Too many levels of symbolic links"},
        {"a file where the data directory should be",
         [](const std::string&, const std::string& dir) {
             ASSERT_EQ(::rmdir(dir.c_str()), 0);
             writeFile(dir.substr(0, dir.size() - 1), oldBytes);
         },
         [](const std::string&, const std::string& dir) {
             EXPECT_EQ(readFile(dir.substr(0, dir.size() - 1)), oldBytes);
         },
         "Not a directory"},
    };
    for (const SavePlace& c : cases) {
        SCOPED_TRACE(c.name);
        TempConfigDir config;
        config.createDataDir();
        const std::string dir = config.dataDir();
        const std::string path = dir + fileName;
        c.make(path, dir);
        if (testing::Test::HasFatalFailure()) return;
        const ForkedRun::Result run = saveBounded();
        ASSERT_TRUE(run.finished) << run.describe();
        EXPECT_EQ(run.value, c.reason ? "0" : "1");
        if (c.reason) {
            EXPECT_EQ(run.output, warning(path, c.reason));
        } else {
            EXPECT_EQ(run.output, "");
        }
        c.verify(path, dir);
    }
}

struct UnsafeDocument {
    const char* name;
    std::string loaded;
    const char* reason;
    std::function<void(ofxXmlSettings&)> build;  // values written after the load
};

// A value that cannot be placed in the loaded bytes (here under an element that holds a text)
// makes the save write the document afresh; the bytes that would then be lost (a Latin-1 "é",
// shown as U+FFFD) are kept in the old file, moved beside the new one first.
TEST(SettingsSave, APrintingThatLosesBytesKeepsTheOldFileBeside) {
    TempConfigDir config;
    config.createDataDir();
    const std::string path = config.dataDir() + fileName;
    const std::string before = "<a>x</a>\n<!-- caf\xE9 -->\n" + oldBytes;
    writeFile(path, before);
    ofxXmlSettings settings;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(settings.loadFile(fileName));
    settings.setValue("a:b", 1, 0);
    ASSERT_TRUE(settings.saveFile(fileName));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "OF: OF_LOG_WARNING: " + path + " holds bytes that are not UTF-8 text or are NUL: each is read as U+FFFD\n"
              "OF: OF_LOG_WARNING: Kept " + path + " as " + path + ".refused: the new file could not hold all of its bytes\n");
    EXPECT_EQ(readFile(path), settings.toString());
    EXPECT_TRUE(readFile(path + ".refused") == before);
}

// A document that the next load would not give back is not written at all.
TEST(SettingsSave, DocumentThatWouldNotLoadBackIsNotWritten) {
    // A load refuses what prints larger than a save may write; values written into the document
    // can still make it so: 300 chains of 64 elements, each printed in about 17 kB.
    std::string deepPath;
    for (int level = 1; level < 64; ++level) deepPath += ":a";
    const std::vector<UnsafeDocument> cases = {
        {"printed larger than a save may write", "", "the document would print larger than 2097152 bytes",
         [&](ofxXmlSettings& settings) {
             for (int i = 0; i < 300; ++i) settings.setValue("k" + std::to_string(i) + deepPath, 1, 0);
         }},
        // A space from a character reference opens the text; printed, TinyXML drops it as
        // leading white space when it reads it back. (The loaded bytes would keep the reference,
        // but a value under an element that holds a text cannot be placed in them.)
        {"printed so that it reads back differently", "<a>&#x20;x</a><YEAR><val_0>1969</val_0></YEAR>",
         "the document would not load back as written",
         [](ofxXmlSettings& settings) { settings.setValue("a:b", 1, 0); }},
    };
    for (const UnsafeDocument& c : cases) {
        SCOPED_TRACE(c.name);
        TempConfigDir config;
        config.createDataDir();
        const std::string path = config.dataDir() + fileName;
        writeFile(path, oldBytes);
        const ForkedRun::Result run = ForkedRun::run(
            [&] {
                ofxXmlSettings settings;
                settings.loadFromBuffer(c.loaded.data(), c.loaded.size());
                c.build(settings);
                return std::string(settings.saveFile(fileName) ? "1" : "0");
            },
            timeLimitSeconds);
        ASSERT_TRUE(run.finished) << run.describe();
        EXPECT_EQ(run.value, "0");
        EXPECT_EQ(run.output, warning(path, c.reason));
        EXPECT_EQ(readFile(path), oldBytes);
    }
}

}  // namespace
