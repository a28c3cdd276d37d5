/*
 * Builds small scene graphs and checks which material a search from the root picks. The visitor
 * goes depth first, looks at a node before its drawables and children, and lets the first state
 * set it meets decide the answer, even if that one holds no material. copyFirstMaterial is checked
 * on the same kind of graph, but hands out a separate object.
 */
#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>

#include "app/material_finder.h"

namespace {

// The state set comes back without an owner; the node or drawable it is given to takes the
// reference.
osg::StateSet* stateWithMaterial(osg::Material* material)
{
    auto* state = new osg::StateSet;
    state->setAttribute(material);
    return state;
}

// A null argument leaves the drawable without a state set. The geometry stays empty because only
// state matters to the search.
osg::Geode* geodeWithDrawableState(osg::StateSet* drawableState)
{
    auto* drawable = new osg::Geometry;
    drawable->setStateSet(drawableState);
    auto* geode = new osg::Geode;
    geode->addDrawable(drawable);
    return geode;
}

// Holds its own references, so the results stay valid after the finder is gone.
struct Found {
    osg::ref_ptr<osg::Material> material;
    osg::ref_ptr<osg::StateSet> stateSet;
};

// A fresh finder for each search keeps an earlier result from leaking into the next. The root must
// not be null.
Found find(osg::Node* root)
{
    MaterialFinder finder;
    root->accept(finder);
    return {finder.getMaterial(), finder.stateSet};
}

} // namespace

TEST(MaterialFinder, RootStateSetWithoutMaterialHidesDeeperMaterial)
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    // Any state set will do here; the lighting mode merely gives the root one that has no
    // material.
    root->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    auto* child = new osg::Group;
    child->setStateSet(stateWithMaterial(new osg::Material));
    root->addChild(child);

    const Found found = find(root.get());
    EXPECT_EQ(found.material, nullptr);
    // The root does have a state set, but it is reported only together with a material.
    EXPECT_EQ(found.stateSet, nullptr);
}

TEST(MaterialFinder, GeodeWithoutStateSetYieldsItsFirstDrawablesMaterial)
{
    osg::ref_ptr<osg::Material> material = new osg::Material;
    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::Geode* geode = geodeWithDrawableState(stateWithMaterial(material.get()));
    root->addChild(geode);

    const Found found = find(root.get());
    EXPECT_EQ(found.material, material);
    EXPECT_EQ(found.stateSet, geode->getDrawable(0)->getStateSet());
}

TEST(MaterialFinder, NodeComesBeforeItsChildrenAndItsDrawables)
{
    osg::ref_ptr<osg::Material> outer = new osg::Material;
    osg::ref_ptr<osg::Group> root = new osg::Group;
    auto* plain = new osg::Group;
    osg::Geode* geode = geodeWithDrawableState(stateWithMaterial(new osg::Material));
    geode->setStateSet(stateWithMaterial(outer.get()));
    plain->addChild(geode);
    auto* later = new osg::Group;
    // This group sits one level higher than the geode, so a breadth-first search would pick its
    // material instead. The geode's drawable carries a third one, which must lose to the geode's
    // own.
    later->setStateSet(stateWithMaterial(new osg::Material));
    root->addChild(plain);
    root->addChild(later);

    const Found found = find(root.get());
    EXPECT_EQ(found.material, outer);
    EXPECT_EQ(found.stateSet, geode->getStateSet());
}

TEST(MaterialFinder, ModelWithoutMaterialAnswersNull)
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->addChild(geodeWithDrawableState(nullptr));

    const Found found = find(root.get());
    EXPECT_EQ(found.material, nullptr);
    EXPECT_EQ(found.stateSet, nullptr);
}

TEST(CopyFirstMaterial, CopiesTheFirstMaterialAndAnswersNullWithoutOne)
{
    osg::ref_ptr<osg::Material> material = new osg::Material;
    material->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(0.2f, 0.4f, 0.6f, 1.0f));
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->addChild(geodeWithDrawableState(stateWithMaterial(material.get())));

    const osg::ref_ptr<osg::Material> copy = copyFirstMaterial(root.get());
    ASSERT_NE(copy, nullptr);
    // Compares pointers: the copy must be another object, so changing it leaves the model alone.
    EXPECT_NE(copy, material);
    EXPECT_EQ(copy->getDiffuse(osg::Material::FRONT), material->getDiffuse(osg::Material::FRONT));

    osg::ref_ptr<osg::Group> bare = new osg::Group;
    bare->addChild(geodeWithDrawableState(nullptr));
    EXPECT_EQ(copyFirstMaterial(bare.get()), nullptr);
    // A null root is allowed and gives null, as a model without a material does.
    EXPECT_EQ(copyFirstMaterial(nullptr), nullptr);
}
