/*
 * Shows the result of a finished game and passes the player on to the leaderboard. The constructor
 * builds the whole overlay once, with placeholder statistics, and leaves the text hidden. Each
 * enter then restarts the timer and the blink, writes the real figures from the world's score over
 * the placeholders and saves a new best. update waits out the guard time before it accepts input,
 * and exit hides the overlay again.
 */
#include "screens/gameover.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/input.h"
#include "app/options.h"
#include "app/scene_builders.h"
#include "screens/screen_text.h"
#include "world/score.h"
#include "world/world.h"

namespace {

// Input this soon after the game ended is still the key press that ended it.
constexpr float kGuardSeconds = 0.5f;
// Two empty items come first, so the five statistics fill items 2 to 6 and the empty item 7 stays
// as it is. The constructor's list and the lines in enter must keep this layout.
constexpr int kFirstStatistic = 2;

template <class T>
std::string labelled(const char* label, T value)
{
    std::ostringstream text;
    text << label << value;
    return text.str();
}

}  // namespace

Gameover::Gameover(Fsm* parent, const std::string& name, World* world) : IngameState(parent, name, world)
{
    const osg::Vec2 size = viewportSize(world);
    const float w = size.x();
    const float h = size.y();
    osg::Camera* camera = addOverlayCamera(world);

    menu = new Menu(camera);
    menu->setColours(kScreenTextColour, kScreenTextColour);
    menu->origin = osg::Vec3f(0.5f * w, 0.6f * h, 0.0f);
    for (const char* item : {"", "", "score : 12", "time : 10", "precision : 3%", "biggest combo : 2",
                             "enemies shot down : 1", ""})
        menu->addItem(item);

    textGeode = new osg::Geode;
    camera->addChild(textGeode);
    addScreenTitle(textGeode, osg::Vec3(0.5f * w, h - 100.0f, 0.0f), "Game Over");
    osgText::Text* prompt = addOutlinedText(textGeode, "data/bfont.ttf", osg::Vec3(0.5f * w, 80.0f, 0.0f), 18.0f,
                                            osgText::Text::CENTER_BOTTOM_BASE_LINE, "press any key");
    cursor = addOutlinedText(textGeode, "data/bfont.ttf", osg::Vec3(), 18.0f, osgText::Text::LEFT_BOTTOM_BASE_LINE,
                             "_");
    // The width is set before the prompt's box is read below, because a line break would move the
    // right edge that the cursor is placed at.
    for (osgText::Text* text : {prompt, cursor.get()})
        text->setMaximumWidth(w - 200.0f);
    // Right after "press any key".
    cursor->setPosition(osg::Vec3(prompt->getBoundingBox().xMax(), 80.0f, 0.0f));
    textGeode->setNodeMask(0);
}

void Gameover::enter()
{
    // With the scene masked out, this colour is the background behind the text.
    world->viewer->getCamera()->setClearColor(world->pauseClearColour);
    world->sceneGroup->setNodeMask(0);
    world->overlayGroup->setNodeMask(1);
    menu->setNodeMask(1);
    timer = 0.0f;

    const Score& score = *world->score;
    const uint32_t total = score.total();
    // Cut to two decimals, not rounded: 0.98769 becomes 9876, then 98.76.
    const float precision = static_cast<float>(static_cast<int>(score.getPrecision() * 10000.0f)) / 100.0f;
    const std::string lines[] = {
        labelled("score : ", total),
        labelled("time : ", score.time),
        labelled("precision : ", precision) + "%",
        labelled("biggest combo : ", score.maxCombo),
        labelled("enemies shot down : ", score.kills),
    };
    const std::vector<osgText::Text*> items = menu->getItems();
    for (std::size_t i = 0; i < std::size(lines); ++i)
        items[kFirstStatistic + i]->setText(lines[i]);

    // A score that only equals the best is not written again.
    if (total > static_cast<uint32_t>(score.best))
        saveBestScore(total);
    blink.reset();
    textGeode->setNodeMask(1);
}

void Gameover::update(float dt)
{
    blinkCursor(dt);
    world->music.update(dt);
    // The timer stops growing once the guard has passed. The frame that crosses it can already
    // accept input.
    if (timer < kGuardSeconds)
        timer += dt;
    if (timer >= kGuardSeconds && Input::instance()->anyInput)
        getParent()->changeState("leaderboard");
}

void Gameover::blinkCursor(float dt)
{
    blink.advance(dt, cursor.get());
}

void Gameover::saveBestScore(unsigned int score)
{
    const std::string folder = Options::saveFolder();
    if (folder.empty())
        return;
    // Raised before the file is written, so the new best holds for this session even if the write
    // fails.
    world->score->best = static_cast<int32_t>(score);
    // Written beside the old file and renamed over it: a failed write leaves the old one whole.
    const std::string file = folder + ".s";
    const std::string fresh = file + ".new";
    // Lowest byte first whatever the machine's own order: 1000 is stored as E8 03 00 00.
    const unsigned char bytes[] = {static_cast<unsigned char>(score), static_cast<unsigned char>(score >> 8),
                                   static_cast<unsigned char>(score >> 16), static_cast<unsigned char>(score >> 24)};
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    // Closing flushes the stream and sets its fail state on an error, so the test below covers
    // opening, writing and flushing. It must come before the rename, or an incomplete file could
    // replace the old one.
    out.close();
    if (!out || std::rename(fresh.c_str(), file.c_str()) != 0)
        std::remove(fresh.c_str());
}

void Gameover::exit()
{
    // The scene's mask and the clear colour stay as enter set them; the next screen has to set its
    // own.
    world->overlayGroup->setNodeMask(0);
    menu->setNodeMask(0);
    textGeode->setNodeMask(0);
}
