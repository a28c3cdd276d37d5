/*
 * Turns a YAML description of a model into a scene graph. The fixed parts become one geode under
 * the root, and every joint adds a transform per copy with a geode of its own parts. Both go
 * through partsOf, which shapes, places and copies each part and gathers the faces by colour, and
 * toGeode, which makes one geometry per colour. The root carries the main material, which the
 * nodes below inherit, and an animation manager if some joint names an animation. Matrices apply
 * from left to right, as vectors are multiplied from the left.
 */
#include "model_builder.h"

#include <osg/Geode>
#include <osg/Material>
#include <osg/MatrixTransform>
#include <osgAnimation/Animation>
#include <osgAnimation/BasicAnimationManager>
#include <osgAnimation/Channel>
#include <osgAnimation/StackedQuaternionElement>
#include <osgAnimation/StackedTranslateElement>
#include <osgAnimation/UpdateMatrixTransform>

#include <map>
#include <set>
#include <stdexcept>

#include "shapes.h"
#include "yaml_values.h"

namespace {

const float defaultShininess = 24;

// Rejects keys outside the allowed set, so that a misspelt key stops the build instead of being
// passed over in silence. The where text leads the error message to the entry.
void checkKeys(const YAML::Node& node, const std::set<std::string>& allowed,
               const std::string& where)
{
    if (!node.IsMap())
        throw std::runtime_error(where + ": expected a map");
    for (const auto& entry : node)
        if (!allowed.count(entry.first.as<std::string>()))
            throw std::runtime_error(where + ": unknown key " + entry.first.as<std::string>());
}

// The fallback covers only a missing key; a value that does not convert to T still throws.
template <typename T>
T valueOr(const YAML::Node& node, const char* key, T fallback)
{
    return node[key] ? node[key].as<T>() : fallback;
}

Mesh shapeOf(const YAML::Node& part, const std::string& where)
{
    const std::string shape = part["shape"].as<std::string>();
    const osg::Vec3 size = part["size"] ? readVec3(part["size"], where + " size") : osg::Vec3(1, 1, 1);
    const int segments = valueOr(part, "segments", 8);
    if (shape == "box")
        return makeBox(size);
    if (shape == "wedge")
        return makeWedge(size, valueOr(part, "tip", 0.0f));
    // Cylinder and cone share one maker and differ only in the default tip: 1 keeps both ends
    // equal, 0 closes one end to a point.
    if (shape == "cylinder")
        return makeFrustum(size, segments, valueOr(part, "tip", 1.0f));
    if (shape == "cone")
        return makeFrustum(size, segments, valueOr(part, "tip", 0.0f));
    if (shape == "sphere")
        return makeSphere(size, segments, valueOr(part, "rings", 4));
    Mesh mesh;
    if (shape == "lathe")
        mesh = makeLathe(readPoints(part["profile"], where + " profile"), segments,
                         valueOr(part, "closed", false));
    else if (shape == "extrusion")
        mesh = makeExtrusion(readPoints(part["outline"], where + " outline"),
                             part["depth"].as<float>());
    else
        throw std::runtime_error(where + ": unknown shape " + shape);
    // Lathes and extrusions bring coordinates of their own, so here size is a factor per axis,
    // applied only if given. The shapes above take size as their extents.
    return part["size"] ? transformed(mesh, osg::Matrix::scale(size)) : mesh;
}

osg::Vec3 axisNamed(const YAML::Node& value, const std::string& where)
{
    const std::string name = value.as<std::string>();
    if (name == "x")
        return osg::X_AXIS;
    if (name == "y")
        return osg::Y_AXIS;
    if (name == "z")
        return osg::Z_AXIS;
    throw std::runtime_error(where + ": an axis is x, y or z, not " + name);
}

// The placements of a part's copies in its parent's frame: mirrored across the named planes
// through the origin, then set in a row of equal steps, then repeated in equal turns about
// an axis through a centre (the origin unless given), over a whole turn or from one angle to
// another.
std::vector<osg::Matrix> copiesOf(const YAML::Node& item, const std::string& where)
{
    std::vector<osg::Matrix> copies = {osg::Matrix::identity()};
    if (const YAML::Node mirror = item["mirror"]) {
        std::vector<YAML::Node> axes;
        if (mirror.IsSequence())
            for (const YAML::Node& axis : mirror)
                axes.push_back(axis);
        else
            axes.push_back(mirror);
        for (const YAML::Node& axis : axes) {
            // For x the flip is (1,1,1) - (2,0,0) = (-1,1,1), a scale that mirrors across the
            // plane x = 0.
            const osg::Vec3 flip = osg::Vec3(1, 1, 1) - axisNamed(axis, where + " mirror") * 2;
            // The count is fixed before the loop, which appends to the same vector. Each axis
            // doubles the copies: mirror [x, y] gives the original, its x image, its y image and
            // the image in both.
            const std::size_t count = copies.size();
            for (std::size_t i = 0; i < count; ++i)
                copies.push_back(copies[i] * osg::Matrix::scale(flip));
        }
    }
    if (const YAML::Node array = item["array"]) {
        checkKeys(array, {"count", "step"}, where + " array");
        const int count = array["count"].as<int>();
        const osg::Vec3 step = readVec3(array["step"], where + " array step");
        std::vector<osg::Matrix> row;
        // The row starts at step 0, so the first copy stays in place. Every mirrored copy gets a
        // full row, shifted along the same step and not a mirrored one.
        for (const osg::Matrix& copy : copies)
            for (int i = 0; i < count; ++i)
                row.push_back(copy * osg::Matrix::translate(step * static_cast<float>(i)));
        copies = row;
    }
    if (const YAML::Node repeat = item["repeat"]) {
        checkKeys(repeat, {"count", "axis", "from", "to", "centre"}, where + " repeat");
        const int count = repeat["count"].as<int>();
        if (count < 1)
            throw std::runtime_error(where + ": repeat needs a count of at least 1");
        const osg::Vec3 axis = axisNamed(repeat["axis"], where + " repeat");
        const osg::Vec3 centre =
            repeat["centre"] ? readVec3(repeat["centre"], where + " repeat centre") : osg::Vec3();
        // A whole turn spreads the copies evenly; an arc puts the first and last on its ends.
        const bool arc = repeat["from"] || repeat["to"];
        const double from = osg::DegreesToRadians(valueOr(repeat, "from", 0.0));
        const double to = osg::DegreesToRadians(valueOr(repeat, "to", 360.0));
        // A whole turn of 4 steps by 90 degrees and leaves out 360, which would fall on the first
        // copy. An arc from 0 to 90 with 3 copies steps by 45. A single copy on an arc sits at its
        // start, which also avoids dividing by zero.
        const double step = arc ? (count > 1 ? (to - from) / (count - 1) : 0) : 2 * osg::PI / count;
        std::vector<osg::Matrix> turned;
        // Each copy is moved so that the centre lies at the origin, turned, and moved back. The
        // counts multiply: one mirror, an array of 3 and a repeat of 4 make 24 copies.
        for (const osg::Matrix& copy : copies)
            for (int i = 0; i < count; ++i)
                turned.push_back(copy * osg::Matrix::translate(-centre) *
                                 osg::Matrix::rotate(from + step * i, axis) *
                                 osg::Matrix::translate(centre));
        copies = turned;
    }
    return copies;
}

// The meshes of a model or a joint, one per colour, in the order the colours first appear.
struct ColourGroup {
    osg::Vec4 colour;
    Mesh mesh;
};

// Colours are compared by exact value, so a palette name and a list with the same numbers share a
// group. The linear search keeps the order of first appearance, which toGeode relies on.
void addToGroups(std::vector<ColourGroup>& groups, const osg::Vec4& colour, const Mesh& mesh)
{
    for (ColourGroup& group : groups)
        if (group.colour == colour) {
            append(group.mesh, mesh);
            return;
        }
    groups.push_back({colour, mesh});
}

std::vector<ColourGroup> partsOf(const YAML::Node& parts, const osg::Vec4& mainColour,
                                 const Palette& palette, const std::string& where)
{
    // The main colour is entered first, even with no faces, because toGeode treats index 0 as the
    // group that inherits its material.
    std::vector<ColourGroup> groups = {{mainColour, {}}};
    if (!parts)
        return groups;
    if (!parts.IsSequence())
        throw std::runtime_error(where + ": parts must be a list");
    int index = 0;
    for (const YAML::Node& part : parts) {
        const std::string partWhere = where + " part " + std::to_string(index++);
        checkKeys(part,
                  {"shape", "size", "tip", "segments", "rings", "profile", "closed", "outline",
                   "depth", "position", "rotation", "colour", "mirror", "array", "repeat"},
                  partWhere);
        const Mesh shape = shapeOf(part, partWhere);
        // The part is turned about its own origin first and then shifted, so position is not
        // affected by rotation.
        osg::Matrix placement;
        if (part["rotation"])
            placement.makeRotate(readTurns(part["rotation"], partWhere + " rotation"));
        if (part["position"])
            placement.postMultTranslate(readVec3(part["position"], partWhere + " position"));
        const osg::Vec4 colour =
            part["colour"] ? palette.colour(part["colour"], partWhere) : mainColour;
        // The part's own placement comes before the copy's, so mirrors and repeats act on the part
        // where it stands in its parent's frame. transformed keeps the faces of mirrored copies
        // outward.
        for (const osg::Matrix& copy : copiesOf(part, partWhere))
            addToGroups(groups, colour, transformed(shape, placement * copy));
    }
    return groups;
}

osg::ref_ptr<osg::Material> makeMaterial(const osg::Vec4& colour, float shininess)
{
    osg::ref_ptr<osg::Material> material = new osg::Material;
    // Ambient is the colour at 45 percent, so 0.8 becomes 0.36. Alpha is passed unscaled to all
    // four terms.
    const osg::Vec4 shade(colour.x() * 0.45f, colour.y() * 0.45f, colour.z() * 0.45f, colour.w());
    material->setAmbient(osg::Material::FRONT_AND_BACK, shade);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, colour);
    material->setSpecular(osg::Material::FRONT_AND_BACK, osg::Vec4(0.25f, 0.25f, 0.25f, colour.w()));
    material->setEmission(osg::Material::FRONT_AND_BACK, osg::Vec4(0, 0, 0, colour.w()));
    material->setShininess(osg::Material::FRONT_AND_BACK, shininess);
    return material;
}

