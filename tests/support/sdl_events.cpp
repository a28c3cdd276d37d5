/*
 * Builds key and joystick events and queues them. Each event starts zeroed, so fields left unset,
 * such as the device index, are 0.
 */
#include "support/sdl_events.h"

#include <gtest/gtest.h>

SDL_Event keyEvent(Uint8 type, SDLKey key)
{
    SDL_Event event{};
    event.type = type;
    // Derived from the type, so that the two agree.
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event axisEvent(int axis, Sint16 value)
{
    SDL_Event event{};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.axis = static_cast<Uint8>(axis);
    event.jaxis.value = value;
    return event;
}

SDL_Event buttonEvent(int button)
{
    SDL_Event event{};
    event.type = SDL_JOYBUTTONDOWN;
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = SDL_PRESSED;
    return event;
}

void push(SDL_Event event)
{
    // SDL copies the event into its queue, so a pointer to the parameter is enough.
    EXPECT_EQ(SDL_PushEvent(&event), 0) << SDL_GetError();
}
