#pragma once

#include <optional>
#include <string>
#include <vector>

struct ServerOptions {
    std::string address;
    int port = 0;
    std::string database;
};

extern const char kUsage[];

// The options after the program's name; nothing when they are not understood.
std::optional<ServerOptions> parseOptions(const std::vector<std::string>& arguments);
