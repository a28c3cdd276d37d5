// The leaderboard server binary on a real port and a real SQLite file: what it answers to the
// game's fetch and post, and what it keeps.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "leaderboard_requests.h"
#include "support/raw_connection.h"
#include "support/leaderboard_server_run.h"
#include "support/process_memory.h"
#include "support/temp_folder.h"

namespace {

// Talks to a real server process and compares status codes and whole reply texts. GoogleTest
// builds a new fixture for each TEST_F, so every such test starts with its own folder, process and
// empty table; the derived fixtures then fill the table in SetUp. Well-formed traffic goes through
// post, fetch and listing, while requests that break HTTP's usual shape are sent as raw text with
// rawExchange. Expected fetch replies are mostly put together by replyText from Row lists.
struct Row {
    std::string name;
    int score;
};

// Each row ends in an empty line: D with 700 becomes "D\n700\n\n". An empty list adds nothing at
// all.
std::string rowLines(const std::vector<Row>& rows)
{
    std::string lines;
    for (const Row& row : rows)
        lines += row.name + "\n" + std::to_string(row.score) + "\n\n";
    return lines;
}

// The tests of the full table also write 100, 101 and N100 out as literals, and their score
// formula reaches 10 at entry 100, so a new capacity means changing those too.
constexpr int kCapacity = 100;

// A fetch reply of a table that is not empty, its spare lines empty as the server writes them.
// Line 6 is the score that enters: one more than the lowest in a full table (an equal score
// ranks behind it), 0 in a table with room.
std::string replyText(int count, const Row& best, const Row& lowest, int rank,
                      const std::vector<Row>& above, const std::vector<Row>& below)
{
    // The sum is made in 64 bits because a lowest score of 2147483647 gives 2147483648, which an
    // int cannot hold. A full table with 10 at the bottom gives 11.
    const std::int64_t toEnter = count < kCapacity ? 0 : std::int64_t{lowest.score} + 1;
    // The sizes of both lists stand before the rows, and one empty line parts the lists even when
    // one of them is empty. An empty table has no best and lowest lines, so its reply cannot be
    // built here.
    return std::to_string(count) + "\n\n" + best.name + "\n" + std::to_string(best.score) + "\n" +
           lowest.name + "\n" + std::to_string(toEnter) + "\n\n" + std::to_string(rank) +
           "\n" + std::to_string(above.size()) + "\n" + std::to_string(below.size()) + "\n\n" +
           rowLines(above) + "\n" + rowLines(below);
}

class LeaderboardServer : public ::testing::Test {
protected:
    // Signs the post with the digest that belongs to this name and score, so a refusal comes from
    // the texts themselves and not from the digest.
    long post(const std::string& name, const std::string& score)
    {
        return server.get(addPath(name, score)).status;
    }

    // Uses EXPECT because GoogleTest's ASSERT macros return without a value and do not compile in
    // a function that returns a string. After a failure the body is still handed back and
    // compared.
    std::string fetch(const std::string& score)
    {
        const HttpReply reply = server.get(score + "/");
        EXPECT_EQ(reply.status, 200) << score;
        return reply.body;
    }

    std::string listing() { return server.get("").body; }

    // Must stay declared before the server: the server's initialiser reads this path, and members
    // are destroyed in reverse order, so the server object goes before its folder does.
    TempFolder folder;
    LeaderboardServerRun server{QUELON_LEADERBOARD_SERVER, folder.path().string()};
};

TEST_F(LeaderboardServer, AnEmptyTableRanksEveryScoreFirst)
{
    const HttpReply reply = server.get("500/");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "text/plain");
    // Count 0, an empty line, rank 1, no rows above, none below, then two empty lines. The best
    // and lowest lines are left out.
    EXPECT_EQ(reply.body, "0\n\n1\n0\n0\n\n\n");
    EXPECT_EQ(listing(), "");
}

