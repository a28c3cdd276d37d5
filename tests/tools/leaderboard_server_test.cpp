// The leaderboard server binary on a real port and a real SQLite file: what it answers to the
// game's fetch and post, and what it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "leaderboard_requests.h"
#include "support/leaderboard_server_run.h"
#include "support/temp_folder.h"

namespace {

struct Row {
    std::string name;
    int score;
};

// Each row is a name line, a score line and an empty line: A with 500 gives "A\n500\n\n". No rows
// give an empty string.
std::string rowLines(const std::vector<Row>& rows)
{
    std::string lines;
    for (const Row& row : rows)
        lines += row.name + "\n" + std::to_string(row.score) + "\n\n";
    return lines;
}

// A fetch reply of a table that is not empty, its spare lines empty as the server writes them.
std::string replyText(int count, const Row& best, const Row& lowest, int rank,
                      const std::vector<Row>& above, const std::vector<Row>& below)
{
    // The blocks are the count, the best and lowest entries, the rank with the numbers of rows
    // above and below, and then the two lists. The lone newline between the lists stays even when
    // one of them is empty.
    return std::to_string(count) + "\n\n" + best.name + "\n" + std::to_string(best.score) + "\n" +
           lowest.name + "\n" + std::to_string(lowest.score) + "\n\n" + std::to_string(rank) +
           "\n" + std::to_string(above.size()) + "\n" + std::to_string(below.size()) + "\n\n" +
           rowLines(above) + "\n" + rowLines(below);
}

// Each test gets its own folder and server process, so it starts with an empty table and its posts
// cannot reach another test.
class LeaderboardServer : public ::testing::Test {
protected:
    // The digest always fits the name and score given, so a refusal is due to the values
    // themselves. Tests of wrong digests call addPath directly.
    long post(const std::string& name, const std::string& score)
    {
        return server.get(addPath(name, score)).status;
    }

    std::string fetch(const std::string& score)
    {
        const HttpReply reply = server.get(score + "/");
        // EXPECT, not ASSERT: the fatal form returns without a value and so does not compile in a
        // function that returns a string.
        EXPECT_EQ(reply.status, 200) << score;
        return reply.body;
    }

    std::string listing() { return server.get("").body; }

    // Declared before the server, which needs its path. Members are destroyed in reverse order, so
    // the server goes before its folder is removed.
    TempFolder folder;
    LeaderboardServerRun server{QUELON_LEADERBOARD_SERVER, folder.path().string()};
};

TEST_F(LeaderboardServer, AnEmptyTableRanksEveryScoreFirst)
{
    const HttpReply reply = server.get("500/");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "text/plain");
    // Count 0, rank 1, and no rows above or below. The lines for best and lowest are left out
    // altogether, which is why replyText does not serve here.
    EXPECT_EQ(reply.body, "0\n\n1\n0\n0\n\n\n");
    EXPECT_EQ(listing(), "");
}

// Ten entries P1 1000 down to P10 100.
class LeaderboardServerTenEntries : public LeaderboardServer {
protected:
    void SetUp() override
    {
        // Posted from the best down, so the index of an entry is also its rank. A failed ASSERT in
        // SetUp keeps the test body from running.
        for (int i = 1; i <= 10; ++i)
            ASSERT_EQ(post(name(i), std::to_string(score(i))), 200);
    }

