#include "screens/loading.h"

#include "app/application.h"
#include "app/input.h"
#include "app/scene_builders.h"
#include "world/world.h"

namespace {

const osg::Vec4 kTextColour(242.0f / 255.0f, 237.0f / 255.0f, 220.0f / 255.0f, 1.0f);
constexpr float kDotPeriod = 0.5f;
constexpr int kMaxDots = 3;

}  // namespace

Loading::Loading(Fsm* parent, const std::string& name, World* world)
    : IngameState(parent, name, world)
{
    const osg::Viewport* viewport = world->viewer->getCamera()->getViewport();
    const float width = static_cast<float>(viewport->width());
    const float height = static_cast<float>(viewport->height());

    osg::ref_ptr<osg::Camera> camera = createHudCamera(width, height, 0);
    world->overlayGroup->addChild(camera);

    node = new osg::Geode;
    node->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    camera->addChild(node);
    node->setNodeMask(0);

    waitText = buildText("please wait", osgText::Text::RIGHT_BASE_LINE, width, height);
    dotsText = buildText("...", osgText::Text::LEFT_BASE_LINE, width, height);
}

osg::ref_ptr<osgText::Text> Loading::buildText(const std::string& text,
                                               osgText::Text::AlignmentType alignment, float width,
                                               float height)
{
    osg::ref_ptr<osgText::Text> label = new osgText::Text;
    node->addDrawable(label);
    label->setAlignment(alignment);
    label->setBackdropColor(osg::Vec4(0.2f, 0.2f, 0.2f, 1.0f));
    label->setBackdropOffset(0.14f);
    label->setFont("data/bfont.ttf");
    label->setPosition(osg::Vec3(0.55f * width, 0.5f * height, 0.0f));
    label->setText(text);
    label->setCharacterSize(20.0f);
    label->setFontResolution(20, 20);
    label->setColor(kTextColour);
    return label;
}

void Loading::enter()
{
    dotTimer = 0.0f;
    frames = 0;
    dots = 0;
    world->viewer->getCamera()->setClearColor(osg::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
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
    if (!world->loadResourcesStep() || !world->loadLevelsStep())
        return;
    getParent()->changeState("outgame_menu");
    ++frames;
}

void Loading::exit()
{
    world->overlayGroup->setNodeMask(0);
    node->setNodeMask(0);
}
