/*
 * Sets up a small playable world for weapon tests and places boxes and nodes in it for projectiles
 * to meet. The collision world is built on the scene group, and the bodies and muzzles handed out
 * hang under that same group. A test places things first and then calls frame, which updates the
 * gun before the collision pass, so the pass works on where the projectiles are now.
 */
#include "weapon_fixture.h"

#include <cmath>
#include <limits>

#include <osgDB/Registry>

#include "hero/weapons/proj.h"
#include "world/collision/collision.h"
#include "world/collision/world_matrix.h"

Body::Body(Collision* manager, unsigned short group, unsigned short mask, osg::Group* parent, float halfExtent)
    : shape(btVector3(halfExtent, halfExtent, halfExtent)), node(new osg::MatrixTransform), parent_(parent)
{
    collision = manager;
    box = addBox(&shape, group, mask);
    // The box is given the addresses of two members, shape and response, so it is enabled last,
    // when both are in place and the node hangs under its parent.
    box->response = &response;
    parent_->addChild(node);
    enableBoxes();
}

Body::~Body()
{
    // The destructor's body runs before the members are destroyed, so the box is disabled while
    // its shape and response still exist.
    disableBoxes();
    parent_->removeChild(node);
}

void Body::moveTo(const osg::Vec3f& position)
{
    node->setMatrix(osg::Matrix::translate(position));
    updateBoxes(node.get());
}

WeaponWorld::WeaponWorld() : world(fixture.world), hero(fixture.world->hero)
{
    std::filesystem::create_directory_symlink(std::filesystem::path(QUELON_RUN_DIR) / "data",
                                              fixture.folder.path() / "data");
    // The registry is shared by the whole process: a second WeaponWorld finds options already set
    // and leaves them alone.
    if (!osgDB::Registry::instance()->getOptions()) {
        osg::ref_ptr<osgDB::Options> options = new osgDB::Options;
        options->setObjectCacheHint(osgDB::Options::CACHE_ALL);
        osgDB::Registry::instance()->setOptions(options);
    }
    world->collision->init(world->sceneGroup);
    hero->buildNodes();
    hero->attachTo(world->holder);
}

void WeaponWorld::frame(ProjectileSystem& gun, float dt)
{
    gun.update(dt);
    world->collision->update(dt);
}

void WeaponWorld::launch(Proj* p, const osg::Vec3f& position)
{
    p->setActive(true);
    p->setPosition(position);
    p->update(0.0f);
}

osg::Vec3f WeaponWorld::worldPosition(const osg::Node* node)
{
    osg::Matrix matrix;
    // NaN compares unequal to everything, so a check against an expected place fails instead of
    // matching by chance.
    if (!visibleWorldMatrix(node, matrix))
        return osg::Vec3f(1, 1, 1) * std::numeric_limits<float>::quiet_NaN();
    return matrix.getTrans();
}

int WeaponWorld::activeCount(const ProjectileSystem& gun)
{
    int count = 0;
    for (const Proj* p : gun.getPool())
        count += p->isActive() ? 1 : 0;
    return count;
}

std::unique_ptr<Body> WeaponWorld::ship(const osg::Vec3f& position)
{
    // The ship's body box: enemies and obstacles, enemy shots, collectibles, passages.
    auto body = std::make_unique<Body>(world->collision, 0x002, 0x0B8, world->sceneGroup.get(), 2.0f);
    body->moveTo(position);
    return body;
}

std::unique_ptr<Body> WeaponWorld::enemy(const osg::Vec3f& position)
{
    // An enemy's main box: the ship, the ship's shots, the lock box.
    auto body = std::make_unique<Body>(world->collision, 0x008, 0x046, world->sceneGroup.get(), 3.0f);
    // Group and mask fit the ship's both ways: 0x0B8 contains 0x008, and 0x046 contains 0x002.
    body->moveTo(position);
    return body;
}

osg::MatrixTransform* WeaponWorld::muzzle(const osg::Vec3f& position)
{
    auto* node = new osg::MatrixTransform(osg::Matrix::translate(position));
    world->sceneGroup->addChild(node);
    return node;
}
