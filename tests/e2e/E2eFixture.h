#pragma once
// The GoogleTest side of the end-to-end tests: one E2eSession per test, skipped without a
// program to run, and on failure the program's output and a last screenshot for the log.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/e2e/E2eSession.h"

class E2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (E2eSession::programPath(E2eOptions()).empty())
            GTEST_SKIP() << "TRIVOLUTE_BINARY is not set: ctest sets it to the built program";
    }

    void TearDown() override {
        if (!HasFailure() || !session) return;
        std::cout << "--- program stdout ---\n"
                  << session->stdoutText() << "--- program stderr ---\n"
                  << session->stderrText() << "---\n";
        try {
            if (session->running()) {
                session->savePng(session->shot(), "at-failure");
                std::cout << "screenshot: " << E2eSession::shotDir() << "/" << prefix() << "at-failure.png\n";
            }
        } catch (const std::exception& e) {
            std::cout << "no screenshot: " << e.what() << "\n";
        }
    }

    static std::string prefix() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string p = std::string(info->test_suite_name()) + "." + info->name() + "-";
        for (char& c : p)
            if (c == '/') c = '_';
        return p;
    }

    // A new session (server and temporary config home) with the program started in it.
    E2eSession& startProgram(E2eOptions options = E2eOptions()) {
        session = std::make_unique<E2eSession>(options);
        session->setShotPrefix(prefix());
        session->start();
        return *session;
    }

    std::unique_ptr<E2eSession> session;
};
