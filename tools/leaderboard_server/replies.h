#pragma once

#include <cstdint>
#include <string>

class EntryTable;

// The table around a score, in the line layout the game reads: the number of entries; the
// best entry, then the lowest entry's name with the score a new entry needs (when there is an
// entry); the score's rank and the counts of the rows shown above and below it; then those
// rows, best first. At most seven rows in all, the score's own one centred when the table
// allows.
std::string fetchReply(const EntryTable& table, std::int32_t score);

// The whole table for people, one "rank. name score" line per entry, best first.
std::string listing(const EntryTable& table);
