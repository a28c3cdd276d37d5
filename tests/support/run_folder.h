#pragma once

#include <filesystem>

// Makes folder see the run folder's data, level and property folders, as the game's own
// working folder does.
void linkRunData(const std::filesystem::path& folder);