    static std::string name(int i) { return "P" + std::to_string(i); }
    // 1 gives 1000 and 10 gives 100.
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
    // The score's own row is one of the seven, so up to six entries are shown. In the middle there
    // are three on each side; near an end the other side gets the spare places: 150 has one entry
    // below and therefore five above. "+950" and "0950" are the same number as 950.
    const Case cases[] = {
        {"5000", 1, {}, {1, 2, 3, 4, 5, 6}},
        {"950", 2, {1}, {2, 3, 4, 5, 6}},
        {"+950", 2, {1}, {2, 3, 4, 5, 6}},
        {"0950", 2, {1}, {2, 3, 4, 5, 6}},
        {"450", 7, {4, 5, 6}, {7, 8, 9}},
        // Behind the equal score already in.
        {"600", 6, {3, 4, 5}, {6, 7, 8}},
        {"150", 10, {5, 6, 7, 8, 9}, {10}},
        {"100", 11, {5, 6, 7, 8, 9, 10}, {}},
        {"0", 11, {5, 6, 7, 8, 9, 10}, {}},
        {"-20", 11, {5, 6, 7, 8, 9, 10}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // The count, best and lowest stay the same through all cases, because a fetch does not
        // store the score it asks about.
        EXPECT_EQ(fetch(c.score),
                  replyText(10, {"P1", 1000}, {"P10", 100}, c.rank, rows(c.above), rows(c.below)));
    }
}

TEST_F(LeaderboardServer, RanksEqualScoresByArrival)
{
    for (const char* name : {"A", "B", "C"})
        ASSERT_EQ(post(name, "500"), 200);
    ASSERT_EQ(post("D", "700"), 200);

    EXPECT_EQ(listing(), "1. D 700\n2. A 500\n3. B 500\n4. C 500\n");
    // Written out instead of built with replyText, so the reply's format is also checked without
    // the helper. A new 500 ranks behind the three equal ones, which makes it fifth with all four
    // entries above.
    EXPECT_EQ(fetch("500"), "4\n\nD\n700\nC\n500\n\n5\n4\n0\n\n"
                            "D\n700\n\nA\n500\n\nB\n500\n\nC\n500\n\n\n");
    EXPECT_EQ(fetch("600"), "4\n\nD\n700\nC\n500\n\n2\n1\n3\n\n"
                            "D\n700\n\n\nA\n500\n\nB\n500\n\nC\n500\n\n");
}

// A hundred entries N1 1000 down to N100 10.
class LeaderboardServerFullTable : public LeaderboardServer {
protected:
    void SetUp() override
    {
        // Fills the table to its limit, best score first, so that any further entry has to push
        // one out.
        for (int i = 1; i <= 100; ++i)
            ASSERT_EQ(post(name(i), std::to_string(score(i))), 200);
    }

