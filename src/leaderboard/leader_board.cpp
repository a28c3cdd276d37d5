/*
 * Shows the table around the player's score and walks the dialogue for posting it. The constructor
 * builds the nodes once; after that they are only shown, hidden and given new texts. enter starts
 * in the connecting state, the next update runs the blocking fetch, and the rank and table size it
 * leaves behind choose the first question or message. From then on update passes input by state:
 * menu keys for the questions, typed keys for the name, any input for the closing messages.
 */
#include "leaderboard/leader_board.h"

#include <SDL.h>

#include "app/input_sdl.h"
#include "app/options.h"
#include "app/scene_builders.h"
#include "leaderboard/protocol.h"
#include "leaderboard_settings.h"
#include "screens/screen_text.h"
#include "world/score.h"
#include "world/world.h"

namespace {

constexpr char kTitleFont[] = "data/bfont.ttf";
constexpr char kMenuFont[] = "data/komatuna-p.ttf";
constexpr float kTextSize = 18.0f;
// Keys pressed this soon after a wait began are ignored.
constexpr float kInputWait = 0.5f;
// The name entry waits the rest of the half second after this.
constexpr float kNameEntryHeadStart = 0.2f;
constexpr float kRowSpacing = 25.0f;
// A table this full holds no score ranked beyond it.
constexpr int32_t kFullTable = 100;

const osg::Vec4 kRed(242.0f / 255.0f, 123.0f / 255.0f, 103.0f / 255.0f, 1.0f);

constexpr char kConnectingText[] = "Connecting to the leaderboard...";
constexpr char kPostQuestion[] = "Do you want to post your score?";
// handleMenuKeys tells the answers apart by these words, so answers that lead to different places
// must be worded differently.
constexpr char kYes[] = "yes";
constexpr char kNoToTitle[] = "no, go back to the title screen";
constexpr char kRetryConnection[] = "yes, try to connect again";
constexpr char kGiveUpToTitle[] = "no, give up and go back to the title screen";
constexpr char kRetrySubmission[] = "yes, retry";
constexpr char kGiveUp[] = "no, give up";

// The text node is the only store of the name being typed: each key press reads it back through
// here, edits it and sets it again.
std::string textOf(const osgText::Text* text)
{
    return text->getText().createUTF8EncodedString();
}

}  // namespace

LeaderBoard::LeaderBoard(Fsm* parent, const std::string& name, World* world)
    : IngameState(parent, name, world), baseUrl(leaderboard::settings::kBaseUrl)
{
    const osg::Vec2 size = viewportSize(world);
    width_ = size.x();
    height_ = size.y();
    const int w = static_cast<int>(width_);
    const int h = static_cast<int>(height_);
    osg::Camera* camera = addOverlayCamera(world);

    boardGeode = new osg::Geode;
    camera->addChild(boardGeode);
    boardGeode->setNodeMask(0);
    addScreenTitle(boardGeode, osg::Vec3(width_ / 2.0f, height_ - 50.0f, 0.0f), "Leaderboard");

    buildQuestion(camera, w, h);
    buildPressAnyKey(camera, w, h);
    buildNameEntry(camera, w, h);
    buildRows(camera, w, h);

    addOutlinedText(boardGeode, kMenuFont, osg::Vec3(width_ / 2.0f, 50.0f, 0.0f), 16.0f, osgText::Text::CENTER_TOP,
                    std::string("See the whole table at ") + leaderboard::settings::kBaseUrl);
    statusText = addOutlinedText(boardGeode, kTitleFont, osg::Vec3(width_ / 2.0f, height_ - 200.0f, 0.0f),
                                 kTextSize, osgText::Text::CENTER_TOP, "Can't connect to the server...");
    statusText->setColor(kRed);
    statusText->setMaximumWidth(width_ - 200.0f);
}

void LeaderBoard::buildQuestion(osg::Camera* camera, int w, int h)
{
    answerMenu = new Menu(camera);
    answerMenu->origin = osg::Vec3f(0.5f * static_cast<float>(w), static_cast<float>(h - 350), 0.0f);
    // Yes first, no second: setAnswers rewrites the two by index.
    answerMenu->addItem(kYes);
    answerMenu->addItem(kNoToTitle);
    questionGeode = new osg::Geode;
    camera->addChild(questionGeode);
    questionGeode->setNodeMask(0);
    questionText = addOutlinedText(questionGeode, kTitleFont,
                                   osg::Vec3(static_cast<float>(w / 2), static_cast<float>(h - 300), 0.0f),
                                   kTextSize, osgText::Text::CENTER_TOP, kPostQuestion);
    questionText->setMaximumWidth(static_cast<float>(w - 200));
}

