#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQLite statement, finalized with the object. Errors throw std::runtime_error
// with SQLite's own message.
class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in SQL.
    Statement& bind(int parameter, std::int64_t value);
    Statement& bind(int parameter, const std::string& text);

    // True while a row is ready; false once the statement is done.
    bool step();
    // Steps a statement that yields no rows.
    void run();

    std::int64_t integer(int column) const;
    std::string text(int column) const;

private:
    void check(int result) const;

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};
