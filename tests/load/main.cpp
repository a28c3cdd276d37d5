// Load and faults on the reference leaderboard server, on 127.0.0.1 only: client threads send
// valid and invalid posts, fetches and listings for a number of seconds while the server is
// killed with SIGKILL and started again on the same table; then a crowd of slow connections
// hangs on while fetches go on; then the table is checked against the posts answered 200.
// Usage: quelon-leaderboard-load [seconds] [clients] [kills]
#include <curl/curl.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "leaderboard/protocol.h"
#include "leaderboard_settings.h"
#include "support/leaderboard_server_run.h"
#include "support/process_memory.h"
#include "support/raw_connection.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxSeconds = 600;
constexpr int kMaxClients = 256;
constexpr int kMaxKills = 20;
// Checked by each client between steps against the total of all clients, retries included, so the
// total can end a little above it. The scores made in newPost also rely on it.
constexpr long kMaxRequests = 2'000'000;
// How long past the load a post whose answer a kill took away is sent again.
constexpr auto kRetryGrace = std::chrono::seconds(30);
constexpr int kHangingConnections = 200;
// How many of the best posts the final check expects in the table; a server that keeps another
// number fails the run as soon as more posts than that are accepted.
constexpr std::size_t kTableSize = 100;

// The values index kKindNames, kExpected and the arrays of ClientRecord, so a new kind goes before
// kKinds and needs an entry at the same place in both tables.
enum Kind { kValidPost, kRepeatedPost, kForgedPost, kMalformedPost, kHeadPost, kFetch, kListing, kKinds };
const char* const kKindNames[kKinds] = {"valid posts",     "repeated posts", "forged posts", "malformed posts",
                                        "HEADs of a post", "fetches",        "listings"};
const long kExpected[kKinds] = {200, 200, 403, 400, 405, 200, 200};

struct Post {
    std::string name;
    std::int32_t score;
};

// Takes the score as text, because the digest covers the characters sent: forged and malformed
// posts digest one text and send another.
std::string digestOf(const std::string& name, const std::string& score)
{
    namespace settings = leaderboard::settings;
    return leaderboard::digest(name, score, settings::kSalt, settings::kDigestMultiplier, settings::kDigestAddend);
}

// Only the name is escaped. Digest and score go in as they are, so that a score such as "%35"
// reaches the server in just that form.
std::string postPath(const std::string& digest, const std::string& name, const std::string& score)
{
    return "add/" + digest + "/" + leaderboard::escapedForPath(name) + "/" + score + "/";
}

