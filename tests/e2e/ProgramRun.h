#pragma once
// Runs the built program (TRIVOLUTE_BINARY) as a user would from a shell, without one: in a
// given folder, with no display and a configuration home of the test's own, its standard output
// and error captured through files.

#include <string>
#include <vector>

struct ProgramOutcome {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out, err;
};

// The program with `arguments` in `folder`, XDG_CONFIG_HOME set to `config`; its output is kept
// in `scratch`/stdout and `scratch`/stderr while it runs; `extraEnvironment` ("NAME=value") is
// added to its environment. status -1 when it could not be started.
ProgramOutcome runProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder, const std::string& config, const std::string& scratch,
                          const std::vector<std::string>& extraEnvironment = {});
