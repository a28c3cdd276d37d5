// Guns firing at their full rate for many frames, their projectiles flying, hitting real boxes
// in the real collision world and dying. Reports the time per frame and the heap allocations
// per frame after a warm-up: operator new as a whole, and Bullet's own allocator.

#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <osg/MatrixTransform>
#include <osgUtil/SceneView>

#include "bench_support.h"
#include "counting_allocator.h"
#include "hero/hero.h"
#include "hero/weapons/laser_bill_gun.h"
#include "hero/weapons/laser_enemy_gun.h"
#include "hero/weapons/mini_missile_launcher.h"
#include "hero/weapons/proj.h"
#include "world/collision/collidable.h"
#include "world/collision/collision.h"
#include "world/collision/collision_box.h"
#include "world/collision/response.h"
#include "world/effects/trail.h"
#include "world/world.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Long enough for every pool to cycle many times and Bullet's arrays to reach their size.
constexpr int kWarmUpFrames = 60 * 30;

// Counts the contacts of its box.
class CountingResponse : public Response {
public:
    void onCollide(CollisionBox*, CollisionBox*) override { ++contacts; }

    long contacts = 0;
};

// A cube-shaped box on a node of its own: an enemy in front of the ship, or the ship's body.
class Block : public Collidable {
public:
    Block(World* world, unsigned short group, unsigned short mask, float halfExtent, const osg::Vec3f& position)
        : shape(btVector3(halfExtent, halfExtent, halfExtent)), node(new osg::MatrixTransform)
    {
        collision = world->collision;
        addBox(&shape, group, mask)->response = &response;
        enableBoxes();
        node->setMatrix(osg::Matrix::translate(position));
        world->sceneGroup->addChild(node);
    }

    btBoxShape shape;
    osg::ref_ptr<osg::MatrixTransform> node;
    CountingResponse response;
};

// The game's world, built once as the game builds it: its collision world, and the ship's
// node chains under the player holder. Runs in the run folder, for the data set.
World* gameWorld()
{
    static World* world = [] {
        World* built = runFolderWorld();
        built->collision->init(built->sceneGroup);
        built->hero->buildNodes();
        built->hero->attachTo(built->holder);
        return built;
    }();
    return world;
}

