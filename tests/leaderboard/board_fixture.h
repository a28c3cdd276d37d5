#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/fsm.h"
#include "app/input_sdl.h"
#include "app/options.h"
#include "leaderboard/leader_board.h"
#include "support/leaderboard_server_run.h"
#include "support/temp_folder.h"
#include "world/world_fixture.h"

// An HTTP server of the test's own on 127.0.0.1: it answers every request with one fixed
// reply (or with none, holding the connection for a while), and keeps the paths asked for.
class PlainServer {
public:
    // reply: the whole response, status line and headers included; stallSeconds: how long a
    // connection is held before the reply goes out; endless: sent after the reply again and
    // again, as fast as the client takes it, until the client goes away; port: 0 for a free one.
    explicit PlainServer(std::string reply, double stallSeconds = 0.0, std::string endless = {}, int port = 0);
    ~PlainServer();
    PlainServer(const PlainServer&) = delete;
    PlainServer& operator=(const PlainServer&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const;
    std::vector<std::string> paths();

    // A 200 reply with this body.
    static std::string ok(const std::string& body);

private:
    void serve();
    void sendEndlessly(int connection);

    std::string reply_;
    double stallSeconds_;
    std::string endless_;
    int port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::string> paths_;
    std::thread thread_;
};

// A port of 127.0.0.1 on which nothing listens.
int closedPort();

// A 200 answer that never ends: its head, then a block a PlainServer sends without end.
struct EndlessReply {
    const char* name;
    std::string head;
    std::string block;
};
// Endless lines, one endless line, endless chunks, endless header lines.
std::vector<EndlessReply> endlessReplies();
// The most the game keeps of a reply.
constexpr std::size_t kMaxReplyBytes = 64 * 1024;

// The leaderboard screen in a world of its own, in a machine that also holds the title
// screen's name, so that where the dialogue ends can be seen.
class BoardTest : public testing::Test {
protected:
    BoardTest();
    // The options are loaded from the per-user folder before the screen is built, as the
    // game's start-up does.
    struct WithOptions {};
    explicit BoardTest(WithOptions);

    // A new screen in the machine, built from the options as they stand now. It registers
    // under the same name as the first, which the machine would still find by that name:
    // enter it through its pointer.
    void rebuildScreen();

    // The rank-and-name and score texts of a display row, and whether it is drawn red.
    std::string rankText(int row) const;
    std::string scoreText(int row) const;
    bool isRed(int row) const;
    // The rows that show something, top first, as "rank text | score text".
    std::vector<std::string> shownRows() const;
    std::string status() const;
    std::string bodyFile() const;

    WorldFixture fixture{WorldFixture::Data::runFolder};
    std::unique_ptr<Options> options;
    Fsm machine;
    LeaderBoard* board = nullptr;
};

// The reference leaderboard server on a free port of 127.0.0.1, with a table of its own.
class ReferenceServer {
public:
    std::string baseUrl() const;
    // A post the test sends itself, with the game's digest of this name and score.
    long post(const std::string& name, std::int32_t score) const;
    // A post with any digest.
    long post(const std::string& digest, const std::string& name, std::int32_t score) const;
    // The whole table, one "rank. name score" line per entry.
    std::string listing() const;

    TempFolder folder;
    LeaderboardServerRun run{QUELON_LEADERBOARD_SERVER, folder.path().string()};
};

// SDL's video part on its dummy driver, for the life of the object.
class SdlVideo {
public:
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

SDL_Event keyEvent(Uint8 type, SDLKey key, Uint16 unicode = 0);
// A key pressed and let go: its down and up events.
std::vector<SDL_Event> keyPress(SDLKey key, Uint16 unicode = 0);

// The screen driven as the game drives it: real SDL key events read by the game's InputSDL,
// the options loaded, the reference server as the leaderboard.
class DialogueTest : public BoardTest {
protected:
    DialogueTest();
    void SetUp() override;

    void enterScreen();
    // One frame: the events arrive, the input reads them, then the machine updates.
    void frame(const std::vector<SDL_Event>& events = {}, float dt = 0.0f);
    void press(SDLKey key, Uint16 unicode = 0, float dt = 0.0f);
    // Each character typed in a frame of its own, by the key and character a keyboard sends.
    void type(const std::string& text);
    // Enters, fetches, waits out the first half second and answers "yes".
    void enterNameEntry();
    // Past the name entry's wait, in a frame without a key.
    void waitOutNameEntry();

    std::string nameShown() const;
    std::string cursorShown() const;
    float cursorX() const;
    std::string question() const;
    std::vector<std::string> answers() const;
    std::string selectedAnswer() const;
    std::string message() const;
    // The name of the machine's current state: "leaderboard", or "outgame_menu" once left.
    std::string current() const;
    static bool shown(const osg::Node* node) { return node->getNodeMask() != 0; }

    SdlVideo sdl;
    // Built after the world fixture's plain input, so this one is the instance the screen reads.
    std::unique_ptr<InputSDL> keys{std::make_unique<InputSDL>(nullptr)};
    ReferenceServer server;
};

std::string textOf(const osgText::Text* text);
