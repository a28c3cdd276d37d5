/*
 * Builds every described model and sorts the results into one archive and separate files. buildAll
 * reads the sources in name order, completes entries that lean on another through resolveLike and
 * hands them to buildModel. It finishes before writeModels writes anything, so a bad entry leaves
 * the earlier models on disk as they were. The archive is written last.
 */
#include "models.h"

#include <osgDB/Archive>
#include <osgDB/WriteFile>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "model_builder.h"
#include "palette.h"

namespace {

using NamedModel = std::pair<std::string, osg::ref_ptr<osg::Node>>;

std::vector<std::filesystem::path> modelSources(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".yaml")
            files.push_back(entry.path());
    // Directory order varies between file systems; the archive's order must not.
    std::sort(files.begin(), files.end());
    return files;
}

// An entry with "like: other.ive" is that model's entry with its own keys put over it.
YAML::Node resolveLike(const std::string& name, const YAML::Node& entry,
                       const std::map<std::string, YAML::Node>& described)
{
    if (!entry["like"])
        return entry;
    const std::string base = entry["like"].as<std::string>();
    const auto found = described.find(base);
    if (found == described.end())
        throw std::runtime_error(name + ": like names " + base +
                                 ", which is not described before it");
    // Nodes share their data when copied, so without the clone the new keys would also change the
    // base model's entry.
    YAML::Node merged = YAML::Clone(found->second);
    for (const auto& key : entry)
        if (key.first.as<std::string>() != "like")
            merged[key.first.as<std::string>()] = key.second;
    return merged;
}

std::vector<NamedModel> buildAll(const DatasetPaths& paths)
{
    const Palette palette(paths.assets / "palette.yaml");
    std::vector<NamedModel> models;
    // Holds the entries with their like already resolved, so a chain works: c may build on b,
    // which builds on a. The base must come earlier in the same file or in a file sorted before
    // it.
    std::map<std::string, YAML::Node> described;
    for (const auto& file : modelSources(paths.assets / "models")) {
        const YAML::Node source = YAML::LoadFile(file.string());
        for (const auto& entry : source["models"]) {
            const std::string name = entry.first.as<std::string>();
            if (described.count(name))
                throw std::runtime_error(file.filename().string() + ": the model " + name +
                                         " is described twice");
            try {
                described[name] = resolveLike(name, entry.second, described);
                // YAML errors know neither file nor model, so both names are added here. Other
                // errors pass through unchanged.
                models.emplace_back(name, buildModel(name, described[name], palette));
            } catch (const YAML::Exception& e) {
                throw std::runtime_error(file.filename().string() + ": " + name + ": " +
                                         e.what());
            }
        }
    }
    return models;
}

void writeArchive(const std::filesystem::path& path, const std::vector<NamedModel>& models)
{
    makeParentFolders(path);
    // Starting without the old file keeps models of an earlier run out of the archive. It is no
    // error if there is none.
    std::filesystem::remove(path);
    osg::ref_ptr<osgDB::Archive> archive =
        osgDB::openArchive(path.string(), osgDB::ReaderWriter::CREATE);
    if (!archive)
        throw std::runtime_error("cannot create the archive " + path.string());
    for (const auto& [name, node] : models) {
        const osgDB::ReaderWriter::WriteResult result = archive->writeNode(*node, name);
        if (!result.success())
            throw std::runtime_error("cannot write " + name + " into " + path.string() + ": " +
                                     result.message());
    }
    archive->close();
}

} // namespace

void writeModels(const DatasetPaths& paths)
{
    std::vector<NamedModel> archived;
    for (auto& model : buildAll(paths)) {
        // A slash in the name marks a file of its own: data/fuusha2.osg lands under the run
        // folder, and its extension picks the format.
        if (model.first.find('/') == std::string::npos) {
            archived.push_back(std::move(model));
            continue;
        }
        const std::filesystem::path target = paths.run / model.first;
        makeParentFolders(target);
        if (!osgDB::writeNodeFile(*model.second, target.string()))
            throw std::runtime_error("cannot write " + target.string());
    }
    writeArchive(paths.run / "data" / "a.osga", archived);
}
