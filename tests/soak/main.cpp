// Plays the real game under the X display for a number of minutes with scripted keys, samples
// its resident memory every ten seconds and fails when it ends early or its memory keeps
// growing once the first minutes are past.
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "support/game_window.h"
#include "support/process_memory.h"
#include "support/screen_colours.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::duration lasting(double seconds)
{
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

class Soak {
public:
    explicit Soak(double minutes) : end(Clock::now() + lasting(minutes * 60.0)) {}

    // False when the game ended before the time was up.
    bool run()
    {
        if (session.window == 0) {
            std::cerr << "soak: the game's window never showed\n" << session.game.errors();
            return false;
        }
        nextSample = Clock::now();
        // Only waits: a key on the loading screen could quit or start a game.
        for (int tries = 0; tries < 240 && alive() && !shows(showsTitle); ++tries)
            wait(0.5);
        while (Clock::now() < end) {
            if (!toTitle() || !play())
                break;
            ++games;
        }
        if (!session.game.process().running()) {
            std::cerr << "soak: the game ended early\n" << session.game.errors();
            return false;
        }
        session.x.requestClose(session.window);
        const auto status = session.game.process().waitForExit(30);
        if (status != 0) {
            std::cerr << "soak: the game did not close cleanly\n" << session.game.errors();
            return false;
        }
        return true;
    }

    const std::vector<long>& samples() const { return memory; }
    int gamesPlayed() const { return games; }

private:
    // Back to the title from wherever the game is: the screens after a lost game go on with
    // any key, and a game in play is paused and left through the pause menu's last item.
    bool toTitle()
    {
        for (int tries = 0; tries < 60 && alive(); ++tries) {
            if (shows(showsTitle))
                return true;
            // Game over, the leaderboard, the pause menu and the screens it opens clear to the
            // same blue; escape goes on from each (the pause menu back to the game, paused
            // again on the next try).
            if (shows(showsPause)) {
                press(XK_Escape, 1.5);
                continue;
            }
            press(XK_Escape, 1.5);
            if (!shows(showsPause))
                continue;
            // A slow frame takes only the last of two presses: a second between them.
            for (int i = 0; i < 4; ++i)
                press(XK_Down, 1.0);
            press(XK_Return, 2.0);
        }
        if (alive())
            std::cerr << "soak: the title never came back; the screen is in "
                      << session.x.saveScreenshot(session.window, "soak_stuck") << "\n";
        return false;
    }

    // One game from the title: start, steer, fire, lock, dash and lean, with a pause and a
    // resume halfway.
    bool play()
    {
        press(XK_Return, 2.0);
        for (int round = 0; round < 6 && alive(); ++round) {
            fly(round);
            if (round == 3 && inPlay()) {
                press(XK_Escape, 1.5);
                if (shows(showsPause))
                    press(XK_Escape, 1.5);
            }
        }
        return alive();
    }

    bool inPlay() { return !shows(showsTitle) && !shows(showsPause); }

    // Ten seconds of flight under fire, with a volley of missiles.
    void fly(int round)
    {
        const KeySym steer[] = {XK_Left, XK_Down, XK_Right, XK_Up};
        session.x.keyDown(session.window, XK_space);
        session.x.keyDown(session.window, steer[round % 4]);
        wait(2.0);
        session.x.keyUp(steer[round % 4]);
        session.x.keyDown(session.window, XK_c);
        wait(2.0);
        session.x.keyUp(XK_c);
        press(round % 2 ? XK_s : XK_d, 1.0);
        session.x.keyDown(session.window, round % 2 ? XK_w : XK_e);
        wait(2.0);
        session.x.keyUp(round % 2 ? XK_w : XK_e);
        session.x.keyDown(session.window, steer[(round + 2) % 4]);
        wait(3.0);
        session.x.keyUp(steer[(round + 2) % 4]);
        session.x.keyUp(XK_space);
    }

    bool shows(const std::function<bool(const osg::Image&)>& screen)
    {
        osg::ref_ptr<osg::Image> shot = session.x.capture(session.window);
        return shot && screen(*shot);
    }

    void press(KeySym key, double thenWait)
    {
        session.x.pressKey(session.window, key);
        wait(thenWait);
    }

    // Sleeps, taking the memory samples that fall due.
    void wait(double seconds)
    {
        const auto until = Clock::now() + lasting(seconds);
        while (Clock::now() < until) {
            if (Clock::now() >= nextSample) {
                memory.push_back(residentKilobytes(session.game.process().pid()));
                std::printf("%4zu s  %8ld kB\n", (memory.size() - 1) * 10, memory.back());
                std::fflush(stdout);
                nextSample += std::chrono::seconds(10);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    bool alive() { return session.game.process().running(); }

    GameWindow session;
    Clock::time_point end;
    Clock::time_point nextSample;
    std::vector<long> memory;
    int games = 0;
};

// Past the warm-up, growth that never falls back: the lowest sample of the later half stands
// above the highest of the earlier half by more than the slack.
bool keepsGrowing(const std::vector<long>& samples, std::size_t warmUp, long slackKilobytes)
{
    if (samples.size() < warmUp + 4)
        return false;
    const auto first = samples.begin() + static_cast<long>(warmUp);
    const auto middle = first + (samples.end() - first) / 2;
    const long earlierHighest = *std::max_element(first, middle);
    const long laterLowest = *std::min_element(middle, samples.end());
    return laterLowest > earlierHighest + slackKilobytes;
}

}  // namespace

int main(int argc, char** argv)
{
    const double minutes = argc > 1 ? std::atof(argv[1]) : 30.0;
    if (minutes <= 0.0) {
        std::cerr << "usage: quelon-soak [minutes]\n";
        return 2;
    }
    Soak soak(minutes);
    const bool ran = soak.run();
    const std::vector<long>& samples = soak.samples();
    // The first minutes load the levels, the music and the pools; a third at most.
    const std::size_t warmUp = std::min<std::size_t>(18, samples.size() / 3);
    const bool growing = keepsGrowing(samples, warmUp, 2048);
    std::printf("games played: %d\n", soak.gamesPlayed());
    if (!samples.empty())
        std::printf("resident memory: first %ld kB, after warm-up %ld kB, highest %ld kB, last %ld kB\n",
                    samples.front(), samples[warmUp], *std::max_element(samples.begin(), samples.end()),
                    samples.back());
    if (growing)
        std::cerr << "soak: the resident memory keeps growing\n";
    return ran && !growing ? 0 : 1;
}
