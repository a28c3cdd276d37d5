/*
 * Supplies the defaults a platform's application overrides; quit() only clears the flag its frame
 * loop tests.
 */
#include "app/application.h"

float Application::clampFrameDelta(float seconds)
{
    return seconds > kMaxFrameDelta ? kMaxFrameDelta : seconds;
}

int Application::run(int, char**)
{
    return 0;
}

void Application::onFKeyUp() {}

void Application::quit()
{
    running = false;
}

void Application::resize(int, int) {}
