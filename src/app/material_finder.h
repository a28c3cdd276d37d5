#pragma once

#include <osg/Material>
#include <osg/NodeVisitor>
#include <osg/StateSet>
#include <osg/ref_ptr>

// Finds a model's first material, depth first, a node before its children and a node's own
// state set before its first drawable's. A state set without a material ends the search below
// it. Users copy what they find: the reader's cache shares the model.
class MaterialFinder : public osg::NodeVisitor {
public:
    MaterialFinder();

    void apply(osg::Node& node) override;

    // Null when the model has no material.
    osg::ref_ptr<osg::Material> getMaterial() const { return material_; }

    // The state set holding the material found; null until found.
    osg::ref_ptr<osg::StateSet> stateSet;

private:
    osg::ref_ptr<osg::Material> material_;
};

// A shallow copy of the model's first material, for a user that changes it; null for a null
// model or a model without material.
osg::ref_ptr<osg::Material> copyFirstMaterial(osg::Node* model);
