#pragma once

#include "world/obj.h"

// The level's rail; its cone marker shows only in the level's initial view.
class Path : public Obj {
public:
    explicit Path(const osg::Matrixd& matrix);

    void reset() override;
    void restore() override;
    bool isSelectable() override;
    std::string getType() override;
    void writeRecord(std::ostream& out) override;
    void writeYaml(YAML::Emitter& out) override;
    void readRecord(std::istream& in) override;
    void readYaml(const YAML::Node& node) override;

    // The position of the rail's last key; false for a rail without keys (a fixed pose).
    bool lastPoint(osg::Vec3f& point) const;
};
