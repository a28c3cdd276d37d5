#include "world/obj_scribe.h"

#include "world/record_io.h"

namespace {

const osg::Vec4 kBlack(0.0f, 0.0f, 0.0f, 1.0f);

}  // namespace

ObjScribe::ObjScribe() : Obj(osg::Matrixd::identity()) {}

std::string ObjScribe::archiveModelName(std::string name)
{
    const std::string::size_type osg = name.find(".osg");
    if (osg != std::string::npos)
        name.replace(osg, 4, ".ive");
    if (name.find("data/a.osga/") == std::string::npos)
        name.replace(0, std::min<std::string::size_type>(5, name.size()), "data/a.osga/");
    return name;
}

void ObjScribe::readRecord(std::istream& in)
{
    const std::string name = record::readName(in);
    if (!in)
        return;
    loadModel(archiveModelName(name), this, kBlack);
    readTransform(in);
}

void ObjScribe::readYaml(const YAML::Node& node)
{
    loadModel(node["model"].as<std::string>(), this, kBlack);
    readTransformYaml(node);
}
