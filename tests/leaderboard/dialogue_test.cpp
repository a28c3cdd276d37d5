// The leaderboard screen's dialogue driven by real SDL key events through the game's input:
// the questions, the waits, the name entry and its cursor, the ways out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "world/score.h"

namespace {

using Frames = std::vector<std::vector<SDL_Event>>;

const char kPostQuestion[] = "Do you want to post your score?";
// Compared as a whole, so the space before the line break counts.
const char kRecorded[] = "Your score is recorded. \nPress any key to go the title screen...";

// A reply of the reference layout: an empty table, the score alone at rank 1.
const char kAloneReply[] = "0\n\n1\n0\n0\n\n";

// Has the same path as the servers' own addresses, so a failure comes from the closed port and not
// from a different URL.
std::string noServer()
{
    return "http://127.0.0.1:" + std::to_string(closedPort()) + "/quelon/leaderboard/";
}

// The options file as the game writes it: four flags, the name after its length, the
// resolution's index.
std::string optionsFileWith(const std::string& name)
{
    // For "ACE 7" this gives the bytes 1, 1, 1, 0, 5, the five characters and a final 0, 11 bytes
    // in all. The braces choose the constructor that takes a list of characters. The length has a
    // single byte, which is ample for the names used here.
    return std::string{1, 1, 1, 0, static_cast<char>(name.size())} + name + std::string(1, '\0');
}

std::string bodyOfOptions()
{
    return readWholeFile(Options::saveFolder() + "options");
}

// Adds the checks that several tests share. They look at hidden nodes as well as shown ones,
// because a state that forgets to hide its predecessor's texts would draw over them.
class Dialogue : public DialogueTest {
protected:
    // The screen shows and sends the sum of the three parts: 1000, 200 and 34 appear as 1234.
    // Tests call this before entering the screen.
    void scoreOf(int timePoints, int distancePoints, int points)
    {
        fixture.world->score->timePoints = timePoints;
        fixture.world->score->distancePoints = distancePoints;
        fixture.world->score->points = points;
    }

    // Where the name's text ends, were it this text.
    float extentOf(const std::string& text) const
    {
        // The probe is a copy of the name's text, so it has the same font, size and position, and
        // measuring another string on it leaves the screen untouched. The result is an x
        // coordinate, comparable with cursorX, and not a width.
        osg::ref_ptr<osgText::Text> probe = new osgText::Text(*board->nameText, osg::CopyOp::SHALLOW_COPY);
        probe->setText(text);
        return probe->getBoundingBox().xMax();
    }

    void expectLeftForTheTitle()
    {
        EXPECT_EQ(current(), "outgame_menu");
        EXPECT_EQ(fixture.world->overlayGroup->getNodeMask(), 0u);
        // The casts give the list one element type; the members point to different node classes,
        // from which none could be deduced.
        for (const osg::Node* node : {static_cast<const osg::Node*>(board->boardGeode.get()),
                                      static_cast<const osg::Node*>(board->messageGeode.get()),
                                      static_cast<const osg::Node*>(board->questionGeode.get()),
                                      static_cast<const osg::Node*>(board->answerMenu.get()),
                                      static_cast<const osg::Node*>(board->nameGeode.get())})
            EXPECT_FALSE(shown(node));
    }

    void expectQuestion(const std::string& text, const std::vector<std::string>& answerTexts)
    {
        EXPECT_EQ(question(), text);
        EXPECT_EQ(answers(), answerTexts);
        EXPECT_TRUE(shown(board->questionGeode.get()));
        EXPECT_TRUE(shown(board->answerMenu.get()));
        EXPECT_FALSE(shown(board->messageGeode.get()));
        EXPECT_FALSE(shown(board->nameGeode.get()));
    }

