/*
 * Builds the title screen once, hidden, then shows and hides it through node masks as the state is
 * entered, covered, uncovered and left. Each update advances the world's title flight, then the
 * music timer, then acts on at most one key. choose either replaces this state with the game or
 * pushes another screen on top. pause and resume serve the second route and keep the music timer,
 * where exit stops the music and enter starts the wait afresh.
 */
#include "screens/outgame_menu.h"

#include <osg/Material>

#include "app/application.h"
#include "app/input.h"
#include "app/scene_builders.h"
#include "screens/screen_text.h"
#include "world/world.h"

namespace {

constexpr float kFirstMusicDelay = 1.5f;
constexpr float kMusicRepeatDelay = 7.0f;
constexpr float kBarHalfHeight = 80.0f;

}  // namespace

OutgameMenu::OutgameMenu(Fsm* parent, const std::string& name, World* world)
    : IngameState(parent, name, world)
{
    const osg::Vec2 size = viewportSize(world);
    const float w = size.x();
    const float h = size.y();
    osg::Camera* camera = addOverlayCamera(world);
    // Nothing here is drawn behind anything else of the title: clearing the depth of the whole
    // screen under the fly-through every frame would only cost time.
    camera->setClearMask(0);
    // With depth neither cleared nor tested, whatever depth the scene left cannot hide the title;
    // overlaps are settled by draw order.
    camera->getOrCreateStateSet()->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    titleNode = new osg::Geode;
    titleNode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    camera->addChild(titleNode);
    titleNode->setNodeMask(0);

    titleText = addScreenText(titleNode, "data/bfont.ttf", osg::Vec3(0.5f * w, h - 180.0f, 0.0f),
                              36.0f, osgText::Text::CENTER_CENTER, "Quelon");
    titleText->setBackdropType(osgText::Text::DROP_SHADOW_BOTTOM_RIGHT);
    titleText->setBackdropColor(kBackdropColour);
    titleText->setBackdropOffset(0.14f);
    addScreenText(titleNode, "data/bfont.ttf", osg::Vec3(0.5f * w, 8.0f, 0.0f), 10.0f,
                  osgText::Text::CENTER_BOTTOM_BASE_LINE,
                  "Built from its own sources: every model, sound and tune is generated.");
    addScreenText(titleNode, "data/bfont.ttf", osg::Vec3(w - 2.0f, 2.0f, 0.0f), 7.0f,
                  osgText::Text::RIGHT_BOTTOM_BASE_LINE, "1.0.2");
    creditsText = addScreenText(titleNode, "data/bfont.ttf", osg::Vec3(0.5f * w, 30.0f, 0.0f), 12.0f,
                                osgText::Text::CENTER_BOTTOM_BASE_LINE,
                                "A rail shooter in OpenSceneGraph, SDL, OpenAL and Bullet.");

    menu = new Menu(camera);
    // choose matches these exact texts, so a renamed or added item needs its branch there; an
    // unmatched one does nothing.
    for (const char* item : {"play", "controls", "options", "help", "quit"})
        menu->addItem(item);

    // Dark bands over the bottom and the top of the screen.
    osg::ref_ptr<osg::StateSet> barState = new osg::StateSet;
    barState->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    osg::ref_ptr<osg::Material> dark = new osg::Material;
    const osg::Vec4 grey(0.1f, 0.1f, 0.1f, 1.0f);
    dark->setEmission(osg::Material::FRONT_AND_BACK, grey);
    dark->setDiffuse(osg::Material::FRONT_AND_BACK, grey);
    dark->setAmbient(osg::Material::FRONT_AND_BACK, grey);
    barState->setAttributeAndModes(dark, osg::StateAttribute::ON);
    for (float y : {0.0f, h}) {
        osg::Geometry* bar = createQuadGeometry(osg::Vec3f(0.0f, y, -1.0f), osg::Vec3f(w, 0.0f, 0.0f),
                                                osg::Vec3f(0.0f, kBarHalfHeight, 0.0f), nullptr, false);
        bar->setStateSet(barState);
        titleNode->addDrawable(bar);
    }
}

void OutgameMenu::enter()
{
    world->viewer->getCamera()->setClearColor(osg::Vec4(0.2f, 0.184314f, 0.258824f, 1.0f));
    world->sceneGroup->setNodeMask(1);
    world->startMenu();
    world->overlayGroup->setNodeMask(1);
    menu->setNodeMask(1);
    titleNode->setNodeMask(1);
    musicDelay = kFirstMusicDelay;
    musicWaiting = 1;
    menu->reset();
}

void OutgameMenu::updateMusic(float dt)
{
    // musicWaiting is 0 while the track plays and 1 while the delay runs down. When the stream
    // finishes, the 7 s start counting in the next update.
    if (musicWaiting == 0) {
        world->music.update(dt);
        if (world->music.getStream(0)->isFinished()) {
            musicWaiting = 1;
            musicDelay = kMusicRepeatDelay;
        }
        return;
    }
    musicDelay -= dt;
    // The first update to reach zero or below starts the track: with 0.01 s left, a frame of 0.016
    // s starts it at once.
    if (musicDelay <= 0.0f) {
        world->music.stop(0);
        world->music.play(0);
        musicWaiting = 0;
    }
}

void OutgameMenu::update(float dt)
{
    world->updateMenu(dt);
    // Comes before the keys, so a track started in this frame cannot follow the stopAll of an exit
    // that the same frame's choice causes.
    updateMusic(dt);

    const auto& keys = Input::instance()->menuKeys;
    if (keys[MENU_DOWN])
        menu->next();
    else if (keys[MENU_UP])
        menu->prev();
    else if (keys[MENU_CONFIRM])
        choose(menu->getSelectedText());
    else if (keys[MENU_ESCAPE])
        Application::instance()->quit();
}

void OutgameMenu::choose(const std::string& item)
{
    if (item == "play")
        getParent()->changeState("play");
    else if (item == "controls")
        getParent()->pushState("control_menu");
    else if (item == "options")
        getParent()->pushState("options");
    else if (item == "help")
        getParent()->pushState("help");
    else if (item == "quit")
        Application::instance()->quit();
}

void OutgameMenu::exit()
{
    world->overlayGroup->setNodeMask(0);
    menu->setNodeMask(0);
    titleNode->setNodeMask(0);
    world->music.stopAll();
}

bool OutgameMenu::pause()
{
    // Hides just the title's own nodes. Both groups keep their masks and the music is not stopped,
    // unlike in exit.
    menu->setNodeMask(0);
    titleNode->setNodeMask(0);
    return true;
}

void OutgameMenu::resume()
{
    menu->setNodeMask(1);
    titleNode->setNodeMask(1);
    // The screen above may have changed the group masks, so both are set again rather than
    // assumed.
    world->overlayGroup->setNodeMask(1);
    world->sceneGroup->setNodeMask(1);
    // musicWaiting and musicDelay are left alone, so a wait with 3 s to go is not set back to 1.5
    // or 7 s.
    world->music.resume(0);
    menu->reset();
}
