#pragma once

// Makes a lost X display (a server restart, a dropped remote session) end the game at once
// with status 1. Xlib's own handler calls exit(), whose SDL_Quit then waits on the dead
// connection for good.
void endGameWhenDisplayIsLost();
