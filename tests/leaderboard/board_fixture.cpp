/*
 * Gives the leaderboard tests their servers, their screen and their keyboard. A PlainServer
 * answers from a thread of its own, sharing the stop flag and the list of paths with the test's
 * thread, while ReferenceServer runs a real table. BoardTest builds the screen and reads back what
 * it shows. DialogueTest adds SDL and a server: key events go into SDL's queue, the input reads
 * them, and the state machine then updates the screen.
 */
#include "board_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "app/options.h"
#include "leaderboard/protocol.h"
#include "leaderboard_settings.h"
#include "screens/idle_state.h"
#include "support/temp_folder.h"

namespace {

// port: the one to take, or 0 for any; then the one taken.
int listenOnLoopback(int& port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    // Lets a fixed port be bound again soon after an earlier server on it has closed, when old
    // connections may still linger in the system.
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(socket, 8) != 0) {
        close(socket);
        return -1;
    }
    // With port 0 the system picks a free port at bind, so the number has to be read back from the
    // socket. A fixed port comes back unchanged.
    socklen_t length = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return socket;
}

// The request's head, up to its blank line.
std::string readHead(int connection)
{
    // TCP may deliver the head in pieces, so the search covers all that has arrived and finds a
    // blank line split between two reads. If the client closes or the read fails, the part
    // received so far is returned.
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    return head;
}

}  // namespace

// port_ is declared before listener_ and so holds the wish when listenOnLoopback runs, which then
// overwrites it with the port taken. The thread starts in the body, after all members are built.
PlainServer::PlainServer(std::string reply, double stallSeconds, std::string endless, int port)
    : reply_(std::move(reply)),
      stallSeconds_(stallSeconds),
      endless_(std::move(endless)),
      port_(port),
      listener_(listenOnLoopback(port_))
{
    thread_ = std::thread([this] { serve(); });
}

PlainServer::~PlainServer()
{
    // The flag has to be set before the join, since serve loops until it sees it. The listener is
    // closed last because the thread polls it until it ends.
    stopping_ = true;
    thread_.join();
    close(listener_);
}

std::string PlainServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/quelon/leaderboard/";
}

std::vector<std::string> PlainServer::paths()
{
    // serve appends to the list from its own thread, so the lock covers the copy, and the caller
    // gets a snapshot.
    std::lock_guard<std::mutex> lock(mutex_);
    return paths_;
}

std::string PlainServer::ok(const std::string& body)
{
    // The length is counted from the body, so "0\n\n" is announced as 3 bytes. serve closes the
    // connection after the reply, which the Connection header announces.
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

void PlainServer::serve()
{
    while (!stopping_) {
        // A bare accept would block with no look at stopping_; polling for 50 ms at a time keeps
        // the loop able to end. Connections are handled one after another, so a stalled one makes
        // the next wait.
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, 50) <= 0)
            continue;
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0)
            continue;
        const std::string head = readHead(connection);
        // The path lies between the first two spaces: in "GET /a/ HTTP/1.1" they are at 3 and 7,
        // which gives the 3 characters from 4 on, "/a/". A head without both spaces is answered
        // but not recorded.
        const std::size_t start = head.find(' ');
        const std::size_t end = head.find(' ', start + 1);
        if (start != std::string::npos && end != std::string::npos) {
            // Recording comes before the stall and the reply, so a client that has its answer can
            // rely on finding its path in the list.
            std::lock_guard<std::mutex> lock(mutex_);
            paths_.push_back(head.substr(start + 1, end - start - 1));
        }
        // The stall is slept in slices of 20 ms so that a server being destroyed does not sit out
        // the whole time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(stallSeconds_);
        while (!stopping_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Without MSG_NOSIGNAL, a client that has already gone would raise SIGPIPE and end the
        // test process.
        send(connection, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        if (!endless_.empty())
            sendEndlessly(connection);
        close(connection);
    }
}

