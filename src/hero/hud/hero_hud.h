#pragma once

#include <cstdint>

#include <osg/Geode>
#include <osg/Group>
#include <osg/ref_ptr>
#include <osgText/Text>

#include "app/interpolator.h"
#include "hero/hud/shield_gauge.h"

namespace hero {

class Hero;

// The small display that flies with the ship: a shield gauge under it, when the options put
// the shield on the ship, and to its right the missile locks available beside the lock stock
// and a missile icon. It follows the ship's position but not its turns.
class Hud : public osg::Group {
public:
    explicit Hud(Hero* hero);

    void build();
    void reset();
    void update(float dt);
    // Shows the gauge when the options put the shield on the ship rather than on the screen.
    void applyShieldOption();

    Hero* hero;
    osg::ref_ptr<osg::Geode> gauge;
    osg::ref_ptr<osgText::Text> countText;
    osg::ref_ptr<osgText::Text> capacityText;
    int32_t shownLocks = 0;
    int32_t shownCapacity = 0;
    Interpolator<float> countPop;
    ShieldGauge shieldGauge;

protected:
    ~Hud() override = default;

private:
    void buildShieldGauge();
    void buildMissileRow();
    void updateShieldGauge(float dt);
    void updateMissileRow(float dt);

    // The row's characters, rewritten in place: a text made anew from a string grows its
    // characters one at a time at every change.
    osgText::String countCharacters;
    osgText::String capacityCharacters;
};

}  // namespace hero
