/*
 * Runs a program to its end in a given folder and hands back its exit status and everything it
 * wrote to stdout and stderr, which pass through two files in the scratch folder.
 */
#include "tests/e2e/ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

extern char** environ;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

ProgramOutcome runProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder, const std::string& config, const std::string& scratch,
                          const std::vector<std::string>& extraEnvironment) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // rfind with position 0 matches only at the start of the entry, and the "=" keeps longer
        // names such as DISPLAY_X.
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0) continue;
        env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + config);
    env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp, argv;
    // The pointers lead into the strings' own buffers, so env and args must stay unchanged and
    // alive until the spawn.
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::vector<std::string> args = {program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);

    const std::string outPath = scratch + "/stdout", errPath = scratch + "/stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating means a second run with the same scratch folder doesn't read the first one's
    // output.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // posix_spawn has no chdir action before glibc 2.29's _np one; the shell-free way is to
    // change folder around the spawn.
    char here[4096];
    ProgramOutcome o;
    if (::getcwd(here, sizeof here) == nullptr || ::chdir(folder.c_str()) != 0) return o;
    pid_t pid;
    // No PATH search is made, and a relative program path is resolved from `folder`, the current
    // directory by now.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    if (::chdir(here) != 0) return o;
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return o;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit code of 3 gives 3; death by signal 9 gives 128 + 9 = 137.
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.out = readAll(outPath);
    o.err = readAll(errPath);
    return o;
}
