/*
 * Shows a switch as a housing with a see-through light whose material changes colour when the
 * switch is hit. hit() sets the on flag, which the door reads to decide when to open, and reset()
 * clears it.
 */
#include "enemies/door/suicchi.h"

#include <osg/BlendFunc>

const osg::Vec4 Suicchi::kLightOff(0.6f, 0.0f, 0.0f, 0.7f);
const osg::Vec4 Suicchi::kLightOn(0.02f, 0.9f, 0.02f, 0.7f);

Suicchi::Suicchi(Level* level, osg::Matrixd matrix) : Enemy(level, matrix)
{
    loadModel("data/a.osga/suicchi.ive", this, osg::Vec4(0.1f, 0.1f, 0.1f, 1.0f));
    osg::ref_ptr<osg::Group> light = new osg::Group;
    // The second load points the inherited solidStateSet at the light; the housing's state set
    // lives on in the scene graph.
    loadModel("data/a.osga/suicchi_light.ive", light.get(), osg::Vec4(0.8f, 0.8f, 0.8f, 1.0f));
    osg::ref_ptr<osg::StateSet> lightState = new osg::StateSet;
    light->setStateSet(lightState);
    addChild(light);

    lightMaterial = new osg::Material;
    lightMaterial->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(0.8f, 0.04f, 0.09f, 0.7f));
    // OVERRIDE makes this material win over those set lower down in the loaded model, so
    // setLight() can recolour the whole light through one object.
    lightState->setAttributeAndModes(lightMaterial, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    // The light is see-through: blended, and drawn after the opaque scene, farthest first.
    lightState->setMode(GL_BLEND, osg::StateAttribute::ON);
    lightState->setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    lightState->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);

    // Half sizes: with the offset of 0.5 the box reaches from y -4.5 to 5.5.
    addMainBox(osg::Vec3f(3.0f, 5.0f, 2.0f), osg::Vec3f(0.0f, 0.5f, 0.0f), "suicchi_main");
}

osg::Node* Suicchi::getBodyNode()
{
    return this;
}

void Suicchi::reset()
{
    hitPoints = 1;
    enableBoxes();
    updateBoxes(this);
    on = false;
    setLight(kLightOff);
    pendingDamage = 0;
}

void Suicchi::restore() {}

void Suicchi::update(float) {}

std::string Suicchi::getType()
{
    return "Suicchi";
}

void Suicchi::hit(int, int)
{
    // At zero hit points missiles can no longer lock on. explode() is not called, so the switch
    // stays visible with its box on, and no kill is counted.
    hitPoints = 0;
    on = true;
    setLight(kLightOn);
}

void Suicchi::setLight(const osg::Vec4& colour)
{
    lightMaterial->setDiffuse(osg::Material::FRONT_AND_BACK, colour);
    lightMaterial->setAmbient(osg::Material::FRONT_AND_BACK, colour);
    // Emission does not depend on the scene's lights, so the colour shows even where none falls on
    // the switch.
    lightMaterial->setEmission(osg::Material::FRONT_AND_BACK, colour);
}
