// quelon-dataset <assets folder> <run folder>: writes the game's data set.
#include <exception>
#include <iostream>

#include "actions.h"
#include "fonts.h"
#include "hero_record.h"
#include "images.h"
#include "models.h"
#include "music.h"
#include "output.h"
#include "sound_effects.h"

// Accepts exactly two arguments, then runs the writers one after another, each given the same two
// folders. The first exception ends the run, and nothing already written is taken back. Returns 0
// on success, 1 on a failure and 2 on wrong usage.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: quelon-dataset <assets folder> <run folder>" << std::endl;
        return 2;
    }
    const DatasetPaths paths{argv[1], argv[2]};
    try {
        writeFonts(paths);
        writeModels(paths);
        writeImages(paths);
        writeSoundEffects(paths);
        writeMusic(paths);
        writeHeroRecord(paths);
        writeActions(paths);
    } catch (const std::exception& e) {
        std::cerr << "quelon-dataset : " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
