/*
 * Shows a fixed page of text and returns to whichever screen opened it. The page is laid out once
 * in the constructor for the viewport's size at that time and kept hidden; enter and exit only
 * switch masks. update keeps the music going and pops this state once the guard time is over and
 * there is input.
 */
#include "screens/help.h"

#include "app/input.h"
#include "app/scene_builders.h"
#include "screens/screen_text.h"
#include "world/world.h"

namespace {

// The key press that opened the page must not close it.
constexpr float kGuardSeconds = 0.5f;

// Each newline ends a paragraph; longer paragraphs are wrapped by the maximum width set in the
// constructor, so the text needs no breaks for a given screen size.
constexpr char kHelpText[] =
    "Welcome to quelon.\n"
    "\n"
    "Here is the basic information you'll need to play.\n"
    "\n"
    "You can shoot enemies with your laser and lock them with missiles.\n"
    "Your laser gun can be upgraded with bonuses. But if you get hit multiple times, It will downgrade.\n"
    "Hold the missile button (or key) to lock multiple enemies and release it to shoot the missiles. The more "
    "enemies you hit in one lock, the more points you earn. You can upgrade your stock of missiles with bonuses.\n"
    "Dash when you have to move fast from left to right or right to left.\n"
    "Lean the ship when you have to go through narrow sections.\n"
    "\n"
    "Destroy waves of enemies for bonuses:\n"
    "Purple stars for score.\n"
    "Blue stars for laser upgrade.\n"
    "Green stars for missile stock upgrade.\n"
    "Yellow stars to replenish your shield.\n"
    "\n"
    "If the shield gauge reaches zero, the game is over.\n"
    "If you can, please play with a joypad!\n"
    "\n"
    "\n"
    "Press a key to go back to the title screen.";

}  // namespace

Help::Help(Fsm* parent, const std::string& name, World* world) : IngameState(parent, name, world)
{
    const osg::Vec2 size = viewportSize(world);
    osg::Camera* camera = createHudCamera(size.x(), size.y(), 0);
    // With lighting on, the text's colours would depend on the lights instead of the values set
    // below.
    camera->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    world->overlayGroup->addChild(camera);

    textGeode = new osg::Geode;
    camera->addChild(textGeode);
    osgText::Text* text = addScreenText(textGeode, "data/bfont.ttf", osg::Vec3(50.0f, size.y() - 50.0f, 0.0f),
                                        14.0f, osgText::Text::LEFT_TOP, kHelpText);
    text->setBackdropType(osgText::Text::DROP_SHADOW_BOTTOM_RIGHT);
    text->setBackdropColor(kScreenTextColour);
    text->setBackdropOffset(0.1f);
    text->setColor(osg::Vec4(0.15f, 0.15f, 0.15f, 1.0f));
    text->setLineSpacing(0.15f);
    // Leaves 50 units on each side: at a width of 1024 the text starts at 50 and wraps at 974.
    text->setMaximumWidth(size.x() - 100.0f);
    textGeode->setNodeMask(0);
}

void Help::enter()
{
    world->sceneGroup->setNodeMask(0);
    world->overlayGroup->setNodeMask(1);
    // The same object serves every visit, so the guard has to start again here.
    timer = 0.0f;
    textGeode->setNodeMask(1);
}

void Help::update(float dt)
{
    world->music.update(dt);
    if (timer < kGuardSeconds)
        timer += dt;
    // Popping, unlike a change to a named state, needs no knowledge of which menu lies below.
    if (timer >= kGuardSeconds && Input::instance()->anyInput)
        getParent()->popState();
}

void Help::exit()
{
    // Only the page is hidden. The overlay group stays on and the scene off, so the screen below
    // must change them if it needs them otherwise.
    textGeode->setNodeMask(0);
}
