#pragma once

#include <filesystem>

#include <initializer_list>

// Makes folder see the run folder's data, level and property folders (or those named), as
// the game's own working folder does.
void linkRunData(const std::filesystem::path& folder,
                 std::initializer_list<const char*> names = {"data", "level", "property"});