void LeaderBoard::buildPressAnyKey(osg::Camera* camera, int w, int h)
{
    messageGeode = new osg::Geode;
    camera->addChild(messageGeode);
    // The low place is under the last row. The high one lies among the rows and serves the
    // connecting message, shown while they are blank.
    messageLowPosition = osg::Vec3f(static_cast<float>(w / 2), static_cast<float>(h - 300), 0.0f);
    messageHighPosition = osg::Vec3f(static_cast<float>(w / 2), static_cast<float>(h - 230), 0.0f);
    messageText = addOutlinedText(messageGeode, kTitleFont, messageLowPosition, kTextSize,
                                  osgText::Text::CENTER_TOP, "press any key to go back to the title screen");
    messageText->setMaximumWidth(static_cast<float>(w - 200));
    messageGeode->setNodeMask(0);
}

void LeaderBoard::buildNameEntry(osg::Camera* camera, int w, int h)
{
    nameGeode = new osg::Geode;
    nameGeode->setNodeMask(0);
    camera->addChild(nameGeode);
    const float x = static_cast<float>(w / 2);
    const float maximumWidth = static_cast<float>(w - 200);
    addOutlinedText(nameGeode, kTitleFont, osg::Vec3(x, static_cast<float>(h - 300), 0.0f), kTextSize,
                    osgText::Text::CENTER_TOP, "Enter your name:\n(please use only numbers and common letters)")
        ->setMaximumWidth(maximumWidth);
    // A name preset in the options file could hold anything: it starts as the entry would take it.
    const Options* options = Options::instance();
    const std::string preset = options ? leaderboard::admittedName(options->getName()) : "";
    // The name is aligned left and grows to the right, so it starts 80 units left of the middle.
    // The cursor shares this position, and placeCursor changes only its x.
    const osg::Vec3 namePosition(static_cast<float>(w / 2 - 80), static_cast<float>(h - 370), 0.0f);
    nameText = addOutlinedText(nameGeode, kTitleFont, namePosition, kTextSize,
                               osgText::Text::LEFT_BOTTOM_BASE_LINE, preset);
    cursorText =
        addOutlinedText(nameGeode, kTitleFont, namePosition, kTextSize, osgText::Text::LEFT_BOTTOM_BASE_LINE, "_");
    nameText->setMaximumWidth(maximumWidth);
    cursorText->setMaximumWidth(maximumWidth);
    placeCursor();
}

void LeaderBoard::buildRows(osg::Camera*, int, int)
{
    // y grows upwards: in a viewport 600 high the seven rows stand at 480, 455 and so on down to
    // 330.
    float y = height_ - 120.0f;
    for (int i = 0; i < kRows; ++i, y -= kRowSpacing) {
        // Both vectors grow together: one index means one row in each, which clearRows and setRow
        // rely on.
        rankTexts.push_back(makeRankText(osg::Vec3(200.0f, y, 0.0f)));
        scoreTexts.push_back(makeScoreText(osg::Vec3(width_ - 200.0f, y, 0.0f)));
    }
}

osgText::Text* LeaderBoard::makeRankText(const osg::Vec3& position)
{
    return addOutlinedText(boardGeode, kTitleFont, position, kTextSize, osgText::Text::LEFT_BOTTOM_BASE_LINE,
                           "0. nobody");
}

osgText::Text* LeaderBoard::makeScoreText(const osg::Vec3& position)
{
    return addOutlinedText(boardGeode, kTitleFont, position, kTextSize, osgText::Text::RIGHT_BOTTOM_BASE_LINE,
                           "99999999");
}

void LeaderBoard::placeCursor()
{
    const std::string name = textOf(nameText.get());
    const osg::Vec3 cursor = cursorText->getPosition();
    if (name.empty()) {
        // An empty text has no extent: the cursor stands where the name begins.
        cursorText->setPosition(osg::Vec3(nameText->getPosition().x(), cursor.y(), cursor.z()));
        return;
    }
    // A trailing space has no extent of its own: a dot stands in for the measure.
    if (name.back() == ' ')
        nameText->setText(name + ".");
    const float x = nameText->getBoundingBox().xMax();
    // The dot must go before anything reads the name again, or it would become part of what is
    // typed and sent.
    if (name.back() == ' ')
        nameText->setText(name);
    cursorText->setPosition(osg::Vec3(x, cursor.y(), cursor.z()));
}

// The name entry is left alone: it is hidden by the constructor or the last exit, and a name typed
// on an earlier visit still stands in it.
void LeaderBoard::enter()
{
    world->viewer->getCamera()->setClearColor(world->pauseClearColour);
    world->sceneGroup->setNodeMask(0);
    world->overlayGroup->setNodeMask(1);
    inputTimer = 0.0f;
    blink.reset();
    answerMenu->reset();
    // Taken once per visit: the same string goes into the request for the table, the player's row
    // and the submission.
    scoreString = std::to_string(world->score->total());
    boardGeode->setNodeMask(1);
    clearRows();
    messageGeode->setNodeMask(1);
    state = kConnecting;
    showMessage(kConnectingText, messageHighPosition);
    answerMenu->setNodeMask(0);
    questionGeode->setNodeMask(0);
    statusText->setText("");
}

