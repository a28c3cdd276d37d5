/*
 * Keeps the settings in a small binary file in the user's data folder. load() and save() both get
 * the path from saveFolder(), which creates the folder on demand, and do nothing when it is empty.
 * The bytes are four flags, the name's length, the name and the resolution index, and both methods
 * must keep this order. The constructor fills the resolution list before loading, because the
 * stored index is checked against it.
 */
#include "app/options.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace {

constexpr char kFolderName[] = "quelon_tolvaran";
constexpr char kFileName[] = "options";
// The file stores the name's length in one byte.
constexpr std::size_t kMaxStoredNameLength = 255;

bool isAbsolute(const char* path)
{
    return path && path[0] == '/';
}

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    // An unset, empty or relative HOME is passed over in favour of the user database.
    if (isAbsolute(home))
        return home;
    const passwd* user = getpwuid(getuid());
    if (user && isAbsolute(user->pw_dir))
        return user->pw_dir;
    return "";
}

// Where the desktop keeps per-user application data.
std::string dataFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // Only an absolute path is accepted; otherwise the folder below the home folder is used.
    if (isAbsolute(data))
        return data;
    const std::string home = homeFolder();
    return home.empty() ? "" : home + "/.local/share";
}

bool isFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates the folder and its missing parents, readable by the user alone.
bool makeFolders(const std::string& path)
{
    if (isFolder(path))
        return true;
    // Parents come first, as mkdir creates one level only. For "/a/b" the call for "/a" finds its
    // slash at 0 and stops recursing.
    const std::size_t slash = path.find_last_of('/');
    if (slash != 0 && slash != std::string::npos && !makeFolders(path.substr(0, slash)))
        return false;
    // The folder may have appeared since the check above; that counts as success if it really is a
    // folder.
    return mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && isFolder(path));
}

}  // namespace

Options::Options()
    : Singleton(this),
      resolutions{{800, 450},   {800, 480},   {900, 500},   {900, 540},   {1024, 576},
                   {1024, 600},  {1280, 720},  {1280, 768},  {1400, 787},  {1400, 840},
                   {1600, 900},  {1600, 960},  {1920, 1080}, {1920, 1152}}
{
    load();
}

std::string Options::saveFolder()
{
    const std::string data = dataFolder();
    if (data.empty())
        return "";
    const std::string folder = data + "/" + kFolderName;
    return makeFolders(folder) ? folder + "/" : "";
}

void Options::load()
{
    const std::string folder = saveFolder();
    if (folder.empty())
        return;
    std::ifstream in(folder + kFileName, std::ios::binary);
    // A short file leaves the fields past its end at their defaults.
    char byte;
    for (uint8_t* flag : {&music, &fx, &shield, &fullscreen}) {
        if (!in.get(byte))
            return;
        *flag = static_cast<uint8_t>(byte);
    }
    if (!in.get(byte))
        return;
    // Read as unsigned, so that a length of 200 does not turn negative where char is signed.
    std::string stored(static_cast<unsigned char>(byte), '\0');
    in.read(stored.data(), static_cast<std::streamsize>(stored.size()));
    // Cuts the name to the bytes really read when the file ends early.
    stored.resize(static_cast<std::size_t>(in.gcount()));
    name = stored.substr(0, stored.find('\0'));
    if (!in.get(byte))
        return;
    const int index = static_cast<int8_t>(byte);
    // An index outside the list is ignored and the current one stays.
    if (index >= 0 && index < static_cast<int>(resolutions.size()))
        resolutionIndex = static_cast<int8_t>(index);
}

void Options::save()
{
    const std::string folder = saveFolder();
    if (folder.empty())
        return;
    // A longer name would wrap its one-byte length and shift the index byte.
    const std::string stored = name.substr(0, kMaxStoredNameLength);
    // With the name "Ann" the file has nine bytes: four flags, the length 3, three letters and the
    // index.
    std::string bytes{static_cast<char>(music), static_cast<char>(fx), static_cast<char>(shield),
                      static_cast<char>(fullscreen), static_cast<char>(stored.size())};
    bytes += stored;
    bytes += static_cast<char>(resolutionIndex);
    std::ofstream out(folder + kFileName, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Options::Resolution Options::getResolution() const
{
    // Not checked here: the index must stay within the list, as load() and the two stepping
    // methods keep it.
    return resolutions[resolutionIndex];
}

void Options::nextResolution()
{
    ++resolutionIndex;
    // Wraps round: with fourteen entries, 13 steps to 14 and becomes 0.
    if (resolutionIndex >= static_cast<int>(resolutions.size()))
        resolutionIndex = 0;
}

void Options::prevResolution()
{
    --resolutionIndex;
    // Stepping back from 0 gives -1, which becomes the last index, 13. The index is signed for
    // this test to work.
    if (resolutionIndex < 0)
        resolutionIndex = static_cast<int8_t>(resolutions.size() - 1);
}

std::string Options::getName() const
{
    return name;
}

void Options::setName(const std::string& newName)
{
    name = newName;
}
