/*
 * Wraps the life of one SQLite statement: prepare, bind, step, read columns, finalize. Result
 * codes from preparing, binding and stepping pass through one check that turns errors into
 * exceptions.
 */
#include "statement.h"

#include <sqlite3.h>

#include <stdexcept>

Statement::Statement(sqlite3* db, const char* sql) : db_(db)
{
    check(sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr));
}

Statement::~Statement()
{
    sqlite3_finalize(statement_);
}

Statement& Statement::bind(int parameter, std::int64_t value)
{
    check(sqlite3_bind_int64(statement_, parameter, value));
    return *this;
}

Statement& Statement::bind(int parameter, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go away before the
    // statement runs.
    check(sqlite3_bind_text(statement_, parameter, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

bool Statement::step()
{
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW)
        return true;
    // SQLITE_DONE is not SQLITE_OK, so it must be kept from check, which would throw on it.
    if (result != SQLITE_DONE)
        check(result);
    return false;
}

void Statement::run()
{
    step();
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

std::string Statement::text(int column) const
{
    // The text is fetched before its length because fetching may convert the value. A NULL column
    // gives an empty string.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const auto length = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
    return bytes ? std::string(bytes, length) : std::string();
}

void Statement::check(int result) const
{
    if (result != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
}
