/*
 * Checks how the leaderboard screen talks to its server, from the text of a submission to the rows
 * made from a reply. The digest, number and name rules are tried as plain functions on fixed
 * values. Other tests point a board at a local server through baseUrl, call fetch, submit or the
 * machine's update, then look at the requests received, the stored body.out and the board's fields
 * and rows. A reply is plain text whose lines have their meaning by position, so a missing or
 * extra line shifts what follows.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "leaderboard/protocol.h"
#include "leaderboard_settings.h"

namespace {

// The submission record and its SHA-1, built here again from the rule alone: the score times
// the multiplier plus the addend in unsigned 64-bit decimal, then the salt's characters
// alternating with the name's read backwards; the hash through OpenSSL's EVP interface.
std::string independentDigest(const std::string& name, std::int32_t score, const std::string& salt,
                              std::uint64_t multiplier, std::uint64_t addend)
{
    // The score is widened as a signed number first, so a negative one is sign-extended before it
    // turns unsigned. With score -1, multiplier 2654435761 and addend 1013904223 the sum wraps to
    // 18446744072069020078, and that is the text hashed.
    std::string record = std::to_string(static_cast<std::uint64_t>(static_cast<std::int64_t>(score)) * multiplier + addend);
    // Salt and name are walked together, so the salt must have at least as many characters as the
    // name. For "ACE" and a salt starting "ABC" the pairs are AE, BC and CA.
    for (std::size_t i = 0; i < name.size(); ++i)
        record += std::string{salt[i], name[name.size() - 1 - i]};
    unsigned char sum[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(record.data(), record.size(), sum, &length, EVP_sha1(), nullptr);
    std::string hex;
    // Room for two hex digits and the terminator that snprintf adds.
    char two[3];
    // SHA-1 gives 20 bytes, so the result has 40 digits; the zero padding keeps a byte below 16 at
    // two of them.
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(two, sizeof two, "%02x", sum[i]);
        hex += two;
    }
    return hex;
}

TEST(Digest, MatchesFixedValuesAndAnIndependentRecord)
{
    // 29 characters, enough for the 20 of the longest name below.
    const std::string salt = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012";
    const struct {
        const char* name;
        const char* score;
        std::uint64_t multiplier, addend;
        const char* digest;  // SHA-1 of the record, worked out apart from this code
    } cases[] = {
        {"ACE", "5000", 3, 7, "af881a45f63b21871e0a70724226a152d4a82098"},  // record "15007AEBCCA"
        {"", "0", 0, 0, "b6589fc6ab0dc82cf12099d1c2d40ab994e8410c"},          // record "0"
        {"a b", "-1", 2654435761u, 1013904223u, "b912f54e2c7b76d494624a4dc40a7f5b8f4e7f01"},
        // Beyond 32 bits the score text is held at the largest; the product wraps in 64 bits.
        {"PLAYER 1234567890ABC", "99999999999", 4294967295u, 4294967295u, "d718b89d2d5e9078732d9d77d1fd1db5496cf2e9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(leaderboard::digest(c.name, c.score, salt, c.multiplier, c.addend), c.digest);
        // Both builders are held against the same literal, so a mistake they shared could not
        // pass. The helper wants a number and gets it through readNumber, so "99999999999" enters
        // as 2147483647.
        EXPECT_EQ(independentDigest(c.name, leaderboard::readNumber(c.score), salt, c.multiplier, c.addend), c.digest);
    }
}

TEST_F(BoardTest, TheScreensDigestUsesTheBuildsSettingsAndTellsSubmissionsApart)
{
    using namespace leaderboard::settings;
    const std::string ace = board->digest("ACE PILOT", "5000");
    // Salt, multiplier and addend come from the settings, so the check follows a build that
    // changes them, as long as its salt covers the nine characters of this name.
    EXPECT_EQ(ace, independentDigest("ACE PILOT", 5000, kSalt, kDigestMultiplier, kDigestAddend));
    EXPECT_EQ(board->digest("ACE PILOT", "5000"), ace) << "the same submission, the same digest";
    EXPECT_NE(board->digest("ACE PILOD", "5000"), ace);
    EXPECT_NE(board->digest("ACE PILOT", "5001"), ace);
}

TEST(NumberLine, ReadsLikeTheReplyAndNeverOverflows)
{
    // Reading skips leading blanks, takes one sign and stops at the first character that is not a
    // digit, so "  -7 rows" gives -7. The sign must touch its digits, which makes "- 3" zero.
    // Values beyond 32 bits are held at the nearer limit: 2147483648 becomes 2147483647.
    const struct {
        std::string line;
        std::int32_t value;
    } cases[] = {
        {"42", 42},           {"  -7 rows", -7}, {"+12", 12},      {"", 0},
        {"x12", 0},           {"- 3", 0},        {"2147483647", INT_MAX}, {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN}, {"-99999999999", INT_MIN}, {std::string(10000, '9'), INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leaderboard::readNumber(c.line), c.value) << c.line.substr(0, 20);
}

TEST(AdmittedName, KeepsWhatTheNameEntryTakes)
{
    EXPECT_EQ(leaderboard::admittedName("Ace  Pilot 7"), "Ace  Pilot 7");
    // Characters are dropped one by one and nothing is decoded: of "%20" only the percent sign
    // goes, and the digits stay.
    EXPECT_EQ(leaderboard::admittedName("Ace/../Pilot%20?&x"), "AcePilot20x");
    // The 26 letters are cut after the twentieth.
    EXPECT_EQ(leaderboard::admittedName("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "ABCDEFGHIJKLMNOPQRST");
    // Each accented letter is two bytes outside ASCII; both go, so no half character is left
    // behind.
    EXPECT_EQ(leaderboard::admittedName("\xc3\xa9t\xc3\xa9"), "t");
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A reply as the server writes it, line by line.
std::string replyOf(const std::vector<std::string>& lines)
{
    std::string body;
    // The last line gets its newline too, and an empty list gives an empty body.
    for (const std::string& line : lines)
        body += line + "\n";
    return body;
}

// Starts each test with the machine in the leaderboard state. Tests that read several replies
// enter the state again before each further one, so that each reply is judged from a new entry.
class Fetch : public BoardTest {
protected:
    Fetch() { machine.changeState("leaderboard"); }

    // Fetches for the score from a server that answers with this response.
    bool fetchFrom(const std::string& response, const std::string& score = "5000")
    {
        // The server lives only for this call, so its request paths are copied out before it goes.
        // baseUrl keeps the old address afterwards and must be set again before another fetch.
        PlainServer server(response);
        board->baseUrl = server.baseUrl();
        const bool fetched = board->fetch(score);
        paths = server.paths();
        return fetched;
    }

    std::vector<std::string> paths;
};

TEST_F(Fetch, TheSampleReplyShowsTwoRowsAboveThePlayerInRedAndOneBelow)
{
    // By position: the count 250, a blank, the best name and score, the lowest name and score, a
    // blank, the player's rank 42, the number of rows above (2) and below (1), a blank. Each row
    // is a name, a score and a blank, with one more blank between the upper and the lower rows.
    // The first rank shown is 42 - 2 = 40.
    ASSERT_TRUE(fetchFrom(PlainServer::ok(replyOf({"250", "", "BEST", "990000", "LOW", "1200", "", "42", "2", "1", "",
                                                    "ALICE", "6000", "", "BOB", "5500", "", "", "CAROL", "4000", ""}))));
    EXPECT_EQ(paths, std::vector<std::string>{"/quelon/leaderboard/5000/"});
    EXPECT_EQ(board->serverCount, 250);
    EXPECT_EQ(board->minimumScore, 1200);
    EXPECT_EQ(board->rank, 42);
    // Rows are numbered from zero, so the player's index equals the number of rows shown above.
    EXPECT_EQ(board->playerRow, 2);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"40. ALICE | 6000", "41. BOB | 5500", "42. your score | 5000",
                                                     "43. CAROL | 4000"}));
    EXPECT_FALSE(isRed(1));
    EXPECT_TRUE(isRed(2));
    EXPECT_FALSE(isRed(3));
    EXPECT_EQ(bodyFile().substr(0, 8), "250\n\nBES");
}

TEST_F(Fetch, RepliesOfEveryShapeFillTheRowsTheySay)
{
    // With a count of zero the best and lowest entries and the blank after them are left out, so
    // the rank follows the first blank directly. Missing lines read as zero, which puts the player
    // of a short reply at rank 0, and negative row counts act as no rows.
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> rows;
        int playerRow;
        std::int32_t rank, count, minimum;
    } cases[] = {
        {"alone at the top", {"0", "", "1", "0", "0", ""}, {"1. your score | 5000"}, 0, 1, 0, 0},
        {"an empty file", {}, {"0. your score | 5000"}, 0, 0, 0, 0},
        {"three above, three below",
         {"9", "", "A", "9", "I", "1", "", "4", "3", "3", "", "A", "9", "", "B", "8", "", "C", "7", "", "", "D", "4", "",
          "E", "3", "", "F", "2", ""},
         {"1. A | 9", "2. B | 8", "3. C | 7", "4. your score | 5000", "5. D | 4", "6. E | 3", "7. F | 2"}, 3, 4, 9, 1},
        {"a short reply: missing lines count as nothing", {"250", "", "BEST"}, {"0. your score | 5000"}, 0, 0, 250, 0},
        {"negative counts show the player alone", {"3", "", "A", "3", "C", "1", "", "2", "-5", "-9", ""},
         {"2. your score | 5000"}, 0, 2, 3, 1},
        {"ten thousand digits are held at the largest number",
         {std::string(10000, '9'), "", "A", std::string(10000, '9'), "B", std::string(10000, '9'), "", "7", "0", "0", ""},
         {"7. your score | 5000"}, 0, 7, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        machine.changeState("leaderboard");
        ASSERT_TRUE(fetchFrom(PlainServer::ok(replyOf(c.lines))));
        EXPECT_EQ(shownRows(), c.rows);
        EXPECT_EQ(board->playerRow, c.playerRow);
        EXPECT_TRUE(isRed(c.playerRow));
        EXPECT_EQ(board->rank, c.rank);
        EXPECT_EQ(board->serverCount, c.count);
        EXPECT_EQ(board->minimumScore, c.minimum);
    }
}

TEST_F(Fetch, AReplyOfMoreThanSevenRowsKeepsThoseNearestThePlayer)
{
    // Five rows above, the player and four below make ten, but seven fit. Three stay on each side,
    // so ranks 45, 46 and 54 drop out and the player stands at index 3.
    std::vector<std::string> lines = {"100", "", "T", "100", "L", "1", "", "50", "5", "4", ""};
    for (int above = 45; above < 50; ++above)
        lines.insert(lines.end(), {"up" + std::to_string(above), std::to_string(1000 - above), ""});
    // The blank that parts upper from lower rows, on top of the one that ends the last upper row.
    lines.push_back("");
    for (int below = 51; below < 55; ++below)
        lines.insert(lines.end(), {"down" + std::to_string(below), std::to_string(1000 - below), ""});
    ASSERT_TRUE(fetchFrom(PlainServer::ok(replyOf(lines))));
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"47. up47 | 953", "48. up48 | 952", "49. up49 | 951",
                                                     "50. your score | 5000", "51. down51 | 949", "52. down52 | 948",
                                                     "53. down53 | 947"}));
    EXPECT_EQ(board->rank, 50);
    EXPECT_EQ(board->playerRow, 3);

    // One side short: the other gives more rows.
    lines = {"100", "", "T", "100", "L", "1", "", "2", "1", "9", "", "top", "99", "", ""};
    // One row above leaves two of the three upper places free. They go to the other side, so five
    // of the nine lower rows show, ranks 3 to 7.
    for (int below = 3; below < 12; ++below)
        lines.insert(lines.end(), {"d" + std::to_string(below), "1", ""});
    machine.changeState("leaderboard");
    ASSERT_TRUE(fetchFrom(PlainServer::ok(replyOf(lines))));
    EXPECT_EQ(shownRows().size(), 7u);
    EXPECT_EQ(rankText(0), "1. top");
    EXPECT_EQ(rankText(1), "2. your score");
    EXPECT_EQ(rankText(6), "7. d7");
}

TEST_F(Fetch, AHostileRowCountEndsWithTheFileAndRanksNeverOverflow)
{
    // The reply claims a million rows on each side but holds ten, and its rank is the smallest
    // 32-bit number.
    std::vector<std::string> lines = {"1", "", "A", "1", "A", "1", "", "-2147483648", "1000000", "1000000", ""};
    for (int row = 0; row < 10; ++row)
        lines.insert(lines.end(), {"r" + std::to_string(row), "9", ""});
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(fetchFrom(PlainServer::ok(replyOf(lines))));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(board->rank, INT_MIN);
    EXPECT_EQ(board->playerRow, 3);
    EXPECT_EQ(rankText(3), "-2147483648. your score");
    // Ranks above the player are worked out in more than 32 bits: -2147483648 - 3 = -2147483651.
    // Of the ten rows read, r7, r8 and r9 are kept.
    EXPECT_EQ(rankText(0), "-2147483651. r7") << "the last rows read stand just above the player";
    EXPECT_EQ(shownRows().size(), 4u) << "nothing below: the file had ended";
}

TEST_F(Fetch, AnAnswerOtherThanOkIsAFailureButItsBodyIsKept)
{
    EXPECT_FALSE(fetchFrom("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot here\n"));
    EXPECT_EQ(status(), "Can't connect to the server...");
    EXPECT_EQ(bodyFile(), "not here\n");
    EXPECT_TRUE(shownRows().empty());
}

TEST_F(Fetch, NoServerIsAFailureWithItsStatusLine)
{
    board->baseUrl = "http://127.0.0.1:" + std::to_string(closedPort()) + "/quelon/leaderboard/";
    EXPECT_FALSE(board->fetch("0"));
    EXPECT_EQ(status(), "Can't connect to the server...");
}

TEST_F(Fetch, AServerThatStallsIsGivenUpAfterFiveSeconds)
{
    // The answer is held back for eight seconds, longer than the upper limit below, so a fetch
    // that simply waited for it would fail the test. The lower limit lies 100 milliseconds under
    // five seconds to allow for timer slack.
    PlainServer server(PlainServer::ok(replyOf({"0", "", "1", "0", "0", ""})), 8.0);
    board->baseUrl = server.baseUrl();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(board->fetch("0"));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(4900));
    EXPECT_LT(took, std::chrono::milliseconds(7500));
    EXPECT_EQ(status(), "Can't connect to the server...");
}

TEST_F(Fetch, AReplyCutShortAfterItsHeadersStillCounts)
{
    // The length promises more than arrives: the transfer fails, the 200 answer stands.
    ASSERT_TRUE(fetchFrom("HTTP/1.1 200 OK\r\nContent-Length: 500\r\nConnection: close\r\n\r\n12\n\n"));
    // Only four of the 500 promised bytes arrive; they give the count, and the missing rank reads
    // as 0.
    EXPECT_EQ(board->serverCount, 12);
    EXPECT_EQ(shownRows(), std::vector<std::string>{"0. your score | 5000"});
}

TEST_F(Fetch, AnEndlessReplyIsCutAtTheBoundAndShownAsNoConnection)
{
    for (const EndlessReply& reply : endlessReplies()) {
        SCOPED_TRACE(reply.name);
        machine.changeState("leaderboard");
        PlainServer server(reply.head, 0.0, reply.block);
        board->baseUrl = server.baseUrl();
        const auto start = std::chrono::steady_clock::now();
        // The update makes the state run its own fetch, so the state, the question and the status
        // line are checked together. The call returns only when the transfer has been given up,
        // which is why the clock goes around it.
        machine.update(0.016f);
        EXPECT_LT(secondsSince(start), 6.0) << "held past the time-out";
        // file_size throws when there is no file, so this also demands that body.out was written.
        EXPECT_LE(std::filesystem::file_size(Options::saveFolder() + "body.out"), kMaxReplyBytes);
        EXPECT_EQ(board->state, LeaderBoard::kConnectionFailed);
        EXPECT_EQ(status(), "Can't connect to the server...");
        EXPECT_EQ(textOf(board->questionText.get()), "Do you want to try again?");
        EXPECT_TRUE(shownRows().empty());
    }
}

TEST_F(Fetch, TheReplyIsReadNoFurtherThanTheBound)
{
    const struct {
        const char* name;
        // Length of the filler on the second line, which is passed over as one line however long.
        // At 300 the table still lies within the bound; at kMaxReplyBytes the filler alone uses it
        // up, so only the count before it is read and the other numbers stay zero.
        std::size_t secondLine;
        std::vector<std::string> rows;
        std::int32_t minimum;
    } cases[] = {
        {"the table within the bound", 300, {"1. TOP | 9", "2. your score | 5000"}, 1},
        {"the table past the bound", kMaxReplyBytes, {"0. your score | 5000"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        machine.changeState("leaderboard");
        writeWholeFile(Options::saveFolder() + "body.out",
                       replyOf({"3", std::string(c.secondLine, 'x'), "TOP", "9", "LOW", "1", "", "2", "1", "0", "",
                                "TOP", "9", ""}));
        // The file is written by hand and read directly, because fetch caps what it stores and
        // would not leave one this long.
        board->readReply("5000");
        EXPECT_EQ(board->serverCount, 3);
        EXPECT_EQ(board->minimumScore, c.minimum);
        EXPECT_EQ(shownRows(), c.rows);
    }
}

TEST_F(Fetch, WithoutAPerUserFolderNothingIsAsked)
{
    PlainServer server(PlainServer::ok("0\n"));
    board->baseUrl = server.baseUrl();
    // A plain file takes the folder's place, so the folder cannot be made again under that name.
    // The server is up all the while, so an empty request list means that fetch stopped before
    // asking.
    std::filesystem::remove_all(fixture.folder.path() / "user");
    writeWholeFile(fixture.folder.path() / "user", "not a folder");
    EXPECT_FALSE(board->fetch("5000"));
    EXPECT_TRUE(server.paths().empty());
    EXPECT_EQ(status(), "");
}

TEST_F(BoardTest, SubmissionsCarryTheDigestTheEscapedNameAndTheScore)
{
    PlainServer server(PlainServer::ok(""));
    board->baseUrl = server.baseUrl();
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"ACE 7", "ACE%207"},
        {"", ""},
        {" a  b ", "%20a%20%20b%20"},
        // What the entry would not take never reaches the path or the digest.
        {"x/../y?z", "xyz"},
    };
    for (const auto& c : cases) {
        // GoogleTest allows one capture of stdout at a time, so each round closes its own before
        // the next begins.
        testing::internal::CaptureStdout();
        EXPECT_TRUE(board->submit(c.name, "5000"));
        testing::internal::GetCapturedStdout();
        const std::string admitted = leaderboard::admittedName(c.name);
        const std::vector<std::string> asked = server.paths();
        // Calling back() on an empty list is undefined, so the test must stop here if no request
        // came.
        ASSERT_FALSE(asked.empty());
        // One server takes all the cases, so the last path is this round's. The digest covers the
        // admitted name before escaping: "ACE 7" is hashed with its space while the path carries
        // ACE%207.
        EXPECT_EQ(asked.back(), "/quelon/leaderboard/add/" + board->digest(admitted, "5000") + "/" + c.path + "/5000/");
    }
}

TEST_F(BoardTest, AnEndlessReplyToASubmissionIsCutAtTheBoundAndCountsAsFailed)
{
    for (const EndlessReply& reply : endlessReplies()) {
        SCOPED_TRACE(reply.name);
        PlainServer server(reply.head, 0.0, reply.block);
        board->baseUrl = server.baseUrl();
        testing::internal::CaptureStdout();
        const auto start = std::chrono::steady_clock::now();
        const bool recorded = board->submit("ACE", "5000");
        const double took = secondsSince(start);
        // The capture ends before the checks, since failure messages go to stdout as well and
        // would be swallowed.
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(recorded);
        EXPECT_LT(took, 6.0) << "held past the time-out";
        EXPECT_LE(printed.size(), kMaxReplyBytes);
    }
}

TEST_F(BoardTest, ASubmissionIsRecordedOnlyWhenTheServerSaysOk)
{
    // An answer that refuses and a port with nothing behind it must both count as not recorded.
    PlainServer refused("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    board->baseUrl = refused.baseUrl();
    EXPECT_FALSE(board->submit("ACE", "5000"));
    board->baseUrl = "http://127.0.0.1:" + std::to_string(closedPort()) + "/quelon/leaderboard/";
    EXPECT_FALSE(board->submit("ACE", "5000"));
}

}  // namespace
