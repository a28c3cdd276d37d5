#pragma once

#include <vector>

#include <osg/Camera>
#include <osg/Group>

// Draws whole groups once, their hidden parts included, before the frame's main camera clears:
// the driver builds what a first drawing builds (display lists, buffers, textures, its own
// compiled variants of every state met) while loading, not in the frame play first shows
// something. Nothing of it is seen: the main camera clears over it. Hidden itself otherwise.
class WarmUpCamera : public osg::Camera {
public:
    explicit WarmUpCamera(const std::vector<osg::Group*>& groups);

    // In the next frame drawn.
    void drawOnce() { setNodeMask(~0u); }

private:
    class DrawEverything;
    class HideAfterDrawing;
};
