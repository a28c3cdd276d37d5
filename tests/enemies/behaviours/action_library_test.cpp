/*
 * Writes hand-built action files to a temporary folder, loads them with ActionLibrary and inspects
 * the animation paths it returns by name. Cases that need file contents go through the fixture's
 * read, which hands back a freshly loaded library, so no case sees the actions of another.
 */
#include <gtest/gtest.h>

#include "action_bytes.h"
#include "enemies/behaviours/action_library.h"
#include "support/temp_folder.h"

namespace {

class ActionFile : public testing::Test {
protected:
    ActionLibrary read(const std::string& bytes)
    {
        // load is given the name without ".bin" and adds it itself, so the file must be written
        // with the suffix or the library would come back empty.
        writeWholeFile(folder.path() / "set.action.bin", bytes);
        ActionLibrary library;
        library.load((folder.path() / "set.action").string().c_str());
        return library;
    }

    TempFolder folder;
};

TEST_F(ActionFile, KeysBecomeControlPointsInTimeOrder)
{
    ActionBytes bytes;
    bytes.count(1).action("gotop", 3);
    // Written in the order 2, 0, 1. The path's map sorts by time, so this key must come out last.
    // Equal z and w make it a quarter turn about z.
    bytes.key(2.0, 0, 0, 0.70710678, 0.70710678, 4, 5, 6);
    bytes.key(0.0, 1, 2, 3);
    bytes.key(1.0, 7, 8, 9);
    ActionLibrary library = read(bytes.str());
    const osg::ref_ptr<osg::AnimationPath> path = library.get("gotop");
    ASSERT_TRUE(path);
    const auto& points = path->getTimeControlPointMap();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points.begin()->first, 0.0);
    EXPECT_EQ(points.begin()->second.getPosition(), osg::Vec3d(1, 2, 3));
    EXPECT_EQ(points.rbegin()->first, 2.0);
    EXPECT_EQ(points.rbegin()->second.getPosition(), osg::Vec3d(4, 5, 6));
    EXPECT_NEAR(points.rbegin()->second.getRotation().z(), 0.70710678, 1e-9);
    EXPECT_EQ(points.rbegin()->second.getScale(), osg::Vec3d(1, 1, 1));
    EXPECT_FALSE(library.get("diveupdownbig"));
}

TEST_F(ActionFile, EdgesOfTheFormat)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t actions;
    };
    // 255 is the most the one-byte length can hold; taken as a signed byte it would be -1.
    const std::string longName(255, 'n');
    const Case cases[] = {
        {"count 0", ActionBytes().count(0).str(), 0},
        {"a name of 255 characters", ActionBytes().count(1).action(longName, 1).key(0, 1, 1, 1).str(), 1},
        {"an action without keys", ActionBytes().count(1).action("empty", 0).str(), 1},
        {"an empty file", "", 0},
    };
    for (const Case& c : cases) {
        ActionLibrary library = read(c.bytes);
        EXPECT_EQ(library.size(), c.actions) << c.what;
    }
    EXPECT_TRUE(read(cases[1].bytes).get(longName));
    // The library is a temporary that dies with this statement, so the path needs a ref_ptr of its
    // own to outlive it.
    const osg::ref_ptr<osg::AnimationPath> empty = read(cases[2].bytes).get("empty");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST_F(ActionFile, TheLaterOfTwoActionsOfOneNameWins)
{
    ActionBytes bytes;
    bytes.count(2).action("dive", 1).key(0, 1, 1, 1).action("dive", 2).key(0, 2, 2, 2).key(1, 3, 3, 3);
    const osg::ref_ptr<osg::AnimationPath> path = read(bytes.str()).get("dive");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->getTimeControlPointMap().size(), 2u);
    EXPECT_EQ(path->getTimeControlPointMap().begin()->second.getPosition(), osg::Vec3d(2, 2, 2));
}

TEST_F(ActionFile, ATruncatedFileKeepsTheActionsReadWhole)
{
    ActionBytes bytes;
    bytes.count(3).action("first", 1).key(0, 1, 1, 1).action("second", 2).key(0, 2, 2, 2).key(1, 3, 3, 3);
    bytes.action("third", 2).key(0, 4, 4, 4);
    // Cut inside the third action's second key, then inside the second action's keys.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{60}}) {
        // A key takes 52 bytes: five doubles and three floats. The third action is 62 bytes: 1 for
        // the length, 5 for the name, 4 for the count and one key. Dropping 20 bytes ends inside
        // that key; dropping 80 takes the whole action and 18 bytes of the second action's last
        // key.
        const std::string truncated = bytes.str().substr(0, bytes.str().size() - cut - 20);
        ActionLibrary library = read(truncated);
        EXPECT_TRUE(library.get("first"));
        EXPECT_FALSE(library.get("third"));
        EXPECT_EQ(library.get("second") != nullptr, cut == 0);
    }
}

TEST_F(ActionFile, AMissingFileGivesAnEmptyLibrary)
{
    ActionLibrary library;
    library.load((folder.path() / "nothing.action").string().c_str());
    EXPECT_EQ(library.size(), 0u);
    EXPECT_FALSE(library.get("gotop"));
}

}  // namespace