// The main colour's geometry takes the material above it; every other colour brings its own.
osg::ref_ptr<osg::Geode> toGeode(const std::vector<ColourGroup>& groups, float shininess)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // The main group stays empty when every part has a colour of its own.
        if (groups[i].mesh.empty())
            continue;
        osg::ref_ptr<osg::Geometry> geometry = toGeometry(groups[i].mesh);
        if (i > 0)
            geometry->getOrCreateStateSet()->setAttributeAndModes(
                makeMaterial(groups[i].colour, shininess));
        geode->addDrawable(geometry);
    }
    return geode;
}

// A jointed part: one transform per copy, named after the joint and the copy's number, that
// the animations turn about the joint's hinge axis.
struct JointCopy {
    std::string name;
    osg::Vec3 pivot;
    osg::Quat base;
};

osg::Quat hingeTurn(float degrees, const osg::Vec3& hinge, const osg::Quat& base)
{
    // The hinge applies in the joint's own frame, before the copy's turn.
    return osg::Quat(osg::DegreesToRadians(static_cast<double>(degrees)), hinge) * base;
}

// Adds a transform for every copy of every joint and collects the keyframes by animation name. The
// map is shared by all joints of the model, so joints that use the same name move together in one
// animation.
void addJoints(osg::Group& root, const YAML::Node& joints, const osg::Vec4& mainColour,
               float shininess, const Palette& palette, const std::string& where,
               std::map<std::string, osg::ref_ptr<osgAnimation::Animation>>& animations)
{
    if (!joints.IsSequence())
        throw std::runtime_error(where + ": joints must be a list");
    for (const YAML::Node& joint : joints) {
        const std::string name = joint["name"].as<std::string>();
        const std::string jointWhere = where + " joint " + name;
        checkKeys(joint, {"name", "pivot", "hinge", "rest", "repeat", "parts", "animations"},
                  jointWhere);
        const osg::Vec3 pivot = readVec3(joint["pivot"], jointWhere + " pivot");
        osg::Vec3 hinge = readVec3(joint["hinge"], jointWhere + " hinge");
        hinge.normalize();
        const float rest = valueOr(joint, "rest", 0.0f);
        const osg::ref_ptr<osg::Geode> geode =
            toGeode(partsOf(joint["parts"], mainColour, palette, jointWhere), shininess);

        std::vector<JointCopy> copies;
        // checkKeys lets only repeat through here, not mirror or array, so each placement is a
        // turn and a shift. getRotate can therefore recover the turn, and the pivot is carried
        // along by the whole matrix.
        const std::vector<osg::Matrix> placements = copiesOf(joint, jointWhere);
        for (std::size_t i = 0; i < placements.size(); ++i)
            copies.push_back({name + std::to_string(i), pivot * placements[i],
                              placements[i].getRotate()});
        for (const JointCopy& copy : copies) {
            osg::ref_ptr<osg::MatrixTransform> transform = new osg::MatrixTransform;
            transform->setName(copy.name);
            const osg::Quat restTurn = hingeTurn(rest, hinge, copy.base);
            // Joint parts are described around the pivot as their origin: they turn there and are
            // then moved to it. This matrix gives the rest pose before any update runs.
            transform->setMatrix(osg::Matrix::rotate(restTurn) * osg::Matrix::translate(copy.pivot));
            osg::ref_ptr<osgAnimation::UpdateMatrixTransform> update =
                new osgAnimation::UpdateMatrixTransform(copy.name);
            // Stacked elements are multiplied in from the left, so translate must be pushed before
            // rotate to give the same turn-then-shift as the matrix above.
            update->getStackedTransforms().push_back(
                new osgAnimation::StackedTranslateElement("translate", copy.pivot));
            update->getStackedTransforms().push_back(
                new osgAnimation::StackedQuaternionElement("rotate", restTurn));
            transform->setUpdateCallback(update);
            // All copies share one geode; only their transforms differ.
            transform->addChild(geode);
            root.addChild(transform);
        }

        if (!joint["animations"])
            continue;
        for (const auto& entry : joint["animations"]) {
            const std::string animationName = entry.first.as<std::string>();
            // A reference into the map, so the animation created below is stored for later joints
            // too.
            osg::ref_ptr<osgAnimation::Animation>& animation = animations[animationName];
            if (!animation) {
                animation = new osgAnimation::Animation;
                animation->setName(animationName);
                // Played animations hold their last pose: "close" ends closed.
                animation->setPlayMode(osgAnimation::Animation::STAY);
            }
            for (const JointCopy& copy : copies) {
                osg::ref_ptr<osgAnimation::QuatSphericalLinearChannel> channel =
                    new osgAnimation::QuatSphericalLinearChannel;
                // A channel finds its goal by two names: the target name is that of the copy's
                // update callback, and the channel name is that of its quaternion element.
                // Changing either on one side alone leaves the joint still.
                channel->setName("rotate");
                channel->setTargetName(copy.name);
                auto* keys = channel->getOrCreateSampler()->getOrCreateKeyframeContainer();
                for (const YAML::Node& key : entry.second) {
                    // Each key is a time and an angle in degrees. The angle is measured from the
                    // joint's unturned pose and replaces rest instead of adding to it: with rest
                    // 30, a key of 0 turns the joint back to 0. Interpolation takes the shorter
                    // way, so a turn past 180 degrees needs keys in between.
                    const osg::Vec2 timeAndAngle =
                        readVec2(key, jointWhere + " animation " + animationName);
                    keys->push_back(osgAnimation::QuatKeyframe(
                        timeAndAngle.x(), hingeTurn(timeAndAngle.y(), hinge, copy.base)));
                }
                animation->addChannel(channel);
            }
        }
    }
}

} // namespace

