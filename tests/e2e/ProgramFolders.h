#pragma once
// A fixture for tests that run the built program: a fresh folder of the test's own with a work
// folder the program runs in and a configuration home, removed afterwards; run() starts the
// program there (ProgramRun.h).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/ProgramRun.h"

class ProgramFolders : public ::testing::Test {
protected:
    // `prefix` names the folder under /tmp: "trivolute-cli" makes /tmp/trivolute-cli-XXXXXX.
    explicit ProgramFolders(const char* prefix) : prefix(prefix) {}

    void SetUp() override {
        const char* binary = std::getenv("TRIVOLUTE_BINARY");
        ASSERT_NE(binary, nullptr) << "TRIVOLUTE_BINARY names the program";
        program = binary;
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        base = pattern;
        work = base + "/work";
        config = base + "/config";
        ASSERT_EQ(::mkdir(work.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(config.c_str(), 0700), 0);
    }
    void TearDown() override { std::system(("rm -rf '" + base + "'").c_str()); }

    // The program in the work folder, with no display and the test's own configuration home.
    ProgramOutcome run(const std::vector<std::string>& arguments) {
        return runProgram(program, arguments, work, config, base, extraEnvironment);
    }

    std::string prefix;
    std::string program, base, work, config;
    std::vector<std::string> extraEnvironment;  // added to the program's environment by run
};