// Hides whatever the dialogue had on show, so it serves from any state. The scene group stays
// hidden and the clear colour stays as enter set it.
void LeaderBoard::exit()
{
    world->overlayGroup->setNodeMask(0);
    questionGeode->setNodeMask(0);
    answerMenu->setNodeMask(0);
    boardGeode->setNodeMask(0);
    messageGeode->setNodeMask(0);
    nameGeode->setNodeMask(0);
}

void LeaderBoard::update(float dt)
{
    world->music.update(dt);
    if (state == kConnecting) {
        // Blocks until the reply or the time-out. A retry only sets the state and comes here on
        // the next update, which leaves a frame for the connecting message. Rank 101 in a table of
        // 100 is too low; rank 100, or any rank in a table of 99, is asked to post.
        if (!fetch(scoreString))
            setState(kConnectionFailed);
        else
            setState(rank > kFullTable && serverCount >= kFullTable ? kTooLow : kAskToPost);
        return;
    }
    // The connecting state has returned above, so the wait starts only after the fetch. The update
    // that completes it goes on to read the input, and later ones pass straight through until a
    // state sets the timer back.
    if (inputTimer < kInputWait) {
        inputTimer += dt;
        if (inputTimer < kInputWait)
            return;
    }
    switch (state) {
    case kRecorded:
    case kTooLow:
        if (Input::instance()->anyInput)
            toTitle();
        break;
    case kNameEntry:
        updateNameEntry(dt);
        break;
    default:
        handleMenuKeys();
        break;
    }
}

// Each case switches only the nodes that the states leading to it may have left wrong. A new
// transition has to be checked against what the target state does not touch.
void LeaderBoard::setState(int s)
{
    state = s;
    switch (s) {
    case kConnectionFailed:
        questionGeode->setNodeMask(1);
        answerMenu->setNodeMask(1);
        messageGeode->setNodeMask(0);
        setAnswers("Do you want to try again?", kRetryConnection, kGiveUpToTitle);
        break;
    case kSubmissionFailed:
        questionGeode->setNodeMask(1);
        answerMenu->setNodeMask(1);
        nameGeode->setNodeMask(0);
        messageGeode->setNodeMask(0);
        setAnswers("There was an error and your score could not be recorded.\nDo you want to try again?",
                   kRetrySubmission, kGiveUp);
        break;
    case kAskToPost:
        questionGeode->setNodeMask(1);
        answerMenu->setNodeMask(1);
        messageGeode->setNodeMask(0);
        nameGeode->setNodeMask(0);
        setAnswers(kPostQuestion, kYes, kNoToTitle);
        answerMenu->reset();
        break;
    case kRecorded:
        // Comes from the name entry, which has already hidden the question and the menu.
        messageGeode->setNodeMask(1);
        nameGeode->setNodeMask(0);
        // Starts the wait again, so that the Return that sent the name does not also close this
        // message.
        inputTimer = 0.0f;
        // Needs the row and rank of a successful fetch, and playerName set beforehand. "12. your
        // score" becomes "12. " and the name; the score beside it and the red colour stay.
        rankTexts[static_cast<std::size_t>(playerRow)]->setText(rankString + ". " + playerName);
        showMessage("Your score is recorded. \nPress any key to go the title screen...", messageLowPosition);
        break;
    case kNameEntry:
        nameGeode->setNodeMask(1);
        answerMenu->setNodeMask(0);
        questionGeode->setNodeMask(0);
        // The timer starts at 0.2 of 0.5, so presses in the next 0.3 seconds or so are dropped and
        // the one that chose the answer does not type or send anything.
        inputTimer = kNameEntryHeadStart;
        break;
    case kTooLow:
        messageGeode->setNodeMask(1);
        answerMenu->setNodeMask(0);
        questionGeode->setNodeMask(0);
        inputTimer = 0.0f;
        showMessage("Reach the score " + std::to_string(minimumScore) +
                        " to enter the leaderboard.\n\nPress any key to go the title screen...",
                    messageLowPosition);
        break;
    case kConnecting:
        messageGeode->setNodeMask(1);
        answerMenu->setNodeMask(0);
        questionGeode->setNodeMask(0);
        showMessage(kConnectingText, messageHighPosition);
        statusText->setText("");
        break;
    default:
        break;
    }
}

void LeaderBoard::showMessage(const std::string& text, const osg::Vec3f& position)
{
    messageText->setText(text);
    messageText->setPosition(position);
}

