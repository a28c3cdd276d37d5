/*
 * Turns the enemy's pitch, heading and bank nodes over one second divided by the speed factor and
 * moves it along the turned axes. start translates the leaving type into a Turn and starts all
 * three tweens; update applies them and then moves the enemy. The movement has no end of its own
 * and goes on after the turn is complete.
 */
#include "enemies/behaviours/out_of_screen_leaving.h"

#include <osg/Math>

#include "enemies/enemy.h"
#include "enemies/steering.h"

namespace {

enum class Side { hold, left, right };

// What one leaving type changes. The defaults hold all three angles, which is also the result for
// an unknown type.
struct Turn {
    bool pitches = false;
    float pitch = 0.0f;
    Side side = Side::hold;
};

constexpr int kByFormation = 9;

Turn turnFor(int type, float formationX)
{
    // Type 9 becomes one of the upward types by the enemy's side of the formation: x of -10 gives
    // type 0, 0 gives type 1 and 10 gives type 2.
    if (type == kByFormation)
        type = formationX < 0.0f ? 0 : (formationX > 0.0f ? 2 : 1);
    const float eighth = osg::PIf / 8.0f;
    switch (type) {
    case 0: return {true, eighth, Side::left};
    case 1: return {true, osg::PI_2f, Side::hold};
    case 2: return {true, eighth, Side::right};
    case 3: return {false, 0.0f, Side::left};
    case 4: return {false, 0.0f, Side::right};
    case 5: return {true, -eighth, Side::left};
    case 6: return {true, -osg::PI_2f, Side::hold};
    case 7: return {true, -eighth, Side::right};
    default: return {};
    }
}

void holdStill(Interpolator<osg::Quat>& tween, const osg::Quat& attitude, float seconds)
{
    tween.start(attitude, attitude, seconds, Interpolator<osg::Quat>::kLinear);
}

}  // namespace

void OutOfScreenLeaving::start(Enemy* enemy)
{
    const float seconds = 1.0f / enemy->getSpeedFactor();
    const osg::Quat pitch = enemy->pitchNode->getAttitude();
    const osg::Quat heading = enemy->headingNode->getAttitude();
    const osg::Quat bank = enemy->bankNode->getAttitude();
    // Every tween first holds its present attitude, so update can apply all three without asking
    // which ones turn, and nothing is left from an earlier run.
    holdStill(pitchTween, pitch, seconds);
    holdStill(headingTween, heading, seconds);
    holdStill(bankTween, bank, seconds);

    const Turn turn = turnFor(enemy->leaving, enemy->formationOffset.x());
    const auto linear = Interpolator<osg::Quat>::kLinear;
    if (turn.pitches)
        pitchTween.start(pitch, osg::Quat(turn.pitch, osg::Vec3d(1.0, 0.0, 0.0)), seconds, linear);
    // Types 1 and 6 only pitch, so heading and bank keep holding.
    if (turn.side == Side::hold)
        return;
    const bool left = turn.side == Side::left;
    osg::Quat away;
    facing(osg::Vec3f(left ? -1.0f : 1.0f, 0.0f, 1.0f), away);
    headingTween.start(heading, away, seconds, linear);
    bankTween.start(bank, osg::Quat(left ? -osg::PI_2 : osg::PI_2, osg::Vec3d(0.0, 0.0, 1.0)), seconds, linear);
}

void OutOfScreenLeaving::update(Enemy* enemy, float dt)
{
    const osg::Vec3d position = enemy->positionNode->getPosition();
    pitchTween.update(dt);
    enemy->pitchNode->setAttitude(pitchTween.current);
    bankTween.update(dt);
    headingTween.update(dt);
    enemy->bankNode->setAttitude(bankTween.current);
    enemy->headingNode->setAttitude(headingTween.current);
    const osg::Vec3d forward(0.0, 0.0, -1.0);
    // The sum of two unit vectors is not normalised. With the heading toward +z and the pitch
    // straight up it is (0, 1, 1), so the enemy climbs and approaches at about 1.41 times its
    // speed.
    const osg::Vec3d along = enemy->headingNode->getAttitude() * forward + enemy->pitchNode->getAttitude() * forward;
    enemy->positionNode->setPosition(position + along * enemy->getSpeed() * dt);
}

bool OutOfScreenLeaving::isDone()
{
    return moveTween.finished;
}
