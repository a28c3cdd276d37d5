// The level compiler run on sources of the test's own, in a folder that sees the run folder's
// data as the build's own run does.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "support/child_process.h"
#include "support/run_folder.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A 4000-unit rail, then the objects given, in the level sources' own form.
std::string source(const std::string& objects)
{
    // The rail is the first object, so whatever is passed in counts from object 2, as the refusals
    // below say. The text must be list items indented by two spaces; an empty one leaves the rail
    // alone.
    return "objects:\n"
           "  - type: path\n"
           "    frames:\n"
           "      0: {position: [0, 0, 0], orientation: [0, 0, 0, 1]}\n"
           "      40: {position: [0, 0, -4000], orientation: [0, 0, 0, 1]}\n" +
           objects;
}

// Distance and z are strings, so forms such as -1e5 and YAML's -.inf reach the compiler as
// written.
std::string boss(const std::string& type, const std::string& distance, const std::string& z)
{
    return "  - {type: " + type + ", coming: 1, leaving: 0, distance: " + distance +
           ", parts: 12, position: [0, 0, " + z + "], orientation: [0, 0, 0, 1], scale: [1, 1, 1]}\n";
}

// Every row is one object of 64 cubes, 15 units behind the last: row 259 lies at z -3885, still
// within the rail.
std::string cubeRows(int rows)
{
    std::ostringstream objects;
    for (int row = 0; row < rows; ++row)
        objects << "  - {type: ObstacleCube, movable: false, num: 64, style: 0, position: [-160, 0, "
                << -15 * row << "], orientation: [0, 0, 0, 1], scale: [1, 1, 1]}\n";
    return objects.str();
}

// An empty status equals no number, so a run that yields none fails the comparison with 0 or 1.
struct Compiled {
    std::optional<int> status;
    std::string errors;
    bool written = false;
};

Compiled compile(const std::string& name, const std::string& text)
{
    // A new folder for each call, so a .bin found afterwards was written by this run.
    TempFolder run;
    linkRunData(run.path(), {"data"});
    writeWholeFile(run.path() / (name + ".yaml"), text);
    ChildProcess::Launch launch;
    launch.program = QUELON_LEVEL_COMPILER;
    launch.folder = run.path().string();
    launch.arguments = {name + ".yaml", "level"};
    launch.stdoutPath = run.file("stdout");
    launch.stderrPath = run.file("stderr");
    Compiled compiled;
    {
        // The block ends the child process object before its output files are read.
        ChildProcess compiler(launch);
        compiled.status = compiler.waitForExit(120);
    }
    compiled.errors = readWholeFile(run.path() / "stderr");
    compiled.written = fs::exists(run.path() / "level" / (name + ".bin"));
    return compiled;
}

TEST(LevelCompiler, RefusesABossThatCanNeverArriveAndABossLevelWithoutBoss)
{
    // A null refusal means that the level compiles. The two stage-7 names demand a boss, while 3_1
    // does without one but still has its boss checked if it holds one.
    const struct {
        const char* title;
        const char* name;
        std::string objects;
        const char* refusal;
    } cases[] = {
        {"a dragon that comes", "7_1", boss("Hebi", "200", "-3600"), nullptr},
        {"a twin-core that comes", "7_2", boss("Doppel", "150", "-3700"), nullptr},
        {"a dragon with a negative distance", "7_1", boss("Hebi", "-200", "-3600"),
         "object 2: the Hebi can never arrive (distance -200 at z -3600, the rail ending at z -4000)"},
        {"a dragon at z -1e5", "7_1", boss("Hebi", "200", "-1e5"), "object 2: the Hebi can never arrive"},
        {"a twin-core at z -inf", "7_2", boss("Doppel", "150", "-.inf"), "object 2: the Doppel can never arrive"},
        {"a boss beyond the rail in a stage-3 level", "3_1", boss("Hebi", "200", "-4500"),
         "object 2: the Hebi can never arrive"},
        {"no boss", "7_1", "", "a boss level holds no boss"},
        {"no boss in a stage-3 level", "3_1", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const Compiled compiled = compile(c.name, source(c.objects));
        EXPECT_EQ(compiled.status, c.refusal ? 1 : 0) << compiled.errors;
        EXPECT_EQ(compiled.written, !c.refusal);
        // With no refusal the text searched for is empty and is found in any output, so for those
        // cases the check on empty errors decides.
        const std::string said = c.refusal ? std::string("quelon-levelc : ") + c.name + ".yaml : " + c.refusal : "";
        EXPECT_NE(compiled.errors.find(said), std::string::npos) << compiled.errors;
        EXPECT_EQ(compiled.errors.empty(), !c.refusal) << compiled.errors;
    }
}

TEST(LevelCompiler, ReportsTheBoxTotalOfALevelNearTheCollisionWorldsCapacity)
{
    // 64 boxes a row: four rows are nothing, 260 more than the collision world holds at all.
    Compiled few = compile("1_1", source(cubeRows(4)));
    EXPECT_EQ(few.status, 0);
    EXPECT_EQ(few.errors, "");
    // 260 rows of 64 make 16640 boxes, 256 over the 16384 held. This is only reported: the status
    // stays 0 and the level is written.
    Compiled many = compile("1_1", source(cubeRows(260)));
    EXPECT_EQ(many.status, 0);
    EXPECT_TRUE(many.written);
    EXPECT_EQ(many.errors, "quelon-levelc : 1_1.yaml : 16640 collision boxes, where the game's collision world "
                           "holds 16384 for this level, the levels on either side and every shot\n");
}

}  // namespace
