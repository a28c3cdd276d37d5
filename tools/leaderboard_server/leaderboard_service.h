#pragma once

#include <httplib.h>

#include <mutex>

class EntryTable;

// The server side of the game's exchange under /quelon/leaderboard/: the fetch of the table
// around a score, the post of a name and score with its digest, and the whole table for
// people. Requests reach the table one at a time.
class LeaderboardService {
public:
    explicit LeaderboardService(EntryTable& table);

    // Routes the requests to the service and logs every request, its digest left out.
    void serve(httplib::Server& server);

private:
    void fetch(const httplib::Request& request, httplib::Response& response);
    void add(const httplib::Request& request, httplib::Response& response);
    void list(const httplib::Request& request, httplib::Response& response);

    EntryTable& table_;
    std::mutex tableMutex_;
};
