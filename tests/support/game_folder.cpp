/*
 * Links the run data into a temporary folder, enters it and starts ALUT; destruction leaves the
 * folder before its TempFolder member goes.
 */
#include "support/game_folder.h"

#include <AL/alut.h>

#include "support/run_folder.h"

GameFolder::GameFolder()
    : dataHome("XDG_DATA_HOME", (folder.path() / "user").string()),
      previous(std::filesystem::current_path())
{
    linkRunData(folder.path());
    std::filesystem::current_path(folder.path());
    sound = alutInit(nullptr, nullptr) == AL_TRUE;
}

GameFolder::~GameFolder()
{
    if (sound)
        alutExit();
    std::filesystem::current_path(previous);
}
