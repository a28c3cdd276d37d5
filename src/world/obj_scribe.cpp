/*
 * Loads outlined scenery from a level, in place of the base class's plain model. Names from binary
 * records are first mapped into the archive, while YAML names are used as written.
 */
#include "world/obj_scribe.h"

#include "world/record_io.h"

namespace {

const osg::Vec4 kBlack(0.0f, 0.0f, 0.0f, 1.0f);

}  // namespace

ObjScribe::ObjScribe() : Obj(osg::Matrixd::identity()) {}

std::string ObjScribe::archiveModelName(std::string name)
{
    // The archive's own name holds ".osg" too: only the model's extension is replaced.
    const std::string archive = "data/a.osga/";
    const std::string::size_type inArchive = name.find(archive);
    const std::string::size_type from = inArchive == std::string::npos ? 0 : inArchive + archive.size();
    const std::string::size_type osg = name.find(".osg", from);
    if (osg != std::string::npos)
        name.replace(osg, 4, ".ive");
    // "data/rock.ive" becomes "data/a.osga/rock.ive": the first 5 characters are swapped without
    // being compared to "data/", and a shorter name is replaced whole.
    if (inArchive == std::string::npos)
        name.replace(0, std::min<std::string::size_type>(5, name.size()), archive);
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