osg::ref_ptr<osg::Node> buildModel(const std::string& name, const YAML::Node& source,
                                   const Palette& palette)
{
    checkKeys(source, {"colour", "shininess", "parts", "joints"}, name);
    const osg::Vec4 colour = palette.colour(source["colour"], name + " colour");
    const float shininess = valueOr(source, "shininess", defaultShininess);

    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->setName(name);
    osg::StateSet* state = root->getOrCreateStateSet();
    state->setAttributeAndModes(makeMaterial(colour, shininess));
    // Only the main colour's alpha decides this, and the whole model inherits it. The transparent
    // bin is drawn after the opaque one, so what lies behind is there to blend with.
    if (colour.w() < 1) {
        state->setMode(GL_BLEND, osg::StateAttribute::ON);
        state->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    }
    root->addChild(toGeode(partsOf(source["parts"], colour, palette, name), shininess));

    if (source["joints"]) {
        std::map<std::string, osg::ref_ptr<osgAnimation::Animation>> animations;
        addJoints(*root, source["joints"], colour, shininess, palette, name, animations);
        if (!animations.empty()) {
            osg::ref_ptr<osgAnimation::BasicAnimationManager> manager =
                new osgAnimation::BasicAnimationManager;
            for (auto& [animationName, animation] : animations) {
                // The duration comes from the channels, so it is computed only after every joint
                // has added its own.
                animation->computeDuration();
                manager->registerAnimation(animation);
            }
            // The manager sits on the root so that it reaches all the joint transforms below it.
            root->setUpdateCallback(manager);
        }
    }
    return root;
}
