#pragma once

#include <osgViewer/Viewer>

#include "app/state.h"

class World;

// The application's one state, and the machine of every screen.
class Ingame : public State {
public:
    Ingame(Fsm* parent, const std::string& name, osgViewer::Viewer* viewer);

    void enter() override;
    void update(float dt) override;
    void exit() override;
    bool pause() override;

    World* getWorld() const { return world; }

private:
    World* world;
};
