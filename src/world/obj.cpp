/*
 * Reads, places and writes the objects of a level, in a binary form and in YAML. Both readers take
 * the model name first, then a transform block that is either a fixed pose or a keyframe path; the
 * writers put the type name in front. A path also sets the matrix, through setAnimationPath, so an
 * object with keyframes stands at its starting pose before anything plays it. The binary reader
 * and writer share one field order and must change together.
 */
#include "world/obj.h"

#include <algorithm>
#include <iostream>

#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include "app/scene_builders.h"
#include "app/yaml_conversions.h"
#include "world/record_io.h"

namespace {

// Stored size of one keyframe (time, rotation, position and scale), used to check a count before
// reading; it must follow any change to the fields.
constexpr std::uint64_t kKeyframeBytes = 64;

bool startsWith(const std::string& text, const std::string& prefix)
{
    // compare stops at the end of a shorter text, which then counts as different, so no length
    // check is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool isStemChar(char c)
{
    // Leaves out the dot and the slash, so a stem can neither step into another folder nor carry a
    // second extension.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The reader picks its plug-in by the name, so a name from a level file may only be one of the
// data set's: "data/a.osga/<stem>" or "data/<stem>", a plain stem ending in ".ive" or ".osg".
// No other folder, plug-in or pseudo-loader is ever asked for.
bool isGameModelName(const std::string& file)
{
    static const std::string kArchive = "data/a.osga/";
    static const std::string kDataFolder = "data/";
    constexpr std::size_t kExtensionLength = 4;
    // The archive is tried first because its name also starts with "data/": taken as a plain data
    // file, "a.osga/rock" would fail on its dot and slash.
    const std::string& folder = startsWith(file, kArchive) ? kArchive : kDataFolder;
    // Demands at least one stem character: "data/.ive" has 9 characters, 5 + 4, and is refused. It
    // also keeps the substr below in range.
    if (!startsWith(file, folder) || file.size() <= folder.size() + kExtensionLength)
        return false;
    const std::string extension = file.substr(file.size() - kExtensionLength);
    if (extension != ".ive" && extension != ".osg")
        return false;
    const auto stemEnd = file.end() - static_cast<std::ptrdiff_t>(kExtensionLength);
    return std::all_of(file.begin() + static_cast<std::ptrdiff_t>(folder.size()), stemEnd, isStemChar);
}

// The name as a terminal may show it: a damaged file can hold any bytes.
std::string printable(const std::string& text)
{
    std::string shown = text;
    for (char& c : shown)
        if (c < ' ' || c > '~')
            c = '?';
    return shown;
}

osg::Matrixd poseMatrix(const osg::Vec3f& position, const osg::Quat& rotation,
                        const osg::Vec3f& scale)
{
    // OSG multiplies row vectors, so the leftmost matrix acts first: scale, then rotate, then
    // translate. Another order would skew or shift the pose.
    return osg::Matrixd::scale(scale) * osg::Matrixd::rotate(rotation) *
           osg::Matrixd::translate(position);
}

}  // namespace

Obj::Obj(const osg::Matrixd& matrix) : osg::MatrixTransform(matrix) {}

Obj::Obj(const osg::Matrixd& matrix, const std::string& file) : osg::MatrixTransform(matrix)
{
    attachModel(file);
}

// Shares the model and the path with the other object instead of copying them. Its child list is
// not taken over, only the model is hung again.
Obj::Obj(const Obj& other)
    : osg::MatrixTransform(other.getMatrix()),
      model(other.model),
      animationPath(other.animationPath),
      modelFile(other.modelFile)
{
    if (model)
        addChild(model);
}

osg::Node* Obj::getBodyNode()
{
    return this;
}

Obj* Obj::clone()
{
    return new Obj(*this);
}

void Obj::reset() {}

void Obj::restore()
{
    reset();
}

void Obj::update(float) {}

bool Obj::isSelectable()
{
    return true;
}

std::string Obj::getType()
{
    return "simple";
}

void Obj::readModel(const std::string& file)
{
    // Stored before any check, so that writing the object gives back the name it was read with,
    // even when no model came of it.
    modelFile = file;
    setName(file);
    model = nullptr;
    // A record may name no model at all (a star of a level file carries its own).
    if (file.empty())
        return;
    if (!isGameModelName(file)) {
        std::cerr << getType() << "::readModel : \"" << printable(file) << "\" is no model of the data set, none read"
                  << std::endl;
        return;
    }
    // Null when the file cannot be read; the object then stays a transform without a model.
    model = osgDB::readRefNodeFile(file, osgDB::Registry::instance()->getOptions());
    if (model && ownsModelNodes)
        model = osg::clone(model.get(), osg::CopyOp::DEEP_COPY_NODES | osg::CopyOp::DEEP_COPY_CALLBACKS);
}

void Obj::attachModel(const std::string& file)
{
    readModel(file);
    if (model)
        addChild(model);
}

void Obj::setAnimationPath(osg::AnimationPath* path)
{
    animationPath = path;
    // An empty path is kept but has no pose to give, so the matrix stays as it was.
    if (!path || path->empty())
        return;
    osg::AnimationPath::ControlPoint first;
    // When the first key of a non-looping path lies after time 0, that key's pose is used.
    path->getInterpolatedControlPoint(0.0, first);
    setMatrix(poseMatrix(first.getPosition(), first.getRotation(), first.getScale()));
}

void Obj::readTransform(std::istream& in)
{
    // 0 marks a fixed pose, any other value keyframes. Both branches test the stream before
    // touching the object, so a block cut short leaves the earlier pose and path.
    if (record::readByte(in) == 0) {
        const osg::Quat rotation = record::readQuat(in);
        const osg::Vec3f position = record::readVec3(in);
        const osg::Vec3f scale = record::readVec3(in);
        if (in)
            setMatrix(poseMatrix(position, rotation, scale));
        return;
    }
    const std::int32_t count = record::readInt32(in);
    if (!in)
        return;
    // A count the rest of the file cannot hold means a damaged file, not a long path.
    if (count > 0 && static_cast<std::uint64_t>(count) * kKeyframeBytes > record::bytesLeft(in)) {
        // Fails the stream as a short read would, so callers see one kind of error. A count of
        // 1000 needs 64000 bytes; with only 500 left, it ends here before any path is built.
        in.setstate(std::ios::failbit);
        return;
    }
    osg::ref_ptr<osg::AnimationPath> path = new osg::AnimationPath;
    // A count of 0 or less skips the loop and attaches an empty path, which leaves the matrix
    // alone.
    for (std::int32_t i = 0; i < count; ++i) {
        const double time = record::readDouble(in);
        const osg::Quat rotation = record::readQuat(in);
        const osg::Vec3f position = record::readVec3(in);
        record::readVec3(in);  // the stored scale has no effect
        if (!in)
            return;
        // The point gets scale 1, which is also what writeTransform will store for it. A repeated
        // time replaces the earlier point.
        path->insert(time, osg::AnimationPath::ControlPoint(position, rotation));
    }
    path->setLoopMode(osg::AnimationPath::NO_LOOPING);
    setAnimationPath(path);
}

void Obj::writeTransform(std::ostream& out)
{
    // A path wins over the matrix: the current pose is not written beside it.
    if (animationPath) {
        record::writeByte(out, 1);
        const osg::AnimationPath::TimeControlPointMap& points = animationPath->getTimeControlPointMap();
        record::writeInt32(out, static_cast<std::int32_t>(points.size()));
        for (const auto& [time, point] : points) {
            record::writeDouble(out, time);
            record::writeQuat(out, point.getRotation());
            record::writeVec3(out, point.getPosition());
            // Written although the reader skips it, since the reader expects it in each keyframe.
            record::writeVec3(out, point.getScale());
        }
        return;
    }
    osg::Vec3d translation, scale;
    osg::Quat rotation, scaleOrientation;
    // The scale's own orientation has no field in the record and is dropped.
    getMatrix().decompose(translation, rotation, scale, scaleOrientation);
    record::writeByte(out, 0);
    record::writeQuat(out, rotation);
    record::writeVec3(out, translation);
    record::writeVec3(out, scale);
}

void Obj::readTransformYaml(const YAML::Node& node)
{
    // When "frames" is present, the three pose keys are not looked at.
    if (const YAML::Node frames = node["frames"]) {
        osg::ref_ptr<osg::AnimationPath> path = new osg::AnimationPath;
        path->setLoopMode(osg::AnimationPath::NO_LOOPING);
        frames >> *path;
        setAnimationPath(path);
        return;
    }
    osg::Quat rotation;
    osg::Vec3f position, scale;
    node["orientation"] >> rotation;
    node["position"] >> position;
    node["scale"] >> scale;
    setMatrix(poseMatrix(position, rotation, scale));
}

void Obj::writeTransformYaml(YAML::Emitter& out)
{
    if (animationPath) {
        out << YAML::Key << "frames" << YAML::Value << YAML::BeginMap;
        // The map is sorted by time, so the keys come out in playing order.
        for (const auto& [time, point] : animationPath->getTimeControlPointMap()) {
            out << YAML::Key << time << YAML::Value << YAML::BeginMap;
            out << YAML::Key << "orientation" << YAML::Value << point.getRotation();
            out << YAML::Key << "position" << YAML::Value << osg::Vec3f(point.getPosition());
            out << YAML::Key << "scale" << YAML::Value << osg::Vec3f(point.getScale());
            out << YAML::EndMap;
        }
        out << YAML::EndMap;
        return;
    }
    osg::Vec3d translation, scale;
    osg::Quat rotation, scaleOrientation;
    getMatrix().decompose(translation, rotation, scale, scaleOrientation);
    out << YAML::Key << "orientation" << YAML::Value << rotation;
    out << YAML::Key << "position" << YAML::Value << osg::Vec3f(translation);
    out << YAML::Key << "scale" << YAML::Value << osg::Vec3f(scale);
}

void Obj::readRecord(std::istream& in)
{
    // The type name that writeRecord puts first is not read here: the stream must already be past
    // it.
    const std::string name = record::readName(in);
    if (!in)
        return;
    attachModel(name);
    readTransform(in);
}

void Obj::writeRecord(std::ostream& out)
{
    record::writeName(out, getType());
    record::writeName(out, modelFile);
    writeTransform(out);
}

void Obj::readYaml(const YAML::Node& node)
{
    // A missing "model" key makes yaml-cpp throw; an empty string is accepted and means no model.
    attachModel(node["model"].as<std::string>());
    readTransformYaml(node);
}

void Obj::writeYaml(YAML::Emitter& out)
{
    out << YAML::BeginMap;
    out << YAML::Key << "type" << YAML::Value << getType();
    out << YAML::Key << "model" << YAML::Value << modelFile;
    writeTransformYaml(out);
    out << YAML::EndMap;
}

void Obj::loadModel(const std::string& file, osg::Group* parent, const osg::Vec4& outlineColour)
{
    // Not attachModel, which would also hang the model under this object, without the outline.
    readModel(file);
    // Level objects keep lighting on their outlines, so the lines take the scene's light.
    hangOutlined(model.get(), parent, outlineColour, osg::StateAttribute::ON);
}
