/*
 * Answers the leaderboard's HTTP requests from the entry table. serve binds each path pattern to a
 * handler, which checks the captured text, takes the mutex and then reads or changes the table.
 * Malformed input gets 400 and a digest that does not match gets 403, both before the table is
 * touched. An exception that escapes a handler is logged and answered with 500.
 */
#include "leaderboard_service.h"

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

// An optional sign, then digits only: readNumber would quietly drop whatever followed them.
bool isScoreText(const std::string& text)
{
    // Requiring more characters than the sign takes refuses both "" and a lone "-", while "-12"
    // passes.
    const std::size_t signLength = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    return text.size() > signLength && std::all_of(text.begin() + signLength, text.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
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

// The path as logged: the digest of a post left out, control characters made visible.
std::string loggedPath(std::string path)
{
    // sizeof counts the closing null character, hence the 1 taken off.
    const std::size_t digestStart = sizeof kAddPath - 1;
    // "/quelon/leaderboard/add/ab12/Ann/50/" is logged as "/quelon/leaderboard/add/…/Ann/50/".
    // When no slash follows the digest, find returns npos and the replacement runs to the end of
    // the path.
    if (path.rfind(kAddPath, 0) == 0 && path.size() > digestStart)
        path.replace(digestStart, path.find('/', digestStart) - digestStart, "…");
    // A line break in the path would otherwise split the log entry. The character is taken as
    // unsigned because iscntrl is undefined for negative values.
    std::replace_if(path.begin(), path.end(), [](unsigned char c) { return std::iscntrl(c); }, '?');
    return path;
}

void logRequest(const httplib::Request& request, const httplib::Response& response)
{
    logLine(request.method + " " + loggedPath(request.path) + " " +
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
    if (!isScoreText(score))
        return reply(response, 400, "the score must be a whole number\n");
    // The reply is built from several queries, so the lock is held until it is complete; an entry
    // added in between could make the count, rank and rows disagree.
    const std::lock_guard<std::mutex> lock(tableMutex_);
    reply(response, 200, fetchReply(table_, leaderboard::readNumber(score)));
}

void LeaderboardService::add(const httplib::Request& request, httplib::Response& response)
{
    namespace settings = leaderboard::settings;
    const std::string digest = request.matches[1];
    const std::string name = request.matches[2];
    const std::string score = request.matches[3];
    if (!isDigestText(digest) || !isAdmittedName(name) || !isScoreText(score))
        return reply(response, 400, "malformed post\n");
    // The digest is computed again from the posted name and the score's text as sent, before
    // conversion, so "+5" and "5" are different inputs.
    if (digest != leaderboard::digest(name, score, settings::kSalt, settings::kDigestMultiplier,
                                      settings::kDigestAddend))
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
