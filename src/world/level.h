#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <osg/PositionAttitudeTransform>
#include <osg/Vec4f>
#include <osg/ref_ptr>

class Obj;
class Path;
class World;

// One level file's objects and rail, with the level's clock, clear colour and speed cap.
class Level : public osg::PositionAttitudeTransform {
public:
    static constexpr float kDefaultSpeedCap = 4.0f;
    static const osg::Vec4f kDefaultClearColour;

    explicit Level(World* world);

    // One loading step: open, then up to three records per call, then the trailer. Answers
    // true once, with the call that ends the file (also when the file is missing or damaged:
    // the level then keeps what was read whole).
    bool load(const std::string& file);
    Obj* createObject(const std::string& typeName);
    bool readObject(const std::string& typeName, std::istream& in);
    void parseName(const std::string& file);

    // A boss level is over once its boss is dead, while the fade hides the screen.
    bool isFinished() const;
    // Starts the fade that carries the level chain past the boss level.
    void onBossKilled();

    void reset();
    void deactivate();
    void update(float dt);
    void updateObjects(float dt);
    void updateSea(float dt);

    // Where the rail's last key lies, relative to the level; the origin for a level without
    // a keyframed rail.
    osg::Vec3f railEnd() const;
    osg::Vec3f getScrollStep(float dt) const;
    float timeToReach(const osg::Vec3f& point) const;

    const std::string& getName() const { return name; }
    const std::vector<Obj*>& getObjects() const { return objects; }
    World* getWorld() const { return world; }
    float getTime() const { return time; }

    bool boss = false;
    bool bossDead = false;
    float speedCap = kDefaultSpeedCap;
    osg::ref_ptr<Path> path;
    osg::Vec4f clearColour = kDefaultClearColour;

private:
    bool endLoad();
    void reportDamage(const std::string& problem);

    std::string name;
    std::vector<Obj*> objects;
    World* world;
    int objectCount = 0;
    int objectsRead = 0;
    std::ifstream stream;
    int loadStep = 0;
    float time = 0.0f;
};
