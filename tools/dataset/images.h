#pragma once

#include "output.h"

// Paints every image of assets/images.yaml and writes it as an RGBA PNG.
void writeImages(const DatasetPaths& paths);
