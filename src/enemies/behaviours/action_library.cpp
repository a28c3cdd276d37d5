/*
 * Fills a name-to-path map by reading the file field by field in its stored order, so a changed
 * read here shifts everything after it. The stream's state is the only error signal: both loops
 * test it before each round, and nothing is stored from a failed read.
 */
#include "enemies/behaviours/action_library.h"

#include <fstream>

#include "world/record_io.h"

void ActionLibrary::load(const char* base)
{
    loadFile((std::string(base) + ".bin").c_str());
}

void ActionLibrary::loadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    const std::int32_t count = record::readInt32(in);
    for (std::int32_t action = 0; in && action < count; ++action) {
        const std::uint8_t nameLength = record::readByte(in);
        std::string name(nameLength, '\0');
        in.read(name.data(), nameLength);
        const std::int32_t keys = record::readInt32(in);
        osg::ref_ptr<osg::AnimationPath> actionPath = new osg::AnimationPath;
        for (std::int32_t key = 0; in && key < keys; ++key) {
            const double time = record::readDouble(in);
            const osg::Quat rotation = record::readQuat(in);
            const osg::Vec3f position = record::readVec3(in);
            // Tested after all three reads, so a key cut off by the end of the file is dropped
            // instead of inserted half read.
            if (in)
                actionPath->insert(time, osg::AnimationPath::ControlPoint(osg::Vec3d(position), rotation));
        }
        // A path cut short is discarded whole, even though its earlier keys were already inserted.
        if (in)
            actions[name] = actionPath;
    }
}

osg::ref_ptr<osg::AnimationPath> ActionLibrary::get(std::string name)
{
    const auto found = actions.find(name);
    return found == actions.end() ? nullptr : found->second;
}
