/*
 * Builds the path of a score post. The digest is taken over the name as given, and the spaces are
 * escaped only afterwards, for the path alone.
 */
#include "leaderboard_requests.h"

#include "leaderboard/protocol.h"
#include "leaderboard_settings.h"

std::string gameDigest(const std::string& name, const std::string& score)
{
    namespace settings = leaderboard::settings;
    return leaderboard::digest(name, score, settings::kSalt, settings::kDigestMultiplier,
                               settings::kDigestAddend);
}

std::string addPath(const std::string& digest, const std::string& name, const std::string& score)
{
    std::string escaped;
    // Other characters pass unchanged, so a name such as "A+B" reaches the server unescaped.
    for (char c : name)
        escaped += c == ' ' ? std::string("%20") : std::string(1, c);
    return "add/" + digest + "/" + escaped + "/" + score + "/";
}

std::string addPath(const std::string& name, const std::string& score)
{
    return addPath(gameDigest(name, score), name, score);
}
