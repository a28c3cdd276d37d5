/*
 * Searches a model's graph for its first material and can hand out a private copy. The visitor
 * keeps both the material and its state set, and stops descending once it has them.
 */
#include "app/material_finder.h"

#include <osg/Geode>

namespace {

osg::Material* materialOf(osg::StateSet* stateSet)
{
    return dynamic_cast<osg::Material*>(stateSet->getAttribute(osg::StateAttribute::MATERIAL));
}

} // namespace

MaterialFinder::MaterialFinder()
    : osg::NodeVisitor(osg::NodeVisitor::TRAVERSE_ALL_CHILDREN)
{
}

void MaterialFinder::apply(osg::Node& node)
{
    // Siblings are still visited after a find, so this check is what keeps the first result.
    if (material_) {
        return;
    }
    if (osg::StateSet* own = node.getStateSet()) {
        if (osg::Material* material = materialOf(own)) {
            material_ = material;
            stateSet = own;
        }
        // Returns with or without a material, so the children are skipped either way.
        return;
    }
    if (osg::Geode* geode = node.asGeode(); geode && geode->getNumDrawables() > 0) {
        osg::Drawable* first = geode->getDrawable(0);
        osg::StateSet* drawableState = first ? first->getStateSet() : nullptr;
        if (osg::Material* material = drawableState ? materialOf(drawableState) : nullptr) {
            material_ = material;
            stateSet = drawableState;
            return;
        }
    }
    traverse(node);
}

osg::ref_ptr<osg::Material> copyFirstMaterial(osg::Node* model)
{
    if (!model) {
        return nullptr;
    }
    MaterialFinder finder;
    model->accept(finder);
    const osg::ref_ptr<osg::Material> found = finder.getMaterial();
    // The new material is a separate object, so changing its colours leaves the shared model
    // alone.
    return found ? new osg::Material(*found, osg::CopyOp::SHALLOW_COPY) : nullptr;
}
