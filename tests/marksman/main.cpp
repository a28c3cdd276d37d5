// The game as a player runs it, with a marksman at the player's side, for the window tests of
// the bosses: a boss takes minutes of well-aimed fire, which a test cannot give by keys. Once a
// boss has been attacking for a while, the marksman hits its weak points as the ship's shots
// would, one after another with pauses between, and keeps the ship's shield full. It says what
// it sees on the standard output, a line at a time, for the test to follow.
#include <osg/NodeVisitor>
#include <osg/Notify>

#include <iostream>
#include <string>

#include "app/application_sdl.h"
#include "enemies/bosses/beam.h"
#include "enemies/bosses/doppel.h"
#include "enemies/bosses/doppel_core.h"
#include "enemies/bosses/hebi.h"
#include "enemies/bosses/hebi_small.h"
#include "hero/hero.h"
#include "world/level.h"
#include "world/world.h"

namespace {

// Seconds of the boss's own attacks before each of the marksman's hits.
constexpr float kPatience = 2.5f;
// The shield a game starts with.
constexpr int kFullShield = 100;

// The bosses of the levels that are shown, hidden or not.
class BossFinder : public osg::NodeVisitor {
public:
    // Hidden nodes too: an exploded boss hides itself.
    BossFinder() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) { setNodeMaskOverride(~0u); }

    void apply(osg::Node& node) override
    {
        if (auto* dragon = dynamic_cast<Hebi*>(&node))
            hebi = dragon;
        else if (auto* twin = dynamic_cast<Doppel*>(&node))
            doppel = twin;
        else if (auto* shown = dynamic_cast<Level*>(&node)) {
            if (shown->getNodeMask() == 0)
                return;
            level = shown;
            traverse(node);
        } else
            traverse(node);
    }

    Level* level = nullptr;
    Hebi* hebi = nullptr;
    Doppel* doppel = nullptr;
};

class Marksman {
public:
    void step(osg::Node* scene, float dt)
    {
        BossFinder finder;
        scene->accept(finder);
        Enemy* boss = finder.hebi ? static_cast<Enemy*>(finder.hebi) : finder.doppel;
        // The world is the same for the whole run: found through the first level shown.
        if (finder.level)
            world = finder.level->getWorld();
        if (!world)
            return;
        followLevels();
        if (world->hero)
            world->hero->shield = kFullShield;
        if (boss)
            watch(boss, dt);
        if (finder.hebi)
            shoot(*finder.hebi);
        else if (finder.doppel)
            shoot(*finder.doppel);
    }

private:
    void followLevels()
    {
        if (world->currentLevel != level) {
            level = world->currentLevel;
            say("level " + level->getName());
        }
    }

    void watch(Enemy* boss, float dt)
    {
        if (boss->getState() != lastState) {
            lastState = boss->getState();
            say(boss->getType() + " state " + std::to_string(lastState));
            waited = 0.0f;
        }
        waited += dt;
    }

    bool ready()
    {
        if (lastState != kEnemyAttacking || waited < kPatience)
            return false;
        waited = 0.0f;
        return true;
    }

    void shoot(Hebi& dragon)
    {
        if (!ready())
            return;
        // The legs first, one at a time; then the head, whose death waits for them.
        for (const auto& segment : dragon.segments)
            if (segment->partType == HebiSmall::kLeg && !segment->isDestroyed()) {
                segment->hit(0, 300);
                say("hit a leg");
                return;
            }
        dragon.hit(0, dragon.hitPoints + 1);
        say("hit the head");
    }

    void shoot(Doppel& twin)
    {
        if (!ready())
            return;
        // While the cannon fires, its beam; otherwise the open core.
        Beam* beam = twin.beam;
        if (beam->hitPoints > 0 && beam->rayNode->getNodeMask() != 0) {
            beam->hit(0, beam->hitPoints);
            say("hit the beam");
            return;
        }
        if (twin.coreIndex < twin.cores.size() && twin.cores[twin.coreIndex]->getState() == kEnemyWaiting) {
            twin.cores[twin.coreIndex]->hit(0, 250);
            say("hit core " + std::to_string(twin.coreIndex));
        }
    }

    static void say(const std::string& line) { std::cout << "marksman: " << line << std::endl; }

    World* world = nullptr;
    Level* level = nullptr;
    short lastState = -1;
    float waited = 0.0f;
};

class MarksmanApplication : public ApplicationSDL {
public:
    void updateFrame(float dt) override
    {
        ApplicationSDL::updateFrame(dt);
        marksman.step(getViewer()->getSceneData(), dt);
    }

private:
    Marksman marksman;
};

}  // namespace

int main()
{
    osg::setNotifyLevel(osg::WARN);
    Application* application = new MarksmanApplication;
    application->run(0, nullptr);
    return 0;
}
