/*
 * Owns an object's boxes and places them through a PlacementCache, so a matrix equal to the last
 * one costs no decomposition and no box is touched. The cache speaks for the whole list, so code
 * that changes the list must also make the cache forget.
 */
#include "world/collision/collidable.h"

#include "world/collision/collision_box.h"
#include "world/collision/world_look.h"

Collidable::~Collidable()
{
    removeBoxes();
}

void Collidable::removeBoxes()
{
    // A box leaves the collision world as it is freed.
    for (CollisionBox* box : boxes_)
        delete box;
    boxes_.clear();
    placed_.forget();
}

std::string Collidable::getType() const
{
    return "no_type";
}

CollisionBox* Collidable::addBox(btCollisionShape* shape, unsigned short group, unsigned short mask)
{
    CollisionBox* box = new CollisionBox(this, shape, group, mask);
    addBox(box);
    return box;
}

void Collidable::addBox(CollisionBox* box)
{
    boxes_.push_back(box);
    // The new box stands nowhere yet.
    placed_.forget();
}

bool Collidable::enableBoxes()
{
    return switchBoxes(true);
}

bool Collidable::disableBoxes()
{
    return switchBoxes(false);
}

bool Collidable::switchBoxes(bool on)
{
    if (!collision)
        return false;
    for (CollisionBox* box : boxes_)
        box->activate(on);
    // True says only that a manager was there: the results of activate are dropped, and a full
    // world may have left boxes off.
    return true;
}

void Collidable::updateBoxes(const osg::Node* node)
{
    updateBoxes(WorldLook(node), node);
}

void Collidable::updateBoxes(const WorldLook& look, const osg::Node* node)
{
    osg::Matrix matrix;
    // Placing never switches a box on: once a hidden node has switched the boxes off, they stay
    // off until enableBoxes.
    if (look.matrixOf(node, matrix))
        placeBoxes(matrix);
    else
        disableBoxes();
}

void Collidable::placeBoxes(const osg::Matrix& matrix)
{
    if (placed_.take(matrix) != PlacementCache::kChanged)
        return;
    const Placement& placement = placed_.placement();
    for (CollisionBox* box : boxes_)
        box->place(placement, placement.scale);
}
