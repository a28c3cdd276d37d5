// The leaderboard screen's two requests, the reply it reads and the digest of a submission.
#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <istream>

#include "app/options.h"
#include "leaderboard/leader_board.h"
#include "leaderboard/protocol.h"
#include "leaderboard_settings.h"

namespace {

constexpr long kTimeoutSeconds = 5;
constexpr long kHttpOk = 200;
constexpr char kReplyFile[] = "body.out";
// The reply comes from outside: a line longer than this is cut, its rest skipped.
constexpr std::size_t kMaxLineLength = 256;
// Rows shown above and below the player when both sides have enough.
constexpr int kRowsEachSide = 3;

size_t appendToFile(char* data, size_t size, size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file));
}

// The transfer's outcome: a 200 answer counts whatever else went wrong, unless the transfer
// was aborted.
bool succeeded(CURL* curl, CURLcode result)
{
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    return code == kHttpOk && result != CURLE_ABORTED_BY_CALLBACK;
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
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendToFile);
    std::FILE* file = std::fopen((folder + kReplyFile).c_str(), "wb");
    if (!file) {
        curl_easy_cleanup(curl);
        return false;
    }
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    const CURLcode result = curl_easy_perform(curl);
    std::fclose(file);
    const bool ok = succeeded(curl, result);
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
    std::ifstream in(folder + kReplyFile, std::ios::binary);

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
    std::string escaped;
    for (char c : admitted)
        escaped += c == ' ' ? std::string("%20") : std::string(1, c);
    const std::string url = baseUrl + "add/" + d + "/" + escaped + "/" + score + "/";
    if (!curl)
        return false;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    const CURLcode result = curl_easy_perform(curl);
    const bool ok = succeeded(curl, result);
    curl_easy_cleanup(curl);
    return ok;
}
