#include "world/obstacles/passage_response.h"

#include "world/collision/collision_box.h"
#include "world/obstacles/obstacle.h"

void PassageResponse::onCollide(CollisionBox* own, CollisionBox*)
{
    // Each contact fades on from the alpha reached; the ship switches the box off at the first.
    if (auto* obstacle = dynamic_cast<Obstacle*>(own->owner))
        obstacle->fadePassage(false);
}
