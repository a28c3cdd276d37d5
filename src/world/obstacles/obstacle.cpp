/*
 * Gives obstacles their common parts: records, collision boxes, scene nodes and fades. A subclass
 * builds its look and boxes in its constructor, or in buildParts() when they depend on the record;
 * enterPlay() then shows it and switches the boxes on. The distance fades turn the way left to the
 * player into an alpha on material_, while the passage has its own material and a timed fade that
 * updatePassageFade() must advance. Boxes point at shapes held in shapes_, so the boxes have to go
 * first.
 */
#include "world/obstacles/obstacle.h"

#include <algorithm>
#include <cstdint>

#include <osg/PolygonOffset>

#include "app/material_finder.h"
#include "world/collision/collision_box.h"
#include "world/collision/world_look.h"
#include "world/level.h"
#include "world/record_io.h"
#include "world/world.h"

namespace {

constexpr osg::StateAttribute::GLModeValue kOnOverride =
    osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;

constexpr float kPassageWaitingAlpha = 0.3f;
constexpr float kPassageFadeSeconds = 0.2f;
constexpr float kFadeLowest = 0.2f;

// Transparent beyond 1000 units ahead, opaque from 800 on.
float approachAlpha(float distance)
{
    if (distance > 1000.0f)
        return 0.0f;
    // At 900 units this gives (1000 - 900) / 200 = 0.5, and it reaches 1 at 800, so the alpha does
    // not jump there.
    if (distance > 800.0f)
        return static_cast<float>((1000.0 - distance) / 200.0);
    return 1.0f;
}

// Fades down to kFadeLowest over the last span units before the player.
float nearAlpha(float distance, double span)
{
    // With a span of 50, a distance of 30 gives 0.6; 5 would give 0.1 and is raised to 0.2, as is
    // a negative distance behind the player.
    return std::max(static_cast<float>(distance / span), kFadeLowest);
}

// An absent key leaves the field as it was.
template <class T>
void readIfPresent(const YAML::Node& node, const char* key, T& field)
{
    // Looking up a key in a const yaml-cpp node does not add it. A value that is present but
    // cannot be converted throws from as().
    if (const YAML::Node value = node[key])
        field = value.as<T>();
}

}  // namespace

// material_ starts as a plain material, so setAlpha() has something to write to even when no model
// supplies one.
Obstacle::Obstacle(Level* level, const osg::Matrixd& matrix)
    : Target(matrix), level_(level), material_(new osg::Material)
{
    collision = level->getWorld()->collision;
}

Obstacle::~Obstacle()
{
    // The boxes leave the collision world while their shapes still exist.
    removeBoxes();
}

osg::Node* Obstacle::getBodyNode()
{
    return bodyNode_.get();
}

void Obstacle::reset()
{
    setVisible(true);
}

void Obstacle::restore() {}

void Obstacle::update(float) {}

bool Obstacle::isSelectable()
{
    return true;
}

std::string Obstacle::getType() const
{
    // The cast selects the virtual overload that subclasses override; without it this const one
    // would call itself endlessly.
    return const_cast<Obstacle*>(this)->getType();
}

int Obstacle::locksNeeded(int)
{
    return 0;
}

bool Obstacle::isLockable()
{
    return false;
}

void Obstacle::addPendingDamage(int) {}

// Restarts the state's clock as well. Code that assigns state_ directly leaves stateTime_ running.
void Obstacle::setState(unsigned short state)
{
    state_ = state;
    previousState_ = state;
    stateTime_ = 0.0f;
}

void Obstacle::hit(int, int) {}

void Obstacle::setVisible(bool visible)
{
    setNodeMask(visible ? 1 : 0);
}

void Obstacle::buildParts() {}

void Obstacle::clearParts() {}

void Obstacle::move(float) {}

