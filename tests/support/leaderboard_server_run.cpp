#include "support/leaderboard_server_run.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "support/temp_folder.h"
#include "support/test_time.h"

namespace {

constexpr double kStartSeconds = 10;
constexpr int kStartAttempts = 5;

// A port the system has just handed out; another program may still take it before the
// server does, hence the retries of the start.
int freePort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(probe);
        throw std::runtime_error("no free port");
    }
    close(probe);
    return ntohs(address.sin_port);
}

ChildProcess::Launch serverLaunch(const std::string& program, const std::string& folder,
                                  const std::string& logPath, std::vector<std::string> arguments)
{
    ChildProcess::Launch launch;
    launch.program = program;
    launch.folder = folder;
    launch.stderrPath = logPath;
    launch.arguments = std::move(arguments);
    return launch;
}

}  // namespace

LeaderboardServerRun::LeaderboardServerRun(const std::string& program, const std::string& folder)
{
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        if (start(program, folder))
            return;
    }
    throw std::runtime_error("the leaderboard server did not start: " + log());
}

bool LeaderboardServerRun::start(const std::string& program, const std::string& folder)
{
    port_ = freePort();
    // The port names the log, so that a later run in the same folder keeps the earlier log.
    logPath_ = folder + "/server-" + std::to_string(port_) + ".log";
    process_ = std::make_unique<ChildProcess>(serverLaunch(
        program, folder, logPath_,
        {"--port", std::to_string(port_), "--address", "127.0.0.1", "--db",
         folder + "/leaderboard.sqlite"}));
    // Our own server's line, not merely an answer on the port: another one may hold it.
    const std::string listening = "listening on 127.0.0.1:" + std::to_string(port_) + "\n";
    const auto deadline = deadlineAfter(kStartSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // Ended before listening: most likely the port was taken meanwhile.
        if (!process_->running())
            return false;
        if (log().find(listening) != std::string::npos && get("").status == 200)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("the leaderboard server did not answer in time: " + log());
}

pid_t LeaderboardServerRun::pid() const
{
    return process_->pid();
}

HttpReply LeaderboardServerRun::get(const std::string& path) const
{
    return getAbsolute("/quelon/leaderboard/" + path);
}

HttpReply LeaderboardServerRun::getAbsolute(const std::string& path) const
{
    return httpGet("http://127.0.0.1:" + std::to_string(port_) + path);
}

std::optional<int> LeaderboardServerRun::stop(int signal)
{
    kill(process_->pid(), signal);
    return process_->waitForExit(kStartSeconds);
}

std::string LeaderboardServerRun::log() const
{
    return readWholeFile(logPath_);
}

ServerExit runServerToExit(const std::string& program, const std::string& folder,
                           const std::vector<std::string>& arguments)
{
    const std::string logPath = folder + "/refused.log";
    ChildProcess process(serverLaunch(program, folder, logPath, arguments));
    const std::optional<int> status = process.waitForExit(kStartSeconds);
    return {status, readWholeFile(logPath)};
}
