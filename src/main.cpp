#include <osg/Notify>

#include <exception>
#include <iostream>

#include "app/application_sdl.h"

int main()
{
    osg::setNotifyLevel(osg::WARN);
    // Lives until the process ends, like everything it creates.
    Application* application = new ApplicationSDL;
    try {
        application->run(0, nullptr);
    } catch (const std::exception& e) {
        std::cerr << "Main : An exception has occured: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