void PlainServer::sendEndlessly(int connection)
{
    while (!stopping_) {
        // Waiting for room with a timeout and sending without blocking keep stopping_ in view when
        // the client reads slowly. A full buffer gives EAGAIN and is tried again; another error is
        // taken as the client having left.
        pollfd writable{connection, POLLOUT, 0};
        if (poll(&writable, 1, 50) <= 0)
            continue;
        if (send(connection, endless_.data(), endless_.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN)
            return;
    }
}

int closedPort()
{
    int port = 0;
    // Listening first makes the system choose a port that was free, and closing the socket leaves
    // nothing listening there. The port is filled in before close runs.
    close(listenOnLoopback(port));
    return port;
}

std::vector<EndlessReply> endlessReplies()
{
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";
    std::string rows;
    // A row is 10 bytes, so the block stops at exactly 60000 bytes, or 6000 whole rows, and
    // repeats without a broken row at the joint.
    while (rows.size() < 60000)
        rows += "ROW\n5000\n\n";
    // No head carries a Content-Length, so the client is not told where the reply ends. The chunk
    // size 10000 is hexadecimal for the 65536 bytes that follow it. The last head lacks its blank
    // line, so the block keeps adding headers and no body begins.
    return {
        {"endless rows after a table's first lines", head + "\r\n" + "250\n\nA\n9\nB\n1\n\n42\n3\n3\n\n", rows},
        {"one endless line", head + "\r\n", std::string(65536, 'x')},
        {"endless chunks", head + "Transfer-Encoding: chunked\r\n\r\n", "10000\r\n" + std::string(65536, '\n') + "\r\n"},
        {"endless header lines", head, "X-Filler: " + std::string(1000, 'a') + "\r\n"},
    };
}

BoardTest::BoardTest()
{
    new IdleState(&machine, "outgame_menu");
    rebuildScreen();
    // The per-user folder exists, as it does once the options have been read.
    Options::saveFolder();
}

BoardTest::BoardTest(WithOptions) : options(std::make_unique<Options>())
{
    new IdleState(&machine, "outgame_menu");
    rebuildScreen();
}

void BoardTest::rebuildScreen()
{
    // What the constructor writes to stderr is captured and dropped, which keeps it out of the
    // test's output.
    testing::internal::CaptureStderr();
    board = new LeaderBoard(&machine, "leaderboard", fixture.world);
    testing::internal::GetCapturedStderr();
}

std::string BoardTest::rankText(int row) const
{
    return board->rankTexts[static_cast<std::size_t>(row)]->getText().createUTF8EncodedString();
}

std::string BoardTest::scoreText(int row) const
{
    return board->scoreTexts[static_cast<std::size_t>(row)]->getText().createUTF8EncodedString();
}

bool BoardTest::isRed(int row) const
{
    // The colours are compared with exact float equality, so the components are written as
    // quotients of 255 and not as rounded decimals. Both texts of the row have to match.
    const osg::Vec4 red(242.0f / 255.0f, 123.0f / 255.0f, 103.0f / 255.0f, 1.0f);
    return board->rankTexts[static_cast<std::size_t>(row)]->getColor() == red &&
           board->scoreTexts[static_cast<std::size_t>(row)]->getColor() == red;
}

std::vector<std::string> BoardTest::shownRows() const
{
    std::vector<std::string> rows;
    // A row counts when either text is filled, and empty rows are skipped, so an index into the
    // result need not be the display row.
    for (int row = 0; row < LeaderBoard::kRows; ++row)
        if (!rankText(row).empty() || !scoreText(row).empty())
            rows.push_back(rankText(row) + " | " + scoreText(row));
    return rows;
}

std::string BoardTest::status() const
{
    return board->statusText->getText().createUTF8EncodedString();
}

std::string BoardTest::bodyFile() const
{
    return readWholeFile(Options::saveFolder() + "body.out");
}

std::string ReferenceServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(run.port()) + "/quelon/leaderboard/";
}

long ReferenceServer::post(const std::string& name, std::int32_t score) const
{
    using namespace leaderboard::settings;
    // The digest is taken over the plain name and the score in decimal; escaping for the URL
    // happens later, in the other overload.
    return post(leaderboard::digest(name, std::to_string(score), kSalt, kDigestMultiplier, kDigestAddend), name,
                score);
}

long ReferenceServer::post(const std::string& digest, const std::string& name, std::int32_t score) const
{
    // Spaces alone are escaped, "ACE 7" becoming "ACE%207". Other characters go into the path
    // unchanged, so a slash in a name would split it.
    std::string escaped;
    for (char c : name)
        escaped += c == ' ' ? std::string("%20") : std::string(1, c);
    return run.get("add/" + digest + "/" + escaped + "/" + std::to_string(score) + "/").status;
}

std::string ReferenceServer::listing() const
{
    return run.get("").body;
}