    // Describes the moment between entering, or choosing to try again, and the update that does
    // the fetch. The status line has to be empty, so a message left by an earlier failure is
    // caught here.
    void expectConnecting()
    {
        EXPECT_EQ(board->state, LeaderBoard::kConnecting);
        EXPECT_EQ(message(), "Connecting to the leaderboard...");
        EXPECT_EQ(board->messageText->getPosition(), board->messageHighPosition);
        EXPECT_TRUE(shown(board->messageGeode.get()));
        EXPECT_FALSE(shown(board->questionGeode.get()));
        EXPECT_FALSE(shown(board->answerMenu.get()));
        EXPECT_EQ(status(), "");
    }
};

// Runs three visits on one screen object. The first leaves rows and the second a status line, so
// the third shows that a visit clears both and does not merely start from a fresh object.
TEST_F(Dialogue, EnteringSaysItConnectsAndTheFetchRunsAtTheNextUpdate)
{
    scoreOf(1000, 200, 34);
    // A first visit that ends with the low message and the rows of a full table...
    PlainServer full(PlainServer::ok("100\n\nA\n900\nB\n10\n\n101\n1\n0\n\nB\n10\n\n\n"));
    board->baseUrl = full.baseUrl();
    enterScreen();
    frame();
    ASSERT_EQ(board->state, LeaderBoard::kTooLow);
    ASSERT_EQ(shownRows().size(), 2u);

    // ...then a visit without a server, which leaves its status line...
    board->baseUrl = noServer();
    enterScreen();
    expectConnecting();
    EXPECT_TRUE(shownRows().empty()) << "the rows of the last visit are cleared";
    frame();
    ASSERT_EQ(board->state, LeaderBoard::kConnectionFailed);
    ASSERT_EQ(status(), "Can't connect to the server...");

    // ...and the visit under test starts clean, and asks nothing while it says it connects.
    PlainServer alone(PlainServer::ok(kAloneReply));
    board->baseUrl = alone.baseUrl();
    // The screen before it drew the scene on another colour.
    fixture.world->sceneGroup->setNodeMask(1);
    // The masks and the clear colour are set to the opposite of what entering must produce, so the
    // checks below cannot pass on values left by the earlier visits.
    fixture.world->overlayGroup->setNodeMask(0);
    fixture.viewer->getCamera()->setClearColor(osg::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    enterScreen();
    expectConnecting();
    EXPECT_EQ(board->messageHighPosition, osg::Vec3f(400.0f, 220.0f, 0.0f));
    EXPECT_TRUE(shown(board->boardGeode.get()));
    EXPECT_TRUE(shown(fixture.world->overlayGroup.get()));
    EXPECT_FALSE(shown(fixture.world->sceneGroup.get()));
    EXPECT_EQ(fixture.viewer->getCamera()->getClearColor(), fixture.world->pauseClearColour);
    EXPECT_TRUE(alone.paths().empty()) << "entering asks nothing yet";
    frame({}, 0.016f);
    // The request is the base path followed by the score, 1000 + 200 + 34. Comparing the whole
    // list also shows that one update asks once.
    EXPECT_EQ(alone.paths(), std::vector<std::string>{"/quelon/leaderboard/1234/"});
    ASSERT_EQ(board->state, LeaderBoard::kAskToPost);
    expectQuestion(kPostQuestion, {"yes", "no, go back to the title screen"});
    EXPECT_EQ(selectedAnswer(), "yes");
    EXPECT_EQ(shownRows(), std::vector<std::string>{"1. your score | 1234"});
}

// Nothing listens at the address, so the connection itself fails and there is no reply to read.
// The first answer is the preselected one and leads to another attempt.
TEST_F(Dialogue, AFailedFetchAsksToTryAgain)
{
    board->baseUrl = noServer();
    enterScreen();
    frame();
    ASSERT_EQ(board->state, LeaderBoard::kConnectionFailed);
    expectQuestion("Do you want to try again?",
                   {"yes, try to connect again", "no, give up and go back to the title screen"});
    EXPECT_EQ(selectedAnswer(), "yes, try to connect again");
    EXPECT_EQ(status(), "Can't connect to the server...");
    EXPECT_TRUE(shownRows().empty());
}

TEST_F(Dialogue, EveryWayOutOfAQuestionEndsOnTheTitle)
{
    // The menu has two answers with "yes" at index 0. Up from 0 wraps to 1, and down, down, up
    // goes 0, 1, 0, 1, so these cases all end on "no". Each inner list is one frame.
    const struct {
        const char* what;
        bool reachable;
        Frames keys;
    } cases[] = {
        {"escape after a failed fetch", false, {keyPress(SDLK_ESCAPE)}},
        {"no after a failed fetch", false, {keyPress(SDLK_DOWN), keyPress(SDLK_RETURN)}},
        {"up wraps round to no", false, {keyPress(SDLK_UP), keyPress(SDLK_RETURN)}},
        {"escape at the post question", true, {keyPress(SDLK_ESCAPE)}},
        {"no at the post question", true, {keyPress(SDLK_DOWN), keyPress(SDLK_RETURN)}},
        {"no after going round", true,
         {keyPress(SDLK_DOWN), keyPress(SDLK_DOWN), keyPress(SDLK_UP), keyPress(SDLK_RETURN)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        board->baseUrl = c.reachable ? server.baseUrl() : noServer();
        enterScreen();
        frame();
        // The update that fetches does not count towards the wait, so a separate frame has to
        // supply the half second before the keys are taken.
        frame({}, 0.5f);
        ASSERT_EQ(board->state, c.reachable ? LeaderBoard::kAskToPost : LeaderBoard::kConnectionFailed);
        for (const auto& key : c.keys)
            frame(key);
        expectLeftForTheTitle();
    }
    // Checked once after the loop: the cases share one server, so a post made by any of them would
    // still be in its table.
    EXPECT_EQ(server.listing(), "") << "no way out posts anything";
}

TEST_F(Dialogue, TryingAgainConnectsAtTheNextUpdate)
{
    board->baseUrl = noServer();
    enterScreen();
    frame();
    frame({}, 0.5f);
    ASSERT_EQ(board->state, LeaderBoard::kConnectionFailed);

    // The server is back.
    PlainServer alone(PlainServer::ok(kAloneReply));
    board->baseUrl = alone.baseUrl();
    // Return only moves the screen back to its connecting state; the request goes out at the
    // following update. Between the two there is a frame in which the message can be seen.
    press(SDLK_RETURN);
    expectConnecting();
    EXPECT_TRUE(alone.paths().empty()) << "the answer's own update does not connect";
    frame();
    EXPECT_EQ(alone.paths().size(), 1u);
    ASSERT_EQ(board->state, LeaderBoard::kAskToPost);
    expectQuestion(kPostQuestion, {"yes", "no, go back to the title screen"});
    // A question reached this late does not wait.
    press(SDLK_RETURN);
    EXPECT_EQ(board->state, LeaderBoard::kNameEntry);
}

TEST_F(Dialogue, KeysWithinHalfASecondOfEnteringDoNothingNotEvenLater)
{
    // Both questions are covered because they lead to different states: "yes" opens the name entry
    // in one case and connects again in the other.
    const struct {
        const char* what;
        bool reachable;
        int32_t question, answered;
    } cases[] = {
        {"the post question", true, LeaderBoard::kAskToPost, LeaderBoard::kNameEntry},
        {"the question after a failed fetch", false, LeaderBoard::kConnectionFailed, LeaderBoard::kConnecting},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        board->baseUrl = c.reachable ? server.baseUrl() : noServer();
        enterScreen();
        // Neither the fetch's own update nor its time counts.
        press(SDLK_RETURN, 0, 0.4f);
        ASSERT_EQ(board->state, c.question);
        // These four frames add up to 0.25 + 0.1 + 0.1 + 0.04 = 0.49 s, just short of the limit,
        // and try every key the question reacts to except up.
        press(SDLK_RETURN, 0, 0.25f);
        press(SDLK_DOWN, 0, 0.1f);
        press(SDLK_ESCAPE, 0, 0.1f);
        press(SDLK_RETURN, 0, 0.04f);
        EXPECT_EQ(board->state, c.question);
        EXPECT_EQ(board->answerMenu->getSelected(), 0);
        EXPECT_EQ(current(), "leaderboard");
        // This frame passes the limit at 0.51 s and the next one follows it, both without keys. A
        // screen that had queued the early presses would act on them here.
        frame({}, 0.02f);
        frame({}, 0.1f);
        EXPECT_EQ(board->state, c.question) << "the early keys were not kept";
        EXPECT_EQ(board->answerMenu->getSelected(), 0);
        press(SDLK_RETURN);
        EXPECT_EQ(board->state, c.answered);
    }
}

TEST_F(Dialogue, TheNameEntryWaitsAFurtherThreeTenthsOfASecond)
{
    enterNameEntry();
    EXPECT_TRUE(shown(board->nameGeode.get()));
    EXPECT_FALSE(shown(board->questionGeode.get()));
    EXPECT_FALSE(shown(board->answerMenu.get()));
    EXPECT_EQ(nameShown(), "");
    // The early presses end at 0.1 + 0.145 + 0.04 = 0.285 s. The later 'c' comes in a frame of
    // 0.03 s that ends at 0.315 s and is accepted, so a frame's own time counts before its keys
    // are read.
    press(SDLK_ESCAPE, 0, 0.1f);
    press(SDLK_a, 'a', 0.145f);
    press(SDLK_b, 'b', 0.04f);
    EXPECT_EQ(board->state, LeaderBoard::kNameEntry);
    EXPECT_EQ(nameShown(), "");
    frame();
    EXPECT_EQ(nameShown(), "") << "the early keys were not kept";
    press(SDLK_c, 'c', 0.03f);
    EXPECT_EQ(nameShown(), "c");
}

// Appends the second list to a copy of the first, so a chain of presses keeps its order from left
// to right and makes up the events of one frame.
std::vector<SDL_Event> operator+(std::vector<SDL_Event> first, const std::vector<SDL_Event>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The press of a key with a shift held around it, as a keyboard sends a capital.
std::vector<SDL_Event> shifted(const std::vector<SDL_Event>& press)
{
    // The shift events carry no character and surround the letter's own, so several capitals in
    // one frame also put foreign key events between the letters.
    return std::vector<SDL_Event>{keyEvent(SDL_KEYDOWN, SDLK_LSHIFT)} + press +
           std::vector<SDL_Event>{keyEvent(SDL_KEYUP, SDLK_LSHIFT)};
}

std::vector<SDL_Event> allInOne(const Frames& frames)
{
    // Flattens frames into one: 25 key presses become 50 events, down and up, handed over in a
    // single update.
    std::vector<SDL_Event> all;
    for (const auto& events : frames)
        all = all + events;
    return all;
}

TEST_F(Dialogue, TheNameTakesLettersAndDigitsByTheirCharacterAndSpaceByItsKey)
{
    // An event that is no key at all. It is put in front of a letter in the same frame to show
    // that the reading of key presses does not stop at it.
    SDL_Event button{};
    button.type = SDL_JOYBUTTONDOWN;
    button.jbutton.button = 0;
    button.jbutton.state = SDL_PRESSED;
    Frames twentyFive;
    // Runs from 'A' to 'Y', one letter a frame. A limit of twenty characters therefore leaves 'T'
    // as the last.
    for (char c = 'A'; c < 'A' + 25; ++c)
        twentyFive.push_back(keyPress(static_cast<SDLKey>(SDLK_a + (c - 'A')), static_cast<Uint16>(c)));

    // The text in before is typed a character a frame, then each list in keys is sent as one
    // frame. The accented and foreign codes are chosen for their low bits: 0x0161 ends in 0x61,
    // which is 'a', 0xFF41 in 'A' and 0x0431 in '1', and 0x00C1 without its top bit is 'A'. Code
    // that narrowed the character before testing it would let them in.
    const struct {
        const char* what;
        std::string before;  // typed first
        Frames keys;
        std::string after;
    } cases[] = {
        {"letters and digits by the character, whatever the key",
         "",
         {keyPress(SDLK_a, 'A'), keyPress(SDLK_z, 'z'), keyPress(SDLK_5, '5'), keyPress(SDLK_q, 'a'),
          keyPress(SDLK_KP1, '1'), keyPress(SDLK_WORLD_0, 'Q')},
         "Az5a1Q"},
        {"space by its key, not by its character",
         "AB",
         {keyPress(SDLK_SPACE, 0), keyPress(SDLK_WORLD_1, ' '), keyPress(SDLK_SPACE, ' ')},
         "AB  "},
        {"twenty-five letters keep the first twenty", "", twentyFive, "ABCDEFGHIJKLMNOPQRST"},
        {"a space refused at twenty",
         "ABCDEFGHIJKLMNOPQRS",
         {keyPress(SDLK_SPACE), keyPress(SDLK_SPACE), keyPress(SDLK_t, 't')},
         "ABCDEFGHIJKLMNOPQRS "},
        {"backspace, and nothing once the name is empty",
         "AB",
         {keyPress(SDLK_BACKSPACE), keyPress(SDLK_BACKSPACE), keyPress(SDLK_BACKSPACE), keyPress(SDLK_c, 'C')},
         "C"},
        {"punctuation and other characters ignored",
         "A",
         {keyPress(SDLK_PERIOD, '.'), keyPress(SDLK_MINUS, '-'), keyPress(SDLK_SLASH, '/'), keyPress(SDLK_5, '%'),
          keyPress(SDLK_QUOTE, '\''), keyPress(SDLK_TAB, '\t'), keyPress(SDLK_a, 0), keyPress(SDLK_LSHIFT, 0),
          keyPress(SDLK_RIGHT, 0)},
         "A"},
        {"accented and other letters ignored, however their code ends",
         "A",
         {keyPress(SDLK_WORLD_73, 0x00E9), keyPress(SDLK_a, 0x00C1), keyPress(SDLK_WORLD_2, 0x0161),
          keyPress(SDLK_WORLD_3, 0xFF41), keyPress(SDLK_WORLD_4, 0x0431), keyPress(SDLK_WORLD_5, 0x0130)},
         "A"},
        {"keypad operators ignored, and its enter does not submit",
         "A",
         {keyPress(SDLK_KP_PLUS, '+'), keyPress(SDLK_KP_MINUS, '-'), keyPress(SDLK_KP_MULTIPLY, '*'),
          keyPress(SDLK_KP_DIVIDE, '/'), keyPress(SDLK_KP_PERIOD, '.'), keyPress(SDLK_KP_EQUALS, '='),
          keyPress(SDLK_KP_ENTER, '\r')},
         "A"},
        {"every key press of a frame counts, in order, whatever comes between them",
         "",
         {keyPress(SDLK_a, 'a') + keyPress(SDLK_b, 'b'),
          {keyEvent(SDL_KEYUP, SDLK_x), keyEvent(SDL_KEYDOWN, SDLK_d, 'd'), keyEvent(SDL_KEYDOWN, SDLK_e, 'e')},
          {button, keyEvent(SDL_KEYDOWN, SDLK_f, 'f')},
          {}},
         "abdef"},
        {"capitals typed with shift within one frame",
         "",
         {shifted(keyPress(SDLK_a, 'A')) + shifted(keyPress(SDLK_c, 'C')) + shifted(keyPress(SDLK_e, 'E')) +
          keyPress(SDLK_SPACE, ' ') + keyPress(SDLK_7, '7')},
         "ACE 7"},
        {"twenty-five letters in one frame keep the first twenty", "", {allInOne(twentyFive)}, "ABCDEFGHIJKLMNOPQRST"},
        {"a backspace between the letters of one frame", "X",
         {keyPress(SDLK_a, 'a') + keyPress(SDLK_b, 'b') + keyPress(SDLK_BACKSPACE) + keyPress(SDLK_c, 'c')},
         "Xac"},
    };
    // All cases run in one visit with the wait passed once, so a case that left the name entry
    // would break those after it; the state is checked at the end of each.
    enterNameEntry();
    waitOutNameEntry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A name holds at most 20 characters, so 25 backspaces empty it whatever the last case
        // left. The surplus ones have no effect.
        for (int i = 0; i < 25; ++i)
            press(SDLK_BACKSPACE);
        ASSERT_EQ(nameShown(), "");
        type(c.before);
        ASSERT_EQ(nameShown(), c.before);
        for (const auto& keys : c.keys)
            frame(keys);
        EXPECT_EQ(nameShown(), c.after);
        EXPECT_EQ(board->state, LeaderBoard::kNameEntry);
    }
    EXPECT_EQ(server.listing(), "") << "nothing was submitted";
}

TEST_F(Dialogue, AReturnOrAnEscapeWithinAFrameEndsTheEntryThereAndLaterPressesAreNotTyped)
{
    // The order matters: both cases use the same server, and the return case leaves a record
    // there, so the escape case with its empty listing has to come first. The score is 0 because
    // the test sets none.
    const struct {
        const char* what;
        std::vector<SDL_Event> keys;
        int state;
        const char* listing;
    } cases[] = {
        {"escape", keyPress(SDLK_a, 'A') + keyPress(SDLK_ESCAPE) + keyPress(SDLK_b, 'b'), LeaderBoard::kAskToPost, ""},
        {"return", keyPress(SDLK_a, 'A') + keyPress(SDLK_RETURN) + keyPress(SDLK_b, 'b'), LeaderBoard::kRecorded,
         "1. XA 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        enterNameEntry();
        waitOutNameEntry();
        for (int i = 0; i < 25; ++i)
            press(SDLK_BACKSPACE);
        type("X");
        // Whatever the submission prints to stdout is swallowed, so that it does not mix with the
        // test's output.
        testing::internal::CaptureStdout();
        frame(c.keys);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(board->state, c.state);
        // The 'A' before the ending key is kept and the 'b' after it is dropped, although all
        // three arrive in the same update.
        EXPECT_EQ(nameShown(), "XA");
        EXPECT_EQ(server.listing(), c.listing);
    }
}

TEST_F(Dialogue, TheCursorStandsRightAfterTheName)
{
    enterNameEntry();
    const float start = board->nameText->getPosition().x();
    const float line = board->nameText->getPosition().y();
    EXPECT_EQ(start, 320.0f);
    EXPECT_EQ(cursorX(), start) << "an empty name: where the name begins";
    waitOutNameEntry();

    type("ACE");
    // Guards the comparison after it: if the probe measured nothing, equal but meaningless numbers
    // could agree.
    EXPECT_GT(extentOf("ACE"), start + 10.0f);
    EXPECT_FLOAT_EQ(cursorX(), extentOf("ACE"));
    // A trailing space does not widen the text's bounding box, so the cursor would seem stuck
    // after the key. The expected place is measured with a dot behind the space, and the check
    // before it makes sure that this really lies further right.
    type(" ");
    EXPECT_EQ(nameShown(), "ACE ");
    EXPECT_GT(extentOf("ACE ."), extentOf("ACE"));
    EXPECT_FLOAT_EQ(cursorX(), extentOf("ACE .")) << "a trailing space: where a dot after it would end";
    type("W");
    EXPECT_FLOAT_EQ(cursorX(), extentOf("ACE W"));
    press(SDLK_BACKSPACE);
    EXPECT_FLOAT_EQ(cursorX(), extentOf("ACE ."));
    // The name is "ACE " at this point, so four backspaces empty it and the cursor returns to the
    // start.
    for (int i = 0; i < 4; ++i)
        press(SDLK_BACKSPACE);
    EXPECT_EQ(nameShown(), "");
    EXPECT_EQ(cursorX(), start);
    EXPECT_EQ(board->cursorText->getPosition().y(), line);
}

TEST_F(Dialogue, ReturnRecordsTheTypedNameThenAnyInputEndsOnTheTitle)
{
    // The player's 1234 falls between 3000 and 100, so it belongs at rank 3, which is row index 2.
    // The table needs entries on both sides to show that N3 moves down and is not replaced.
    ASSERT_EQ(server.post("N1", 5000), 200);
    ASSERT_EQ(server.post("N2", 3000), 200);
    ASSERT_EQ(server.post("N3", 100), 200);
    scoreOf(1000, 200, 34);
    enterNameEntry();
    ASSERT_EQ(board->playerRow, 2);
    waitOutNameEntry();
    type("ACE 7");
    testing::internal::CaptureStdout();
    press(SDLK_RETURN);
    testing::internal::GetCapturedStdout();

    ASSERT_EQ(board->state, LeaderBoard::kRecorded);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"1. N1 | 5000", "2. N2 | 3000", "3. ACE 7 | 1234", "4. N3 | 100"}));
    EXPECT_TRUE(isRed(2));
    EXPECT_EQ(message(), kRecorded);
    EXPECT_EQ(board->messageText->getPosition(), board->messageLowPosition);
    EXPECT_TRUE(shown(board->messageGeode.get()));
    EXPECT_FALSE(shown(board->nameGeode.get()));
    EXPECT_FALSE(shown(board->questionGeode.get()));
    EXPECT_EQ(server.listing(), "1. N1 5000\n2. N2 3000\n3. ACE 7 1234\n4. N3 100\n");
    // The name is checked in memory and in the file, since a recorded name has to reach both. The
    // file is compared byte by byte.
    EXPECT_EQ(options->getName(), "ACE 7");
    EXPECT_EQ(bodyOfOptions(), optionsFileWith("ACE 7"));

    // The two presses end at 0.25 + 0.24 = 0.49 s and are dropped; the empty frame passes the half
    // second at 0.51 s without leaving the screen.
    press(SDLK_a, 'a', 0.25f);
    press(SDLK_RETURN, 0, 0.24f);
    EXPECT_EQ(current(), "leaderboard");
    frame({}, 0.02f);
    EXPECT_EQ(current(), "leaderboard") << "the early keys were not kept";
    // Any key, not only those of the menus.
    press(SDLK_LSHIFT);
    expectLeftForTheTitle();
}

TEST_F(Dialogue, AFailedSubmissionOffersARetryWithTheNameUnchanged)
{
    enterNameEntry();
    waitOutNameEntry();
    type("ACE 7");
    // The address is changed after the name entry is reached, so the fetch has succeeded and the
    // submission alone fails.
    board->baseUrl = noServer();
    press(SDLK_RETURN);
    ASSERT_EQ(board->state, LeaderBoard::kSubmissionFailed);
    expectQuestion("There was an error and your score could not be recorded.\nDo you want to try again?",
                   {"yes, retry", "no, give up"});
    EXPECT_EQ(selectedAnswer(), "yes, retry");
    EXPECT_EQ(options->getName(), "") << "nothing recorded, nothing remembered";

    // The server is back; the question answers at once, the name entry waits again.
    board->baseUrl = server.baseUrl();
    press(SDLK_RETURN);
    ASSERT_EQ(board->state, LeaderBoard::kNameEntry);
    EXPECT_TRUE(shown(board->nameGeode.get()));
    EXPECT_FALSE(shown(board->questionGeode.get()));
    EXPECT_EQ(nameShown(), "ACE 7");
    // Coming back to the name entry starts its 0.3 s wait afresh, so this 'x' at 0.1 s is dropped
    // and the name stays as typed.
    press(SDLK_x, 'x', 0.1f);
    EXPECT_EQ(nameShown(), "ACE 7");
    waitOutNameEntry();
    testing::internal::CaptureStdout();
    press(SDLK_RETURN);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(board->state, LeaderBoard::kRecorded);
    // A single line shows that the failed attempt left nothing in the table and that the retry
    // posted once.
    EXPECT_EQ(server.listing(), "1. ACE 7 0\n");
}

TEST_F(Dialogue, AnEndlessReplyToTheSubmissionIsAFailureNotARecord)
{
    enterNameEntry();
    waitOutNameEntry();
    type("ACE");
    // The first of these replies opens with the first lines of a table and then goes on with
    // well-formed rows. Its beginning alone could pass for an answer, so the failure has to come
    // from its having no end.
    const EndlessReply reply = endlessReplies().front();
    PlainServer endless(reply.head, 0.0, reply.block);
    board->baseUrl = endless.baseUrl();
    testing::internal::CaptureStdout();
    press(SDLK_RETURN);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(board->state, LeaderBoard::kSubmissionFailed);
    EXPECT_NE(message(), kRecorded);
    EXPECT_EQ(options->getName(), "") << "nothing recorded, nothing remembered";
}

TEST_F(Dialogue, GivingUpAfterAFailedSubmissionEndsOnTheTitle)
{
    const struct {
        const char* what;
        Frames keys;
    } cases[] = {
        {"escape", {keyPress(SDLK_ESCAPE)}},
        {"no, give up", {keyPress(SDLK_DOWN), keyPress(SDLK_RETURN)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case ended with the address of a closed port, so the working one is put
        // back before the fetch.
        board->baseUrl = server.baseUrl();
        enterNameEntry();
        waitOutNameEntry();
        type("ACE");
        board->baseUrl = noServer();
        press(SDLK_RETURN);
        ASSERT_EQ(board->state, LeaderBoard::kSubmissionFailed);
        for (const auto& key : c.keys)
            frame(key);
        expectLeftForTheTitle();
    }
}

TEST_F(Dialogue, EscapeInTheNameEntryAsksAgainWithYesSelectedAndTheNameKept)
{
    enterNameEntry();
    waitOutNameEntry();
    type("ACE");
    // Escape goes back one step here and does not leave the screen. From the question a second
    // escape, or "no", would lead to the title.
    press(SDLK_ESCAPE);
    ASSERT_EQ(board->state, LeaderBoard::kAskToPost);
    expectQuestion(kPostQuestion, {"yes", "no, go back to the title screen"});
    EXPECT_EQ(selectedAnswer(), "yes");
    EXPECT_EQ(nameShown(), "ACE");

    // The question answers at once: it was reached long after entering.
    press(SDLK_DOWN);
    EXPECT_EQ(selectedAnswer(), "no, go back to the title screen");
    press(SDLK_UP);
    press(SDLK_RETURN);
    ASSERT_EQ(board->state, LeaderBoard::kNameEntry);
    EXPECT_EQ(nameShown(), "ACE");
    // The entry waits again on each return to it, so without this the '7' would be dropped.
    waitOutNameEntry();
    type("7");
    EXPECT_EQ(nameShown(), "ACE7");

    // The last way out goes through "no" after the name has been typed twice over, and the listing
    // shows that neither round posted it.
    press(SDLK_ESCAPE);
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    expectLeftForTheTitle();
    EXPECT_EQ(server.listing(), "");
}

TEST_F(Dialogue, TheCursorBlinksOnAClockOfTheNameEntryAlone)
{
    enterNameEntry();
    // The wait's frames do not move the clock; the first frame past it does.
    frame({}, 0.29f);
    // The wait ends inside this frame, at 0.31 s, and the whole 0.02 s goes to the clock, not
    // merely the part past the limit.
    frame({}, 0.02f);
    EXPECT_EQ(cursorShown(), "") << "clock 0.02";
    // The cursor is blank for the first 0.2 s of a 0.4 s period and shown for the rest. The steps
    // stand close on both sides of the changes: 0.1995 is blank and 0.2015 shown, 0.3985 shown and
    // 0.4005 blank. At 0.6005 it is still blank and at 0.6015 shown, so the change comes slightly
    // after the half period.
    const struct {
        float dt;
        const char* clock;
        const char* cursor;
    } steps[] = {
        {0.1795f, "0.1995", ""},  {0.002f, "0.2015", "_"}, {0.197f, "0.3985", "_"}, {0.002f, "0.4005", ""},
        {0.2f, "0.6005", ""},     {0.001f, "0.6015", "_"}, {0.198f, "0.7995", "_"}, {0.002f, "0.8015", ""},
        {0.4f, "1.2015", ""},     {0.2485f, "1.45", "_"},
    };
    for (const auto& step : steps) {
        frame({}, step.dt);
        EXPECT_EQ(cursorShown(), step.cursor) << "clock " << step.clock;
    }

    // Away from the name entry for 0.3 s and through its wait again: the clock stands, then
    // goes on from 1.45.
    press(SDLK_ESCAPE);
    ASSERT_EQ(board->state, LeaderBoard::kAskToPost);
    for (int i = 0; i < 3; ++i)
        frame({}, 0.1f);
    press(SDLK_RETURN);
    ASSERT_EQ(board->state, LeaderBoard::kNameEntry);
    frame({}, 0.29f);
    frame({}, 0.02f);
    // 1.47 is 0.27 into its period, so the cursor shows. Had the clock run on through the question
    // and the wait it would stand at 1.45 + 0.3 + 0.31 = 2.06, which is 0.06 into a period and
    // blank.
    EXPECT_EQ(cursorShown(), "_") << "clock 1.47: neither restarted (0.02) nor run meanwhile";
    frame({}, 0.1f);
    EXPECT_EQ(cursorShown(), "_") << "clock 1.57";
    frame({}, 0.04f);
    EXPECT_EQ(cursorShown(), "") << "clock 1.61";

    // A new visit starts the clock again.
    press(SDLK_ESCAPE);
    press(SDLK_ESCAPE);
    ASSERT_EQ(current(), "outgame_menu");
    enterNameEntry();
    frame({}, 0.29f);
    frame({}, 0.195f);
    // A clock carried over from the last visit would be 0.205 into its period and show the cursor,
    // so the blank tells the two apart.
    EXPECT_EQ(cursorShown(), "") << "clock 0.195, not 1.805";
    frame({}, 0.01f);
    EXPECT_EQ(cursorShown(), "_") << "clock 0.205";
}

TEST_F(Dialogue, TheBlinkAndTheKeysGoOnOverAVeryLongVisit)
{
    // Forty days are 3,456,000 seconds. Floats of that size lie 0.25 apart, so a running float
    // total would no longer move by steps of 0.05, and the same time in milliseconds is beyond a
    // signed 32-bit integer. The blink and the wait must not rest on either.
    enterNameEntry();
    waitOutNameEntry();
    // Forty days at the name entry, a day a frame.
    for (int day = 0; day < 40; ++day)
        frame({}, 86400.0f);
    type("A");
    EXPECT_EQ(nameShown(), "A");
    int shownFrames = 0;
    int changes = 0;
    std::string last = cursorShown();
    // The 16 steps cover 0.8 s. Where in its period the clock stands after forty days is left
    // open, so the counts below allow one frame or one change either way from the expected 8 and
    // 4.
    for (int i = 0; i < 16; ++i) {
        frame({}, 0.05f);
        shownFrames += cursorShown() == "_";
        changes += cursorShown() != last;
        last = cursorShown();
    }
    // Two periods of 0.4 s in steps of 0.05 s: the cursor shows about half the time.
    EXPECT_GE(shownFrames, 7);
    EXPECT_LE(shownFrames, 9);
    EXPECT_GE(changes, 3);
    EXPECT_LE(changes, 5);
    testing::internal::CaptureStdout();
    press(SDLK_RETURN);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(board->state, LeaderBoard::kRecorded);
}

TEST_F(Dialogue, ANamePresetInTheOptionsStartsCutToWhatTheEntryTakes)
{
    // Characters the entry refuses are taken out first and the rest is then cut to twenty. The
    // last long preset shows the order: "xyz " and sixteen letters up to 'P' remain, whereas
    // cutting first would stop at 'K'. Removing the percent sign from "%20" leaves the digits, and
    // the two bytes of an accented letter both go.
    const struct {
        std::string preset;
        std::string shown;
    } cases[] = {
        {"Ace Pilot", "Ace Pilot"},
        {"Ace/../Pilot%20?&", "AcePilot20"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST"},
        {"\xc3\xa9t\xc3\xa9 7", "t 7"},
        {"ABCDEFGHIJKLMNOPQRS TUV", "ABCDEFGHIJKLMNOPQRS "},
        {"x/../y?z ABCDEFGHIJKLMNOPQRSTUVWXYZ", "xyz ABCDEFGHIJKLMNOP"},
        {"", ""},
    };
    // Rises by one per case, so each new record beats those before it and is found on the
    // listing's first line.
    int score = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.preset + "\"");
        writeWholeFile(Options::saveFolder() + "options", optionsFileWith(c.preset));
        // The old options are destroyed before the new ones are built; assigning directly would
        // construct the new object while the old one still existed.
        options.reset();
        options = std::make_unique<Options>();
        ASSERT_EQ(options->getName(), c.preset) << "the options read the name as it is";
        // The screen takes the preset name when it is built, so new options need a new screen.
        // That screen has not been given the server's address, which is why it is set again below.
        rebuildScreen();
        board->baseUrl = server.baseUrl();
        scoreOf(0, 0, ++score);
        enterNameEntry();
        EXPECT_EQ(nameShown(), c.shown);
        // Uses the same dot as for a typed trailing space; an empty name has the cursor at the
        // fixed start.
        const bool trailingSpace = !c.shown.empty() && c.shown.back() == ' ';
        EXPECT_FLOAT_EQ(cursorX(), c.shown.empty() ? 320.0f : extentOf(trailingSpace ? c.shown + "." : c.shown));
        waitOutNameEntry();
        type("Z");
        // One more letter shows whether the preset left room: a name already at twenty characters
        // stays as it is.
        const std::string typed = c.shown.size() < 20 ? c.shown + "Z" : c.shown;
        EXPECT_EQ(nameShown(), typed);
        testing::internal::CaptureStdout();
        press(SDLK_RETURN);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(board->state, LeaderBoard::kRecorded);
        const std::string listing = server.listing();
        EXPECT_EQ(listing.substr(0, listing.find('\n')), "1. " + typed + " " + std::to_string(score));
        EXPECT_EQ(options->getName(), typed);
        // The file now holds the name as recorded, so the refused characters of the preset are
        // gone from it too.
        EXPECT_EQ(bodyOfOptions(), optionsFileWith(typed));
    }
}

}  // namespace
