#pragma once

#include <osg/Node>
#include <osg/ref_ptr>
#include <yaml-cpp/yaml.h>

#include <string>

#include "palette.h"

// Builds one model from its source entry (see assets/models/README.md): plain geometry with
// normals and no colours, the model's material on the root's state set, parts of another
// colour with a material of their own, and jointed parts driven by named animations.
osg::ref_ptr<osg::Node> buildModel(const std::string& name, const YAML::Node& source,
                                   const Palette& palette);
