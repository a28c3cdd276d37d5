#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/fsm.h"
#include "leaderboard/leader_board.h"
#include "world/world_fixture.h"

// An HTTP server of the test's own on 127.0.0.1: it answers every request with one fixed
// reply (or with none, holding the connection for a while), and keeps the paths asked for.
class PlainServer {
public:
    // reply: the whole response, status line and headers included; stallSeconds: how long a
    // connection is held before the reply goes out.
    explicit PlainServer(std::string reply, double stallSeconds = 0.0);
    ~PlainServer();
    PlainServer(const PlainServer&) = delete;
    PlainServer& operator=(const PlainServer&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const;
    std::vector<std::string> paths();

    // A 200 reply with this body.
    static std::string ok(const std::string& body);

private:
    void serve();

    std::string reply_;
    double stallSeconds_;
    int port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::string> paths_;
    std::thread thread_;
};

// A port of 127.0.0.1 on which nothing listens.
int closedPort();

// The leaderboard screen in a world of its own, in a machine that also holds the title
// screen's name, so that where the dialogue ends can be seen.
class BoardTest : public testing::Test {
protected:
    BoardTest();

    // The rank-and-name and score texts of a display row, and whether it is drawn red.
    std::string rankText(int row) const;
    std::string scoreText(int row) const;
    bool isRed(int row) const;
    // The rows that show something, top first, as "rank text | score text".
    std::vector<std::string> shownRows() const;
    std::string status() const;
    std::string bodyFile() const;

    WorldFixture fixture{WorldFixture::Data::runFolder};
    Fsm machine;
    LeaderBoard* board;
};
