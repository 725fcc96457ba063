// The file library's atomic writer as every file of the program uses it (settings, exports):
// a killed write leaves nothing that the next write into the same folder, of any file, does
// not remove; a temporary name never makes a legal target name too long; writers running at
// once in one folder each put a whole file in place and leave nothing behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/AtomicFileWriter.h"
#include "files/FileOps.h"
#include "tests/support/DirectoryListing.h"
#include "tests/support/ForkedRun.h"
#include "tests/support/TempConfigDir.h"

namespace {

constexpr int timeLimitSeconds = 20;

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The system's calls, optionally without unnamed files, and the process killed at a chosen
// step: between naming the complete file and putting it in place, or half-way through
// writing its bytes.
class KillingCalls : public FileOps {
public:
    enum class At { Never, Rename, Link, Write };
    KillingCalls(At at, bool unnamed) : killAt(at), unnamedFiles(unnamed) {}

    int openUnnamed(const char* directory) override {
        if (!unnamedFiles) {
            errno = ENOTSUP;
            return -1;
        }
        return FileOps::openUnnamed(directory);
    }
    ssize_t write(int fd, const void* data, size_t size) override {
        if (killAt == At::Write) {
            FileOps::write(fd, data, size / 2);
            ::kill(::getpid(), SIGKILL);
        }
        return FileOps::write(fd, data, size);
    }
    int rename(const char* from, const char* to) override {
        if (killAt == At::Rename) ::kill(::getpid(), SIGKILL);
        return FileOps::rename(from, to);
    }
    int renameNoReplace(const char* from, const char* to) override {
        if (killAt == At::Link) ::kill(::getpid(), SIGKILL);
        return FileOps::renameNoReplace(from, to);
    }
    int linkUnnamed(int fd, const char* to) override {
        if (killAt == At::Link) ::kill(::getpid(), SIGKILL);
        return FileOps::linkUnnamed(fd, to);
    }

private:
    At killAt;
    bool unnamedFiles;
};

void killedWrite(const std::string& path, const std::string& bytes, AtomicFileWriter::IfExists ifExists,
                 KillingCalls::At at, bool unnamed) {
    const ForkedRun::Result run = ForkedRun::run(
        [&] {
            KillingCalls calls(at, unnamed);
            AtomicFileWriter writer(calls);
            writer.write(path, bytes, ifExists);
            return std::string("not killed");
        },
        timeLimitSeconds);
    EXPECT_EQ(run.signal, SIGKILL) << run.describe();
}

}  // namespace

// A killed `--export ... --force` left a complete hidden copy of the ring beside the old file
// (".ring.stl.XXXXXX"), and exports of other names never removed it. Now what any killed write
// leaves is removed by the next write into that folder, whatever file it writes.
TEST(AtomicFileWriter, WhatAKilledWriteLeavesIsRemovedByTheNextWriteOfAnyFile) {
    using At = KillingCalls::At;
    using IfExists = AtomicFileWriter::IfExists;
    struct Case {
        const char* name;
        IfExists ifExists;
        At at;
        bool unnamed;
    };
    const std::vector<Case> cases = {
        {"replace, killed before the rename", IfExists::Replace, At::Rename, true},
        {"replace, killed before naming the file", IfExists::Replace, At::Link, true},
        {"replace, killed while writing", IfExists::Replace, At::Write, true},
        {"no replace, killed before the link", IfExists::Fail, At::Link, true},
        {"no replace, killed while writing", IfExists::Fail, At::Write, true},
        {"replace, named temporary, killed before the rename", IfExists::Replace, At::Rename, false},
        {"replace, named temporary, killed while writing", IfExists::Replace, At::Write, false},
        {"no replace, named temporary, killed before the rename", IfExists::Fail, At::Link, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempConfigDir folder;
        folder.createDataDir();
        const std::string dir = folder.dataDir();
        const bool replacing = c.ifExists == IfExists::Replace;
        if (replacing) writeFile(dir + "ring.stl", "old ring");
        killedWrite(dir + "ring.stl", std::string(100000, 'n'), c.ifExists, c.at, c.unnamed);
        EXPECT_EQ(readFile(dir + "ring.stl"), replacing ? "old ring" : "");

        AtomicFileWriter writer;
        ASSERT_TRUE(writer.write(dir + "other.stl", "other ring", IfExists::Fail)) << writer.failure();
        EXPECT_EQ(listDirectory(dir), replacing ? (std::vector<std::string>{"other.stl", "ring.stl"})
                                                : std::vector<std::string>{"other.stl"});
        EXPECT_EQ(readFile(dir + "other.stl"), "other ring");
    }
}

// `--force` refused names of 248 to 255 bytes ("could not name the temporary file: File name
// too long"): the temporary name was the target's with eight more bytes. Every legal name now
// works in both modes, and a name too long for the system is refused as such.
TEST(AtomicFileWriter, TheLongestLegalNameIsWrittenAndReplaced) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
        TempConfigDir folder;
        folder.createDataDir();
        const std::string dir = folder.dataDir();
        const std::string longest = dir + std::string(251, 'r') + ".stl";
        KillingCalls calls(KillingCalls::At::Never, unnamed);
        AtomicFileWriter writer(calls);
        EXPECT_TRUE(writer.write(longest, "first", AtomicFileWriter::IfExists::Fail)) << writer.failure();
        EXPECT_TRUE(writer.write(longest, "second", AtomicFileWriter::IfExists::Replace)) << writer.failure();
        EXPECT_EQ(readFile(longest), "second");
        EXPECT_EQ(listDirectory(dir).size(), 1u);

        const std::string tooLong = dir + std::string(252, 'r') + ".stl";
        EXPECT_FALSE(writer.write(tooLong, "x", AtomicFileWriter::IfExists::Replace));
        EXPECT_EQ(writer.failure(), "File name too long");
        EXPECT_EQ(listDirectory(dir).size(), 1u);
    }
}

// Writers at once in one folder, more of them than there are temporary names, replacing the
// same file and writing files of their own: every file is whole, and nothing else is left.
TEST(AtomicFileWriter, WritersAtOnceInOneFolderEachPutAWholeFileInPlace) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary files" : "named temporary files");
        TempConfigDir folder;
        folder.createDataDir();
        const std::string dir = folder.dataDir();
        constexpr int writers = AtomicFileWriter::temporaryNameCount + 8;
        constexpr int rounds = 12;
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int w = 0; w < writers; ++w) {
            threads.emplace_back([&, w] {
                KillingCalls calls(KillingCalls::At::Never, unnamed);
                AtomicFileWriter writer(calls);
                const std::string mine(1000 + w, static_cast<char>('a' + w % 26));
                for (int r = 0; r < rounds; ++r) {
                    if (!writer.write(dir + "shared", mine)) ++failures;
                    if (!writer.write(dir + "own-" + std::to_string(w), mine)) ++failures;
                }
            });
        }
        for (std::thread& t : threads) t.join();
        EXPECT_EQ(failures.load(), 0);
        const std::vector<std::string> names = listDirectory(dir);
        EXPECT_EQ(names.size(), static_cast<size_t>(writers + 1));
        for (const std::string& name : names) {
            ASSERT_TRUE(name == "shared" || name.rfind("own-", 0) == 0) << name;
            const std::string bytes = readFile(dir + name);
            ASSERT_GE(bytes.size(), 1000u);
            EXPECT_EQ(bytes, std::string(bytes.size(), bytes[0])) << name;
            EXPECT_EQ(bytes[0], static_cast<char>('a' + (bytes.size() - 1000) % 26)) << name;
        }
    }
}
