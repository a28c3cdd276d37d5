/*
 * Fills the working folder completely before the binary starts in it, as the child may read those
 * files at once. Both output streams go to files in a third folder, apart from what the game sees,
 * and can be read while it runs.
 */
#include "support/game_run.h"

#include "support/run_folder.h"

GameRun::GameRun() : GameRun(Setup{}) {}

GameRun::GameRun(const Setup& setup)
{
    if (setup.levelFiles.empty())
        linkRunData(working_.path());
    else
        linkRunDataReplacingLevels(working_.path(), setup.levelFiles);
    for (const auto& [name, bytes] : setup.workingFiles)
        writeWholeFile(working_.path() / name, bytes);

    ChildProcess::Launch launch;
    launch.program = setup.program.empty() ? QUELON_BINARY : setup.program;
    launch.folder = working_.path().string();
    launch.environment = {{"XDG_DATA_HOME", userData_.path().string()},
                          {"ALSOFT_DRIVERS", "null"},
                          {"LIBGL_ALWAYS_SOFTWARE", "1"}};
    // Applied after the defaults, so a setup's entry wins: ALSOFT_DRIVERS mapped to nothing
    // removes the null device choice.
    for (const auto& [name, value] : setup.environment)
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
