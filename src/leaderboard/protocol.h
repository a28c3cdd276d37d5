#pragma once

#include <cstdint>
#include <string>

// What the game and the leaderboard server must agree on: how a number is read from the
// exchange, which names may be sent, and the digest that marks a submission as the game's.
namespace leaderboard {

constexpr std::size_t kMaxNameLength = 20;

// The characters the name entry takes by their character: digits and ASCII letters.
bool isNameChar(char16_t c);
// The name as the entry could have typed it: letters, digits and spaces, at most 20.
std::string admittedName(const std::string& name);

// The text as it goes into a request's path: each space as "%20", nothing else escaped (the
// names admitted hold only letters, digits and spaces).
std::string escapedForPath(const std::string& text);

// A decimal number at the start of a line: leading blanks, an optional sign, then digits up to
// the first other character; no digits read as 0. Held within 32 bits whatever the digits.
std::int32_t readNumber(const std::string& line);

// The submission digest, 40 lowercase hexadecimal characters: SHA-1 over the score (read as a
// number, times the multiplier plus the addend, wrapped to 64 bits, in unsigned decimal)
// followed by the salt's characters alternating with the name's read backwards.
std::string digest(const std::string& name, const std::string& score, const std::string& salt,
                   std::uint64_t multiplier, std::uint64_t addend);

}  // namespace leaderboard
