#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

struct Entry {
    std::string name;
    std::int32_t score = 0;
};

// The leaderboard's entries in an SQLite file, ranked by score, best first; among equal
// scores the earlier entry ranks first. The file and its table are created when missing.
class EntryTable {
public:
    static constexpr int kCapacity = 100;

    // Throws std::runtime_error when the file cannot be opened or holds no usable table.
    explicit EntryTable(const std::string& path);
    ~EntryTable();
    EntryTable(const EntryTable&) = delete;
    EntryTable& operator=(const EntryTable&) = delete;

    int count() const;
    // The rank a new score would take: behind every entry of an equal or better score.
    int rankOf(std::int32_t score) const;
    // Up to `count` entries, best first, from the 0-based position `first` on.
    std::vector<Entry> entries(int first, int count) const;
    // Adds the entry unless the same name and score are in already, then keeps the best
    // kCapacity entries.
    void add(const Entry& entry);

private:
    sqlite3* db_ = nullptr;
};
