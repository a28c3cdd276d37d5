#pragma once

#include "world/obj.h"

// Plain scenery: a model outlined in black.
class ObjScribe : public Obj {
public:
    ObjScribe();

    void readRecord(std::istream& in) override;
    void readYaml(const YAML::Node& node) override;

    // Level files name models as they were authored ("data/rock.osg"); the game reads them
    // from the archive ("data/a.osga/rock.ive").
    static std::string archiveModelName(std::string name);
};
