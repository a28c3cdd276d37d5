/*
 * Reads the command line as pairs of option and value laid over a set of defaults. An unknown
 * option, a missing value or a bad port makes the whole parse return nothing. When an option is
 * repeated, the last value wins.
 */
#include "server_options.h"

#include <algorithm>

#include "leaderboard_settings.h"

const char kUsage[] = "usage: quelon-leaderboard-server [--port N] [--address A] [--db FILE]";

namespace {

std::optional<int> readPort(const std::string& text)
{
    // At most five digits keep stoi within the range of int: 99999 still converts and is then
    // refused by the range check.
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int port = std::stoi(text);
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

}  // namespace

std::optional<ServerOptions> parseOptions(const std::vector<std::string>& arguments)
{
    ServerOptions options{"127.0.0.1", leaderboard::settings::kPort, "leaderboard.sqlite"};
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        // An odd number of arguments leaves the last option without its value.
        if (i + 1 == arguments.size())
            return std::nullopt;
        const std::string& option = arguments[i];
        const std::string& value = arguments[i + 1];
        if (option == "--port") {
            const std::optional<int> port = readPort(value);
            if (!port)
                return std::nullopt;
            options.port = *port;
        } else if (option == "--address") {
            options.address = value;
        } else if (option == "--db") {
            options.database = value;
        } else {
            return std::nullopt;
        }
    }
    return options;
}
