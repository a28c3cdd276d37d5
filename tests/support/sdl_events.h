#pragma once

#include <SDL.h>

// SDL 1.2 events as the devices would send them, for tests to push.
SDL_Event keyEvent(Uint8 type, SDLKey key);
SDL_Event axisEvent(int axis, Sint16 value);
SDL_Event buttonEvent(int button);

// Queues the event for SDL's next poll; a failure fails the test.
void push(SDL_Event event);
