/*
 * Keeps a rail's cone marker hidden in play and shown in the rest state, stores the rail as a type
 * name and transform, and finds where the rail ends.
 */
#include "world/path.h"

#include "world/record_io.h"

Path::Path(const osg::Matrixd& matrix) : Obj(matrix, "data/a.osga/cone.ive") {}

void Path::reset()
{
    // Mask 0 hides the marker but leaves it in the scene for restore.
    if (model)
        model->setNodeMask(0);
}

void Path::restore()
{
    if (model)
        model->setNodeMask(1);
}

bool Path::isSelectable()
{
    return false;
}

std::string Path::getType()
{
    return "path";
}

void Path::writeRecord(std::ostream& out)
{
    // readRecord starts at the transform, so the name must already have been consumed.
    record::writeName(out, getType());
    writeTransform(out);
}

void Path::readRecord(std::istream& in)
{
    readTransform(in);
}

void Path::writeYaml(YAML::Emitter& out)
{
    out << YAML::BeginMap;
    out << YAML::Key << "type" << YAML::Value << getType();
    writeTransformYaml(out);
    out << YAML::EndMap;
}

void Path::readYaml(const YAML::Node& node)
{
    readTransformYaml(node);
}

bool Path::lastPoint(osg::Vec3f& point) const
{
    if (!animationPath || animationPath->empty())
        return false;
    osg::AnimationPath::ControlPoint last;
    // Interpolating at the last key's own time gives that key.
    animationPath->getInterpolatedControlPoint(animationPath->getLastTime(), last);
    point = last.getPosition();
    return true;
}
