#pragma once

#include <filesystem>

#include <initializer_list>
#include <map>
#include <string>

// Makes folder see the run folder's data, level and property folders (or those named), as
// the game's own working folder does.
void linkRunData(const std::filesystem::path& folder,
                 std::initializer_list<const char*> names = {"data", "level", "property"});

// The same with a level folder of the folder's own: a copy of the run folder's, the given files
// (by name, "1_1.bin") in place of theirs, so that nothing reaches the run folder.
void linkRunDataReplacingLevels(const std::filesystem::path& folder,
                                const std::map<std::string, std::string>& levelFiles);
