#pragma once

#include "output.h"

// Copies the fonts named in assets/fonts.yaml from the system's font packages.
void writeFonts(const DatasetPaths& paths);
