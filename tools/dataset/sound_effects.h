#pragma once

#include "output.h"

// Synthesises the effects of assets/sounds.yaml into 16-bit mono PCM WAV files.
void writeSoundEffects(const DatasetPaths& paths);