// Ten entries P1 1000 down to P10 100.
class LeaderboardServerTenEntries : public LeaderboardServer {
protected:
    // The server already runs, since it is a member of the base class. A failed ASSERT here makes
    // GoogleTest skip the test body, so no test runs on a half-filled table.
    void SetUp() override
    {
        for (int i = 1; i <= 10; ++i)
            ASSERT_EQ(post(name(i), std::to_string(score(i))), 200);
    }

    static std::string name(int i) { return "P" + std::to_string(i); }
    static int score(int i) { return 1100 - 100 * i; }
    static std::vector<Row> rows(const std::vector<int>& indices)
    {
        std::vector<Row> found;
        for (int i : indices)
            found.push_back({name(i), score(i)});
        return found;
    }
};

TEST_F(LeaderboardServerTenEntries, ShowsUpToSevenRowsAroundTheScoreItsOwnCentred)
{
    struct Case {
        std::string score;
        int rank;
        std::vector<int> above;
        std::vector<int> below;
    };
    // The score itself is the seventh row, so six others are shown, three on each side where
    // possible. 450 ranks 7 behind P6 with 500 and has P4 to P6 above and P7 to P9 below. For 150
    // only P10 is left below, so the rows above grow to five.
    const Case cases[] = {
        {"5000", 1, {}, {1, 2, 3, 4, 5, 6}},
        {"950", 2, {1}, {2, 3, 4, 5, 6}},
        {"450", 7, {4, 5, 6}, {7, 8, 9}},
        // Behind the equal score already in.
        {"600", 6, {3, 4, 5}, {6, 7, 8}},
        {"150", 10, {5, 6, 7, 8, 9}, {10}},
        {"100", 11, {5, 6, 7, 8, 9, 10}, {}},
        {"0", 11, {5, 6, 7, 8, 9, 10}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(fetch(c.score),
                  replyText(10, {"P1", 1000}, {"P10", 100}, c.rank, rows(c.above), rows(c.below)));
    }
}

TEST_F(LeaderboardServer, RanksEqualScoresByArrival)
{
    for (const char* name : {"A", "B", "C"})
        ASSERT_EQ(post(name, "500"), 200);
    // The last to arrive but the highest: score decides first, and arrival only between equal
    // scores.
    ASSERT_EQ(post("D", "700"), 200);

    EXPECT_EQ(listing(), "1. D 700\n2. A 500\n3. B 500\n4. C 500\n");
    EXPECT_EQ(fetch("500"), "4\n\nD\n700\nC\n0\n\n5\n4\n0\n\n"
                            "D\n700\n\nA\n500\n\nB\n500\n\nC\n500\n\n\n");
    EXPECT_EQ(fetch("600"), "4\n\nD\n700\nC\n0\n\n2\n1\n3\n\n"
                            "D\n700\n\n\nA\n500\n\nB\n500\n\nC\n500\n\n");
}

// A hundred entries N1 1000 down to N100 10.
class LeaderboardServerFullTable : public LeaderboardServer {
protected:
    void SetUp() override
    {
        for (int i = 1; i <= kCapacity; ++i)
            ASSERT_EQ(post(name(i), std::to_string(score(i))), 200);
    }

    static std::string name(int i) { return "N" + std::to_string(i); }
    // From 1000 down to 10 in steps of 10, which leaves gaps for scores such as 15 and 505 to fall
    // between two entries.
    static int score(int i) { return 1010 - 10 * i; }
    static std::vector<Row> rows(int first, int last)
    {
        std::vector<Row> found;
        for (int i = first; i <= last; ++i)
            found.push_back({name(i), score(i)});
        return found;
    }
    // The search starts at size - 2 to step over the newline that ends the text: in "a\nb\n" it
    // finds index 1 and returns "b\n". With a single line rfind gives npos, and adding 1 wraps to
    // 0, so the whole text comes back.
    static std::string lastListingLine(const std::string& text)
    {
        const std::size_t start = text.rfind('\n', text.size() - 2) + 1;
        return text.substr(start);
    }
    static int lineCount(const std::string& text)
    {
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
};

TEST_F(LeaderboardServerFullTable, AScoreThatCannotEnterRanksJustBelowIt)
{
    // Equal to the lowest is not enough: a new score must beat it.
    for (const char* score : {"5", "10", "0"}) {
        SCOPED_TRACE(score);
        // Rank 101 lies outside the table, and the six lowest entries, N95 to N100, stand above
        // it.
        EXPECT_EQ(fetch(score), replyText(100, {"N1", 1000}, {"N100", 10}, 101, rows(95, 100), {}));
    }
}

TEST_F(LeaderboardServerFullTable, ShowsNoRowBelowThatTheScoreWouldPushOut)
{
    // 15 would take place 100 and push N100 out, so N100 is not shown below. The free rows go
    // above instead, N94 to N99.
    EXPECT_EQ(fetch("15"), replyText(100, {"N1", 1000}, {"N100", 10}, 100, rows(94, 99), {}));
    // 505 falls between N50 with 510 and N51 with 500; N100 is too far away to matter.
    EXPECT_EQ(fetch("505"), replyText(100, {"N1", 1000}, {"N100", 10}, 51, rows(48, 50),
                                      rows(51, 53)));
}

TEST_F(LeaderboardServerFullTable, KeepsOnlyTheBestHundred)
{
    // A correct post is answered 200 even when its score is too low to be kept, so only the
    // listing shows what happened.
    EXPECT_EQ(post("Late", "10"), 200);
    EXPECT_EQ(post("Low", "5"), 200);
    std::string text = listing();
    EXPECT_EQ(lineCount(text), 100);
    EXPECT_EQ(lastListingLine(text), "100. N100 10\n");

    EXPECT_EQ(post("Enters", "15"), 200);
    text = listing();
    EXPECT_EQ(lineCount(text), 100);
    EXPECT_EQ(lastListingLine(text), "100. Enters 15\n");
    EXPECT_EQ(fetch("5"), replyText(100, {"N1", 1000}, {"Enters", 15}, 101,
                                    {{"N95", 60}, {"N96", 50}, {"N97", 40}, {"N98", 30},
                                     {"N99", 20}, {"Enters", 15}},
                                    {}));
}

TEST_F(LeaderboardServer, KeepsNamesWithSpacesAndTheEmptyNameAsSent)
{
    // The last name has 20 characters, the longest accepted; one of 21 is refused in
    // RefusesAMalformedPost.
    const std::vector<std::string> names = {"ACE MAN", " lead", "trail ", "two  spaces",
                                            "   ",     "",      "x",      "ABCDEFGHIJ0123456789"};
    std::string expected;
    // Scores fall by 100 with each name, so the listing has the order of the posts and its line
    // numbers are i + 1.
    int score = 900;
    for (std::size_t i = 0; i < names.size(); ++i, score -= 100) {
        SCOPED_TRACE("\"" + names[i] + "\"");
        EXPECT_EQ(post(names[i], std::to_string(score)), 200);
        expected += std::to_string(i + 1) + ". " + names[i] + " " + std::to_string(score) + "\n";
    }
    EXPECT_EQ(listing(), expected);
    // These two lines check the helper alone, without the server: an empty name leaves two slashes
    // in a row, and each space is encoded on its own.
    EXPECT_EQ(addPath("D", "", "300"), "add/D//300/");
    EXPECT_EQ(addPath("D", "two  spaces", "300"), "add/D/two%20%20spaces/300/");
    EXPECT_EQ(fetch("450"), replyText(8, {"ACE MAN", 900}, {"ABCDEFGHIJ0123456789", 200}, 6,
                                      {{"trail ", 700}, {"two  spaces", 600}, {"   ", 500}},
                                      {{"", 400}, {"x", 300}, {"ABCDEFGHIJ0123456789", 200}}));
}

TEST_F(LeaderboardServer, StoresASecondIdenticalPostOnceAtItsFirstPlace)
{
    EXPECT_EQ(post("ACE", "500"), 200);
    EXPECT_EQ(post("BOB", "500"), 200);
    // Name and score together identify an entry. The repeat is answered 200, yet adds no row and
    // does not move ACE behind BOB.
    EXPECT_EQ(post("ACE", "500"), 200);
    EXPECT_EQ(listing(), "1. ACE 500\n2. BOB 500\n");
    // Another score makes a second entry for the same name, and a name in another case is another
    // name.
    EXPECT_EQ(post("ACE", "600"), 200);
    EXPECT_EQ(post("ace", "500"), 200);
    EXPECT_EQ(listing(), "1. ACE 600\n2. ACE 500\n3. BOB 500\n4. ace 500\n");
}

TEST_F(LeaderboardServer, RefusesAPostWithAWrongDigest)
{
    // Each digest has the right form but belongs to another name or score, down to a single
    // trailing space, hence 403 and not the 400 of a malformed post.
    const std::string paths[] = {
        addPath(gameDigest("ACE", "501"), "ACE", "500"),
        addPath(gameDigest("ACF", "500"), "ACE", "500"),
        addPath(gameDigest("ace", "500"), "ACE", "500"),
        addPath(gameDigest("ACE ", "500"), "ACE", "500"),
        addPath(std::string(40, '0'), "ACE", "500"),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(server.get(path).status, 403);
    }
    EXPECT_EQ(listing(), "");
}

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char may hold.
std::string upperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST_F(LeaderboardServer, RefusesAMalformedPost)
{
    const std::string digest = gameDigest("ACE", "500");
    // Where the name or score is at fault, the digest is computed from the decoded text, so it
    // matches and cannot be the cause. Some paths are put together by hand because addPath encodes
    // spaces only, not tabs, other bytes or a space in the score.
    const std::string paths[] = {
        addPath("ABCDEFGHIJ0123456789K", "500"),
        addPath("ACE!", "500"),
        addPath("A.B", "500"),
        addPath("A+B", "500"),
        "add/" + gameDigest("A\tB", "500") + "/A%09B/500/",
        "add/" + gameDigest("\xC3\x89", "500") + "/%C3%89/500/",
        addPath(digest.substr(0, 39), "ACE", "500"),
        addPath(digest + "0", "ACE", "500"),
        addPath(upperCase(digest), "ACE", "500"),
        addPath("", "ACE", "500"),
        addPath("ACE", "12a"),
        addPath("ACE", "abc"),
        addPath("ACE", ""),
        addPath("ACE", "--5"),
        addPath("ACE", "+"),
        "add/" + gameDigest("ACE", " 500") + "/ACE/%20500/",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(server.get(path).status, 400);
    }
    // A status alone would not show a post that was refused and stored all the same.
    EXPECT_EQ(listing(), "");
}

TEST_F(LeaderboardServer, RefusesAFetchOfAnythingButANumber)
{
    // %205 and 5%20 decode to a 5 with a space before or after it.
    for (const char* score : {"12a", "abc", "+", "-", "%205", "5%20", "1.5"}) {
        SCOPED_TRACE(score);
        EXPECT_EQ(server.get(std::string(score) + "/").status, 400);
    }
}

TEST_F(LeaderboardServer, AnswersOtherPathsNotFound)
{
    // Whole paths, as some of them lie outside the base path. Several are valid requests but for a
    // missing last slash or an extra part, and the posts among them carry the right digest.
    const std::string paths[] = {
        "/",
        "/quelon/",
        "/quelon/leaderboard",
        "/quelon/leaderboard/500",
        "/quelon/leaderboard/500/more/",
        "/quelon/leaderboard/add/" + gameDigest("ACE", "500") + "/ACE/500",
        "/quelon/leaderboard/add/" + gameDigest("ACE", "500") + "/ACE/500/more/",
        "/other/leaderboard/500/",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(server.getAbsolute(path).status, 404);
    }
}

TEST_F(LeaderboardServer, ListsTheWholeTableAsPlainText)
{
    ASSERT_EQ(post("ACE", "500"), 200);
    ASSERT_EQ(post("BOB", "3"), 200);
    const HttpReply reply = server.get("");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "text/plain");
    EXPECT_EQ(reply.body, "1. ACE 500\n2. BOB 3\n");
}

TEST_F(LeaderboardServer, AFullTableOfTheLargestScoreNamesAScoreNoneReaches)
{
    for (int i = 1; i <= kCapacity; ++i)
        ASSERT_EQ(post("T" + std::to_string(i), "2147483647"), 200);
    // This text reads as 2147483647, equal to all hundred entries, so it ranks 101 behind them.
    const std::string reply = fetch("4294967295");
    EXPECT_EQ(reply.substr(0, reply.find("\n\n101\n")), "100\n\nT1\n2147483647\nT100\n2147483648");
}

// The texts the game writes for its unsigned 32-bit total, and others that read as a number.
TEST_F(LeaderboardServer, AdmitsOnlyTheScoreTextsTheGameWrites)
{
    // Admitted are one to ten digits without a sign or a leading zero; what exceeds 2147483647 is
    // stored as that number. "%35" decodes to a valid 5 and is still refused, so the text is
    // judged as it was sent.
    const struct {
        std::string text;
        bool admitted;
        int stored;  // read as the game's digest reads it
    } cases[] = {
        {"0", true, 0},
        {"7", true, 7},
        {"2147483647", true, 2147483647},
        {"2147483648", true, 2147483647},
        {"4294967295", true, 2147483647},
        {"9999999999", true, 2147483647},
        {"-5", false, 0},
        {"+5", false, 0},
        {"007", false, 0},
        {"00", false, 0},
        {"%35", false, 0},
        {"12345678901", false, 0},
        {std::string(40, '9'), false, 0},
        {"", false, 0},
    };
    std::vector<Row> kept;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE("\"" + c.text + "\"");
        // A name for each case keeps S2 to S5 apart: all four are stored with 2147483647 and would
        // otherwise be one entry.
        const std::string name = "S" + std::to_string(i);
        const long expected = c.admitted ? 200 : 400;
        EXPECT_EQ(server.get(c.text + "/").status, expected);
        // The digest of what the text reads as: only the text itself can be refused.
        EXPECT_EQ(server.get(addPath(gameDigest(name, c.text == "%35" ? "5" : c.text), name, c.text)).status, expected);
        if (c.admitted)
            kept.push_back({name, c.stored});
    }
    // The sort has to be stable, because equal scores are listed by arrival: S2, S3, S4, S5, then
    // S1 with 7 and S0 with 0.
    std::stable_sort(kept.begin(), kept.end(), [](const Row& a, const Row& b) { return a.score > b.score; });
    std::string expectedListing;
    for (std::size_t i = 0; i < kept.size(); ++i)
        expectedListing += std::to_string(i + 1) + ". " + kept[i].name + " " + std::to_string(kept[i].score) + "\n";
    EXPECT_EQ(listing(), expectedListing);

    // Every longer text of nines reads as the same number: the same post, stored once.
    EXPECT_EQ(post("S2", "4294967295"), 200);
    EXPECT_EQ(listing(), expectedListing);
}