void Obstacle::readRecord(std::istream& in)
{
    // Field by field: a record that ends early keeps what it held.
    const std::uint8_t movable = record::readByte(in);
    if (in)
        movable_ = movable != 0;
    const std::int32_t num = record::readInt32(in);
    if (in)
        num_ = num;
    const std::int32_t style = record::readInt32(in);
    if (in)
        style_ = style;
    if (in)
        readTransform(in);
    // Only now is style_ known, which buildParts() may choose by. The old parts go first, so that
    // a second read does not double them.
    clearParts();
    buildParts();
}

void Obstacle::readYaml(const YAML::Node& node)
{
    readIfPresent(node, "movable", movable_);
    readIfPresent(node, "num", num_);
    readIfPresent(node, "style", style_);
    readTransformYaml(node);
    clearParts();
    buildParts();
}

void Obstacle::writeRecord(std::ostream& out)
{
    // readRecord() takes the fields back in this same order, but starts after the type name.
    record::writeName(out, getType());
    record::writeByte(out, movable_ ? 1 : 0);
    record::writeInt32(out, num_);
    record::writeInt32(out, style_);
    writeTransform(out);
}

void Obstacle::writeYaml(YAML::Emitter& out)
{
    out << YAML::BeginMap;
    out << YAML::Key << "type" << YAML::Value << getType();
    out << YAML::Key << "movable" << YAML::Value << movable_;
    out << YAML::Key << "num" << YAML::Value << num_;
    out << YAML::Key << "style" << YAML::Value << style_;
    writeTransformYaml(out);
    out << YAML::EndMap;
}

CollisionBox* Obstacle::addObstacleBox(const osg::Vec3f& halfExtents, const osg::Vec3f& offset,
                                       unsigned short group, unsigned short mask,
                                       const std::string& name)
{
    // Bullet boxes are given by half extents. The box gets a bare pointer, so shapes_ owns the
    // shape, on the heap, where it stays put when the vector grows.
    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(halfExtents.x(), halfExtents.y(), halfExtents.z())));
    CollisionBox* box = addBox(shapes_.back().get(), group, mask);
    box->offset = offset;
    box->name = name;
    return box;
}

void Obstacle::removeAllParts()
{
    removeChildren(0, getNumChildren());
    // Boxes before shapes: a box still in the collision world would otherwise point at a freed
    // shape.
    removeBoxes();
    shapes_.clear();
}

osg::StateSet* Obstacle::addFadingLook(const std::string& file, osg::Group* parent, float offsetUnits,
                                       osg::StateSet* outline)
{
    readModel(file);
    osg::ref_ptr<osg::Group> filled = new osg::Group;
    osg::ref_ptr<osg::Group> lines = new osg::Group;
    // Both groups draw the same model: the filled one is pushed back by the polygon offset, so
    // that the lines at the same depth win. Without a model the groups stay empty and the state
    // set is still valid.
    if (model) {
        filled->addChild(model);
        lines->addChild(model);
    }
    parent->addChild(filled);
    parent->addChild(lines);

    osg::StateSet* state = filled->getOrCreateStateSet();
    state->setAttributeAndModes(new osg::PolygonOffset(1.0f, offsetUnits), kOnOverride);
    state->setMode(GL_BLEND, osg::StateAttribute::ON);
    setupMaterial(model.get(), state);
    state->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
    // This state set comes from the caller and is attached, not copied: a change to it shows
    // wherever else it is used.
    lines->setStateSet(outline);
    return state;
}

void Obstacle::setupMaterial(osg::Node* node, osg::StateSet* stateSet)
{
    const osg::ref_ptr<osg::Material> copy = copyFirstMaterial(node);
    if (!copy)
        return;
    material_ = copy;
    material_->setDataVariance(osg::Object::DYNAMIC);
    // Overriding the model's own materials lets one alpha fade the whole of it.
    stateSet->setAttributeAndModes(material_, kOnOverride);
}

void Obstacle::addMovingPart()
{
    bodyNode_ = new osg::PositionAttitudeTransform;
    movingNode_ = new osg::PositionAttitudeTransform;
    addChild(bodyNode_);
    bodyNode_->addChild(movingNode_);
}

