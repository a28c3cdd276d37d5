#pragma once

#include "output.h"

// Builds every model of assets/models/*.yaml and writes it: names without a folder go into
// the archive data/a.osga, names with one (data/fuusha2.osg) are files of their own.
void writeModels(const DatasetPaths& paths);
