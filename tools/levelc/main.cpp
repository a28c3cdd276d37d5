// quelon-levelc <source.yaml>... <level folder>: compiles level sources, written in the level
// objects' own YAML forms, into the level files the game reads. Runs in the run folder, so the
// objects find their models as the game does.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>
#include <vector>

#include <AL/alut.h>
#include <osg/NodeVisitor>
#include <osg/Notify>
#include <osgViewer/Viewer>
#include <yaml-cpp/yaml.h>

#include "app/yaml_conversions.h"
#include "enemies/enemy.h"
#include "world/collision/collidable.h"
#include "world/collision/collision.h"
#include "world/level.h"
#include "world/obj.h"
#include "world/path.h"
#include "world/record_io.h"
#include "world/world.h"

namespace {

// The collision world holds these boxes with those of the levels on either side and every
// shot in flight: a level with more is worth a word.
constexpr std::size_t kBoxesToReport = Collision::kCapacity / 4;

// The boxes of every object in the subgraph, hidden or not.
class BoxCount : public osg::NodeVisitor {
public:
    BoxCount() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}

    void apply(osg::Node& node) override
    {
        if (const auto* collidable = dynamic_cast<const Collidable*>(&node))
            boxes += collidable->getBoxes().size();
        traverse(node);
    }

    std::size_t boxes = 0;
};

using NumberedBosses = std::vector<std::pair<std::size_t, osg::ref_ptr<Enemy>>>;

// A boss that can never arrive would hold its boss level for good.
void refuseBossesThatCannotArrive(const Level& level, const NumberedBosses& bosses)
{
    for (const auto& [index, boss] : bosses) {
        if (level.canArrive(*boss))
            continue;
        std::ostringstream problem;
        problem << "object " << index + 1 << ": the " << boss->getType() << " can never arrive (distance "
                << boss->distance << " at z " << boss->getMatrix().getTrans().z() << ", the rail ending at z "
                << level.railEnd().z() << ")";
        throw std::runtime_error(problem.str());
    }
    if (level.boss && bosses.empty())
        throw std::runtime_error("a boss level holds no boss");
}

std::string compile(const std::filesystem::path& source, World& world)
{
    const YAML::Node document = YAML::LoadFile(source.string());
    const YAML::Node objects = document["objects"];
    osg::ref_ptr<Level> level = new Level(&world);
    // The stage, and so whether it is a boss level, as the game reads it from the file's name.
    level->parseName(source.stem().string() + ".bin");
    NumberedBosses bosses;
    BoxCount count;

    std::ostringstream out;
    record::writeInt32(out, static_cast<std::int32_t>(objects.size()));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const YAML::Node node = objects[i];
        const std::string type = node["type"].as<std::string>();
        osg::ref_ptr<Obj> obj = type == "path" ? new Path(osg::Matrixd::identity())
                                               : level->createObject(type);
        if (!obj)
            throw std::runtime_error("object " + std::to_string(i + 1) + ": unknown type \"" +
                                     type + "\"");
        obj->readYaml(node);
        obj->writeRecord(out);
        // As in the game, a later rail takes the place of an earlier one.
        if (auto* rail = dynamic_cast<Path*>(obj.get()))
            level->path = rail;
        if (auto* enemy = dynamic_cast<Enemy*>(obj.get()); enemy && enemy->isBoss())
            bosses.emplace_back(i, enemy);
        obj->accept(count);
    }
    refuseBossesThatCannotArrive(*level, bosses);
    if (count.boxes > kBoxesToReport)
        std::cerr << "quelon-levelc : " << source.string() << " : " << count.boxes
                  << " collision boxes, where the game's collision world holds " << Collision::kCapacity
                  << " for this level, the levels on either side and every shot" << std::endl;
    osg::Vec4f clearColour = Level::kDefaultClearColour;
    if (const YAML::Node colour = document["clear_color"])
        for (int i = 0; i < 4; ++i)
            clearColour[i] = colour[i].as<float>();
    record::writeName(out, "clear_color");
    record::writeVec4(out, clearColour);
    return out.str();
}

// Compiles each source into the target folder, up to the first that fails; 1 if one fails.
int compileAll(const std::vector<std::filesystem::path>& sources,
               const std::filesystem::path& target)
{
    // Level objects reach their world while they are built; this one is never drawn.
    osg::ref_ptr<osgViewer::Viewer> viewer = new osgViewer::Viewer;
    viewer->setSceneData(new osg::Group);
    World world(viewer.get());

    for (const std::filesystem::path& source : sources) {
        try {
            const std::string bytes = compile(source, world);
            const std::filesystem::path file = target / (source.stem().string() + ".bin");
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out)
                throw std::runtime_error("cannot write " + file.string());
        } catch (const std::exception& e) {
            std::cerr << "quelon-levelc : " << source.string() << " : " << e.what() << std::endl;
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: quelon-levelc <source.yaml>... <level folder>" << std::endl;
        return 2;
    }
    osg::setNotifyLevel(osg::WARN);
    const std::filesystem::path target = argv[argc - 1];
    std::filesystem::create_directories(target);

    // The world loads its sounds when it is built: a silent device lets it, on any machine.
    setenv("ALSOFT_DRIVERS", "null", 1);
    alutInit(nullptr, nullptr);

    const int status =
        compileAll(std::vector<std::filesystem::path>(argv + 1, argv + argc - 1), target);
    alutExit();
    return status;
}
