/*
 * Keeps a chain of ship copies in which each one repeats the place its predecessor had at the last
 * refresh. The first copy is a hidden sample, set to the followed node's world placement on every
 * update, and the others pass the samples down the chain at a fixed pace. The placements are world
 * values written into child transforms, so the trail model itself must add no transform of its
 * own.
 */
#include "world/effects/trail_model.h"

#include <algorithm>

#include <osg/Material>
#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include "world/collision/world_matrix.h"

namespace {

constexpr float kRefreshSeconds = 0.02f;
constexpr float kAlphaStep = 0.2f;
// Closer than this to the ship, a copy would only blur it.
constexpr double kHiddenWithin = 1.0;
constexpr double kSnapBehind = 0.1;

osg::Material* ghostMaterial(float alpha)
{
    auto* material = new osg::Material;
    const auto side = osg::Material::FRONT_AND_BACK;
    material->setAmbient(side, osg::Vec4(0.0801f, 0.07796f, 0.07468f, alpha));
    material->setDiffuse(side, osg::Vec4(1.0f, 0.07796f, 0.07468f, alpha));
    material->setSpecular(side, osg::Vec4(0.05245f, 0.05245f, 0.05245f, alpha));
    material->setEmission(side, osg::Vec4(0.0032f, 0.00312f, 0.00299f, alpha));
    material->setShininess(side, 3.5f);
    material->setAlpha(side, alpha);
    return material;
}

}  // namespace

// count must be at least 0, as the first copy always has to exist. follow is held as a plain
// pointer and has to outlive the trail model.
TrailModel::TrailModel(osg::Node* follow, int count) : follow_(follow), copyCount_(count + 1)
{
    const osg::ref_ptr<osg::Node> model =
        osgDB::readRefNodeFile("data/a.osga/underover2.ive", osgDB::Registry::instance()->getOptions());
    float alpha = 1.0f;
    for (int i = 0; i < copyCount_; ++i) {
        auto* copy = new osg::PositionAttitudeTransform;
        // All copies share the one loaded model. If loading fails, the transforms stay empty and
        // everything else works as usual.
        if (model)
            copy->addChild(model);
        copy->getOrCreateStateSet()->setAttributeAndModes(ghostMaterial(alpha),
                                                          osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
        addChild(copy);
        copies_.push_back(copy);
        // Gives alphas of 1, 0.8, 0.6, 0.4, 0.2 and then about 0, so copies after the fourth ghost
        // are practically clear.
        alpha = std::max(alpha - kAlphaStep, 0.0f);
    }
    copies_.front()->setNodeMask(0);

    osg::StateSet* state = getOrCreateStateSet();
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    state->setMode(GL_BLEND, osg::StateAttribute::ON);
    state->setRenderBinDetails(11, "DepthSortedBin");
}

bool TrailModel::followed(osg::Vec3d& position, osg::Quat& rotation) const
{
    osg::Matrix matrix;
    Placement placement;
    // The scale is dropped, so a copy does not follow a scaling of the ship.
    if (!visibleWorldMatrix(follow_, matrix) || !decomposePlacement(matrix, placement))
        return false;
    position = osg::Vec3d(placement.translation);
    rotation = placement.rotation;
    return true;
}

void TrailModel::update(float dt)
{
    timer_ += dt;
    osg::Vec3d at;
    osg::Quat rotation;
    // While the ship is hidden the copies keep their places and masks. The timer has already
    // advanced, so a refresh may be due as soon as the ship is back.
    if (!followed(at, rotation))
        return;
    if (timer_ > kRefreshSeconds) {
        // Runs from the oldest to the newest, so that each copy reads its predecessor before that
        // one is overwritten; the other way round, all would end up on the first sample. The first
        // copy is moved only after the loop, so copy 1 gets the ship's place from the previous
        // update.
        for (int i = copyCount_ - 1; i >= 1; --i) {
            osg::PositionAttitudeTransform* copy = copies_[static_cast<std::size_t>(i)];
            const osg::PositionAttitudeTransform* newer = copies_[static_cast<std::size_t>(i - 1)];
            // The ghosts stand at the ship's depth: they lag only sideways and up and down.
            copy->setPosition(osg::Vec3d(newer->getPosition().x(), newer->getPosition().y(), at.z()));
            copy->setAttitude(newer->getAttitude());
            const double dx = copy->getPosition().x() - at.x();
            const double dy = copy->getPosition().y() - at.y();
            copy->setNodeMask(dx * dx + dy * dy < kHiddenWithin * kHiddenWithin ? 0 : 1);
        }
        timer_ = 0.0f;
    }
    copies_.front()->setPosition(at);
    copies_.front()->setAttitude(rotation);
}

void TrailModel::snapToHero()
{
    osg::Vec3d at;
    osg::Quat rotation;
    if (!followed(at, rotation))
        return;
    // Leaves the masks alone: the next refresh in update brings the ghosts to the ship's depth and
    // hides those too close to it.
    for (auto copy = copies_.rbegin(); copy != copies_.rend(); ++copy) {
        (*copy)->setPosition(osg::Vec3d(at.x(), at.y(), at.z() - kSnapBehind));
        (*copy)->setAttitude(rotation);
    }
}
