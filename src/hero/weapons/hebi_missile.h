#pragma once

#include "hero/weapons/proj.h"

// The dragon's missile: a large outlined missile spinning about its axis as it flies straight
// on through whatever it touches.
class HebiMissile : public Proj {
public:
    explicit HebiMissile(Collision* collision);

    const char* className() const override { return "HebiMissile"; }
    std::string getType() const override;

    // Straight flight plus a fixed spin of a sixteenth of a half turn per update.
    void update(float dt) override;
};
