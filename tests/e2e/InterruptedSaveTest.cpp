// The real program killed (SIGKILL) while it saves, again and again: each kill is aimed at the
// moment its temporary file exists, seen from outside as an open file in the settings folder
// (/proc/<pid>/fd) or under one of the folder's hidden temporary names, ".trivolute-tmp-NN". After every kill the settings
// file holds all of the old bytes or all of the new ones; after one more start and save no
// temporary file is left.

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/E2eFixture.h"
#include "tests/e2e/PanelLayout.h"
#include "tests/e2e/SettingsFile.h"

namespace {

constexpr int kills = 40;
constexpr double waitSeconds = 10.0;

std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(directory.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

bool isTemporaryName(const std::string& name) { return name.rfind(".trivolute-tmp-", 0) == 0; }

// Whether the program has a file of the settings folder open for writing: its temporary file,
// which has no name of its own until it is complete ("<folder>/#<inode> (deleted)").
bool writesInto(pid_t pid, const std::string& folder) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const std::string& fd : namesIn(fds)) {
        char target[4096];
        const ssize_t n = readlink((fds + "/" + fd).c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        if (std::string(target, static_cast<size_t>(n)).rfind(folder, 0) == 0) return true;
    }
    return false;
}

bool hasTemporaryName(const std::string& folder) {
    for (const std::string& name : namesIn(folder))
        if (isTemporaryName(name)) return true;
    return false;
}

}  // namespace

class InterruptedSave : public E2eTest {};

// Temporary files piled up: every save killed before its rename left a full copy of the
// settings in a hidden file that nothing ever removed.
TEST_F(InterruptedSave, KilledSavesLeaveNoTemporaryFiles) {
    session = std::make_unique<E2eSession>();
    E2eSession& s = *session;
    s.setShotPrefix(prefix());
    ASSERT_EQ(mkdir(s.dataDir().c_str(), 0700), 0);
    const std::string folder = s.dataDir() + "/";
    // A large file (a 1.5 MB comment after the values) makes the write last long enough to be hit.
    const std::string comment = "<!--" + std::string(1500000, 'x') + "-->\n";
    // The save adds the ten keys the file lacks, after its last element.
    const std::string oldBytes = settings::element("YEAR", "1969.000000") + comment;
    const std::string newBytes = settings::textWith({{"YEAR", "1969.000000"}}) + comment;
    settings::writeFile(s.settingsPath(), oldBytes);

    int hits = 0;
    int namesLeft = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        ASSERT_NO_THROW(s.start());
        const pid_t pid = s.programPid();
        std::atomic<bool> stop{false};
        std::atomic<bool> hit{false};
        std::thread watcher([&] {
            while (!stop) {
                if (writesInto(pid, folder) || hasTemporaryName(folder)) {
                    ::kill(pid, SIGKILL);
                    hit = true;
                    return;
                }
            }
        });
        s.click(layout::saveButton.x, layout::saveButton.y);
        bool saved = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
        while (!hit && !saved && std::chrono::steady_clock::now() < deadline) {
            saved = s.stdoutText().find("saving settings!\n") != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        stop = true;
        watcher.join();
        if (!hit) {
            // The whole save slipped between two looks: end the program all the same.
            EXPECT_TRUE(saved);
            ::kill(pid, SIGKILL);
        }
        hits += hit ? 1 : 0;
        EXPECT_EQ(s.waitForExit(waitSeconds), 128 + SIGKILL);
        const std::string now = settings::readFile(s.settingsPath());
        EXPECT_TRUE(now == oldBytes || now == newBytes) << now.size() << " bytes in the settings file";
        if (hasTemporaryName(folder)) ++namesLeft;
    }
    std::cout << hits << " of " << kills << " kills landed while the temporary file was open or named; "
              << namesLeft << " times a named temporary file was left\n";
    EXPECT_GT(hits, 0) << "no kill landed during a save: the test did not test";

    // One more start and save: whatever the kills left is gone, the settings are whole.
    ASSERT_NO_THROW(s.start());
    s.click(layout::saveButton.x, layout::saveButton.y);
    ASSERT_TRUE(s.waitForStdout("saving settings!\n", waitSeconds));
    s.key("Escape");
    EXPECT_EQ(s.waitForExit(waitSeconds), 0);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"controlPanelxml", "designxml"}));
    EXPECT_TRUE(settings::readFile(s.settingsPath()) == newBytes);
}
