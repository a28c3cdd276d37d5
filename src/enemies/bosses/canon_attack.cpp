/*
 * Drives the cannon run as a small state machine in which a tilt of the pitch node gates every
 * step: while the tween runs, update only moves the boss. Once it rests, phase follows the beam,
 * from firing to a full-length ray to sweeping, and a second tween back to level ends the attack.
 */
#include "enemies/bosses/canon_attack.h"

#include <osg/Math>

#include "enemies/bosses/beam.h"
#include "enemies/bosses/doppel.h"

void CanonAttack::start(Enemy* enemy, osg::Node*)
{
    pitchTween.start(enemy->pitchNode->getAttitude(), osg::Quat(osg::PI / 8.0, osg::Vec3d(1.0, 0.0, 0.0)),
                     kTiltSeconds / enemy->getSpeedFactor(), Interpolator<osg::Quat>::kSmooth);
    phase = kAiming;
    finished = false;
    Doppel::of(enemy)->switchEmitters(false);
}

void CanonAttack::update(Enemy* enemy, float dt)
{
    pitchTween.update(dt);
    enemy->pitchNode->setAttitude(pitchTween.current);
    if (!pitchTween.finished)
        return;
    Beam* beam = Doppel::of(enemy)->beam;
    // The tweens end exactly on their targets, so the ray's length can be compared as it is.
    const auto length = static_cast<float>(beam->rayNode->getScale().z());
    if (phase == kAiming) {
        beam->fireCannon();
        phase = kGrowing;
    } else if (phase == kGrowing && length == Beam::kLongRay) {
        beam->aimCannon();
        phase = kSweeping;
    }
    // Tested in every phase but the last, so a beam shot down while its ray still grows also ends
    // the attack once the ray is short again.
    if (phase != kTurningBack && beam->hitPoints == 0 && length == Beam::kShortRay) {
        pitchTween.start(enemy->pitchNode->getAttitude(), osg::Quat(), kTiltSeconds / enemy->getSpeedFactor(),
                         Interpolator<osg::Quat>::kSmooth);
        phase = kTurningBack;
    }
    finished = phase == kTurningBack && pitchTween.finished;
}

bool CanonAttack::isDone()
{
    return finished;
}
