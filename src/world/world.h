#pragma once

#include <string>
#include <vector>

#include <osg/Fog>
#include <osg/Group>
#include <osg/PositionAttitudeTransform>
#include <osg/StateSet>
#include <osg/ref_ptr>
#include <osgViewer/Viewer>

#include "app/interpolator.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "world/level.h"

class CameraRig;
class CollectiblePool;
class Collision;
class Fade;
class FlashPool;
class Hud;
class Score;
namespace hero {
class Hero;
}

// The game world of every game and of the title fly-through. The game builds it once and
// keeps it for the whole run.
class World {
public:
    using Stage = std::vector<osg::ref_ptr<Level>>;

    explicit World(osgViewer::Viewer* viewer);
    // Takes its scene out of the viewer's and frees everything it built. Whoever still holds
    // a node of the scene lets it go first: its boxes need the collision world.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One step each per call; true once everything is loaded.
    bool loadResourcesStep();
    bool loadLevelsStep();
    bool loadStage(const std::vector<std::string>& names);
    bool loadLevel(const std::string& name);

    // A game from its first stage, and the title fly-through.
    void startGame();
    void startMenu();
    void update(float dt);
    void updateMenu(float dt);
    // Raises the target speed by 4.3 %, up to 4, and says so on the HUD.
    void increaseSpeed();

    // Wire-frame lines in one flat colour (black, glowing by emission) over filled models.
    static osg::ref_ptr<osg::StateSet> createOutlineStateSet(const osg::Vec4& emission,
                                                             bool blendOff);

    osg::Vec3f getPlayerPosition() const;
    // The speed factor, held down to the current level's cap.
    float getDifficulty() const;

    const std::vector<Stage>& getStages() const { return stages; }
    Level* getTitleLevel() const { return titleLevel.get(); }

    Interpolator<osg::Vec4f> clearColourTween;
    Sound destroySound;
    Music music;
    Fade* fade = nullptr;
    osg::ref_ptr<osg::Group> sceneGroup;
    osg::ref_ptr<osg::Group> overlayGroup;
    osgViewer::Viewer* viewer;
    osg::ref_ptr<osg::PositionAttitudeTransform> holder;
    float speedFactor = 1.0f;
    float targetSpeed = 1.0f;
    Level* previousLevel = nullptr;
    Level* currentLevel = nullptr;
    Level* nextLevel = nullptr;
    int stageIndex = 0;
    osg::ref_ptr<osg::Fog> fog;
    osg::ref_ptr<osg::StateSet> outlineStateSet;
    osg::ref_ptr<osg::StateSet> outlineStateSetRed;
    Collision* collision = nullptr;
    hero::Hero* hero = nullptr;
    CameraRig* cameraRig = nullptr;
    CollectiblePool* collectibles = nullptr;
    FlashPool* flashes = nullptr;
    Hud* hud = nullptr;
    Score* score = nullptr;
    float scrollSpeed = 0.0f;
    osg::Vec4f pauseClearColour{0.333333f, 0.666667f, 1.0f, 1.0f};

private:
    // What a game and the title flight share at their start.
    void beginFlight(float speed);
    void hideAllLevels();
    // Shows the level, places it and resets it.
    static void startLevel(Level* level, const osg::Vec3d& position);
    Level* randomLevel(int stage) const;
    void useClearColour(const osg::Vec4f& colour);
    // The scroll stops within two seconds of the ship's death.
    void slowDownAfterDeath(float dt);
    void followSpeedCap(float dt);
    void scroll(float dt);
    void chainLevels();
    void addLights();

    int resourceStep = 0;
    int levelsStep = 0;
    int stageStep = 0;
    int levelStep = 0;
    int menuRestarting = 0;
    std::size_t variantIndex = 0;
    std::vector<std::vector<std::string>>::const_iterator stageCursor;
    Stage stageBeingBuilt;
    std::vector<std::vector<std::string>> levelFileNames;
    std::vector<Stage> stages;
    osg::ref_ptr<Level> titleLevel;
    // Holds the scene and overlay groups in the viewer's scene.
    osg::ref_ptr<osg::Group> sceneRoot;
};
