/*
 * Keeps a ranked, size-limited list of names and scores in one SQLite table. Each method prepares
 * its own short-lived statement on the shared connection, which the object opens and closes.
 * Adding runs in a transaction, so the insertion and the trimming take effect together or not at
 * all.
 */
#include "entry_table.h"

#include <sqlite3.h>

#include <stdexcept>

#include "statement.h"

namespace {

// The arrival is the row id: a new row always takes a larger one than every row present.
constexpr char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS entries ("
    " arrival INTEGER PRIMARY KEY,"
    " name TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " UNIQUE (name, score))";
// Shared by the listing and the trimming, so the rows dropped are the ones that would be listed
// last.
constexpr char kRanked[] = " ORDER BY score DESC, arrival ASC";

}  // namespace

EntryTable::EntryTable(const std::string& path)
{
    const int opened =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    try {
        if (opened != SQLITE_OK)
            throw std::runtime_error(db_ ? sqlite3_errmsg(db_) : "out of memory");
        Statement(db_, kCreateTable).run();
    } catch (...) {
        // The destructor does not run when the constructor throws. SQLite usually hands out a
        // connection even when opening fails, and closing a null one does nothing.
        sqlite3_close(db_);
        throw;
    }
}

EntryTable::~EntryTable()
{
    sqlite3_close(db_);
}

int EntryTable::count() const
{
    Statement query(db_, "SELECT COUNT(*) FROM entries");
    query.step();
    return static_cast<int>(query.integer(0));
}

int EntryTable::rankOf(std::int32_t score) const
{
    // With scores 50, 40, 40 and 30, a new 40 counts three rows and ranks 4th.
    Statement query(db_, "SELECT COUNT(*) FROM entries WHERE score >= ?");
    query.bind(1, score).step();
    return static_cast<int>(query.integer(0)) + 1;
}

std::vector<Entry> EntryTable::entries(int first, int count) const
{
    const std::string sql = std::string("SELECT name, score FROM entries") + kRanked +
                            " LIMIT ? OFFSET ?";
    Statement query(db_, sql.c_str());
    query.bind(1, count).bind(2, first);
    std::vector<Entry> found;
    while (query.step())
        found.push_back({query.text(0), static_cast<std::int32_t>(query.integer(1))});
    return found;
}

void EntryTable::add(const Entry& entry)
{
    Statement(db_, "BEGIN").run();
    try {
        // A repeated name and score hits the UNIQUE rule and is skipped, so the row keeps its
        // earlier arrival and its place among equal scores.
        Statement(db_, "INSERT OR IGNORE INTO entries (name, score) VALUES (?, ?)")
            .bind(1, entry.name)
            .bind(2, entry.score)
            .run();
        const std::string keepBest =
            std::string("DELETE FROM entries WHERE arrival NOT IN (SELECT arrival FROM entries") +
            kRanked + " LIMIT ?)";
        // A new entry that ranks below a full table is itself the row removed here.
        Statement(db_, keepBest.c_str()).bind(1, kCapacity).run();
        Statement(db_, "COMMIT").run();
    } catch (...) {
        Statement(db_, "ROLLBACK").run();
        throw;
    }
}
