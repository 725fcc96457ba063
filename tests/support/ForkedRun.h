#pragma once
// Runs a function in a forked child under a time limit, so that a hang or a crash fails one test
// case instead of stopping the suite. The child's standard output (where the kit logs warnings)
// is captured and handed back with the function's result.

#include <functional>
#include <string>

class ForkedRun {
public:
    struct Result {
        bool finished = false;  // the child returned from the function and exited normally
        bool timedOut = false;
        int exitCode = -1;
        int signal = 0;      // the signal that ended the child, or 0
        std::string value;   // what the function returned
        std::string output;  // what the child printed to standard output
        std::string describe() const;
    };

    static Result run(const std::function<std::string()>& body, int seconds);
};
