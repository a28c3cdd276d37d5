#include "support/game_run.h"

GameRun::GameRun(const Environment& extra)
{
    ChildProcess::Launch launch;
    launch.program = QUELON_BINARY;
    launch.folder = QUELON_RUN_DIR;
    launch.environment = {{"XDG_DATA_HOME", userData_.path().string()},
                          {"ALSOFT_DRIVERS", "null"},
                          {"LIBGL_ALWAYS_SOFTWARE", "1"}};
    for (const auto& [name, value] : extra)
        launch.environment[name] = value;
    launch.stdoutPath = streams_.file("stdout");
    launch.stderrPath = streams_.file("stderr");
    process_ = std::make_unique<ChildProcess>(launch);
}

std::string GameRun::errors() const
{
    return readWholeFile(streams_.file("stderr"));
}

std::string GameRun::output() const
{
    return readWholeFile(streams_.file("stdout"));
}
