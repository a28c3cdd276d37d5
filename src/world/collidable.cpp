/*
 * Owns an object's boxes: both addBox overloads put a box in the list that removeBoxes deletes.
 * updateBoxes takes the node's matrix apart once and gives that placement to the whole list, on
 * every call, even when nothing has moved.
 */
#include "world/collidable.h"

#include "world/collision_box.h"
#include "world/world_matrix.h"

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
}

std::string Collidable::getType() const
{
    return "no_type";
}

CollisionBox* Collidable::addBox(btCollisionShape* shape, unsigned short group, unsigned short mask)
{
    CollisionBox* box = new CollisionBox(this, shape, group, mask);
    boxes_.push_back(box);
    return box;
}

void Collidable::addBox(CollisionBox* box)
{
    boxes_.push_back(box);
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
    return true;
}

void Collidable::updateBoxes(const osg::Node* node)
{
    osg::Matrix matrix;
    if (!visibleWorldMatrix(node, matrix)) {
        disableBoxes();
        return;
    }
    Placement placement;
    if (!decomposePlacement(matrix, placement))
        return;
    // The node's scale also stretches each offset: under scale 3, an offset of x 2 puts the box 6
    // units along the node's x.
    for (CollisionBox* box : boxes_)
        box->place(placement, placement.scale);
}
