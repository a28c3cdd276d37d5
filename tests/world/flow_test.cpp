/*
 * Plays whole games and title flights over loaded levels and checks how the world moves from one
 * to the next. Tests enter through startGame() or startMenu(), place the holder by hand to skip
 * flying time, then call update() or updateMenu() to let the world react. Flight runs towards
 * negative z, so "beyond" an end means a smaller z. An ordinary level hands over when the player
 * passes its rail's end, a boss level through a fade. A second fixture swaps in damaged levels to
 * check that the chain still goes on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include <btBulletCollisionCommon.h>

#include "app/random.h"
#include "enemies/enemy.h"
#include "hero/hero.h"
#include "hero/hud/hud.h"
#include "level_fixture.h"
#include "world/camera_rig.h"
#include "world/collision/collision.h"
#include "world/collision/collision_box.h"
#include "world/collision/world_matrix.h"
#include "world/effects/fade.h"
#include "world/score.h"
#include "world_fixture.h"

namespace {

// A game over the real level files of the run folder.
class GameFlow : public testing::Test {
protected:
    // The level files given replace the run folder's.
    explicit GameFlow(const std::map<std::string, std::string>& levelFiles = {})
        : fixture(WorldFixture::Data::runFolder, levelFiles), world(*fixture.world)
    {
        // Messages written while the levels load are kept, so that a test can check complaints
        // about bad files. The capture covers the loading alone.
        testing::internal::CaptureStderr();
        fixture.loadEverything();
        loadErrors = testing::internal::GetCapturedStderr();
        // Seeded after loading, so the random choices in a test do not depend on how many numbers
        // the loading used up.
        seedRandom(7);
    }

    // Puts the player just beyond the end of the current level's rail.
    void passTheEnd()
    {
        // A rail's end is relative to its level, so the level's own position is added: a level at
        // -4000 with its rail end at -4000 ends at -8000. Needs a current level, so call it after
        // startGame().
        const double end = world.currentLevel->getPosition().z() + world.currentLevel->railEnd().z();
        world.holder->setPosition(osg::Vec3d(0, 0, end - 0.01));
    }

    // Names look like "level/2_1.bin": the six characters of "level/" come first, so index 6 is
    // the stage digit. It works for one-digit stages.
    static int stageOf(const Level* level) { return level->getName()[6] - '0'; }

    WorldFixture fixture;
    World& world;
    std::string loadErrors;
};

TEST_F(GameFlow, AGameStartsOnStageOneWithStageTwoAtItsEnd)
{
    world.startGame();
    ASSERT_NE(world.currentLevel, nullptr);
    ASSERT_NE(world.nextLevel, nullptr);
    EXPECT_EQ(stageOf(world.currentLevel), 1);
    EXPECT_EQ(stageOf(world.nextLevel), 2);
    EXPECT_EQ(world.currentLevel->getNodeMask(), 1u);
    EXPECT_EQ(world.getTitleLevel()->getNodeMask(), 0u);
    // The first level starts at the origin, so its rail end is already the world position where
    // the second must begin.
    EXPECT_EQ(osg::Vec3f(world.nextLevel->getPosition()), world.currentLevel->railEnd());
    EXPECT_EQ(world.viewer->getCamera()->getClearColor(), world.currentLevel->clearColour);
}

TEST_F(GameFlow, TheCameraRidesBehindTheShipOnItsCameraNode)
{
    world.startGame();
    hero::Hero& ship = *world.hero;
    ASSERT_EQ(world.cameraRig->node, ship.cameraNode.get());
    EXPECT_EQ(ship.root->getParent(0), world.holder.get());
    EXPECT_EQ(ship.root->getNodeMask(), 1u);
    osg::Matrix node;
    // The view matrix is the inverse of the camera node's world matrix, so the node has to be
    // reachable through visible parents before the two can be compared.
    ASSERT_TRUE(visibleWorldMatrix(ship.cameraNode.get(), node));
    EXPECT_EQ(world.viewer->getCamera()->getViewMatrix(), osg::Matrix::inverse(node));
    const osg::Vec3f eye = osg::Vec3f(node.getTrans()) - world.getPlayerPosition();
    EXPECT_FLOAT_EQ(eye.z(), ship.properties.cameraStart.z()) << "behind the ship";

    world.startMenu();
    EXPECT_EQ(ship.root->getNodeMask(), 0u) << "the title flies without the ship";
    EXPECT_EQ(world.cameraRig->node, ship.cameraNode.get());
}

TEST_F(GameFlow, AfterTheShipsDeathTheScrollFallsToNothingAtFiftyPerSecond)
{
    world.startGame();
    ASSERT_EQ(world.scrollSpeed, 100.0f);
    // A hit of 100 is enough to destroy the ship of a fresh game.
    world.hero->hit(osg::Vec3f(), "thing", 100);
    // Each half second takes off 25, so 100 reaches zero after 2 s. The repeated zero checks that
    // the speed stops there instead of turning negative and flying the player backwards.
    const float expected[] = {75.0f, 50.0f, 25.0f, 0.0f, 0.0f};
    for (float speed : expected) {
        world.update(0.5f);
        EXPECT_FLOAT_EQ(world.scrollSpeed, speed);
    }
    const float stopped = world.getPlayerPosition().z();
    world.update(0.5f);
    EXPECT_EQ(world.getPlayerPosition().z(), stopped);
    EXPECT_EQ(world.hero->getState(), hero::Hero::kFading);
}

TEST_F(GameFlow, SpeedFactorRisesToTheTargetAndFallsToTheCap)
{
    world.startGame();
    world.targetSpeed = 1.5f;
    // Two steps of 0.125 s cover the whole rise to 1.5; the third must leave the factor on the
    // target.
    world.update(0.125f);
    world.update(0.125f);
    EXPECT_FLOAT_EQ(world.speedFactor, 1.5f);
    world.update(0.125f);
    EXPECT_FLOAT_EQ(world.speedFactor, 1.5f);  // never beyond the target

    world.currentLevel->speedCap = 1.0f;  // as a stage-6 level would hold it
    world.update(0.125f);
    // The factor falls by 2 a second, so 0.125 s takes 1.5 to 1.25. Difficulty obeys the cap at
    // once, while the speed still glides down to it.
    EXPECT_FLOAT_EQ(world.speedFactor, 1.25f);
    EXPECT_FLOAT_EQ(world.getDifficulty(), 1.0f);
    // A fall of 2 a second for 0.25 s would give 0.75, so this step checks that the factor stops
    // at the cap of 1.0.
    world.update(0.25f);
    EXPECT_FLOAT_EQ(world.speedFactor, 1.0f);
    world.currentLevel->speedCap = Level::kDefaultSpeedCap;
}

TEST_F(GameFlow, IncreaseSpeedStopsAtFour)
{
    const struct {
        float before, after;
    } cases[] = {{3.9f, 4.0f}, {2.0f, 2.086f}, {4.0f, 4.0f}};
    // The step fits a factor of 1.043: 2.0 becomes 2.086, and 3.9 would become 4.07 but is held at
    // 4.0. A fixed step of 0.086 would leave 3.9 at 3.986.
    for (const auto& c : cases) {
        world.targetSpeed = c.before;
        world.increaseSpeed();
        EXPECT_FLOAT_EQ(world.targetSpeed, c.after) << c.before;
    }
}

TEST_F(GameFlow, EverySpeedUpSaysSoOnTheHud)
{
    world.startGame();
    world.targetSpeed = 3.9f;
    world.increaseSpeed();
    world.increaseSpeed();  // already at the top speed: still said
    for (int line = 0; line < 2; ++line) {
        EXPECT_EQ(world.hud->bonusLines[line]->getText().createUTF8EncodedString(), "acceleration!")
            << line;
        EXPECT_EQ(world.hud->bonusLines[line]->getColor().a(), 1.0f) << line;
    }
    // Two calls fill two lines; the third staying transparent shows that neither call wrote its
    // message twice.
    EXPECT_EQ(world.hud->bonusLines[2]->getColor().a(), 0.0f);
}

TEST_F(GameFlow, TheHudShowsAFreshGameAndFollowsItsScore)
{
    Hud& hud = *world.hud;
    // Leaves a record, a message and a bonus line behind before the game starts, so that the
    // checks below prove startGame() shows the first and clears the other two.
    world.score->best = 1234;
    hud.showMessage(2);
    hud.addBonusMessage(Hud::kWaveBonus, 150);
    world.startGame();
    EXPECT_EQ(hud.camera->getNodeMask(), 1u);
    EXPECT_EQ(hud.highscoreText->getText().createUTF8EncodedString(), "000001234");
    EXPECT_EQ(hud.messageText->getColor().a(), 0.0f);
    EXPECT_EQ(hud.bonusLines[0]->getColor().a(), 0.0f);

    world.score->points += 4321;
    for (int frame = 0; frame < 40; ++frame)
        world.update(0.05f);
    const Score& score = *world.score;
    // The HUD shows the sum of three separate counters, padded with zeros to nine digits. The 40
    // frames make 2 s, enough for time points to count, so the text is compared with a total that
    // moved during play.
    const std::string total = std::to_string(score.points + score.timePoints + score.distancePoints);
    ASSERT_GE(score.timePoints, 20);
    EXPECT_EQ(hud.scoreText->getText().createUTF8EncodedString(), std::string(9 - total.size(), '0') + total);

    world.startMenu();
    EXPECT_EQ(hud.camera->getNodeMask(), 0u) << "no HUD over the title";
}

TEST_F(GameFlow, ALevelChainsOnlyOnceThePlayerIsStrictlyBeyondItsEnd)
{
    world.startGame();
    Level* first = world.currentLevel;
    Level* second = world.nextLevel;
    const double end = first->getPosition().z() + first->railEnd().z();
    world.holder->setPosition(osg::Vec3d(0, 0, end));
    // A zero time step lets the world examine the position without scrolling. Any movement here
    // would carry the player over the end and spoil the test of the exact boundary.
    world.update(0.0f);
    EXPECT_EQ(world.currentLevel, first);

    passTheEnd();
    world.update(0.0f);
    EXPECT_EQ(world.previousLevel, first);
    EXPECT_EQ(world.currentLevel, second);
    EXPECT_EQ(stageOf(world.nextLevel), 3);
    EXPECT_EQ(osg::Vec3f(world.nextLevel->getPosition()),
              osg::Vec3f(second->getPosition()) + second->railEnd());
}

TEST_F(GameFlow, TheBossLevelEndsOnlyThroughItsFadeThenStageOneFollowsAtThePlayer)
{
    world.startGame();
    // Six hand-overs lead from stage 1 to stage 7, the boss stage.
    for (int chained = 0; chained < 6; ++chained) {
        passTheEnd();
        world.update(0.0f);
    }
    ASSERT_EQ(stageOf(world.currentLevel), 7);
    ASSERT_TRUE(world.currentLevel->boss);
    Level* boss = world.currentLevel;
    EXPECT_EQ(world.nextLevel->getNodeMask(), 0u);  // not placed behind a boss

    world.holder->setPosition(osg::Vec3d(0, 0, -1.0e6));
    world.update(0.0f);
    EXPECT_EQ(world.currentLevel, boss);  // however far the player flies

    boss->onBossKilled();
    world.update(0.3f);
    EXPECT_EQ(world.currentLevel, boss);
    // The two steps make 0.55 s. The levels are swapped while the fade covers the screen, so the
    // jump is not seen; at 0.3 s it was too early.
    world.update(0.25f);  // the fade is now opaque and holding
    EXPECT_EQ(stageOf(world.currentLevel), 1);
    EXPECT_EQ(boss->getNodeMask(), 0u);
    // The player may have flown any distance during the boss fight, so stage one is laid at the
    // holder's position and not at the boss level's rail end.
    EXPECT_EQ(world.currentLevel->getPosition(), world.holder->getPosition());
    EXPECT_EQ(stageOf(world.nextLevel), 2);
    EXPECT_EQ(world.nextLevel->getNodeMask(), 1u);
}

// Takes null, which is what the callers' dynamic_cast gives for anything that is not an enemy. An
// enemy without a level does not count either.
bool ofHiddenLevel(const Enemy* enemy)
{
    return enemy && enemy->level && enemy->level->getNodeMask() == 0;
}

// Enemies that were still attacking when their level went out of sight hang from the holder.
int enemiesOfHiddenLevelsOnTheHolder(const World& world)
{
    int count = 0;
    // Looks at the holder's direct children alone; enemies still hanging under their own level are
    // not counted.
    for (unsigned i = 0; i < world.holder->getNumChildren(); ++i)
        count += ofHiddenLevel(dynamic_cast<const Enemy*>(world.holder->getChild(i))) ? 1 : 0;
    return count;
}

int boxesOfHiddenLevels(const World& world)
{
    // Asks the Bullet world itself, so a collision box left behind is found even when its enemy
    // has gone from the scene graph. Boxes with another kind of owner count as zero.
    const btCollisionObjectArray& objects = world.collision->getWorld()->getCollisionObjectArray();
    int count = 0;
    for (int i = 0; i < objects.size(); ++i)
        if (const auto* box = dynamic_cast<const CollisionBox*>(objects[i]))
            count += ofHiddenLevel(dynamic_cast<const Enemy*>(box->owner)) ? 1 : 0;
    return count;
}

TEST_F(GameFlow, AGameFlownTwiceThroughEveryStageKeepsNothingOfItsHiddenLevels)
{
    world.startGame();
    const auto flyFrames = [this](int frames) {
        for (int i = 0; i < frames; ++i) {
            world.hero->shield = 100;  // the ship must live to see the chain through
            world.update(0.04f);
        }
    };
    // Fourteen hand-overs are two rounds of the seven stages, so levels are also checked when they
    // are used a second time.
    for (int chained = 0; chained < 14; ++chained) {
        Level* flown = world.currentLevel;
        if (flown->boss) {
            // Flies 500 × 0.04 = 20 s of the boss fight before ending it, so that there are
            // attackers and boxes to clean up.
            flyFrames(500);
            flown->onBossKilled();
        } else {
            // The level's last stretch at game speed: its enemies come, attack and leave.
            const double end = flown->getPosition().z() + flown->railEnd().z();
            // At the starting speed of 100 units a second, 3000 units take 30 s, or about 750
            // frames. The limit of 5000 frames below turns a level that does not end into a
            // failure instead of an endless loop.
            world.holder->setPosition(osg::Vec3d(0, 0, end + 3000.0));
        }
        for (int frames = 0; world.currentLevel == flown && frames < 5000; frames += 50)
            flyFrames(50);
        ASSERT_NE(world.currentLevel, flown) << "stage " << stageOf(flown) << " never ended";
        EXPECT_EQ(enemiesOfHiddenLevelsOnTheHolder(world), 0) << "after stage " << stageOf(flown);
        EXPECT_EQ(boxesOfHiddenLevels(world), 0) << "after stage " << stageOf(flown);
    }
}

TEST_F(GameFlow, TheTitleFlightLoopsBackDuringTheFadesHold)
{
    world.startMenu();
    EXPECT_EQ(world.currentLevel, world.getTitleLevel());
    world.holder->setPosition(osg::Vec3d(0, 0, -2900.5));
    // Passing -2900 starts the fade but does not move the player yet: the title flight goes on
    // until the screen is covered.
    world.updateMenu(0.01f);
    EXPECT_LT(world.getPlayerPosition().z(), -2900.0f);
    // The frame limit keeps the test from hanging if the fade does not reach its hold; the
    // assertion after the loop then reports it.
    for (int frame = 0; frame < 300 && !world.fade->isHoldPhase(); ++frame)
        world.updateMenu(0.01f);
    ASSERT_TRUE(world.fade->isHoldPhase());
    world.updateMenu(0.01f);
    EXPECT_GT(world.getPlayerPosition().z(), -1.0f);  // back at the start, scrolling on
}

TEST_F(GameFlow, StartingAgainStopsALevelTransition)
{
    world.startGame();
    passTheEnd();
    world.update(0.0f);
    ASSERT_TRUE(world.clearColourTween.active);
    world.startMenu();
    EXPECT_FALSE(world.clearColourTween.active);
    // Runs the menu for 2 s, so that a colour tween left over from the game would have had time to
    // overwrite the title's clear colour.
    world.updateMenu(2.0f);
    EXPECT_EQ(world.viewer->getCamera()->getClearColor(), world.getTitleLevel()->clearColour);
}

// Levels damaged where the chain reads them: the second stage's rails end nowhere, and both
// boss levels hold a dragon that can never come (its distance is negative).
std::map<std::string, std::string> damagedLevels()
{
    const auto level = [](const osg::Vec3f& railEnd, const std::string& objects, int count) {
        LevelBytes bytes;
        // The rail is itself one of the level's objects, so the stored count is one more than the
        // objects passed in.
        bytes.int32(count + 1).railTo(40, railEnd);
        return bytes.str() + objects + LevelBytes().trailer(0.2f, 0.3f, 0.4f, 1.0f).str();
    };
    const std::string dragon = LevelBytes().enemy("Hebi", -200, 12, {0, 0, -3600}).str();
    // Both files of a stage are replaced, so the random choice between them cannot avoid the
    // damage. Stage 2 gets two kinds of bad end: NaN, which makes every ordered comparison false,
    // and a finite but absurdly distant one.
    return {{"2_1.bin", level({0, 0, std::numeric_limits<float>::quiet_NaN()}, "", 0)},
            {"2_2.bin", level({0, 0, -1e30f}, "", 0)},
            {"7_1.bin", level({0, 0, -4000}, dragon, 1)},
            {"7_2.bin", level({0, 0, -4000}, dragon, 1)}};
}

class DamagedLevels : public GameFlow {
protected:
    // The files have to go through the base constructor, because that is where the levels are
    // loaded.
    DamagedLevels() : GameFlow(damagedLevels()) {}
};

TEST_F(DamagedLevels, ARailEndingNowhereCountsAsLengthZeroAndTheChainGoesOn)
{
    std::map<std::string, bool> chained;
    // Which of the two stage 2 files is played depends on the seed, so new games are started until
    // both have been met. The limit of 39 seeds ends the search if one does not turn up.
    for (unsigned seed = 1; seed < 40 && chained.size() < 2; ++seed) {
        seedRandom(seed);
        world.startGame();
        passTheEnd();
        world.update(0.0f);
        Level* damaged = world.currentLevel;
        ASSERT_EQ(stageOf(damaged), 2);
        EXPECT_EQ(damaged->railEnd(), osg::Vec3f(0, 0, 0));
        EXPECT_EQ(world.nextLevel->getPosition(), damaged->getPosition()) << "placed at its start";
        // With length zero the player is already beyond the damaged level when it becomes current.
        // It stays current after the update that brought it in, so an update passes at most one
        // level, and the next update moves on.
        world.update(0.01f);
        chained[damaged->getName()] = world.currentLevel != damaged;
    }
    EXPECT_EQ(chained, (std::map<std::string, bool>{{"level/2_1.bin", true}, {"level/2_2.bin", true}}));
}

TEST_F(DamagedLevels, ABossLevelWhoseBossCanNeverComeEndsUnpaidPastItsRailThenStageOneFollows)
{
    // Both files must be reported at loading, although the game below plays just one of them.
    for (const char* name : {"level/7_1.bin", "level/7_2.bin"})
        EXPECT_NE(loadErrors.find(std::string("Level::load : ") + name +
                                  " is a boss level without a boss that can arrive: it ends past its rail's end\n"),
                  std::string::npos)
            << loadErrors;
    world.startGame();
    for (int chained = 0; chained < 6; ++chained) {
        passTheEnd();
        world.update(0.0f);
    }
    Level* boss = world.currentLevel;
    ASSERT_EQ(stageOf(boss), 7);
    const double end = boss->getPosition().z() + boss->railEnd().z();

    // Up to the end of its rail it goes on as a boss level does.
    world.holder->setPosition(osg::Vec3d(0, 0, end + 0.5));
    world.update(0.0f);
    EXPECT_FALSE(boss->bossDead);
    // At 100 units a second, 0.01 s moves the player one unit, from 0.5 before the end to 0.5
    // beyond it. That crossing marks the boss as dead although none ever came.
    world.update(0.01f);
    ASSERT_TRUE(boss->bossDead) << "beyond the end of its rail";
    // The level ends without a kill, so no points are paid for it.
    EXPECT_EQ(world.score->points, 0);
    // From here the hand-over is the one that follows a real kill: still the boss level at 0.3 s,
    // stage one at 0.55 s.
    world.update(0.3f);
    EXPECT_EQ(world.currentLevel, boss);
    world.update(0.25f);  // the fade holds
    EXPECT_EQ(stageOf(world.currentLevel), 1);
    EXPECT_EQ(boss->getNodeMask(), 0u);
    EXPECT_EQ(world.currentLevel->getPosition(), world.holder->getPosition());
}

}  // namespace
