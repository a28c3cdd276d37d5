/*
 * Loads the world to its last step, then lets a test advance the ship and the collision pass
 * separately, with commands and box positions set by hand.
 */
#include "ship_fixture.h"

#include "app/bullet_conversions.h"
#include "world/collision/collision.h"

ShipTest::ShipTest(WorldFixture::Data data) : fixture(data), world(*fixture.world), ship(*world.hero)
{
    testing::internal::CaptureStderr();
    // Loading ends when a step returns true; reset and attachTo come only after that.
    while (!world.loadResourcesStep()) {
    }
    testing::internal::GetCapturedStderr();
    ship.reset();
    ship.attachTo(world.holder);
}

void ShipTest::frame(float dt, std::initializer_list<Command> held)
{
    // Cleared first, so a command held in the previous frame does not carry over.
    fixture.input.commands.fill(0.0f);
    for (Command command : held)
        fixture.input.commands[command] = 1.0f;
    ship.update(dt);
}

void ShipTest::touch()
{
    for (CollisionBox* box : {ship.bodyBox, ship.wallBox, ship.lockBox})
        box->updateTransform(ship.mainNode.get());
    world.collision->update(0.0f);
}

Thing::Thing(Collision* manager, unsigned short group, unsigned short mask, int contactDamage)
{
    collision = manager;
    damage = contactDamage;
    box = addBox(&shape, group, mask);
    box->activate(true);
}

void Thing::placeAt(const osg::Vec3f& position)
{
    box->setWorldTransform(toBtTransform(osg::Quat(), position));
}
