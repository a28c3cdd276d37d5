#pragma once

#include <array>
#include <memory>
#include <string>

#include <osg/Billboard>
#include <osg/Material>
#include <osg/PolygonMode>
#include <osg/PositionAttitudeTransform>
#include <osgText/Text>

#include "world/collision/collidable.h"
#include "world/obj.h"

class btBoxShape;
class CollectibleResponse;
class World;

// The label set-up every star's billboard text shares.
void makeBillboardText(osgText::Text* text, osg::Billboard* billboard);

// A floating, spinning bonus star with its label. Flown through, it snaps onto the ship, spins
// faster and fades out while the ship takes its bonus. The world's pool reuses fifteen of
// them; a level file may place its own, which stays in its level.
class Collectible : public Obj, public Collidable {
public:
    enum Genre : int { kScore = 0, kLaser = 1, kMissile = 2, kShield = 3 };
    static constexpr int kGenreCount = 4;
    enum State : int { kFree = 0, kFloating = 1, kCollected = 2, kFading = 3 };
    static constexpr unsigned short kGroup = 0x020;
    static constexpr unsigned short kMask = 0x002;

    Collectible(World* world, const osg::Matrixd& matrix);
    ~Collectible() override;

    // The amount, and the labels that show it.
    void setValue(int value);
    // The pick-up onto the ship's node; only a floating star is taken. True when taken now.
    bool collect(osg::Group* ship);
    // Puts the genre's own copy of its model's material on the star, for the fade.
    void setupMaterial(int genre);
    // The group a floating star hangs under; the world's scene group unless set.
    void setHome(osg::Group* home);

    osg::Node* getBodyNode() override;
    // Spawns the star, in its genre, at its own place.
    void reset() override;
    void restore() override;
    void update(float dt) override;
    bool isSelectable() override;
    std::string getType() override;
    std::string getType() const override;

    World* world_;
    std::array<osg::ref_ptr<osg::Node>, kGenreCount> models_;
    std::array<osg::ref_ptr<osgText::Text>, kGenreCount> labels_;
    std::array<osg::ref_ptr<osg::Billboard>, kGenreCount> billboards_;
    osg::Billboard* shownBillboard_ = nullptr;
    osg::ref_ptr<osg::PositionAttitudeTransform> starTransform_;
    int genre_ = kScore;
    int state_ = kFree;
    int value_ = 0;
    osg::Group* home_;
    osg::PolygonMode* polygonMode_ = nullptr;
    osg::Material* material_ = nullptr;

private:
    // Hangs the star under home_ when it is not its parent yet.
    void goHome();
    void spin(float dt, float radiansPerSecond);
    void setAlpha(float alpha);
    // Where the star's own point lies in the world.
    osg::Vec3f worldPoint() const;

    // The fading copies of each genre's material, made once.
    std::array<osg::ref_ptr<osg::Material>, kGenreCount> fadeMaterials_;
    // The value the labels show; none before the first setValue.
    int labelledValue_ = 0;
    bool labelled_ = false;
    std::unique_ptr<btBoxShape> shape_;
    std::unique_ptr<CollectibleResponse> response_;
};
