#pragma once

#include <SDL.h>
#include <osgGA/EventQueue>
#include <osgViewer/GraphicsWindow>

#include <array>
#include <string>

#include "app/input.h"

// Input from SDL 1.2: the keyboard and joystick 0 through the bindings kept in
// "keyconfig". Window events go on to the viewer's event queue and to the Application.
class InputSDL : public Input {
public:
    // An axis counts only beyond this distance from its centre.
    static constexpr int kAxisThreshold = 10000;

    // Reads "keyconfig" from the working folder, or installs the defaults when it does not
    // open. A file that opens but does not read throws the YAML library's exception.
    // The window may be null; its event queue then receives nothing.
    explicit InputSDL(osgViewer::GraphicsWindow* window);
    ~InputSDL() override;

    void update() override;
    void keyDown(int key) override;
    void keyUp(int key) override;
    void setDefaultBindings() override;
    void saveKeyconfig() override;
    // Appends the eleven bindings of "keyconfig"; false only when the file does not open.
    bool loadKeyconfig();
    // The menu keys of one event; any other event, or none, clears them all.
    void updateMenuKeys(const SDL_Event& event);

    // The last and the first key press, axis motion or button press of this frame; all
    // bytes zero (SDL_NOEVENT) when there was none.
    SDL_Event lastEvent;
    SDL_Event firstEvent;

    // Every key press of this frame, in order, for the name entry: a capital letter comes as
    // a shift and the letter's own press, often within one frame. Presses past the capacity
    // are not kept.
    static constexpr int kMaxFrameKeyDowns = 32;
    std::array<SDL_keysym, kMaxFrameKeyDowns> frameKeyDowns{};
    int frameKeyDownCount = 0;

private:
    // The last value seen on the axes bound to down, up, right and left, so that an axis
    // held beyond the threshold sets its menu key once.
    std::array<float, 4> previousAxis{};
    SDL_Joystick* joystick = nullptr;
    osgViewer::GraphicsWindow* window;
};

// SDL's name of a key code; "unknown key" for a code outside SDL's key table, as a damaged
// "keyconfig" may hold.
std::string keyName(int code);

// Hands one SDL event to the viewer's queue; false when the event type means nothing to it.
bool convertEvent(const SDL_Event& event, osgGA::EventQueue* queue);
