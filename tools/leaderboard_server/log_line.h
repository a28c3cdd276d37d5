#pragma once

#include <string>

// Writes one line on stderr after the program's name; whole lines, from any thread.
void logLine(const std::string& text);