void Obstacle::centreMovingPart()
{
    // Only for obstacles that have called addMovingPart(), which creates both nodes.
    bodyNode_->setPosition(osg::Vec3d());
    movingNode_->setPosition(osg::Vec3d());
}

void Obstacle::restoreAtRest()
{
    // reset() is virtual and may switch the boxes on and offset the moving node, so both are
    // undone after it. Obstacles without a moving part have no node to centre.
    reset();
    disableBoxes();
    if (movingNode_)
        movingNode_->setPosition(osg::Vec3d());
}

void Obstacle::enterPlay()
{
    setVisible(true);
    enableBoxes();
    // Placed from the outer transform; an obstacle whose parts move places its boxes again in
    // update().
    updateBoxes(this);
}

// A player at z = -100 and an obstacle at z = -400 give 300. On false, distance is untouched and
// the fades leave the alpha as it is.
bool Obstacle::distanceAhead(const WorldLook& look, float& distance)
{
    osg::Matrix matrix;
    if (!look.matrixOf(getBodyNode(), matrix))
        return false;
    // The track runs toward -z: positive while the obstacle is still ahead.
    distance = level_->getWorld()->getPlayerPosition().z() - static_cast<float>(matrix.getTrans().z());
    return true;
}

void Obstacle::setAlpha(float alpha)
{
    material_->setAlpha(osg::Material::FRONT_AND_BACK, alpha);
}

void Obstacle::fadeInOut()
{
    float distance = 0.0f;
    // Both curves give 1 at 50 units, so the switch between them is not seen.
    if (distanceAhead(WorldLook(getBodyNode()), distance))
        setAlpha(distance > 50.0f ? approachAlpha(distance) : nearAlpha(distance, 50.0));
}

void Obstacle::fadeIn()
{
    float distance = 0.0f;
    // A passed obstacle has a negative distance and stays opaque.
    if (distanceAhead(WorldLook(getBodyNode()), distance))
        setAlpha(approachAlpha(distance));
}

void Obstacle::fadeOut(const WorldLook& look)
{
    float distance = 0.0f;
    // Once passed, it keeps the alpha it had.
    if (!distanceAhead(look, distance) || distance < 0.0f)
        return;
    // Opaque down to 20 units; 10 units give 0.5, and from 4 on the floor of 0.2 holds.
    setAlpha(distance > 20.0f ? 1.0f : nearAlpha(distance, 20.0));
}

osg::Material* Obstacle::passageMaterial() const
{
    osg::StateSet* state = passageNode_ ? passageNode_->getStateSet() : nullptr;
    return state ? static_cast<osg::Material*>(state->getAttribute(osg::StateAttribute::MATERIAL)) : nullptr;
}

void Obstacle::setPassageAlpha(float alpha)
{
    osg::Material* material = passageMaterial();
    if (!material)
        return;
    // The colour is read back so that only the alpha changes; the front face's colour goes to both
    // faces.
    osg::Vec4 diffuse = material->getDiffuse(osg::Material::FRONT);
    diffuse.a() = alpha;
    material->setDiffuse(osg::Material::FRONT_AND_BACK, diffuse);
}

void Obstacle::fadePassage(bool reset)
{
    if (reset) {
        setPassageAlpha(kPassageWaitingAlpha);
        // A fade still running would overwrite the waiting alpha at the next update.
        passageFade_.active = false;
        return;
    }
    // Starting from the present alpha avoids a jump, also when an earlier fade is under way.
    if (const osg::Material* material = passageMaterial())
        passageFade_.start(material->getDiffuse(osg::Material::FRONT).a(), 0.0f, kPassageFadeSeconds,
                           Interpolator<float>::kBounceIn);
}

void Obstacle::updatePassageFade(float dt)
{
    if (!passageFade_.active)
        return;
    passageFade_.update(dt);
    setPassageAlpha(passageFade_.current);
    // Checked after the alpha is written, so the fade's last value still reaches the material.
    if (passageFade_.finished)
        passageFade_.active = false;
}
