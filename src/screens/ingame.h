#pragma once

#include <osgViewer/Viewer>

#include "app/state.h"

class World;

// The application's one state, the machine of every screen and the owner of their world.
class Ingame : public State {
public:
    Ingame(Fsm* parent, const std::string& name, osgViewer::Viewer* viewer);
    // Frees the world; the screens, which hold none of its boxes, follow with the machine.
    ~Ingame() override;

    void enter() override;
    void update(float dt) override;
    void exit() override;
    bool pause() override;

    World* getWorld() const { return world; }

private:
    World* world;
};
