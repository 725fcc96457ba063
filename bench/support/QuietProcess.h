#pragma once
// One program started again and again as a whole process, for the benchmarks that time the
// program from spawn to exit: its arguments and environment prepared once, standard output thrown
// away. Header only, POSIX.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

class QuietProcess {
public:
    QuietProcess(std::vector<std::string> arguments, std::vector<std::string> environment)
        : args(std::move(arguments)), env(std::move(environment)) {
        for (std::string& e : env) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    }
    ~QuietProcess() { posix_spawn_file_actions_destroy(&quiet); }
    QuietProcess(const QuietProcess&) = delete;
    QuietProcess& operator=(const QuietProcess&) = delete;

    // The exit status of one run; -1 when it did not start or did not exit by itself.
    int run() {
        pid_t pid;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data()) != 0) return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A configuration home and home folder of the benchmark's own, and a plain PATH.
    static std::vector<std::string> homeIn(const std::string& folder) {
        return {"XDG_CONFIG_HOME=" + folder, "HOME=" + folder, "PATH=/usr/bin:/bin"};
    }

private:
    std::vector<std::string> args, env;
    std::vector<char*> argv, envp;
    posix_spawn_file_actions_t quiet;
};
