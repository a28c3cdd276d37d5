#pragma once

#include <map>
#include <string>

#include <osg/AnimationPath>
#include <osg/ref_ptr>

// Named keyframe paths read from an action file: a 32-bit count, then per action a one-byte
// name length, the name, a 32-bit key count and 52-byte keys (double time, four double
// rotation components, three float position components), little-endian.
class ActionLibrary {
public:
    // Reads base + ".bin".
    void load(const char* base);
    // A file that does not open leaves the library as it is; reading stops at the first short
    // read, keeping every action read whole before it. A later action replaces an earlier one
    // of the same name.
    void loadFile(const char* path);
    // Null when no action has that name.
    osg::ref_ptr<osg::AnimationPath> get(std::string name);

    std::size_t size() const { return actions.size(); }

private:
    std::map<std::string, osg::ref_ptr<osg::AnimationPath>> actions;
};
