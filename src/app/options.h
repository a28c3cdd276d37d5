#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/singleton.h"

// The saved settings: sound, where the shield gauge shows, the window, the player's name.
// Built once at start-up, before the window opens; it loads the "options" file at once.
class Options : public Singleton<Options> {
public:
    struct Resolution {
        int32_t width;
        int32_t height;
    };

    Options();

    // The per-user folder ending in "/", created when missing; "" when it cannot be had,
    // and then nothing is read or written.
    static std::string saveFolder();

    void load();
    void save();

    Resolution getResolution() const;
    void nextResolution();
    void prevResolution();

    std::string getName() const;
    void setName(const std::string& newName);

    // Flags count as set when non-zero.
    uint8_t music = 1;
    uint8_t fx = 1;
    uint8_t shield = 1;  // set: gauge on the screen HUD, clear: beside the ship
    uint8_t fullscreen = 0;
    int8_t resolutionIndex = 0;  // into resolutions
    std::vector<Resolution> resolutions;

private:
    std::string name;
};
