// The leaderboard server as a process: its options, its failures to start, its stop on a
// signal, its log and the database it leaves for the next run.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "leaderboard_requests.h"
#include "support/raw_connection.h"
#include "support/leaderboard_server_run.h"
#include "leaderboard_settings.h"
#include "support/temp_folder.h"

namespace {

// Runs the server binary as a child process and judges it by its exit status, its log and its
// replies. Where no start is expected, runServerToExit hands back status and log together. The
// other tests build a LeaderboardServerRun, send requests with get and end the process with stop,
// which gives the exit status. Folders are not shared between tests, so neither are databases;
// joined only labels the option cases.
std::string joined(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments)
        text += argument + " ";
    return text;
}

TEST(LeaderboardServerProcess, RefusesOptionsItDoesNotUnderstand)
{
    // Options without their value, ports that are no number or lie outside 1 to 65535, and stray
    // words. In the last case --db takes "a", so "b" is left over.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"}, {"--port"}, {"--port", "abc"}, {"--port", "0"}, {"--port", "70000"},
        {"--port", "-1"}, {"--db"}, {"--address"}, {"extra"}, {"--db", "a", "b"},
    };
    TempFolder folder;
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(joined(arguments));
        const ServerExit exit =
            runServerToExit(QUELON_LEADERBOARD_SERVER, folder.path().string(), arguments);
        // Status 2 is kept for a wrong command line; the failures to start tested below give 1.
        EXPECT_EQ(exit.status, 2);
        EXPECT_EQ(exit.log,
                  "usage: quelon-leaderboard-server [--port N] [--address A] [--db FILE]\n");
    }
}

TEST(LeaderboardServerProcess, EndsWhenItCannotOpenTheDatabase)
{
    TempFolder folder;
    // SQLite does not read a file's header on opening it, so these 4096 bytes are found to be no
    // database only at the first access.
    writeWholeFile(folder.file("garbage.sqlite"), std::string(4096, 'x'));
    for (const std::string& database : {folder.file("missing/leaderboard.sqlite"),
                                        folder.file("garbage.sqlite")}) {
        SCOPED_TRACE(database);
        const ServerExit exit = runServerToExit(QUELON_LEADERBOARD_SERVER, folder.path().string(),
                                                {"--port", "1", "--db", database});
        EXPECT_EQ(exit.status, 1);
        // A port that is taken also ends in status 1, so only the message tells the two failures
        // apart.
        EXPECT_NE(exit.log.find("quelon-leaderboard-server : cannot open the database " + database),
                  std::string::npos)
            << exit.log;
    }
}

TEST(LeaderboardServerProcess, EndsWhenThePortIsTaken)
{
    TempFolder folder;
    LeaderboardServerRun first(QUELON_LEADERBOARD_SERVER, folder.path().string());
    const std::string port = std::to_string(first.port());
    // A database of its own leaves the port as the only thing the two processes compete for.
    const ServerExit exit = runServerToExit(QUELON_LEADERBOARD_SERVER, folder.path().string(),
                                            {"--port", port, "--db", folder.file("second.sqlite")});
    EXPECT_EQ(exit.status, 1);
    EXPECT_EQ(exit.log, "quelon-leaderboard-server : cannot listen on 127.0.0.1:" + port + "\n");
    EXPECT_EQ(first.get("").status, 200);
}

TEST(LeaderboardServerProcess, StopsCleanlyOnInterruptAndTerminate)
{
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        TempFolder folder;
        LeaderboardServerRun server(QUELON_LEADERBOARD_SERVER, folder.path().string());
        EXPECT_EQ(server.stop(signal), 0);
        const std::string log = server.log();
        // With position 0, rfind can match only at the very start, so the listening line has to be
        // the first in the log.
        EXPECT_EQ(log.rfind("quelon-leaderboard-server : listening on 127.0.0.1:" +
                                std::to_string(server.port()) + "\n",
                            0),
                  0u)
            << log;
        const std::string last = "quelon-leaderboard-server : stopped\n";
        // The min keeps the start from wrapping below zero: a log of 10 characters is compared
        // whole, where 10 - 36 would make substr throw.
        EXPECT_EQ(log.substr(log.size() - std::min(log.size(), last.size())), last) << log;
    }
}

