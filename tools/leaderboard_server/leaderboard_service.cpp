#include "leaderboard_service.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <exception>

#include "entry_table.h"
#include "leaderboard/protocol.h"
#include "leaderboard_settings.h"
#include "log_line.h"
#include "replies.h"

namespace {

constexpr char kBasePath[] = "/quelon/leaderboard/";
constexpr char kAddPath[] = "/quelon/leaderboard/add/";
constexpr std::size_t kDigestLength = 40;

// The game's total score as it writes it: an unsigned 32-bit number in decimal, without sign
// or leading zeros. Above 2147483647 the number reads as 2147483647, as the game's digest
// reads it, so such a score is checked, stored and ranked as 2147483647.
constexpr std::size_t kMaxScoreDigits = 10;

bool isScoreText(const std::string& text)
{
    return !text.empty() && text.size() <= kMaxScoreDigits && (text[0] != '0' || text.size() == 1) &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The game escapes only a name's spaces: a path escaped otherwise ("%35" for a digit) or with
// a query is none of its requests.
bool sentAsTheGameSends(const httplib::Request& request)
{
    return request.target == leaderboard::escapedForPath(request.path);
}

// Capital hex digits are refused, in keeping with the exact text comparison in add.
bool isDigestText(const std::string& text)
{
    return text.size() == kDigestLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A name that admittedName would alter is refused rather than stored in its altered form.
bool isAdmittedName(const std::string& name)
{
    return leaderboard::admittedName(name) == name;
}

void reply(httplib::Response& response, int status, const std::string& body)
{
    response.status = status;
    response.set_content(body, "text/plain");
}

// What a peer sent, its control characters made visible, so that none of them reach the log.
std::string visible(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](unsigned char c) { return std::iscntrl(c); }, '?');
    return text;
}

// The path as logged: the digest of a post left out.
std::string loggedPath(std::string path)
{
    const std::size_t digestStart = sizeof kAddPath - 1;
    if (path.rfind(kAddPath, 0) == 0 && path.size() > digestStart)
        path.replace(digestStart, path.find('/', digestStart) - digestStart, "…");
    return visible(path);
}

void logRequest(const httplib::Request& request, const httplib::Response& response)
{
    logLine(visible(request.method) + " " + loggedPath(request.path) + " " +
            std::to_string(response.status));
}

// Rethrowing is how the exception's type and message are recovered. The message goes to the log
// only; the client gets a fixed text.
void replyFailure(const httplib::Request&, httplib::Response& response, std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        logLine(std::string("failed: ") + e.what());
    } catch (...) {
        logLine("failed");
    }
    reply(response, 500, "server error\n");
}

}  // namespace

LeaderboardService::LeaderboardService(EntryTable& table) : table_(table)
{
}

// The handlers keep a pointer to this object, so it must outlive the server's use of them.
void LeaderboardService::serve(httplib::Server& server)
{
    using namespace std::placeholders;
    server.Get(kBasePath, std::bind(&LeaderboardService::list, this, _1, _2));
    server.Get(std::string(kAddPath) + "([^/]*)/([^/]*)/([^/]*)/",
               std::bind(&LeaderboardService::add, this, _1, _2));
    // A captured part cannot contain a slash, so this pattern does not match a full post with its
    // three parts. The bare ".../add/" does land here, and fetch refuses "add" as a score.
    server.Get(std::string(kBasePath) + "([^/]*)/",
               std::bind(&LeaderboardService::fetch, this, _1, _2));
    server.set_logger(logRequest);
    server.set_exception_handler(replyFailure);
}

void LeaderboardService::fetch(const httplib::Request& request, httplib::Response& response)
{
    const std::string score = request.matches[1];
    if (!isScoreText(score) || !sentAsTheGameSends(request))
        return reply(response, 400, "the score must be a whole number without sign or leading zeros\n");
    const std::lock_guard<std::mutex> lock(tableMutex_);
    reply(response, 200, fetchReply(table_, leaderboard::readNumber(score)));
}

void LeaderboardService::add(const httplib::Request& request, httplib::Response& response)
{
    namespace settings = leaderboard::settings;
    // The library answers a HEAD with the GET handler, which would record the post.
    if (request.method != "GET") {
        response.set_header("Allow", "GET");
        return reply(response, 405, "a post is a GET\n");
    }
    const std::string digest = request.matches[1];
    const std::string name = request.matches[2];
    const std::string score = request.matches[3];
    if (!isDigestText(digest) || !isAdmittedName(name) || !isScoreText(score) || !sentAsTheGameSends(request))
        return reply(response, 400, "malformed post\n");
    const std::string expected =
        leaderboard::digest(name, score, settings::kSalt, settings::kDigestMultiplier, settings::kDigestAddend);
    // In constant time: how long the comparison takes tells nothing of how much of it was right.
    if (CRYPTO_memcmp(digest.data(), expected.data(), kDigestLength) != 0)
        return reply(response, 403, "wrong digest\n");
    const std::lock_guard<std::mutex> lock(tableMutex_);
    table_.add({name, leaderboard::readNumber(score)});
    reply(response, 200, "recorded\n");
}

void LeaderboardService::list(const httplib::Request&, httplib::Response& response)
{
    const std::lock_guard<std::mutex> lock(tableMutex_);
    reply(response, 200, listing(table_));
}
