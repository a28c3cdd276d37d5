// The leaderboard screen's two requests, the reply it reads and the digest of a submission.
#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <istream>
#include <sstream>

#include "app/options.h"
#include "leaderboard/leader_board.h"
#include "leaderboard/protocol.h"
#include "leaderboard_settings.h"

namespace {

constexpr long kTimeoutSeconds = 5;
constexpr long kHttpOk = 200;
constexpr char kReplyFile[] = "body.out";
// A real reply, head and body, is a few hundred bytes. Past this bound it is no table of ours:
// the transfer ends at once and counts as failed, and the reader reads no further either.
constexpr std::size_t kMaxReplyBytes = 64 * 1024;
// The reply comes from outside: a line longer than this is cut, its rest skipped.
constexpr std::size_t kMaxLineLength = 256;
// Rows shown above and below the player when both sides have enough.
constexpr int kRowsEachSide = 3;

// Where a reply's body goes, and how much of the reply, head and body, has come.
struct ReplySink {
    std::FILE* file;
    std::size_t received = 0;
    bool cut = false;
};

// False once the reply would pass the bound.
bool withinBound(ReplySink& sink, std::size_t bytes)
{
    sink.cut = sink.cut || bytes > kMaxReplyBytes - sink.received;
    if (!sink.cut)
        sink.received += bytes;
    return !sink.cut;
}

// Taking less than was handed ends the transfer.
size_t appendBounded(char* data, size_t size, size_t count, void* sink)
{
    const std::size_t bytes = size * count;
    auto* reply = static_cast<ReplySink*>(sink);
    return withinBound(*reply, bytes) ? std::fwrite(data, 1, bytes, reply->file) : 0;
}

// The head counts toward the bound too: its lines never go to the file.
size_t countHead(char*, size_t size, size_t count, void* sink)
{
    const std::size_t bytes = size * count;
    return withinBound(*static_cast<ReplySink*>(sink), bytes) ? bytes : 0;
}

// Runs the request within the time-out, its body appended to the file up to the bound. A 200
// answer counts whatever else went wrong, unless the transfer was aborted or the reply passed
// the bound.
bool transfer(CURL* curl, std::FILE* body)
{
    ReplySink sink{body};
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBounded);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, countHead);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &sink);
    const CURLcode result = curl_easy_perform(curl);
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    return code == kHttpOk && result != CURLE_ABORTED_BY_CALLBACK && !sink.cut;
}

// One line of the reply, at most kMaxLineLength characters of it; empty once the file ends.
std::string readLine(std::istream& in)
{
    std::string line;
    for (int c = in.get(); c != EOF && c != '\n'; c = in.get()) {
        if (line.size() < kMaxLineLength)
            line += static_cast<char>(c);
    }
    return line;
}

std::int32_t readNumberLine(std::istream& in)
{
    return leaderboard::readNumber(readLine(in));
}

struct Row {
    std::string name;
    std::string score;
};

Row readRow(std::istream& in)
{
    Row row;
    row.name = readLine(in);
    row.score = readLine(in);
    readLine(in);
    return row;
}

}  // namespace

bool LeaderBoard::fetch(const std::string& score)
{
    curl_global_init(CURL_GLOBAL_ALL);
    const std::string folder = Options::saveFolder();
    if (folder.empty())
        return false;
    CURL* curl = curl_easy_init();
    if (!curl)
        return false;
    const std::string url = baseUrl + score + "/";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    std::FILE* file = std::fopen((folder + kReplyFile).c_str(), "wb");
    if (!file) {
        curl_easy_cleanup(curl);
        return false;
    }
    const bool ok = transfer(curl, file);
    std::fclose(file);
    curl_easy_cleanup(curl);
    if (!ok) {
        statusText->setText("Can't connect to the server...");
        return false;
    }
    readReply(score);
    return true;
}

void LeaderBoard::readReply(const std::string& score)
{
    const std::string folder = Options::saveFolder();
    if (folder.empty())
        return;
    // Read whole up to the bound: with at least a byte a row, no loop below outlasts it,
    // however large the counts the reply gives.
    std::ifstream file(folder + kReplyFile, std::ios::binary);
    std::string text(kMaxReplyBytes, '\0');
    file.read(&text[0], static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    std::istringstream in(text);

    serverCount = readNumberLine(in);
    readLine(in);
    minimumScore = 0;
    if (serverCount > 0) {
        readLine(in);
        readLine(in);
        readLine(in);
        minimumScore = readNumberLine(in);
        readLine(in);
    }
    const std::int32_t r = readNumberLine(in);
    const int above = std::max(readNumberLine(in), 0);
    const int below = std::max(readNumberLine(in), 0);
    readLine(in);

    // Seven rows at most: the rows nearest the player are kept, three on each side when both
    // have them, more on one side when the other has fewer.
    int keptBelow = std::min(below, kRowsEachSide);
    const int keptAbove = std::min(above, kRows - 1 - keptBelow);
    keptBelow = std::min(below, kRows - 1 - keptAbove);

    // The rows above arrive best first; only the last ones read stand just above the player.
    // A reply that ends early simply has fewer of them.
    Row rowsAbove[kRows];
    int readAbove = 0;
    for (int i = 0; i < above && in.peek() != EOF; ++i) {
        rowsAbove[readAbove % kRows] = readRow(in);
        ++readAbove;
    }
    const int shownAbove = std::min(readAbove, keptAbove);
    // Ranks are 64-bit on the way: a hostile rank near the limits must not overflow.
    const std::int64_t firstRank = static_cast<std::int64_t>(r) - shownAbove;
    int display = 0;
    for (int i = readAbove - shownAbove; i < readAbove; ++i, ++display) {
        const Row& row = rowsAbove[i % kRows];
        setRow(display, std::to_string(firstRank + display) + ". " + row.name, row.score, false);
    }
    readLine(in);

    rank = r;
    playerRow = display;
    rankString = std::to_string(r);
    setRow(display, rankString + ". your score", score, true);
    ++display;

    for (int i = 0; i < keptBelow && in.peek() != EOF; ++i, ++display) {
        const Row row = readRow(in);
        setRow(display, std::to_string(static_cast<std::int64_t>(r) + 1 + i) + ". " + row.name, row.score, false);
    }
}

std::string LeaderBoard::digest(const std::string& name, const std::string& score) const
{
    return leaderboard::digest(name, score, leaderboard::settings::kSalt, leaderboard::settings::kDigestMultiplier,
                               leaderboard::settings::kDigestAddend);
}

bool LeaderBoard::submit(const std::string& name, const std::string& score)
{
    // Only what the name entry admits reaches the digest and the path.
    const std::string admitted = leaderboard::admittedName(name);
    const std::string d = digest(admitted, score);
    CURL* curl = curl_easy_init();
    const std::string url = baseUrl + "add/" + d + "/" + leaderboard::escapedForPath(admitted) + "/" + score + "/";
    if (!curl)
        return false;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // The reply's body goes to the standard output, as much of it as the bound lets through.
    const bool ok = transfer(curl, stdout);
    curl_easy_cleanup(curl);
    return ok;
}