TEST(LeaderboardServerProcess, LogsEveryRequestWithoutItsDigest)
{
    TempFolder folder;
    LeaderboardServerRun server(QUELON_LEADERBOARD_SERVER, folder.path().string());
    ASSERT_EQ(server.get(addPath("ACE MAN", "500")).status, 200);
    ASSERT_EQ(server.get(addPath(gameDigest("ACE", "501"), "ACE", "500")).status, 403);
    // Without its first digit the digest is malformed, which gives 400; the well-formed digest of
    // another score above gives 403.
    ASSERT_EQ(server.get(addPath(gameDigest("ACE", "500").substr(1), "ACE", "500")).status, 400);
    ASSERT_EQ(server.get("500/").status, 200);
    ASSERT_EQ(server.get("add/").status, 400);
    ASSERT_EQ(server.get("a/b/").status, 404);
    // Control characters a peer puts into the method or the path are not written.
    for (const char* method : {"\x1b[31mGET", "GE\rT"})
        ASSERT_EQ(statusOf(rawExchange(server.port(), std::string(method) + " /quelon/leaderboard/5/ HTTP/1.1\r\n\r\n")),
                  400);
    ASSERT_EQ(server.get("x%1b%0d/").status, 400);
    ASSERT_EQ(statusOf(rawExchange(server.port(), "GET / HTTP/1.1\r\nX: " + std::string(20000, 'a') + "\r\n\r\n")),
              431);
    ASSERT_EQ(server.stop(SIGTERM), 0);

    const std::string log = server.log();
    for (const char* line : {
             "GET /quelon/leaderboard/add/…/ACE MAN/500/ 200\n",
             "GET /quelon/leaderboard/add/…/ACE/500/ 403\n",
             "GET /quelon/leaderboard/add/…/ACE/500/ 400\n",
             "GET /quelon/leaderboard/500/ 200\n",
             "GET /quelon/leaderboard/add/ 400\n",
             "GET /quelon/leaderboard/a/b/ 404\n",
             "?[31mGET  400\n",
             "GE?T  400\n",
             "GET /quelon/leaderboard/x?\?/ 400\n",
             "refused a request head over 16 KB or 100 header lines: 431\n",
         })
        EXPECT_NE(log.find(std::string("quelon-leaderboard-server : ") + line),
                  std::string::npos)
            << line << log;
    // Digests have 40 hex digits; 39 in a row also catches the shortened one sent above.
    EXPECT_FALSE(std::regex_search(log, std::regex("[0-9a-f]{39}"))) << log;
    // Only \x0a is left out of the range, since it ends each log line.
    EXPECT_FALSE(std::regex_search(log, std::regex("[\\x00-\\x09\\x0b-\\x1f]"))) << "a control character in the log";
    EXPECT_EQ(log.find(leaderboard::settings::kSalt), std::string::npos);
}

TEST(LeaderboardServerProcess, KeepsTheTableAcrossARestart)
{
    TempFolder folder;
    std::string before;
    {
        LeaderboardServerRun server(QUELON_LEADERBOARD_SERVER, folder.path().string());
        for (const char* name : {"ONE", "TWO", "THREE"})
            ASSERT_EQ(server.get(addPath(name, "500")).status, 200);
        before = server.get("").body;
        ASSERT_EQ(server.stop(SIGTERM), 0);
    }
    // The first server has stopped and its object is gone before this one opens the same folder's
    // database.
    LeaderboardServerRun server(QUELON_LEADERBOARD_SERVER, folder.path().string());
    EXPECT_EQ(server.get("").body, before);
    // The order of arrival goes on: a later equal score still ranks after the earlier ones.
    ASSERT_EQ(server.get(addPath("FOUR", "500")).status, 200);
    EXPECT_EQ(server.get("").body, "1. ONE 500\n2. TWO 500\n3. THREE 500\n4. FOUR 500\n");
}

}  // namespace
