/*
 * Prepares an enemy's solid and outline passes for transparency and writes their alpha. Blending
 * and sorting are render state and are set up once when a fade begins; the alpha lives in the
 * materials and can be changed alone each frame.
 */
#include "enemies/behaviours/teleport_fade.h"

#include "enemies/enemy.h"

namespace {

void blendSorted(osg::StateSet* stateSet)
{
    if (!stateSet)
        return;
    stateSet->setMode(GL_BLEND, osg::StateAttribute::ON);
    // The hint sets a bin of its own, so it has to come before the bin details.
    stateSet->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    stateSet->setRenderBinDetails(1, "DepthSortedBin", osg::StateSet::USE_RENDERBIN_DETAILS);
}

}  // namespace

void setEnemyAlpha(Enemy* enemy, float alpha)
{
    // A model without a material has nothing to fade.
    if (const osg::ref_ptr<osg::Material> material = enemy->getMaterial())
        material->setAlpha(osg::Material::FRONT_AND_BACK, alpha);
    if (const osg::ref_ptr<osg::Material> outline = enemy->getOutlineMaterial())
        outline->setAlpha(osg::Material::FRONT_AND_BACK, alpha);
}

void beginTeleportFade(Enemy* enemy, float alpha)
{
    setEnemyAlpha(enemy, alpha);
    blendSorted(enemy->getSolidStateSet().get());
    blendSorted(enemy->getOutlineStateSet().get());
}
