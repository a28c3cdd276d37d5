/*
 * Cleans a player's name, escapes it for a request path, parses numbers and hashes a submission.
 * The functions share no state, so each result depends on the arguments alone. digest puts its
 * score through readNumber, so the hash covers the parsed number and not its spelling: "7", " +7"
 * and "7 points" give the same digest.
 */
#include "leaderboard/protocol.h"

#include <openssl/sha.h>

#include <algorithm>
#include <limits>

namespace leaderboard {

bool isNameChar(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

std::string admittedName(const std::string& name)
{
    std::string admitted;
    for (char c : name) {
        // The limit counts admitted characters, so dropped ones use up none of the 20.
        if (admitted.size() == kMaxNameLength)
            break;
        if (c == ' ' || isNameChar(static_cast<unsigned char>(c)))
            admitted += c;
    }
    return admitted;
}

std::string escapedForPath(const std::string& text)
{
    std::string escaped;
    for (char c : text)
        escaped += c == ' ' ? std::string("%20") : std::string(1, c);
    return escaped;
}

std::int32_t readNumber(const std::string& line)
{
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-'))
        negative = line[i++] == '-';
    // Beyond 32 bits the value stays at the edge: no overflow, however many digits follow.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max() + std::int64_t{1};
    std::int64_t value = 0;
    // Clamping at every digit keeps value at 2147483648 or less, so the next multiplication by 10
    // fits in 64 bits. That limit negated is the lowest 32-bit value; a positive result is cut by
    // one more at the end, so "2147483650" gives 2147483647.
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        value = std::min(value * 10 + (line[i] - '0'), kLimit);
    if (negative)
        return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, kLimit - 1));
}

std::string digest(const std::string& name, const std::string& score, const std::string& salt,
                   std::uint64_t multiplier, std::uint64_t addend)
{
    // Sign-extends before going unsigned, so a negative score wraps modulo 2^64: "-1" with
    // multiplier 3 and addend 5 gives "2".
    const auto s = static_cast<std::uint64_t>(static_cast<std::int64_t>(readNumber(score)));
    std::string record = std::to_string(s * multiplier + addend);
    // Pairs stop at the shorter string: name "abc" with salt "XY" appends "XcYb".
    for (std::size_t i = 0; i < name.size() && i < salt.size(); ++i) {
        record += salt[i];
        record += name[name.size() - 1 - i];
    }
    unsigned char sum[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(record.data()), record.size(), sum);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : sum) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0x0F];
    }
    return hex;
}

}  // namespace leaderboard
