#include "world/stars/collectible_response.h"

#include "hero/hero.h"
#include "world/collision/collision_box.h"
#include "world/stars/collectible.h"

void CollectibleResponse::onCollide(CollisionBox* own, CollisionBox* other)
{
    auto* star = dynamic_cast<Collectible*>(own->owner);
    auto* ship = dynamic_cast<hero::Hero*>(other->owner);
    if (!star || !ship || !ship->takesContacts())
        return;
    // The star is taken here and paid here, so it pays once whichever side hears first.
    if (star->collect(ship->mainNode.get()))
        ship->pickUp(star->genre_, star->value_);
}
