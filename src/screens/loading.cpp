/*
 * Shows the waiting screen and drives the world's loading from its own update, so that frames go
 * on being drawn between steps. The constructor builds a hidden text node and a warm-up camera
 * over both the scene and overlay groups; enter shows the text over black and restarts the
 * counters. Once both loaders report that they are done, update draws everything once and changes
 * to the title.
 */
#include "screens/loading.h"

#include "app/application.h"
#include "app/input.h"
#include "app/scene_builders.h"
#include "screens/screen_text.h"
#include "world/world.h"

namespace {

constexpr float kDotPeriod = 0.5f;
constexpr int kMaxDots = 3;

}  // namespace

Loading::Loading(Fsm* parent, const std::string& name, World* world)
    : IngameState(parent, name, world)
{
    const osg::Vec2 size = viewportSize(world);
    osg::Camera* camera = createHudCamera(size.x(), size.y(), 0);
    world->overlayGroup->addChild(camera);

    node = new osg::Geode;
    node->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    camera->addChild(node);
    node->setNodeMask(0);

    // The dots start exactly where "please wait" ends.
    const osg::Vec3 position(0.55f * size.x(), 0.5f * size.y(), 0.0f);
    waitText = addScreenText(node, "data/bfont.ttf", position, 20.0f,
                             osgText::Text::RIGHT_BASE_LINE, "please wait");
    dotsText = addScreenText(node, "data/bfont.ttf", position, 20.0f,
                             osgText::Text::LEFT_BASE_LINE, "...");
    for (osgText::Text* text : {waitText.get(), dotsText.get()}) {
        text->setBackdropColor(kBackdropColour);
        text->setBackdropOffset(0.14f);
    }
    warmUp = new WarmUpCamera({world->sceneGroup.get(), world->overlayGroup.get()});
    world->viewer->getSceneData()->asGroup()->addChild(warmUp);
}

void Loading::enter()
{
    dotTimer = 0.0f;
    frames = 0;
    dots = 0;
    world->viewer->getCamera()->setClearColor(osg::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // The scene stays hidden while its contents are still being loaded.
    world->sceneGroup->setNodeMask(0);
    world->overlayGroup->setNodeMask(1);
    node->setNodeMask(1);
}

void Loading::update(float dt)
{
    if (Input::instance()->menuKeys[MENU_ESCAPE]) {
        Application::instance()->quit();
        return;
    }
    dotTimer += dt;
    // On enter dots is 0 while the text still holds what it last showed, "..." the first time; the
    // steps then run ".", "..", "...", "" and start again.
    if (dotTimer > kDotPeriod) {
        dotTimer = 0.0f;
        if (++dots > kMaxDots)
            dots = 0;
        dotsText->setText(std::string(dots, '.'));
    }
    // The first frame only shows the screen, before any loading work.
    if (frames == 0) {
        frames = 1;
        return;
    }
    // The short circuit holds the levels back until the resources are done. Later frames call
    // loadResourcesStep again, so it must go on returning true once finished.
    if (!world->loadResourcesStep() || !world->loadLevelsStep())
        return;
    // Everything loaded is drawn once before the title's first frame, not first in play.
    warmUp->drawOnce();
    getParent()->changeState("outgame_menu");
    ++frames;
}

void Loading::exit()
{
    world->overlayGroup->setNodeMask(0);
    node->setNodeMask(0);
}
