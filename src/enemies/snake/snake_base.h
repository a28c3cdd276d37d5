#pragma once

#include <cstddef>
#include <vector>

#include <osg/Quat>
#include <osg/ref_ptr>

#include "app/interpolator.h"
#include "enemies/enemy.h"

// A head that weaves: straight runs at full speed, then a swing of its tilt to the mirror side
// at reduced speed. Shared by the segmented enemies.
class SnakeBase : public Enemy {
public:
    enum MotionPhase : int { kStraight = 0, kTurning = 1 };
    static constexpr float kStraightRunSeconds = 0.75f;
    static constexpr float kSwingSeconds = 0.5f;
    static constexpr float kSwingSlowdown = 1.3f;
    // Segments a record may ask for; a count outside 1..kMaxParts is clamped.
    static constexpr int kMaxParts = 32;

    using Enemy::Enemy;

    // 10 to 12 start weaving where the head stands, any other flies in early by its flight
    // time.
    bool shouldAppear() override;

    // Switches the segments' boxes; the base has none.
    virtual void setPartsCollidable(bool on);

    void moveHead(float dt);
    // Begins a straight run that has already lasted this long.
    void startRun(float elapsed);

    osg::Quat pitchBase;
    osg::Quat tilt;
    int motionPhase = kStraight;
    float phaseTimer = 0.0f;
    Interpolator<osg::Quat> tiltTween;

protected:
    // Coming types whose head starts weaving where it stands, without flying in.
    static bool weavesWhereItStands(int type);
    // parts held to 1..kMaxParts, with one warning when the record asked for another count.
    int checkedPartCount();
    // Back at the origin of its placement, waiting, level, untilted and hidden.
    void resetHead(int startHitPoints);
    // The record's checked count of segments under the placement node, each made by
    // make(leader, index, count) with the head or the segment before as its leader, lined up
    // behind the head.
    template <class Segment, class Make>
    void buildSegments(std::vector<osg::ref_ptr<Segment>>& segments, float spacing, Make make);
    // The list emptied and every such segment taken out of the placement node.
    template <class Segment>
    void dropSegments(std::vector<osg::ref_ptr<Segment>>& segments);
    // Every segment's boxes switched on or off.
    template <class Segment>
    static void switchSegmentBoxes(const std::vector<osg::ref_ptr<Segment>>& segments, bool on);
    // The segments spacing apart behind the head's place.
    template <class Segment>
    static void lineUp(const std::vector<osg::ref_ptr<Segment>>& segments, const osg::Vec3d& head, float spacing);

private:
    void advance(float distance);
};

template <class Segment, class Make>
void SnakeBase::buildSegments(std::vector<osg::ref_ptr<Segment>>& segments, float spacing, Make make)
{
    const int count = checkedPartCount();
    segments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Enemy* leader = i == 0 ? static_cast<Enemy*>(this) : segments.back().get();
        osg::ref_ptr<Segment> segment = make(leader, i, count);
        segments.push_back(segment);
        placementNode->addChild(segment);
    }
    lineUp(segments, osg::Vec3d(), spacing);
}

template <class Segment>
void SnakeBase::dropSegments(std::vector<osg::ref_ptr<Segment>>& segments)
{
    segments.clear();
    for (unsigned int i = placementNode->getNumChildren(); i-- > 0;)
        if (dynamic_cast<Segment*>(placementNode->getChild(i)))
            placementNode->removeChild(i);
}

template <class Segment>
void SnakeBase::lineUp(const std::vector<osg::ref_ptr<Segment>>& segments, const osg::Vec3d& head, float spacing)
{
    for (std::size_t i = 0; i < segments.size(); ++i)
        segments[i]->positionNode->setPosition(head + osg::Vec3d(0.0, 0.0, (i + 1.0) * spacing));
}

template <class Segment>
void SnakeBase::switchSegmentBoxes(const std::vector<osg::ref_ptr<Segment>>& segments, bool on)
{
    for (const osg::ref_ptr<Segment>& segment : segments) {
        if (on)
            segment->enableBoxes();
        else
            segment->disableBoxes();
    }
}
