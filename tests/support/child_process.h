#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// A program started in a folder of its own with a changed environment, its output streams
// caught in files. Killed when still running at destruction.
class ChildProcess {
public:
    struct Launch {
        std::string program;
        std::string folder;
        // A name mapped to nothing is removed from the environment.
        std::map<std::string, std::optional<std::string>> environment;
        std::string stdoutPath;
        std::string stderrPath;
        // Passed after the program's name.
        std::vector<std::string> arguments{};
    };

    explicit ChildProcess(const Launch& launch);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit status, or nothing when the process was still running after the wait or
    // ended by a signal.
    std::optional<int> waitForExit(double seconds);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    bool signalled_ = false;
};
