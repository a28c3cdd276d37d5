#pragma once

#include <string>

// The digest the game sends with this name and score, from the build's settings.
std::string gameDigest(const std::string& name, const std::string& score);

// A post's path after the base path, the name's spaces sent as %20 as the game sends them.
std::string addPath(const std::string& digest, const std::string& name, const std::string& score);
// The same with the game's digest.
std::string addPath(const std::string& name, const std::string& score);
