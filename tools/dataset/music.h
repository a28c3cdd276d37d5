#pragma once

#include "output.h"

// Renders every track of assets/music/*.yaml and encodes it as Ogg Vorbis.
void writeMusic(const DatasetPaths& paths);
