#pragma once

#include "output.h"

// Writes property/hero.bin, the ship's 220-byte tuning record, from assets/hero.yaml.
void writeHeroRecord(const DatasetPaths& paths);
