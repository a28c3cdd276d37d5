// quelon-leaderboard-server [--port N] [--address A] [--db FILE]: the leaderboard the game
// posts its scores to and reads the table around a score from, kept in an SQLite file.
#include <httplib.h>
#include <malloc.h>
#include <sys/socket.h>

#include <exception>
#include <iostream>
#include <memory>

#include "bounded_server.h"
#include "entry_table.h"
#include "leaderboard_service.h"
#include "log_line.h"
#include "server_options.h"
#include "stop_on_signal.h"

namespace {

// Each of the many workers would take a malloc arena of its own and keep what it freed there,
// tens of megabytes between them; a few shared ones serve, the table being reached one request
// at a time anyway.
constexpr int kMallocArenas = 8;

// httplib also sets SO_REUSEPORT, which would let a second server share the port: a second
// server on a taken port must fail instead.
void reuseAddressOnly(socket_t socket)
{
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

std::unique_ptr<EntryTable> openTable(const std::string& path)
{
    try {
        return std::make_unique<EntryTable>(path);
    } catch (const std::exception& e) {
        logLine("cannot open the database " + path + ": " + e.what());
        return nullptr;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<ServerOptions> options = parseOptions({argv + 1, argv + argc});
    if (!options) {
        std::cerr << kUsage << std::endl;
        return 2;
    }
    mallopt(M_ARENA_MAX, kMallocArenas);
    BoundedServer server;
    StopOnSignal stopOnSignal(server);
    const std::unique_ptr<EntryTable> table = openTable(options->database);
    if (!table)
        return 1;
    LeaderboardService service(*table);
    service.serve(server);
    server.set_socket_options(reuseAddressOnly);

    const std::string place = options->address + ":" + std::to_string(options->port);
    if (!server.bind(options->address, options->port)) {
        logLine("cannot listen on " + place);
        return 1;
    }
    logLine("listening on " + place);
    if (!server.listen_after_bind()) {
        logLine("stopped listening on " + place);
        return 1;
    }
    logLine("stopped");
    return 0;
}