// Has to report the full size as consumed: any other number makes libcurl abort the transfer, and
// the request would count as unanswered.
size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Works on a copy, since nth_element reorders the values. The position is rounded down: of 200
// values, 0.99 gives 197.01 and so index 197 of the sorted order.
double percentile(std::vector<double> values, double fraction)
{
    // Without this, size() - 1 would wrap round to a huge index.
    if (values.empty())
        return 0.0;
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

// What one client thread saw.
struct ClientRecord {
    long answered[kKinds] = {};
    long unexpected[kKinds] = {};
    // Counts sends without an answer, each failed retry included, while retried counts posts that
    // were answered after at least one retry.
    long unanswered = 0;
    long retried = 0;
    std::vector<double> latencies;
    // New posts answered 200, each entered once. Repeated posts stay out, or the expected table
    // would hold the same entry twice.
    std::vector<Post> accepted;
    std::vector<Post> lost;
    std::string firstUnexpected;
};

// The server as the clients find it: the port changes with every start.
struct Target {
    // Atomic because main stores a new port after each restart while the clients read it. The
    // plain field end is written once, before the first thread starts.
    std::atomic<int> port{0};
    std::atomic<long> requests{0};
    Clock::time_point end;
};

// One thread's share of the load. The curl handle, the random numbers and the record belong to
// that thread alone and have no lock, so main reads the record only after joining it.
class Client {
public:
    Client(int index, Target& target) : index_(index), target_(target), random_(static_cast<unsigned>(index) + 1u)
    {
        curl_ = curl_easy_init();
        // Keeps libcurl from using signals for its timeouts, which is not safe with several
        // threads.
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl_, CURLOPT_TIMEOUT, 5L);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, discard);
    }
    ~Client() { curl_easy_cleanup(curl_); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void run()
    {
        // The end is looked at between steps only: a post being sent again can hold its client
        // here for as long as kRetryGrace allows.
        while (Clock::now() < target_.end && target_.requests < kMaxRequests)
            step();
    }

    ClientRecord record;

private:
    void step()
    {
        // Of 100 draws, about 35 are new posts, 5 repeats, 8 forged, 8 malformed, 4 HEADs, 35
        // fetches and 5 listings. Until a post has been accepted, the draws 35 to 39 fall through
        // to the forged ones.
        const int draw = std::uniform_int_distribution<int>(0, 99)(random_);
        if (draw < 35)
            return validPost(newPost(), kValidPost);
        if (draw < 40 && !record.accepted.empty()) {
            const auto earlier = std::uniform_int_distribution<std::size_t>(0, record.accepted.size() - 1)(random_);
            // Passes a reference into record.accepted. It stays valid because validPost appends to
            // that vector only for kValidPost.
            return validPost(record.accepted[earlier], kRepeatedPost);
        }
        if (draw < 48)
            return request(kForgedPost, forgedPath());
        if (draw < 56)
            return request(kMalformedPost, malformedPath());
        if (draw < 60) {
            // The digest is right, so the method is the one thing the server has to refuse here.
            const Post post = {"H" + std::to_string(index_) + "n" + std::to_string(++count_), 5};
            return request(kHeadPost, postPath(digestOf(post.name, "5"), post.name, "5"), true);
        }
        if (draw < 95)
            return request(kFetch, std::to_string(std::uniform_int_distribution<std::int32_t>()(random_)) + "/");
        request(kListing, "");
    }

    // A name and a score of no other post: the score a bijection of the post's number.
    Post newPost()
    {
        // Multiplying by an odd number and keeping 31 bits gives different scores to ids that
        // differ modulo 2^31. From client 215 on the ids pass 2^31 and wrap to 2516352 and up,
        // beyond the roughly 2000000 numbers the request limit leaves client 0, and so on for the
        // next clients. Raising kMaxClients or kMaxRequests can break this. Client 0's first post
        // has id 1 and becomes "V0n1" with score 506952113.
        const std::uint32_t id = static_cast<std::uint32_t>(index_) * 10'000'000u + ++count_;
        return {"V" + std::to_string(index_) + "n" + std::to_string(count_),
                static_cast<std::int32_t>((id * 2654435761u) & 0x7fffffffu)};
    }

    std::string forgedPath()
    {
        const std::string name = "F" + std::to_string(index_) + "n" + std::to_string(++count_);
        // Well formed in all but the digest, which belongs to 1001 while the path says 1000.
        return postPath(digestOf(name, "1001"), name, "1000");
    }

    std::string malformedPath()
    {
        static const char* const kScores[] = {"-5", "+5", "007", "%35", "12345678901"};
        const std::string name = "M" + std::to_string(index_) + "n" + std::to_string(++count_);
        // Goes round the five scores and then a name with "!": number 7 takes "+5", number 11 the
        // name.
        const std::size_t which = count_ % (std::size(kScores) + 1);
        if (which == std::size(kScores))
            return postPath(digestOf(name + "!", "5"), name + "!", "5");
        const std::string score = kScores[which];
        // "%35" is "5" percent-encoded, so its digest is made for "5". The digest then fits the
        // decoded score, and the way it is written is left as the reason for a 400.
        return postPath(digestOf(name, score == "%35" ? "5" : score), name, score);
    }

    // Sent again after a kill until it is answered: then it is known whether the table has it.
    void validPost(const Post& post, Kind kind)
    {
        const std::string score = std::to_string(post.score);
        const std::string path = postPath(digestOf(post.name, score), post.name, score);
        // A kill can fall between storing a post and answering it. Sending the same post again
        // settles that, as an identical one is answered 200 and stored once.
        for (bool again = false;; again = true) {
            const long status = send(path, false);
            if (status == 200 && kind == kValidPost)
                record.accepted.push_back(post);
            if (status != 0) {
                count(kind, status, path);
                record.retried += again ? 1 : 0;
                return;
            }
            // Looked at only after a failed send, so a post gets at least one try even when the
            // load is over.
            if (Clock::now() > target_.end + kRetryGrace) {
                record.lost.push_back(post);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Not sent again when unanswered: none of these kinds should change the table, so the final
    // check does not depend on them. The pause keeps a client from spinning while the server is
    // down.
    void request(Kind kind, const std::string& path, bool head = false)
    {
        const long status = send(path, head);
        if (status != 0)
            count(kind, status, path);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    // The status, 0 when no answer came.
    long send(const std::string& path, bool head)
    {
        ++target_.requests;
        // The port is read anew for each send, which is how a retry finds the restarted server.
        const std::string url =
            "http://127.0.0.1:" + std::to_string(target_.port.load()) + "/quelon/leaderboard/" + path;
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        // The handle is reused, so the method has to be set each time: CURLOPT_HTTPGET also clears
        // the CURLOPT_NOBODY a HEAD left behind.
        if (head)
            curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
        else
            curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
        const auto start = Clock::now();
        long status = 0;
        // The status is taken only from a complete transfer; an answer cut off by a kill counts as
        // none.
        if (curl_easy_perform(curl_) == CURLE_OK)
            curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
        if (status == 0) {
            ++record.unanswered;
            return 0;
        }
        record.latencies.push_back(milliseconds(Clock::now() - start));
        return status;
    }

    void count(Kind kind, long status, const std::string& path)
    {
        // Counts every answer of the kind, the unexpected ones included.
        ++record.answered[kind];
        if (status == kExpected[kind])
            return;
        ++record.unexpected[kind];
        if (record.firstUnexpected.empty())
            record.firstUnexpected = std::to_string(status) + " for " + path;
    }

    int index_;
    Target& target_;
    std::mt19937 random_;
    CURL* curl_ = nullptr;
    std::uint32_t count_ = 0;
};

// Fetches go on while a crowd of connections hangs on, half of them idle, half sending a
// request head a byte at a time; the times of the fetches.
std::vector<double> fetchesAmongHangingConnections(int port)
{
    std::vector<std::unique_ptr<RawConnection>> hanging;
    for (int i = 0; i < kHangingConnections; ++i)
        hanging.push_back(std::make_unique<RawConnection>(port));
    // Has no blank line at its end, so the request never becomes complete.
    const std::string head = "GET /quelon/leaderboard/5/ HTTP/1.1\r\nX-Slow: ";
    CURL* curl = curl_easy_init();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/quelon/leaderboard/500/";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    std::vector<double> times;
    // Within the two seconds a head may take, after which they are answered 408.
    const auto until = Clock::now() + std::chrono::milliseconds(1500);
    for (std::size_t step = 0; Clock::now() < until; ++step) {
        // The odd connections get one byte a step, the even ones nothing. With 50 ms between steps
        // there are at most 30 steps, fewer than the 45 characters of the head.
        for (std::size_t i = 1; i < hanging.size(); i += 2)
            hanging[i]->sendByte(head[std::min(step, head.size() - 1)]);
        const auto start = Clock::now();
        long status = 0;
        if (curl_easy_perform(curl) == CURLE_OK)
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // -1 marks a fetch that failed or was not answered 200; main looks for negative times.
        times.push_back(status == 200 ? milliseconds(Clock::now() - start) : -1.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    curl_easy_cleanup(curl);
    return times;
}

// The table's entries, best first, and what PRAGMA integrity_check says of the file.
std::pair<std::vector<Post>, std::string> readTable(const std::string& path)
{
    sqlite3* db = nullptr;
    std::vector<Post> entries;
    std::string integrity = "cannot open";
    // Read-only, so a missing file is an error and is not created as an empty table. The text
    // "cannot open" then stays and fails the run.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            integrity = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        if (sqlite3_prepare_v2(db, "SELECT name, score FROM entries ORDER BY score DESC, arrival ASC", -1,
                               &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                entries.push_back({reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                                   sqlite3_column_int(statement, 1)});
        sqlite3_finalize(statement);
    }
    // Needed after a failed open too, since SQLite usually hands back a handle even then.
    sqlite3_close(db);
    return {entries, integrity};
}

int boundedArgument(int argc, char** argv, int index, int fallback, int most)
{
    // Text that is no number gives 0 and is raised to 1, so there is at least one kill; 900
    // seconds become 600.
    const int value = argc > index ? std::atoi(argv[index]) : fallback;
    return std::clamp(value, 1, most);
}

}  // namespace

int main(int argc, char** argv)
{
    const int seconds = boundedArgument(argc, argv, 1, 30, kMaxSeconds);
    const int clients = boundedArgument(argc, argv, 2, 32, kMaxClients);
    const int kills = boundedArgument(argc, argv, 3, 3, kMaxKills);
    // Done before any thread exists, because the global setup may not be thread-safe and
    // curl_easy_init would otherwise run it from the clients' constructors.
    curl_global_init(CURL_GLOBAL_ALL);

    // Declared before the server, so it is destroyed after it; each restart gets this same folder
    // and with it the same table.
    TempFolder folder;
    auto server = std::make_unique<LeaderboardServerRun>(QUELON_LEADERBOARD_SERVER, folder.path().string());
    Target target;
    target.port = server->port();
    const auto start = Clock::now();
    target.end = start + std::chrono::seconds(seconds);

    std::vector<std::unique_ptr<Client>> load;
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        // Held by pointer so that a client keeps its address when the vector grows: its thread is
        // already using it.
        load.push_back(std::make_unique<Client>(i, target));
        threads.emplace_back(&Client::run, load.back().get());
    }
    long peakKilobytes = 0;
    double longestDowntime = 0.0;
    for (int kill = 1; kill <= kills; ++kill) {
        // Spreads the kills evenly over the load, in whole seconds rounded down: 30 seconds and 3
        // kills give 7, 15 and 22.
        std::this_thread::sleep_until(start + std::chrono::seconds(seconds) * kill / (kills + 1));
        // Read before the kill, as the figure goes with the process; the report shows the highest
        // of all the runs.
        peakKilobytes = std::max(peakKilobytes, peakResidentKilobytes(server->pid()));
        const auto down = Clock::now();
        // Has to come before the next line, which starts the new server before it destroys the old
        // object; otherwise two servers would share the table.
        server->stop(SIGKILL);
        server = std::make_unique<LeaderboardServerRun>(QUELON_LEADERBOARD_SERVER, folder.path().string());
        target.port = server->port();
        longestDowntime = std::max(longestDowntime, milliseconds(Clock::now() - down));
    }
    // After this the records no longer change. The time taken below includes the retries that ran
    // past the end of the load.
    for (std::thread& thread : threads)
        thread.join();
    const double loadSeconds = std::chrono::duration<double>(Clock::now() - start).count();

    const std::vector<double> amongHanging = fetchesAmongHangingConnections(server->port());
    peakKilobytes = std::max(peakKilobytes, peakResidentKilobytes(server->pid()));
    // Stops the server before the table is read. The exit code counts towards the result.
    const std::optional<int> stopped = server->stop(SIGTERM);

    ClientRecord all;
    for (const auto& client : load) {
        const ClientRecord& r = client->record;
        for (int kind = 0; kind < kKinds; ++kind) {
            all.answered[kind] += r.answered[kind];
            all.unexpected[kind] += r.unexpected[kind];
        }
        all.unanswered += r.unanswered;
        all.retried += r.retried;
        all.latencies.insert(all.latencies.end(), r.latencies.begin(), r.latencies.end());
        all.accepted.insert(all.accepted.end(), r.accepted.begin(), r.accepted.end());
        all.lost.insert(all.lost.end(), r.lost.begin(), r.lost.end());
        // The first in the order of the clients, not in time.
        if (all.firstUnexpected.empty())
            all.firstUnexpected = r.firstUnexpected;
    }

    // Every score of a new post is its own: the best hundred are one list, whatever the order
    // of arrival.
    std::vector<Post> expected = all.accepted;
    std::sort(expected.begin(), expected.end(), [](const Post& a, const Post& b) { return a.score > b.score; });
    // Only ever shortens the list: with fewer than a hundred accepted posts, all of them are
    // expected.
    expected.resize(std::min(expected.size(), kTableSize));
    const auto [table, integrity] = readTable(folder.file("leaderboard.sqlite"));
    // The sizes are compared first because std::equal takes the length from the table alone and
    // would read past a shorter expected list.
    const bool exact = table.size() == expected.size() &&
                       std::equal(table.begin(), table.end(), expected.begin(), [](const Post& a, const Post& b) {
                           return a.name == b.name && a.score == b.score;
                       });
    // Only newPost makes names that begin with V; forged, malformed and HEAD posts begin with F, M
    // and H.
    const long refusedInTable = std::count_if(table.begin(), table.end(), [](const Post& entry) {
        return entry.name.empty() || entry.name[0] != 'V';
    });

    long answered = 0;
    long unexpected = 0;
    for (int kind = 0; kind < kKinds; ++kind) {
        answered += all.answered[kind];
        unexpected += all.unexpected[kind];
    }
    const double hangingWorst =
        amongHanging.empty() ? -1.0 : *std::max_element(amongHanging.begin(), amongHanging.end());
    // Checked apart from the slowest time, since a -1 among answered fetches does not show in a
    // maximum.
    const bool hangingAllAnswered =
        !amongHanging.empty() && std::none_of(amongHanging.begin(), amongHanging.end(), [](double t) { return t < 0; });

    std::printf("leaderboard load: %d s, %d clients, %d kills with SIGKILL and restarts, on 127.0.0.1\n", seconds,
                clients, kills);
    std::printf("requests answered: %ld in %.1f s, %.0f/s; latency p50 %.2f ms, p99 %.2f ms\n", answered, loadSeconds,
                static_cast<double>(answered) / loadSeconds, percentile(all.latencies, 0.50),
                percentile(all.latencies, 0.99));
    for (int kind = 0; kind < kKinds; ++kind)
        std::printf("  %-16s %8ld answered, %ld not %ld\n", kKindNames[kind], all.answered[kind],
                    all.unexpected[kind], kExpected[kind]);
    std::printf("unanswered while the server was down: %ld; posts sent again until answered: %ld; lost: %zu\n",
                all.unanswered, all.retried, all.lost.size());
    std::printf("longest time from a kill to the next server answering: %.0f ms\n", longestDowntime);
    std::printf("fetches among %d hanging connections: %zu, p50 %.2f ms, slowest %.2f ms%s\n", kHangingConnections,
                amongHanging.size(), percentile(amongHanging, 0.5), hangingWorst,
                hangingAllAnswered ? "" : " (some unanswered)");
    std::printf("server peak resident memory: %.1f MB\n", static_cast<double>(peakKilobytes) / 1024.0);
    std::printf("table: %zu entries, %s the best %zu of the %zu posts answered 200; %ld not of a valid post; "
                "integrity_check %s\n",
                table.size(), exact ? "exactly" : "NOT", expected.size(), all.accepted.size(), refusedInTable,
                integrity.c_str());
    if (!all.firstUnexpected.empty())
        std::printf("first unexpected answer: %s\n", all.firstUnexpected.c_str());

    // Unanswered requests do not fail the run, as the kills cause them; a lost post does. An empty
    // stopped is not equal to 0 and so fails it too.
    const bool passed = exact && refusedInTable == 0 && integrity == "ok" && unexpected == 0 && all.lost.empty() &&
                        hangingAllAnswered && stopped == 0;
    std::printf("%s\n", passed ? "passed" : "FAILED");
    return passed ? 0 : 1;
}