SdlVideo::SdlVideo()
{
    // Googletest's ASSERT macros return from a void function and cannot be used in a constructor,
    // so the failure is recorded and the test goes on.
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        ADD_FAILURE() << "SDL: " << SDL_GetError();
}

SdlVideo::~SdlVideo()
{
    SDL_Quit();
}

SDL_Event keyEvent(Uint8 type, SDLKey key, Uint16 unicode)
{
    // Zeroing the whole union first leaves the fields not set below, such as the modifiers, at
    // zero.
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.unicode = unicode;
    return event;
}

std::vector<SDL_Event> keyPress(SDLKey key, Uint16 unicode)
{
    // The character travels with the down event; the up event has the default 0.
    return {keyEvent(SDL_KEYDOWN, key, unicode), keyEvent(SDL_KEYUP, key)};
}

std::string textOf(const osgText::Text* text)
{
    return text->getText().createUTF8EncodedString();
}

DialogueTest::DialogueTest() : BoardTest(WithOptions{})
{
    // The base class builds the screen before this class's server member exists, so the address
    // can be set no earlier than here.
    board->baseUrl = server.baseUrl();
}

void DialogueTest::SetUp()
{
    // Checked here and not in the constructor because a fatal failure in SetUp keeps the test's
    // body from running.
    ASSERT_EQ(Input::instance(), keys.get()) << "the screen would read another input";
}

void DialogueTest::enterScreen()
{
    machine.changeState(board);
}

void DialogueTest::frame(const std::vector<SDL_Event>& events, float dt)
{
    // Each event is copied because SDL_PushEvent takes a pointer to a non-const event. A failed
    // ASSERT leaves this function only; the calling test carries on.
    for (SDL_Event event : events)
        ASSERT_EQ(SDL_PushEvent(&event), 0) << SDL_GetError();
    keys->update();
    machine.update(dt);
}

void DialogueTest::press(SDLKey key, Uint16 unicode, float dt)
{
    frame(keyPress(key, unicode), dt);
}

void DialogueTest::type(const std::string& text)
{
    // Upper and lower case share a key and differ in the character sent: 'C' goes out as SDLK_c
    // with 'C'. The cast through unsigned char keeps a byte such as 0xC3 from becoming 0xFFC3
    // where char is signed.
    for (char c : text) {
        SDLKey key = SDLK_UNKNOWN;
        if (c == ' ')
            key = SDLK_SPACE;
        else if (c >= '0' && c <= '9')
            key = static_cast<SDLKey>(SDLK_0 + (c - '0'));
        else if (c >= 'a' && c <= 'z')
            key = static_cast<SDLKey>(SDLK_a + (c - 'a'));
        else if (c >= 'A' && c <= 'Z')
            key = static_cast<SDLKey>(SDLK_a + (c - 'A'));
        press(key, static_cast<Uint16>(static_cast<unsigned char>(c)));
    }
}

void DialogueTest::enterNameEntry()
{
    // The first frame does the fetch and brings up the question, the half second lets the question
    // accept keys, and Return picks the preselected "yes". This needs a reachable server and a
    // score the screen offers to post.
    enterScreen();
    frame();
    ASSERT_EQ(board->state, LeaderBoard::kAskToPost) << status();
    frame({}, 0.5f);
    press(SDLK_RETURN);
    ASSERT_EQ(board->state, LeaderBoard::kNameEntry);
}

void DialogueTest::waitOutNameEntry()
{
    // Just over the 0.3 s during which the entry drops keys.
    frame({}, 0.31f);
}

std::string DialogueTest::nameShown() const
{
    return textOf(board->nameText.get());
}

std::string DialogueTest::cursorShown() const
{
    return textOf(board->cursorText.get());
}

float DialogueTest::cursorX() const
{
    return board->cursorText->getPosition().x();
}

std::string DialogueTest::question() const
{
    return textOf(board->questionText.get());
}

std::vector<std::string> DialogueTest::answers() const
{
    std::vector<std::string> texts;
    for (const osgText::Text* item : board->answerMenu->getItems())
        texts.push_back(textOf(item));
    return texts;
}

std::string DialogueTest::selectedAnswer() const
{
    return board->answerMenu->getSelectedText();
}

std::string DialogueTest::message() const
{
    return textOf(board->messageText.get());
}

std::string DialogueTest::current() const
{
    // With no state on the machine the name is empty, which matches neither screen.
    const State* top = machine.topState();
    return top ? top->getName() : "";
}
