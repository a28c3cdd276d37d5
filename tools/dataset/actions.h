#pragma once

#include "output.h"

// Writes property/fish.action.bin, the keyframe paths of the fish and the twin-core boss,
// from assets/fish_action.yaml.
void writeActions(const DatasetPaths& paths);
