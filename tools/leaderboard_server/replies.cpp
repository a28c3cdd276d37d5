#include "replies.h"

#include <algorithm>
#include <vector>

#include "entry_table.h"

namespace {

// The screen shows seven rows: the player's own and up to three on each side, or more on
// one side when the other has fewer.
constexpr int kRowsEachSide = 3;

int shownOnOneSide(int available, int availableOnOtherSide)
{
    return std::min(available, kRowsEachSide + std::max(0, kRowsEachSide - availableOnOtherSide));
}

std::string line(std::int64_t number)
{
    return std::to_string(number) + "\n";
}

// The score a new entry needs. A full table takes one more than its lowest, since an equal
// score ranks behind it (past 2147483647 none enters: the game reads the number as that);
// a table with room takes any score the game sends, the least of them being 0, and so does
// one whose lowest entry is negative, as posts could once be.
std::int64_t scoreToEnter(int count, const Entry& lowest)
{
    return count < EntryTable::kCapacity ? 0 : std::max<std::int64_t>(0, std::int64_t{lowest.score} + 1);
}

std::string nameAndScore(const Entry& entry)
{
    return entry.name + "\n" + line(entry.score);
}

// Each row is followed by a spare line.
std::string rowLines(const std::vector<Entry>& rows)
{
    std::string lines;
    for (const Entry& row : rows)
        lines += nameAndScore(row) + "\n";
    return lines;
}

}  // namespace

std::string fetchReply(const EntryTable& table, std::int32_t score)
{
    const int count = table.count();
    const int rank = table.rankOf(score);
    const int above = rank - 1;
    // Below it only the entries still in the table once the score has entered.
    const int below = std::max(0, std::min(count - above, EntryTable::kCapacity - rank));
    const int shownAbove = shownOnOneSide(above, below);
    const int shownBelow = shownOnOneSide(below, above);

    std::string reply = line(count) + "\n";
    if (count > 0) {
        const Entry best = table.entries(0, 1).front();
        const Entry lowest = table.entries(count - 1, 1).front();
        reply += nameAndScore(best) + lowest.name + "\n" + line(scoreToEnter(count, lowest)) + "\n";
    }
    reply += line(rank) + line(shownAbove) + line(shownBelow) + "\n";
    reply += rowLines(table.entries(above - shownAbove, shownAbove)) + "\n";
    reply += rowLines(table.entries(above, shownBelow));
    return reply;
}

std::string listing(const EntryTable& table)
{
    std::string text;
    int rank = 0;
    for (const Entry& entry : table.entries(0, table.count())) {
        text += std::to_string(++rank) + ". " + entry.name + " " + std::to_string(entry.score) +
                "\n";
    }
    return text;
}
