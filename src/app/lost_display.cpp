#include "app/lost_display.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace {

int onLostDisplay(Display*)
{
    // Called inside an Xlib call, never in the middle of a file the game writes: nothing is
    // left half-written. No exit handler may run, since SDL's would wait on the connection.
    static const char kLine[] = "ApplicationSDL : the connection to the display is lost\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
    _exit(1);
}

}  // namespace

void endGameWhenDisplayIsLost()
{
    XSetIOErrorHandler(onLostDisplay);
}
