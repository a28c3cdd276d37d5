/*
 * Hides the game behind a menu and puts it back on leaving. enter swaps in the pause colour and
 * the overlay, and exit undoes both; pause and resume touch just the menu and the title, so a
 * screen pushed from here finds the scene still hidden. update turns one key a frame into a move,
 * a pop or a choice, and choose acts on the text of the selected item.
 */
#include "screens/ingame_menu.h"

#include "app/input.h"
#include "app/scene_builders.h"
#include "screens/screen_text.h"
#include "world/world.h"

IngameMenu::IngameMenu(Fsm* parent, const std::string& name, World* world)
    : IngameState(parent, name, world)
{
    const osg::Vec2 size = viewportSize(world);
    osg::Camera* camera = addOverlayCamera(world);

    titleNode = new osg::Geode;
    camera->addChild(titleNode);
    addScreenTitle(titleNode, osg::Vec3(0.5f * size.x(), size.y() - 30.0f, 0.0f), "Pause");
    titleNode->setNodeMask(0);

    menu = new Menu(camera);
    // Set before the items are added, because addItem reads it: at a height of 600 they stand at
    // 330, 310, 290, 270 and 250.
    menu->origin = osg::Vec3f(0.5f * size.x(), 0.55f * size.y(), 0.0f);
    for (const char* item : {"resume game", "controls", "options", "help", "return to title"})
        menu->addItem(item);
}

void IngameMenu::show(bool shown)
{
    menu->setNodeMask(shown ? 1 : 0);
    titleNode->setNodeMask(shown ? 1 : 0);
}

void IngameMenu::enter()
{
    osg::Camera* camera = world->viewer->getCamera();
    // Read before it is overwritten, for exit to put back.
    savedClearColour = camera->getClearColor();
    camera->setClearColor(world->pauseClearColour);
    world->sceneGroup->setNodeMask(0);
    world->overlayGroup->setNodeMask(1);
    show(true);
    menu->reset();
}

void IngameMenu::update(float)
{
    const auto& keys = Input::instance()->menuKeys;
    if (keys[MENU_ESCAPE])
        getParent()->popState();
    else if (keys[MENU_DOWN])
        menu->next();
    else if (keys[MENU_UP])
        menu->prev();
    else if (keys[MENU_CONFIRM])
        choose(menu->getSelectedText());
}

void IngameMenu::choose(const std::string& item)
{
    Fsm* screens = getParent();
    // These strings must match the constructor's items letter for letter; an unmatched one does
    // nothing.
    if (item == "resume game") {
        screens->popState();
    } else if (item == "controls") {
        screens->pushState("control_menu");
    } else if (item == "options") {
        screens->pushState("options");
    } else if (item == "help") {
        screens->pushState("help");
    } else if (item == "return to title") {
        // Leave the game as well as the pause screen, so the title is the only screen.
        screens->popState();
        screens->changeState("outgame_menu");
    }
}

void IngameMenu::exit()
{
    world->sceneGroup->setNodeMask(1);
    world->overlayGroup->setNodeMask(0);
    show(false);
    world->viewer->getCamera()->setClearColor(savedClearColour);
}

bool IngameMenu::pause()
{
    show(false);
    return true;
}

void IngameMenu::resume()
{
    show(true);
    menu->reset();
}
