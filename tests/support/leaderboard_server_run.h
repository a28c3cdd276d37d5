#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/http_get.h"
#include "support/child_process.h"

// The leaderboard server binary, started on a free port of 127.0.0.1 with the database
// "leaderboard.sqlite" of a folder and its log kept in that folder. The constructor returns
// once the server answers.
class LeaderboardServerRun {
public:
    LeaderboardServerRun(const std::string& program, const std::string& folder);

    int port() const { return port_; }
    pid_t pid() const;
    // A GET of the leaderboard's base path followed by `path`.
    HttpReply get(const std::string& path) const;
    // A GET of any path of the server.
    HttpReply getAbsolute(const std::string& path) const;
    // The signal, then the exit status.
    std::optional<int> stop(int signal);
    std::string log() const;

private:
    bool start(const std::string& program, const std::string& folder);

    int port_ = 0;
    std::string logPath_;
    std::unique_ptr<ChildProcess> process_;
};

// Runs the server to its end, for the options it refuses or cannot work with.
struct ServerExit {
    std::optional<int> status;
    std::string log;
};
ServerExit runServerToExit(const std::string& program, const std::string& folder,
                           const std::vector<std::string>& arguments);