void reportPerFrame(benchmark::State& state, long heap, long bullet, long hits)
{
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(heap), benchmark::Counter::kAvgIterations);
    state.counters["bullet_allocs/frame"] =
        benchmark::Counter(static_cast<double>(bullet), benchmark::Counter::kAvgIterations);
    state.counters["hits/frame"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

// Runs warm-up frames, then the timed ones, counting allocations only in the timed frames.
template <class Frame>
void runFrames(benchmark::State& state, Frame frame, const long& hits)
{
    for (int i = 0; i < kWarmUpFrames; ++i)
        frame();
    const long hitsBefore = hits;
    const long heapBefore = heapAllocationCount();
    const long bulletBefore = bulletAllocationCount();
    for (auto _ : state)
        frame();
    reportPerFrame(state, heapAllocationCount() - heapBefore, bulletAllocationCount() - bulletBefore,
                   hits - hitsBefore);
}

// The ship holds the laser down while weaving, so that its shots alternately hit an enemy
// 300 units ahead and fly past it to die 600 units out.
void BM_ShipLaser(benchmark::State& state)
{
    World* world = gameWorld();
    hero::Hero* ship = world->hero;
    static LaserBillGun* gun = [&] {
        auto* built = new LaserBillGun(world, ship->mainNode.get());
        built->getEmitter()->setPlacer(std::make_unique<PlacerTransformHero>(ship->mainNode.get()))->offset_.set(0, 0, -15);
        return built;
    }();
    static Block enemy(world, 0x008, 0x046, 8.0f, osg::Vec3f(0, 0, -300));
    gun->reset();
    float time = 0.0f;
    runFrames(
        state,
        [&] {
            time += kFrame;
            ship->bankNode->setPosition(osg::Vec3d(30.0 * std::sin(time * 2.0f), 0.0, 0.0));
            enemy.updateBoxes(enemy.node.get());
            gun->getEmitter()->emit(nullptr);
            gun->update(kFrame);
            world->collision->update(kFrame);
        },
        enemy.response.contacts);
    gun->reset();
}
BENCHMARK(BM_ShipLaser);

// An enemy 250 units ahead fires its laser at the ship as fast as it may, the shots flying
// through the ship; its neighbour's launcher sends a mini missile a second that dies on it.
void BM_EnemyFire(benchmark::State& state)
{
    World* world = gameWorld();
    hero::Hero* ship = world->hero;
    static osg::ref_ptr<osg::MatrixTransform> muzzle = new osg::MatrixTransform(osg::Matrix::translate(0, 10, -250));
    static LaserEnemyGun* laser = [&] {
        world->sceneGroup->addChild(muzzle);
        return new LaserEnemyGun(world, muzzle.get(), 60);
    }();
    static MiniMissileLauncher* missiles = new MiniMissileLauncher(world, muzzle.get());
    static Block body(world, 0x002, 0x0B8, 2.0f, osg::Vec3f());
    laser->reset();
    missiles->reset();
    float time = 0.0f;
    runFrames(
        state,
        [&] {
            time += kFrame;
            ship->bankNode->setPosition(osg::Vec3d(10.0 * std::sin(time), 0.0, 0.0));
            body.updateBoxes(ship->mainNode.get());
            laser->getEmitter()->emit(nullptr);
            laser->update(kFrame);
            missiles->update(kFrame);
            world->collision->update(kFrame);
        },
        body.response.contacts);
    laser->reset();
    missiles->reset();
}
BENCHMARK(BM_EnemyFire);

// The cull traversal a drawn frame starts with, over the whole scene, from the ship's camera;
// it needs no graphics context. The missiles' trails are culled with everything else.
osgUtil::SceneView* sceneCull(World* world)
{
    static osg::ref_ptr<osgUtil::SceneView> view = [world] {
        osg::ref_ptr<osgUtil::SceneView> built = new osgUtil::SceneView;
        built->setDefaults();
        built->setSceneData(world->sceneGroup.get());
        built->setViewport(0, 0, 800, 450);
        built->setProjectionMatrixAsPerspective(30.0, 800.0 / 450.0, 1.0, 12000.0);
        built->setViewMatrixAsLookAt(osg::Vec3d(0, 10, 50), osg::Vec3d(0, 0, -250), osg::Vec3d(0, 1, 0));
        return built;
    }();
    return view.get();
}

// As BM_EnemyFire, each frame culled for drawing, the mini missiles with their trails shown
// (argument 1) or hidden (argument 0): the time a drawn frame spends on the trails.
void BM_EnemyFireCulled(benchmark::State& state)
{
    World* world = gameWorld();
    hero::Hero* ship = world->hero;
    static osg::ref_ptr<osg::MatrixTransform> muzzle = new osg::MatrixTransform(osg::Matrix::translate(0, 10, -250));
    static MiniMissileLauncher* missiles = [&] {
        world->sceneGroup->addChild(muzzle);
        auto* built = new MiniMissileLauncher(world, muzzle.get());
        // Five a second, so that a dozen fly at once.
        built->getEmitter()->counter_.rate_ = 5.0f;
        return built;
    }();
    static Block body(world, 0x002, 0x0B8, 2.0f, osg::Vec3f());
    // Every trail hangs the same two sprites: hiding them hides every trail.
    const osg::ref_ptr<Trail> anyTrail = new Trail;
    const unsigned shown = state.range(0) != 0 ? ~0u : 0u;
    anyTrail->streak_->setNodeMask(shown);
    anyTrail->glow_->setNodeMask(shown);
    osgUtil::SceneView* view = sceneCull(world);
    missiles->reset();
    float time = 0.0f;
    const auto frame = [&] {
        time += kFrame;
        ship->bankNode->setPosition(osg::Vec3d(10.0 * std::sin(time), 0.0, 0.0));
        body.updateBoxes(ship->mainNode.get());
        missiles->update(kFrame);
        world->collision->update(kFrame);
    };
    for (int i = 0; i < kWarmUpFrames; ++i) {
        frame();
        view->cull();
    }
    // The scene-graph library's cull allocates on its own; the game's frame must not.
    long gameAllocations = 0;
    for (auto _ : state) {
        const long before = heapAllocationCount();
        frame();
        gameAllocations += heapAllocationCount() - before;
        view->cull();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(gameAllocations), benchmark::Counter::kAvgIterations);
    int flying = 0;
    for (const Proj* p : missiles->getPool())
        flying += p->isActive() ? 1 : 0;
    state.counters["in_flight"] = flying;
    missiles->reset();
    anyTrail->streak_->setNodeMask(~0u);
    anyTrail->glow_->setNodeMask(~0u);
}
BENCHMARK(BM_EnemyFireCulled)->Arg(0)->Arg(1)->ArgName("trails");

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
