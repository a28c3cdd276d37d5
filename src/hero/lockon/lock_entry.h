#pragma once

#include <osg/Billboard>
#include <osg/ref_ptr>
#include <osgText/Text>

class Target;

// One lock marker: a red sight with the number of missiles still to fire at its target,
// hung on the target's body node while the player locks. Copies share the marker and text.
class LockEntry {
public:
    LockEntry(Target* target, int count);

    // Hangs the marker on the target; a target without a body node counts the lock but
    // shows no marker.
    void setTarget(Target* target);
    void setCount(int n);
    // Takes the marker off its target; the count stays.
    void release();

    bool used_ = false;
    Target* target_ = nullptr;
    int count_ = 0;
    osg::ref_ptr<osgText::Text> countText_;
    osg::ref_ptr<osg::Billboard> marker_;
};