void LeaderBoard::setAnswers(const std::string& question, const std::string& yes, const std::string& no)
{
    questionText->setText(question);
    // Counts on the two items that buildQuestion added.
    const std::vector<osgText::Text*> answers = answerMenu->getItems();
    answers[0]->setText(yes);
    answers[1]->setText(no);
}

void LeaderBoard::handleMenuKeys()
{
    const auto& keys = Input::instance()->menuKeys;
    // One key per update: down wins over up, and either wins over a confirm in the same frame, so
    // an answer is not confirmed while the selection moves.
    if (keys[MENU_DOWN]) {
        answerMenu->next();
    } else if (keys[MENU_UP]) {
        answerMenu->prev();
    } else if (keys[MENU_CONFIRM]) {
        // Retrying a failed submission does not send at once: it reopens the name entry with the
        // name still there, to be changed or sent again with Return.
        const std::string answer = answerMenu->getSelectedText();
        if (answer == kYes || answer == kRetrySubmission)
            setState(kNameEntry);
        else if (answer == kRetryConnection)
            setState(kConnecting);
        else if (answer == kNoToTitle || answer == kGiveUp || answer == kGiveUpToTitle)
            toTitle();
    } else if (keys[MENU_ESCAPE]) {
        toTitle();
    }
}

void LeaderBoard::updateNameEntry(float dt)
{
    handleNameKeys();
    blink.advance(dt, cursorText.get());
}

void LeaderBoard::handleNameKeys()
{
    // Looked at before the typed keys and returned from, so the same press is not handled a second
    // time by handleNameKey and nothing typed in this frame is added.
    if (Input::instance()->menuKeys[MENU_ESCAPE]) {
        setState(kAskToPost);
        return;
    }
    // Only the SDL input lists the presses of a frame. With another input nothing can be typed,
    // and Escape above still works.
    const auto* input = dynamic_cast<const InputSDL*>(Input::instance());
    if (!input)
        return;
    // Every press of the frame in turn, until one of them leaves the entry.
    for (int i = 0; i < input->frameKeyDownCount && state == kNameEntry; ++i)
        handleNameKey(input->frameKeyDowns[static_cast<std::size_t>(i)]);
    // Once after all the presses, since only the final name decides where the cursor stands.
    placeCursor();
}

void LeaderBoard::handleNameKey(const SDL_keysym& key)
{
    std::string name = textOf(nameText.get());
    switch (key.sym) {
    case SDLK_BACKSPACE:
        if (!name.empty()) {
            // Takes off one byte, which is a whole character only while names hold single-byte
            // characters; the cast to char further down counts on the same.
            name.pop_back();
            nameText->setText(name);
        }
        break;
    case SDLK_RETURN:
        // Blocks the frame loop while the request runs. The name is remembered in the options only
        // after the server took it, and playerName is set before setState, which writes it into
        // the player's row.
        if (submit(name, scoreString)) {
            playerName = name;
            if (Options* options = Options::instance()) {
                options->setName(name);
                options->save();
            }
            setState(kRecorded);
        } else {
            setState(kSubmissionFailed);
        }
        break;
    case SDLK_SPACE:
        if (name.size() < leaderboard::kMaxNameLength) {
            name += ' ';
            nameText->setText(name);
        }
        break;
    case SDLK_ESCAPE:
        setState(kAskToPost);
        break;
    default:
        // sym names the key, unicode the character it typed, so capitals come from unicode. A
        // character that is not admitted, or one past the length limit, is dropped without a
        // message.
        if (leaderboard::isNameChar(static_cast<char16_t>(key.unicode)) && name.size() < leaderboard::kMaxNameLength) {
            name += static_cast<char>(key.unicode);
            nameText->setText(name);
        }
        break;
    }
}

void LeaderBoard::clearRows()
{
    // Blanks the texts only; the colours stay until setRow sets them.
    for (std::size_t i = 0; i < rankTexts.size(); ++i) {
        rankTexts[i]->setText("");
        scoreTexts[i]->setText("");
    }
    statusText->setText("");
}

// row must lie between 0 and kRows - 1, as it is not checked here. readReply keeps to that: with
// ten rows above the player and one below, it draws five, the player's and one, seven in all.
void LeaderBoard::setRow(int row, const std::string& rankAndName, const std::string& score, bool player)
{
    const osg::Vec4& colour = player ? kRed : kScreenTextColour;
    osgText::Text* rankText = rankTexts[static_cast<std::size_t>(row)];
    osgText::Text* scoreText = scoreTexts[static_cast<std::size_t>(row)];
    rankText->setText(rankAndName);
    scoreText->setText(score);
    // Set for ordinary rows too: the player's row can move from one fetch to the next, and the old
    // one would otherwise stay red.
    rankText->setColor(colour);
    scoreText->setColor(colour);
}

void LeaderBoard::toTitle()
{
    // state keeps its last value here; enter sets it back to connecting on the next visit.
    getParent()->changeState("outgame_menu");
}
