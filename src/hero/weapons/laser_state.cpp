/*
 * Gives a gun's node the render state that the shots below it inherit.
 */
#include "hero/weapons/laser_state.h"

#include <osg/BlendFunc>
#include <osg/Depth>
#include <osg/StateSet>

void applyLaserState(osg::Node* gun)
{
    osg::StateSet* state = gun->getOrCreateStateSet();
    state->setMode(GL_BLEND, osg::StateAttribute::ON);
    // The hint resets the bin, so it comes before the bin details.
    state->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    // OVERRIDE makes this blend function win over one set further down, unless that one is
    // protected.
    state->setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
                                osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    // Depth is tested but not written: solid things in front still hide a shot, while shots do not
    // cut holes into each other.
    state->setAttribute(new osg::Depth(osg::Depth::LEQUAL, 0.0, 1.0, false));
    state->setRenderBinDetails(1, "DepthSortedBin", osg::StateSet::USE_RENDERBIN_DETAILS);
}