// The first empty line ends the head, and 4 is the length of its two line ends. An answer without
// one gives an empty body.
std::string bodyOf(const std::string& answer)
{
    const std::size_t start = answer.find("\r\n\r\n");
    return start == std::string::npos ? std::string() : answer.substr(start + 4);
}

// length counts the value alone. Three lines of 6000 come to 18042 bytes and break the 16 KB
// bound; 101 lines of 1 stay near 1600 bytes and break only the bound on lines.
std::string headerLines(int count, std::size_t length)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "X-Filler-" + std::to_string(i) + ": " + std::string(length, 'a') + "\r\n";
    return lines;
}

TEST_F(LeaderboardServer, RefusesRequestsTheGameNeverSendsAndKeepsNothingOfThem)
{
    // Each piece is a chunk of hexadecimal 1000, that is 4096 bytes. The closing chunk of size 0
    // is left out, so the body has no end.
    std::string chunks;
    while (chunks.size() < 1'000'000)
        chunks += "1000\r\n" + std::string(4096, 'a') + "\r\n";
    // Hides the fixture's post method within this test. It holds the path and the rest of the
    // request line, so the same text serves for HEAD, which must store nothing, and later for GET.
    const std::string post = "/quelon/leaderboard/add/" + gameDigest("ACE", "500") + "/ACE/500/ HTTP/1.1\r\n";
    const struct {
        const char* what;
        std::string request;
        int status;
    } cases[] = {
        {"a body, which no request of the exchange has",
         "POST /quelon/leaderboard/500/ HTTP/1.1\r\nContent-Length: 2048\r\n\r\n" + std::string(2048, 'a'), 413},
        {"a body in endless chunks", "POST /quelon/leaderboard/500/ HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks,
         413},
        {"100 000 header lines", "GET /quelon/leaderboard/500/ HTTP/1.1\r\n" + headerLines(100'000, 80) + "\r\n", 431},
        {"101 header lines", "GET /quelon/leaderboard/500/ HTTP/1.1\r\n" + headerLines(101, 1) + "\r\n", 431},
        {"a head over 16 KB", "GET /quelon/leaderboard/500/ HTTP/1.1\r\n" + headerLines(3, 6000) + "\r\n", 431},
        {"a HEAD of a post with the right digest", "HEAD " + post + "\r\n", 405},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(statusOf(rawExchange(server.port(), c.request)), c.status);
    }
    EXPECT_EQ(listing(), "");
    // What is within the bounds is answered.
    EXPECT_EQ(statusOf(rawExchange(server.port(), "GET " + post + headerLines(100, 100) + "\r\n")), 200);
    EXPECT_EQ(listing(), "1. ACE 500\n");
}

TEST_F(LeaderboardServer, IgnoresRangesAndSendsTheWholeReply)
{
    for (const char* name : {"ACE", "BOB", "CAT"})
        ASSERT_EQ(post(name, "500"), 200);
    // 2700 ranges take 8099 bytes, well within the 16 KB for a head, so the request is not refused
    // for its size. Had a range been honoured, the status would be 206 and not 200.
    std::string manyRanges = "0-";
    for (int i = 1; i < 2700; ++i)
        manyRanges += ",0-";
    for (const std::string& ranges : {std::string("0-4"), manyRanges}) {
        SCOPED_TRACE(ranges.substr(0, 10));
        const std::string answer =
            rawExchange(server.port(), "GET /quelon/leaderboard/ HTTP/1.1\r\nRange: bytes=" + ranges + "\r\n\r\n");
        EXPECT_EQ(statusOf(answer), 200);
        EXPECT_EQ(bodyOf(answer), listing());
    }
}

TEST_F(LeaderboardServer, RefusesLargeBodiesWithoutHoldingThem)
{
    // Taken before the bodies are sent, as the check at the end looks at growth only.
    const long before = peakResidentKilobytes(server.pid());
    ASSERT_GT(before, 0);
    // 64 MB for each of four clients. Holding even one body would exceed the 16 MB of growth
    // allowed below.
    constexpr std::size_t kBody = 64 << 20;
    const std::string request =
        "POST /quelon/leaderboard/500/ HTTP/1.1\r\nContent-Length: " + std::to_string(kBody) + "\r\n\r\n" +
        std::string(kBody, 'a');
    std::vector<std::thread> clients;
    // Sized before the threads start and not resized after, so the reference each thread writes
    // through stays valid. No two threads share an element, and the values are read only after the
    // joins.
    std::vector<int> statuses(4);
    for (int& status : statuses)
        clients.emplace_back([&] { status = statusOf(rawExchange(server.port(), request)); });
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(statuses, std::vector<int>(4, 413));
    EXPECT_LT(peakResidentKilobytes(server.pid()) - before, 16 * 1024) << "the bodies were held in memory";
}

TEST_F(LeaderboardServer, KeepsAnsweringWhileManyConnectionsHangOn)
{
    // A hundred send nothing, a hundred a byte of a request head now and then.
    std::vector<std::unique_ptr<RawConnection>> idle;
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 100; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server.port()));
        slow.push_back(std::make_unique<RawConnection>(server.port()));
    }
    // Atomic because this thread sets it while the other one reads it.
    std::atomic<bool> done{false};
    std::thread drip([&] {
        const std::string head = "GET /quelon/leaderboard/500/ HTTP/1.1\r\nX-Slow: ";
        // Once the head is used up, min keeps picking its last character, a space, so the header
        // line goes on and the request is not completed.
        for (std::size_t i = 0; !done; ++i) {
            for (auto& connection : slow)
                connection->sendByte(head[std::min(i, head.size() - 1)]);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // Gives the slow connections time for a few bytes, so the timed fetch meets both kinds of open
    // connection.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    const HttpReply reply = server.get("500/");
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The thread must be joined before the slow connections are read below, and before any check
    // could leave the test: destroying a thread not yet joined ends the program.
    done = true;
    drip.join();
    EXPECT_EQ(reply.status, 200) << "no answer while 200 connections hung on";
    RecordProperty("fetch_ms", std::to_string(took * 1000.0));
    // Unfinished requests are answered too, with 408, whether nothing or only part of a head
    // arrived.
    for (auto* group : {&idle, &slow})
        for (auto& connection : *group)
            EXPECT_EQ(statusOf(connection->answer()), 408);
}

// A table as the server kept it while posts could carry any score, written here by SQLite
// itself: "O1" 990 down to "O99" 10, and one negative entry.
void writeTableOfOldPosts(const std::string& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // SQLite numbers the arrival column itself as rows are inserted, so insertion order becomes
    // the order among equal scores.
    std::string sql = "CREATE TABLE entries (arrival INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                      " score INTEGER NOT NULL, UNIQUE (name, score));";
    // Stops one short of the capacity; the negative entry is the hundredth and fills the table.
    for (int i = 1; i < kCapacity; ++i)
        sql += "INSERT INTO entries (name, score) VALUES ('O" + std::to_string(i) + "', " +
               std::to_string(1000 - 10 * i) + ");";
    sql += "INSERT INTO entries (name, score) VALUES ('NEG', -5);";
    // EXPECT and not ASSERT, so that a failure still reaches the close below.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(LeaderboardServerOldTable, AFullTableWhoseLowestIsNegativeTakesAnyScoreTheGameSends)
{
    TempFolder folder;
    // Has to be finished before the server starts, so that it finds this table and does not begin
    // with an empty one.
    writeTableOfOldPosts(folder.file("leaderboard.sqlite"));
    LeaderboardServerRun server(QUELON_LEADERBOARD_SERVER, folder.path().string());
    const std::string body = server.get("0/").body;
    // The lines up to the rank: line 6 is the least score the game sends, and that enters.
    EXPECT_EQ(body.substr(0, body.find("\n\n", 5)), "100\n\nO1\n990\nNEG\n0");
    // Searching from 5 skips the empty line after "100" at index 3 and finds the one before the
    // rank.
    EXPECT_EQ(body.substr(body.find("\n\n", 5) + 2, 4), "100\n");
}

}  // namespace
