/*
 * Checks how the game's options are loaded, changed and saved in a per-user folder. Constructing
 * Options reads the file if there is one, and only save writes it. The record is four flag bytes,
 * a length byte, the name and one byte for the window size. Tests steer the folder through
 * environment variables that are put back afterwards, so nothing touches the real user's settings.
 * The last two tests set those variables themselves, to cover folders that cannot be made and the
 * fallback to the home folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

#include "app/options.h"
#include "support/temp_folder.h"

namespace {

// Sets (or, with nothing, removes) an environment variable for the life of the object.
class ScopedEnvironment {
public:
    // Keeps the name as a bare pointer, so the text must outlive the object; string literals do.
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        // The old value is copied before the change, because setenv may invalidate what getenv
        // returned. If the variable was unset, old_ stays empty and the destructor removes it
        // again.
        if (const char* old = std::getenv(name))
            old_ = old;
        apply(value);
    }
    ~ScopedEnvironment() { apply(old_); }

private:
    void apply(const std::optional<std::string>& value)
    {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }

    const char* name_;
    std::optional<std::string> old_;
};

// Builds a string from numbers because the records contain zero bytes, at which a plain literal
// would be cut off. A value such as 0xFF becomes the single byte that reads as -1 when signed.
std::string bytes(std::initializer_list<int> values)
{
    std::string result;
    for (int value : values)
        result += static_cast<char>(value);
    return result;
}

// Every case runs in a per-user folder of its own.
class OptionsTest : public ::testing::Test {
protected:
    std::filesystem::path folder() const { return dataHome.path() / "quelon_tolvaran"; }
    std::filesystem::path file() const { return folder() / "options"; }
    void writeFile(const std::string& content)
    {
        // Loading may not have run yet, so the folder has to be made here; an existing one is no
        // error.
        std::filesystem::create_directories(folder());
        writeWholeFile(file(), content);
    }

    // Must stay above environment, whose initialiser uses its path. Destruction runs in reverse,
    // so the variable is restored before the folder goes.
    TempFolder dataHome;
    ScopedEnvironment environment{"XDG_DATA_HOME", dataHome.path().string()};
};

void expectDefaults(const Options& options)
{
    EXPECT_EQ(options.music, 1);
    EXPECT_EQ(options.fx, 1);
    EXPECT_EQ(options.shield, 1);
    EXPECT_EQ(options.fullscreen, 0);
    EXPECT_EQ(options.getName(), "");
    EXPECT_EQ(options.resolutionIndex, 0);
    EXPECT_EQ(options.getResolution().width, 800);
    EXPECT_EQ(options.getResolution().height, 450);
}

TEST_F(OptionsTest, FirstStartHasTheDefaultsAndMakesAPrivateFolder)
{
    const Options options;
    expectDefaults(options);
    EXPECT_EQ(Options::saveFolder(), folder().string() + "/");
    struct stat info;
    ASSERT_EQ(stat(folder().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(std::filesystem::exists(file())) << "loading must not write";
}

TEST_F(OptionsTest, OffersTheFourteenWindowSizesInOrder)
{
    const int expected[14][2] = {{800, 450},   {800, 480},  {900, 500},  {900, 540},
                                 {1024, 576},  {1024, 600}, {1280, 720}, {1280, 768},
                                 {1400, 787},  {1400, 840}, {1600, 900}, {1600, 960},
                                 {1920, 1080}, {1920, 1152}};
    Options options;
    ASSERT_EQ(options.resolutions.size(), 14u);
    for (int index = 0; index < 14; ++index) {
        options.resolutionIndex = static_cast<int8_t>(index);
        EXPECT_EQ(options.getResolution().width, expected[index][0]) << index;
        EXPECT_EQ(options.getResolution().height, expected[index][1]) << index;
    }
}

TEST_F(OptionsTest, ResolutionStepsWrapAround)
{
    Options options;
    options.resolutionIndex = 13;
    options.nextResolution();
    EXPECT_EQ(options.resolutionIndex, 0);
    options.prevResolution();
    EXPECT_EQ(options.resolutionIndex, 13);
    options.prevResolution();
    EXPECT_EQ(options.resolutionIndex, 12);
    options.nextResolution();
    EXPECT_EQ(options.resolutionIndex, 13);
}

TEST_F(OptionsTest, SavesTheExactRecordAndReadsItBack)
{
    struct Case {
        std::string name;
        int8_t index;
        std::string file;
    };
    // The cases share one folder, so the second record of 6 bytes replaces one of 9. A save that
    // did not shorten the file would leave 3 old bytes behind.
    const Case cases[] = {
        {"Ana", 5, bytes({0, 1, 0, 1, 3, 'A', 'n', 'a', 5})},
        {"", 13, bytes({0, 1, 0, 1, 0, 13})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Options options;
            options.music = 0;
            options.shield = 0;
            options.fullscreen = 1;
            options.setName(c.name);
            options.resolutionIndex = c.index;
            options.save();
        }
        EXPECT_EQ(readWholeFile(file()), c.file);
        // A new object is needed to see the file's content, since loading happens on construction.
        const Options loaded;
        EXPECT_EQ(loaded.music, 0);
        EXPECT_EQ(loaded.fx, 1);
        EXPECT_EQ(loaded.shield, 0);
        EXPECT_EQ(loaded.fullscreen, 1);
        EXPECT_EQ(loaded.getName(), c.name);
        EXPECT_EQ(loaded.resolutionIndex, c.index);
    }
}

TEST_F(OptionsTest, ReadsWhatAShortOrDamagedFileHolds)
{
    struct Case {
        const char* what;
        std::string file;
        int flags[4];
        std::string name;
        int index;
    };
    // Fields are read in order until the bytes run out, and the rest keep their defaults. An index
    // outside 0 to 13 falls back to 0. In the case with a zero in the name, all 3 name bytes are
    // consumed although the name ends at the zero, so the 7 after them is still read as the index.
    // Flags are kept as stored, not reduced to 0 or 1.
    const Case cases[] = {
        {"empty file", "", {1, 1, 1, 0}, "", 0},
        {"flags only", bytes({0, 0, 0, 1}), {0, 0, 0, 1}, "", 0},
        {"index 14", bytes({1, 0, 1, 0, 2, 'J', 'o', 14}), {1, 0, 1, 0}, "Jo", 0},
        {"index -1", bytes({1, 0, 1, 0, 2, 'J', 'o', 0xFF}), {1, 0, 1, 0}, "Jo", 0},
        {"name cut short", bytes({1, 1, 1, 0, 5, 'a', 'b'}), {1, 1, 1, 0}, "ab", 0},
        {"zero in the name", bytes({1, 1, 1, 0, 3, 'a', 0, 'b', 7}), {1, 1, 1, 0}, "a", 7},
        {"flags stored as 2", bytes({2, 2, 2, 2, 0, 1}), {2, 2, 2, 2}, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.file);
        const Options options;
        EXPECT_EQ(options.music, c.flags[0]);
        EXPECT_EQ(options.fx, c.flags[1]);
        EXPECT_EQ(options.shield, c.flags[2]);
        EXPECT_EQ(options.fullscreen, c.flags[3]);
        EXPECT_EQ(options.getName(), c.name);
        EXPECT_EQ(options.resolutionIndex, c.index);
    }
}

TEST_F(OptionsTest, ClampsANameTooLongForItsLengthByte)
{
    {
        Options options;
        options.setName(std::string(300, 'n'));
        options.resolutionIndex = 4;
        options.save();
    }
    const std::string stored = readWholeFile(file());
    // Four flags, the length byte and the index make 6 bytes around a name cut from 300 to 255.
    // Without the cut, the length would not fit its byte and the index would be read from the
    // wrong place.
    ASSERT_EQ(stored.size(), 6u + 255u);
    // Where char is signed, the stored byte would compare as -1 without the cast.
    EXPECT_EQ(static_cast<unsigned char>(stored[4]), 255);
    EXPECT_EQ(stored.back(), 4);
    const Options loaded;
    EXPECT_EQ(loaded.getName(), std::string(255, 'n'));
    EXPECT_EQ(loaded.resolutionIndex, 4);
}

TEST(OptionsWithoutFolder, AnswersNothingAndWritesNothing)
{
    TempFolder temp;
    const std::filesystem::path blocked = temp.path() / "quelon_tolvaran";
    writeWholeFile(blocked, "not a folder");
    const std::filesystem::path plainFile = temp.path() / "plain";
    writeWholeFile(plainFile, "a file");
    struct Case {
        const char* what;
        std::string dataHome;
    };
    // Three ways to have no folder: its own name is taken by a file, its parent is a file, or the
    // system refuses to create anything there, as /proc does.
    const Case cases[] = {
        {"a file in the folder's place", temp.path().string()},
        {"a file in place of the data folder", plainFile.string()},
        {"creation refused", "/proc/quelon-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedEnvironment environment("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(Options::saveFolder(), "");
        Options options;
        expectDefaults(options);
        options.music = 0;
        options.setName("Ana");
        // With no folder to write to, saving must return quietly.
        options.save();
    }
    EXPECT_EQ(readWholeFile(blocked), "not a folder");
    EXPECT_EQ(readWholeFile(plainFile), "a file");
    // Still just the two files made above, so no save went to a neighbouring place.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 2);
}

TEST(OptionsFolder, FallsBackToTheHomeFolderUnlessTheDataFolderIsAbsolute)
{
    TempFolder home;
    const ScopedEnvironment homeEnvironment("HOME", home.path().string());
    // The home folder starts empty, so the levels .local and share have to be created as well.
    const std::string expected = (home.path() / ".local/share/quelon_tolvaran").string() + "/";
    for (const std::optional<std::string>& dataHome :
         {std::optional<std::string>(), std::optional<std::string>("relative/data"),
          std::optional<std::string>("")}) {
        SCOPED_TRACE(dataHome.value_or("(unset)"));
        const ScopedEnvironment environment("XDG_DATA_HOME", dataHome);
        EXPECT_EQ(Options::saveFolder(), expected);
        EXPECT_TRUE(std::filesystem::is_directory(expected));
        // A relative data folder must not be created in the working directory either.
        EXPECT_FALSE(std::filesystem::exists("relative"));
    }
}

}  // namespace
