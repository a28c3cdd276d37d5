/*
 * Forks and runs a program, then follows it through waitpid. The constructor builds the argument
 * list, and the child applies the environment, the redirections and the folder before execv.
 * running() records how the child ended; waitForExit() polls it, and the destructor asks it before
 * killing.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "support/test_time.h"

namespace {

void redirect(const std::string& path, int stream)
{
    if (path.empty())
        return;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, stream);
        close(fd);
    }
}

}  // namespace

ChildProcess::ChildProcess(const Launch& launch)
{
    // Built before the fork, so that the child allocates nothing for them.
    std::vector<char*> argv{const_cast<char*>(launch.program.c_str())};
    for (const std::string& argument : launch.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        for (const auto& [name, value] : launch.environment) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // Opened before the chdir, so relative paths are resolved against the parent's working
        // folder.
        redirect(launch.stdoutPath, STDOUT_FILENO);
        redirect(launch.stderrPath, STDERR_FILENO);
        // The child leaves by _exit, which skips the exit handlers and stdio buffers copied from
        // the parent; the parent sees 126 or 127 as the status.
        if (!launch.folder.empty() && chdir(launch.folder.c_str()) != 0)
            _exit(126);
        execv(launch.program.c_str(), argv.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess()
{
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool ChildProcess::running()
{
    // Once reaped, the pid may be reused by the system, so it is not waited for again.
    if (status_ || signalled_)
        return false;
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) != pid_)
        return true;
    if (WIFEXITED(raw))
        status_ = WEXITSTATUS(raw);
    else
        signalled_ = true;
    return false;
}

std::optional<int> ChildProcess::waitForExit(double seconds)
{
    const auto deadline = deadlineAfter(seconds);
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return status_;
}
