/*
 * Slides the boss through a fixed table of moves while its emitters are on. start() begins the
 * first slide where the boss stands, and update() chains each following one from the end of the
 * last, until moveIndex reaches kMoves.
 */
#include "enemies/bosses/move_attack.h"

#include "enemies/bosses/doppel.h"

namespace {

struct Move {
    osg::Vec3f offset;
    float seconds;
};

// Each group of four rows adds up to zero by itself, so changing one offset needs a matching
// change within its group to keep the boss from drifting.
const Move kPattern[MoveAttack::kMoves] = {
    {{0, 15, 0}, 2},    {{0, -15, 0}, 2},  {{0, -15, 0}, 2},   {{0, 15, 0}, 2},
    {{-30, 15, 0}, 2},  {{30, -15, 0}, 3}, {{30, -15, 0}, 3},  {{-30, 15, 0}, 3},
    {{-30, -15, 0}, 3}, {{30, 15, 0}, 3},  {{30, 15, 0}, 3},   {{-30, -15, 0}, 3},
};

}  // namespace

void MoveAttack::start(Enemy* enemy, osg::Node*)
{
    moveIndex = 0;
    startMove(enemy, osg::Vec3f(enemy->positionNode->getPosition()));
    Doppel::of(enemy)->switchEmitters(true);
}

void MoveAttack::update(Enemy* enemy, float dt)
{
    moveTween.update(dt);
    enemy->positionNode->setPosition(osg::Vec3d(moveTween.current));
    // Once the index equals kMoves there is no row left to start; startMove() would read past the
    // table.
    if (!moveTween.finished || moveIndex == kMoves)
        return;
    ++moveIndex;
    if (moveIndex < kMoves)
        startMove(enemy, moveTween.current);
}

bool MoveAttack::isDone()
{
    return moveIndex == kMoves && moveTween.finished;
}

void MoveAttack::startMove(Enemy* enemy, const osg::Vec3f& from)
{
    const Move& move = kPattern[moveIndex];
    // A higher speed factor shortens the slide: 3 seconds at factor 1.5 take 2.
    moveTween.start(from, from + move.offset, move.seconds / enemy->getSpeedFactor(), Interpolator<osg::Vec3f>::kSmooth);
}