    static std::string name(int i) { return "N" + std::to_string(i); }
    // 1 gives 1000, 50 gives 510 and 100 gives 10.
    static int score(int i) { return 1010 - 10 * i; }
    // Both ends are included: rows(95, 100) gives six rows.
    static std::vector<Row> rows(int first, int last)
    {
        std::vector<Row> found;
        for (int i = first; i <= last; ++i)
            found.push_back({name(i), score(i)});
        return found;
    }
    static std::string lastListingLine(const std::string& text)
    {
        // The text ends in a newline, so the search starts one character before it and finds the
        // end of the line above. With a single line nothing is found, npos + 1 is 0 and the whole
        // text comes back.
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
    for (const char* score : {"5", "10", "-1"}) {
        SCOPED_TRACE(score);
        // The rank is one past the table's end, and the six free places all go to the last
        // entries, N95 to N100.
        EXPECT_EQ(fetch(score), replyText(100, {"N1", 1000}, {"N100", 10}, 101, rows(95, 100), {}));
    }
}

TEST_F(LeaderboardServerFullTable, ShowsNoRowBelowThatTheScoreWouldPushOut)
{
    // 15 would take place 100 from N100, so that entry is not shown below it and six rows from
    // above fill the window. 505 falls between N50 with 510 and N51 with 500, far enough from the
    // end for three rows on each side.
    EXPECT_EQ(fetch("15"), replyText(100, {"N1", 1000}, {"N100", 10}, 100, rows(94, 99), {}));
    EXPECT_EQ(fetch("505"), replyText(100, {"N1", 1000}, {"N100", 10}, 51, rows(48, 50),
                                      rows(51, 53)));
}

TEST_F(LeaderboardServerFullTable, KeepsOnlyTheBestHundred)
{
    // A post that does not make the table is still answered with 200; only the listing shows that
    // it was not kept.
    EXPECT_EQ(post("Late", "10"), 200);
    EXPECT_EQ(post("Low", "5"), 200);
    std::string text = listing();
    EXPECT_EQ(lineCount(text), 100);
    EXPECT_EQ(lastListingLine(text), "100. N100 10\n");

    // 15 beats the lowest score of 10, so N100 drops out and the count stays at a hundred.
    EXPECT_EQ(post("Enters", "15"), 200);
    text = listing();
    EXPECT_EQ(lineCount(text), 100);
    EXPECT_EQ(lastListingLine(text), "100. Enters 15\n");
    // The lowest entry in the reply is now the new one, and a score of 5 still ranks just below
    // the table.
    EXPECT_EQ(fetch("5"), replyText(100, {"N1", 1000}, {"Enters", 15}, 101,
                                    {{"N95", 60}, {"N96", 50}, {"N97", 40}, {"N98", 30},
                                     {"N99", 20}, {"Enters", 15}},
                                    {}));
}

TEST_F(LeaderboardServer, KeepsNamesWithSpacesAndTheEmptyNameAsSent)
{
    // Spaces at the start, at the end, doubled and alone, the empty name, and a name of 20
    // characters; one of 21 is refused in a test below.
    const std::vector<std::string> names = {"ACE MAN", " lead", "trail ", "two  spaces",
                                            "   ",     "",      "x",      "ABCDEFGHIJ0123456789"};
    std::string expected;
    int score = 900;
    // The scores fall from 900 to 200, so the listing keeps the order of the names.
    for (std::size_t i = 0; i < names.size(); ++i, score -= 100) {
        SCOPED_TRACE("\"" + names[i] + "\"");
        EXPECT_EQ(post(names[i], std::to_string(score)), 200);
        expected += std::to_string(i + 1) + ". " + names[i] + " " + std::to_string(score) + "\n";
    }
    EXPECT_EQ(listing(), expected);
    // These two check the helper itself: an empty name leaves two slashes in a row, and each space
    // is escaped on its own.
    EXPECT_EQ(addPath("D", "", "300"), "add/D//300/");
    EXPECT_EQ(addPath("D", "two  spaces", "300"), "add/D/two%20%20spaces/300/");
    // 450 falls between the fifth entry with 500 and the sixth with 400, so the rows on both sides
    // include names that are blank or empty.
    EXPECT_EQ(fetch("450"), replyText(8, {"ACE MAN", 900}, {"ABCDEFGHIJ0123456789", 200}, 6,
                                      {{"trail ", 700}, {"two  spaces", 600}, {"   ", 500}},
                                      {{"", 400}, {"x", 300}, {"ABCDEFGHIJ0123456789", 200}}));
}

TEST_F(LeaderboardServer, StoresASecondIdenticalPostOnceAtItsFirstPlace)
{
    EXPECT_EQ(post("ACE", "500"), 200);
    EXPECT_EQ(post("BOB", "500"), 200);
    EXPECT_EQ(post("ACE", "500"), 200);
    // The digest is made over "+500" as sent, so the post is accepted, but its score is the number
    // 500 and the entry is already there.
    EXPECT_EQ(post("ACE", "+500"), 200);
    EXPECT_EQ(listing(), "1. ACE 500\n2. BOB 500\n");
    // Another score or another letter case makes a separate entry, so one name can hold several
    // places.
    EXPECT_EQ(post("ACE", "600"), 200);
    EXPECT_EQ(post("ace", "500"), 200);
    EXPECT_EQ(listing(), "1. ACE 600\n2. ACE 500\n3. BOB 500\n4. ace 500\n");
}

TEST_F(LeaderboardServer, RefusesAPostWithAWrongDigest)
{
    // These digests have the right form but do not belong to the name and score sent. Even a
    // changed letter case or a trailing space counts, and the answer is 403 rather than the 400 of
    // a malformed post.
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

std::string upperCase(std::string text)
{
    // toupper is undefined for negative values, which a plain char can have, hence the cast to
    // unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST_F(LeaderboardServer, RefusesAMalformedPost)
{
    const std::string digest = gameDigest("ACE", "500");
    // Where the name or score is at fault, the digest is made for exactly those values, so it
    // cannot be the reason for the refusal. For escaped names it covers the decoded text: a real
    // tab for %09. The other entries keep ACE and 500 and spoil only the digest: 39 or 41 digits,
    // upper case, or none.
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
    // No refused post may leave an entry behind.
    EXPECT_EQ(listing(), "");
}

TEST_F(LeaderboardServer, RefusesAFetchOfAnythingButANumber)
{
    // The escaped spaces are decoded before the check, so a space on either side of a number is
    // refused. A sign needs digits after it.
    for (const char* score : {"12a", "abc", "+", "-", "%205", "5%20", "1.5"}) {
        SCOPED_TRACE(score);
        EXPECT_EQ(server.get(std::string(score) + "/").status, 400);
    }
}

TEST_F(LeaderboardServer, AnswersOtherPathsNotFound)
{
    // Full paths here, not relative to the base path. A missing last slash or an extra part is
    // enough for 404, even with a correct digest.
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
    // A score below zero is accepted and listed with its sign.
    ASSERT_EQ(post("BOB", "-3"), 200);
    const HttpReply reply = server.get("");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "text/plain");
    EXPECT_EQ(reply.body, "1. ACE 500\n2. BOB -3\n");
}

}  // namespace
