/*
 * Writes log lines to stderr under one lock shared by all callers.
 */
#include "log_line.h"

#include <iostream>
#include <mutex>

void logLine(const std::string& text)
{
    static std::mutex writing;
    const std::lock_guard<std::mutex> lock(writing);
    std::cerr << "quelon-leaderboard-server : " << text << std::endl;
}
