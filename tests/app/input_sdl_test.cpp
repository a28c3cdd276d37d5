/*
 * Checks how InputSDL turns one frame of SDL events, the held-key table and the joystick's state
 * into commands, menu keys, application calls and viewer events, and how its bindings go to and
 * from "keyconfig". The fixture starts SDL in a temporary working folder and owns the input
 * object. A test then writes into SDL's key table, pushes events or moves a virtual joystick, runs
 * an update and reads the public fields. Held state and events are separate sources: commands come
 * from what is held now, menu keys from the frame's events. makeInput has to come before frame,
 * and each call of it reads "keyconfig" again.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>
#include <osgViewer/GraphicsWindow>

#include <array>
#include <climits>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/input_sdl.h"
#include "support/sdl_events.h"
#include "support/temp_folder.h"

namespace {

// SDL 1.2 here is sdl12-compat over SDL2. SDL2's virtual joysticks give the compat layer a
// real device whose axes and buttons the test moves.
class VirtualJoystick {
public:
    static constexpr int kAxes = 3;
    static constexpr int kButtons = 4;

    // Needs SDL's video part up and its joystick part not yet: the compat layer lists the
    // devices when its joystick part starts.
    VirtualJoystick()
    {
        // RTLD_NOLOAD gives a handle only if SDL2 is already in the process, so the device is
        // added to the copy the compat layer uses. If it is not loaded, device_ stays null and
        // attached() reports false.
        void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (!sdl2)
            return;
        // The functions are looked up through SDL2's own handle because SDL 1.2 exports some of
        // the same names, such as SDL_InitSubSystem and SDL_JoystickOpen, and a plain call would
        // go to that library instead.
        auto initSubSystem = reinterpret_cast<int (*)(Uint32)>(dlsym(sdl2, "SDL_InitSubSystem"));
        auto attach = reinterpret_cast<int (*)(int, int, int, int)>(
            dlsym(sdl2, "SDL_JoystickAttachVirtual"));
        auto open = reinterpret_cast<void* (*)(int)>(dlsym(sdl2, "SDL_JoystickOpen"));
        setAxis_ = reinterpret_cast<int (*)(void*, int, Sint16)>(
            dlsym(sdl2, "SDL_JoystickSetVirtualAxis"));
        setButton_ = reinterpret_cast<int (*)(void*, int, Uint8)>(
            dlsym(sdl2, "SDL_JoystickSetVirtualButton"));
        // Every pointer is checked before the first call through one of them, so a library that
        // lacks a function ends as "not attached" rather than as a call through null.
        if (!initSubSystem || !attach || !open || !setAxis_ || !setButton_)
            return;
        const Uint32 sdl2Joystick = 0x200;
        const int unknownType = 0;
        if (initSubSystem(sdl2Joystick) != 0)
            return;
        // The last argument is the number of hats. The result is a device index, negative on
        // failure, and only a valid one is opened. SDL2's joystick part has to be running by now,
        // hence the order.
        const int index = attach(unknownType, kAxes, kButtons, 0);
        if (index >= 0)
            device_ = open(index);
    }

    bool attached() const { return device_ != nullptr; }

    // Takes effect, with its SDL event, at SDL's next event pump.
    void setAxis(int axis, Sint16 value) { setAxis_(device_, axis, value); }
    // As with setAxis, call this only when attached() is true: after an early return from the
    // constructor the function pointer may still be null.
    void setButton(int button, bool down) { setButton_(device_, button, down ? 1 : 0); }

private:
    void* device_ = nullptr;
    int (*setAxis_)(void*, int, Sint16) = nullptr;
    int (*setButton_)(void*, int, Uint8) = nullptr;
};

SDL_Event resizeEvent(int width, int height)
{
    SDL_Event event{};
    event.type = SDL_VIDEORESIZE;
    event.resize.w = width;
    event.resize.h = height;
    return event;
}

bool isNoEvent(const SDL_Event& event)
{
    // Static storage is zeroed in full before anything else, so all bytes of the union are zero,
    // not just its first member. The comparison covers the whole event, so a leftover field counts
    // as an event even when the type is zero.
    static const SDL_Event zero{};
    return std::memcmp(&event, &zero, sizeof event) == 0;
}

// The set menu keys by name, in MenuKey order.
std::string menuKeysOf(const Input& input)
{
    static const char* names[MENU_KEY_COUNT] = {"left",    "right", "down",  "up",
                                                "confirm", "back",  "escape"};
    std::string set;
    // The position in names has to match the MenuKey value. With back and escape set the result is
    // "back escape", with a single space between; with nothing set it is the empty string.
    for (int key = 0; key < MENU_KEY_COUNT; ++key)
        if (input.menuKeys[key])
            set += (set.empty() ? "" : " ") + std::string(names[key]);
    return set;
}

// The index is the command, in the order of the lines in kDefaultKeyconfig below: left comes first
// with code 276 and start last with 13. Tests index copies of this list with the CMD_ values, so
// the order matters.
const std::vector<KeyBinding> kDefaultBindings = {
    {BindingType::Key, 276, true}, {BindingType::Key, 275, true}, {BindingType::Key, 274, true},
    {BindingType::Key, 273, true}, {BindingType::Key, 32, true},  {BindingType::Key, 99, true},
    {BindingType::Key, 115, true}, {BindingType::Key, 100, true}, {BindingType::Key, 119, true},
    {BindingType::Key, 101, true}, {BindingType::Key, 13, true}};

// Each line holds the type, the code and the positive flag. The round-trip test compares the saved
// file with this text byte for byte, so spacing and line order count too.
const std::string kDefaultKeyconfig =
    "left: [0, 276, true]\n"
    "right: [0, 275, true]\n"
    "down: [0, 274, true]\n"
    "up: [0, 273, true]\n"
    "laser: [0, 32, true]\n"
    "missile: [0, 99, true]\n"
    "dash_left: [0, 115, true]\n"
    "dash_right: [0, 100, true]\n"
    "lean_left: [0, 119, true]\n"
    "lean_right: [0, 101, true]\n"
    "start: [0, 13, true]\n";

// SDL on its dummy driver, run from a fresh working folder (where "keyconfig" is looked
// for), with no key held.
class InputSDLTest : public ::testing::Test {
protected:
    void SetUp() override { startSdl(false); }

    void startSdl(bool withJoystick)
    {
        // Remembered before the change, so that TearDown can leave the temporary folder again.
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path());
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        if (withJoystick) {
            joystick_ = std::make_unique<VirtualJoystick>();
            ASSERT_TRUE(joystick_->attached()) << "no virtual joystick in SDL2";
        }
        // Comes after the virtual joystick was attached, since a device added later would not be
        // in the list the compat layer makes here.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // An exact count: a real joystick on the machine stops the test here instead of disturbing
        // the axis and button results later.
        ASSERT_EQ(SDL_NumJoysticks(), withJoystick ? 1 : 0);
        // SDL returns its own table, not a copy. Writing a 1 into it therefore makes the key look
        // held to whoever reads the table, without any event. Clearing it gives each test a start
        // with no key held.
        keys_ = SDL_GetKeyState(&keyCount_);
        std::memset(keys_, 0, keyCount_);
    }

    // The input object goes first, while SDL is still running. The key table belongs to SDL, so it
    // is cleared before SDL_Quit and not after.
    void TearDown() override
    {
        input_.reset();
        std::memset(keys_, 0, keyCount_);
        SDL_Quit();
        std::filesystem::current_path(previousFolder_);
    }

    InputSDL& makeInput(osgViewer::GraphicsWindow* window = nullptr)
    {
        // The old object is destroyed before the new one is built. Assigning the new one directly
        // would have both alive at once, although Input keeps a single current instance. A
        // reference from an earlier call is dead after this.
        input_.reset();
        input_ = std::make_unique<InputSDL>(window);
        return *input_;
    }

    // One frame: the events arrive, then the update.
    void frame(const std::vector<SDL_Event>& events)
    {
        // The order of the list is the order of the queue: its first kept event becomes firstEvent
        // and its last one lastEvent.
        for (const SDL_Event& event : events)
            push(event);
        input_->update();
    }

    std::filesystem::path keyconfig() const { return folder_.path() / "keyconfig"; }

    TempFolder folder_;
    std::filesystem::path previousFolder_;
    std::unique_ptr<VirtualJoystick> joystick_;
    std::unique_ptr<InputSDL> input_;
    // Points into SDL's table, indexed by SDLKey and keyCount_ entries long. It is valid only
    // between SDL_Init and SDL_Quit.
    Uint8* keys_ = nullptr;
    int keyCount_ = 0;
};

class InputSDLJoystickTest : public InputSDLTest {
protected:
    // Replaces the base SetUp rather than extending it, as calling both would start SDL twice.
    // TearDown is inherited.
    void SetUp() override { startSdl(true); }
};

TEST_F(InputSDLTest, FrameWithoutEventsKeepsNoneAndSetsNoMenuKey)
{
    InputSDL& input = makeInput();
    input.update();
    EXPECT_TRUE(isNoEvent(input.firstEvent));
    EXPECT_TRUE(isNoEvent(input.lastEvent));
    EXPECT_EQ(menuKeysOf(input), "");
    EXPECT_FALSE(input.anyInput);
    for (float command : input.commands)
        EXPECT_EQ(command, 0.0f);

    // A held key is a command, not an event; a key bound twice drives both commands.
    input.bindings[CMD_MISSILE] = {BindingType::Key, SDLK_SPACE, true};
    keys_[SDLK_SPACE] = 1;
    input.update();
    EXPECT_TRUE(input.anyInput);
    EXPECT_EQ(input.commands[CMD_LASER], 1.0f);
    EXPECT_EQ(input.commands[CMD_MISSILE], 1.0f);
    EXPECT_EQ(input.commands[CMD_START], 0.0f);
    EXPECT_EQ(menuKeysOf(input), "");
    EXPECT_TRUE(isNoEvent(input.firstEvent));
}

// Menu keys come from the last event alone: Down followed by Return gives "confirm" and no "down".
// The empty second frame shows that events, menu keys and anyInput are all reset by an update, not
// only overwritten by new events.
TEST_F(InputSDLTest, TwoPressesInOneFrameKeepTheFirstAndFollowTheLast)
{
    InputSDL& input = makeInput();
    frame({keyEvent(SDL_KEYDOWN, SDLK_DOWN), keyEvent(SDL_KEYDOWN, SDLK_RETURN)});
    EXPECT_EQ(input.firstEvent.type, SDL_KEYDOWN);
    EXPECT_EQ(input.firstEvent.key.keysym.sym, SDLK_DOWN);
    EXPECT_EQ(input.lastEvent.key.keysym.sym, SDLK_RETURN);
    EXPECT_EQ(menuKeysOf(input), "confirm");
    EXPECT_TRUE(input.anyInput);

    frame({});
    EXPECT_TRUE(isNoEvent(input.firstEvent));
    EXPECT_EQ(menuKeysOf(input), "");
    EXPECT_FALSE(input.anyInput);
}

TEST_F(InputSDLTest, EveryKeyPressOfAFrameIsKeptInOrderUpToTheCapacity)
{
    InputSDL& input = makeInput();
    frame({keyEvent(SDL_KEYDOWN, SDLK_LSHIFT), keyEvent(SDL_KEYDOWN, SDLK_a), keyEvent(SDL_KEYUP, SDLK_a),
           buttonEvent(0), axisEvent(1, 20000), keyEvent(SDL_KEYUP, SDLK_LSHIFT), keyEvent(SDL_KEYDOWN, SDLK_b)});
    // Of the seven events only the three presses count: left shift, a and b. Releases, the button
    // and the axis take no slot.
    ASSERT_EQ(input.frameKeyDownCount, 3);
    EXPECT_EQ(input.frameKeyDowns[0].sym, SDLK_LSHIFT);
    EXPECT_EQ(input.frameKeyDowns[1].sym, SDLK_a);
    EXPECT_EQ(input.frameKeyDowns[2].sym, SDLK_b);

    frame({});
    EXPECT_EQ(input.frameKeyDownCount, 0);

    std::vector<SDL_Event> many;
    // Five presses more than fit. The letters repeat after z because of the remainder, so press 26
    // is an a again.
    for (int i = 0; i < InputSDL::kMaxFrameKeyDowns + 5; ++i)
        many.push_back(keyEvent(SDL_KEYDOWN, static_cast<SDLKey>(SDLK_a + i % 26)));
    frame(many);
    EXPECT_EQ(input.frameKeyDownCount, InputSDL::kMaxFrameKeyDowns);
    // The list keeps the earliest presses and drops the surplus: its last slot holds press number
    // kMaxFrameKeyDowns - 1, counted from zero. A ring that overwrote old entries would fail here.
    EXPECT_EQ(input.frameKeyDowns[InputSDL::kMaxFrameKeyDowns - 1].sym, SDLK_a + (InputSDL::kMaxFrameKeyDowns - 1) % 26);
    EXPECT_EQ(input.lastEvent.key.keysym.sym, many.back().key.keysym.sym) << "the menu keys still follow the last";
}

TEST_F(InputSDLTest, KeyThenAxisInOneFrameFollowsTheAxis)
{
    InputSDL& input = makeInput();
    input.bindings[CMD_DOWN] = {BindingType::Axis, 1, true};
    // The axis event stands last and 20000 is beyond the threshold, so it decides the menu key.
    // Return, though pressed in the same frame, gives no "confirm".
    frame({keyEvent(SDL_KEYDOWN, SDLK_RETURN), keyEvent(SDL_KEYUP, SDLK_RETURN),
           axisEvent(1, 20000)});
    EXPECT_EQ(input.firstEvent.type, SDL_KEYDOWN);
    EXPECT_EQ(input.firstEvent.key.keysym.sym, SDLK_RETURN);
    EXPECT_EQ(input.lastEvent.type, SDL_JOYAXISMOTION);
    EXPECT_EQ(menuKeysOf(input), "down");
    EXPECT_TRUE(input.anyInput);

    // Joystick events alone are kept but are no input of their own.
    frame({buttonEvent(0), axisEvent(1, 0)});
    EXPECT_EQ(input.firstEvent.type, SDL_JOYBUTTONDOWN);
    EXPECT_EQ(input.lastEvent.type, SDL_JOYAXISMOTION);
    EXPECT_FALSE(input.anyInput);
}

TEST_F(InputSDLTest, MenuKeysFromOneEvent)
{
    struct Case {
        const char* what;
        SDL_Event event;
        const char* menuKeys;
    };
    // Some keys work whatever the bindings say: Return still confirms and the up arrow still means
    // up, although start and up are bound elsewhere below. Bound inputs come on top of these:
    // laser and start confirm, while missile sets nothing. Escape sets two menu keys at once.
    const Case cases[] = {
        {"escape", keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), "back escape"},
        {"return", keyEvent(SDL_KEYDOWN, SDLK_RETURN), "confirm"},
        {"space, bound to laser", keyEvent(SDL_KEYDOWN, SDLK_SPACE), "confirm"},
        {"left arrow", keyEvent(SDL_KEYDOWN, SDLK_LEFT), "left"},
        {"up arrow", keyEvent(SDL_KEYDOWN, SDLK_UP), "up"},
        {"w, bound to up", keyEvent(SDL_KEYDOWN, SDLK_w), "up"},
        {"c, bound to missile", keyEvent(SDL_KEYDOWN, SDLK_c), ""},
        {"released return", keyEvent(SDL_KEYUP, SDLK_RETURN), ""},
        {"button 3, bound to start", buttonEvent(3), "confirm"},
        {"button 2, bound to missile", buttonEvent(2), ""},
    };
    InputSDL& input = makeInput();
    input.bindings[CMD_UP] = {BindingType::Key, SDLK_w, true};
    input.bindings[CMD_START] = {BindingType::Button, 3, true};
    input.bindings[CMD_MISSILE] = {BindingType::Button, 2, true};
    for (const Case& c : cases) {
        // Every case is a frame of its own on the same object, so a menu key left over from the
        // case before would show up here.
        frame({c.event});
        EXPECT_EQ(menuKeysOf(input), c.menuKeys) << c.what;
    }
}

TEST_F(InputSDLTest, AxisMenuKeyFiresOnceAndRearmsOnlyOnAnInThresholdLastEvent)
{
    InputSDL& input = makeInput();
    input.bindings[CMD_DOWN] = {BindingType::Axis, 1, true};
    input.bindings[CMD_UP] = {BindingType::Axis, 1, false};
    struct Step {
        std::vector<SDL_Event> events;
        const char* menuKeys;
    };
    // An axis fires once on passing 10000 and then stays latched. Frame 4 does go back to 5000,
    // but a key press follows it in that frame, so nothing is rearmed and 20000 in frame 5 stays
    // silent. Frame 6 ends on exactly 10000, which is within the threshold, so 10001 fires in
    // frame 7. The last frame swings from -32768 straight to 32767 and still fires "down": a
    // latched "up" does not hold the other direction back.
    const Step steps[] = {
        {{axisEvent(1, 20000)}, "down"},
        {{axisEvent(1, 25000)}, ""},
        {{axisEvent(0, 0)}, ""},  // another axis leaves the slots alone
        {{axisEvent(1, 26000)}, ""},
        {{axisEvent(1, 5000), keyEvent(SDL_KEYDOWN, SDLK_q)}, ""},
        {{axisEvent(1, 20000)}, ""},
        {{axisEvent(1, 10000)}, ""},
        {{axisEvent(1, 10001)}, "down"},
        {{axisEvent(1, -10000)}, ""},
        {{axisEvent(1, -10001)}, "up"},
        {{axisEvent(1, -32768)}, ""},
        {{axisEvent(1, 32767)}, "down"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        frame(steps[i].events);
        EXPECT_EQ(menuKeysOf(input), steps[i].menuKeys) << "frame " << i;
    }
}

TEST_F(InputSDLTest, KeyOutsideTheStateTableIsNotHeld)
{
    InputSDL& input = makeInput();
    // With every entry set, a code that was clamped or wrapped into the table would read as held.
    // A zero therefore shows that the code was refused, and keyCount_ - 1 shows that the last
    // valid one still works.
    std::memset(keys_, 1, keyCount_);
    input.bindings[CMD_LEFT] = {BindingType::Key, -1, true};
    input.bindings[CMD_RIGHT] = {BindingType::Key, keyCount_, true};
    input.bindings[CMD_DOWN] = {BindingType::Key, INT_MAX, true};
    input.bindings[CMD_UP] = {BindingType::Key, keyCount_ - 1, true};
    input.update();
    EXPECT_EQ(input.commands[CMD_LEFT], 0.0f);
    EXPECT_EQ(input.commands[CMD_RIGHT], 0.0f);
    EXPECT_EQ(input.commands[CMD_DOWN], 0.0f);
    EXPECT_EQ(input.commands[CMD_UP], 1.0f);
}

TEST_F(InputSDLTest, TypeOutsideTheKnownOnesBindsNothing)
{
    InputSDL& input = makeInput();
    // The known types are 0 to 2. The same code is held as a key, pressed as an event and sent as
    // a button, so an unknown type that was treated as a key or button would give a command or a
    // "confirm".
    input.bindings[CMD_LASER] = {static_cast<BindingType>(3), SDLK_q, true};
    input.bindings[CMD_START] = {static_cast<BindingType>(-1), SDLK_q, true};
    keys_[SDLK_q] = 1;
    frame({keyEvent(SDL_KEYDOWN, SDLK_q), buttonEvent(SDLK_q)});
    EXPECT_EQ(input.commands[CMD_LASER], 0.0f);
    EXPECT_EQ(input.commands[CMD_START], 0.0f);
    EXPECT_EQ(menuKeysOf(input), "");
}

TEST_F(InputSDLTest, WithoutJoystickAxesAndButtonsReadZero)
{
    InputSDL& input = makeInput();
    // Both directions of one axis and a button are bound with no device present. Reading them has
    // to give zero rather than fail.
    input.bindings[CMD_LEFT] = {BindingType::Axis, 0, false};
    input.bindings[CMD_RIGHT] = {BindingType::Axis, 0, true};
    input.bindings[CMD_LASER] = {BindingType::Button, 0, true};
    input.update();
    for (float command : input.commands)
        EXPECT_EQ(command, 0.0f);
    EXPECT_FALSE(input.anyInput);
}

TEST_F(InputSDLJoystickTest, AxisCommandFollowsTheBoundDirectionBeyondTheThreshold)
{
    struct Case {
        Sint16 value;
        bool positive;
        float command;
    };
    // The threshold is strict: 10000 gives nothing and 10001 gives 10001 / 32768, about 0.305. The
    // two directions divide by different numbers, so full positive ends just below 1 and full
    // negative, 32768 / 32767, just above it. Code that uses a command must not take 1 as its
    // upper limit.
    const Case cases[] = {
        {10000, true, 0.0f},
        {10001, true, 10001.0f / 32768.0f},
        {32767, true, 32767.0f / 32768.0f},
        {-32768, true, 0.0f},
        {-10000, false, 0.0f},
        {-10001, false, 10001.0f / 32767.0f},
        {-32768, false, 32768.0f / 32767.0f},
        {32767, false, 0.0f},
    };
    InputSDL& input = makeInput();
    for (const Case& c : cases) {
        input.bindings[CMD_UP] = {BindingType::Axis, 1, c.positive};
        joystick_->setAxis(1, c.value);
        // Pumping here puts the new axis value in place first, so the result does not depend on
        // whether update pumps events before it reads the axis.
        SDL_PumpEvents();
        input.update();
        EXPECT_EQ(input.commands[CMD_UP], c.command) << c.value << (c.positive ? " +" : " -");
        // The axis moves in most cases, but anyInput follows the command and not the movement: a
        // value within the threshold, or on the side that is not bound, is no input.
        EXPECT_EQ(input.anyInput, c.command != 0.0f) << c.value;
    }
}

TEST_F(InputSDLJoystickTest, CodesOutsideTheDeviceReadZero)
{
    InputSDL& input = makeInput();
    // All axes at full and all buttons down, so that a code clamped to a valid one would give a
    // command instead of zero.
    for (int axis = 0; axis < VirtualJoystick::kAxes; ++axis)
        joystick_->setAxis(axis, 32767);
    for (int button = 0; button < VirtualJoystick::kButtons; ++button)
        joystick_->setButton(button, true);
    SDL_PumpEvents();

    const std::vector<KeyBinding> outside = {
        {BindingType::Axis, -1, true},
        {BindingType::Axis, VirtualJoystick::kAxes, true},
        {BindingType::Axis, INT_MIN, true},
        {BindingType::Button, -1, true},
        {BindingType::Button, VirtualJoystick::kButtons, true},
        {BindingType::Button, INT_MAX, true},
    };
    // The six entries fill the bindings from index 0 to 5. Lean right and start lie beyond them
    // and are free for the two valid bindings below; a longer list must not reach those.
    for (size_t i = 0; i < outside.size(); ++i)
        input.bindings[i] = outside[i];
    // The highest valid codes, axis 2 and button 3, show that the range check does not cut off the
    // last one.
    input.bindings[CMD_LEAN_RIGHT] = {BindingType::Axis, VirtualJoystick::kAxes - 1, true};
    input.bindings[CMD_START] = {BindingType::Button, VirtualJoystick::kButtons - 1, true};
    input.update();
    for (size_t i = 0; i < outside.size(); ++i)
        EXPECT_EQ(input.commands[i], 0.0f) << "binding " << i;
    EXPECT_EQ(input.commands[CMD_LEAN_RIGHT], 32767.0f / 32768.0f);
    EXPECT_EQ(input.commands[CMD_START], 1.0f);
}

TEST_F(InputSDLJoystickTest, DeviceEventsReachTheMenuKeys)
{
    InputSDL& input = makeInput();
    input.bindings[CMD_RIGHT] = {BindingType::Axis, 0, true};
    input.bindings[CMD_LASER] = {BindingType::Button, 2, true};
    joystick_->setAxis(0, 30000);
    // No event is pushed by hand: the update itself has to pump SDL, and the device's movement
    // arrives as an event.
    input.update();
    EXPECT_EQ(menuKeysOf(input), "right");
    EXPECT_EQ(input.firstEvent.type, SDL_JOYAXISMOTION);
    joystick_->setButton(2, true);
    input.update();
    // The axis has not moved since the last update, so the button supplies the last event and
    // "right" is gone. The command below still reads 30000 / 32768, because it comes from the axis
    // position and not from an event.
    EXPECT_EQ(menuKeysOf(input), "confirm");
    EXPECT_EQ(input.commands[CMD_RIGHT], 30000.0f / 32768.0f);
}

// Records what the input pump asks of the application.
class RecordingApplication : public Application {
public:
    void onFKeyUp() override { calls.push_back("f key up"); }
    void quit() override { calls.push_back("quit"); }
    void resize(int width, int height) override
    {
        calls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    int getMode() override { return 0; }

    // In order of arrival, so a test can check the sequence as well as the calls.
    std::vector<std::string> calls;
};

TEST_F(InputSDLTest, WindowRequestsReachTheApplication)
{
    // It is not passed to the input object, which finds the application by itself, so it has to
    // exist before the frame runs.
    RecordingApplication application;
    InputSDL& input = makeInput();
    // Only the release of f is passed on, not that of g. Releases, quit and resize are acted on
    // but not kept, so firstEvent stays empty and the frame counts as no input.
    frame({keyEvent(SDL_KEYUP, SDLK_g), keyEvent(SDL_KEYUP, SDLK_f), SDL_Event{SDL_QUIT},
           resizeEvent(320, 200)});
    EXPECT_EQ(application.calls, (std::vector<std::string>{"f key up", "quit", "resize 320x200"}));
    EXPECT_TRUE(isNoEvent(input.firstEvent));
    EXPECT_EQ(menuKeysOf(input), "");
    EXPECT_FALSE(input.anyInput);
}

TEST_F(InputSDLTest, EveryEventGoesToTheWindowQueue)
{
    osg::ref_ptr<osgViewer::GraphicsWindowEmbedded> window =
        new osgViewer::GraphicsWindowEmbedded(0, 0, 640, 480);
    osgGA::EventQueue::Events events;
    // Takes out whatever creating the window may have queued, so that the check below sees the
    // frame's events only.
    window->getEventQueue()->takeEvents(events);
    makeInput(window.get());
    frame({keyEvent(SDL_KEYDOWN, SDLK_a), axisEvent(0, 20000), keyEvent(SDL_KEYUP, SDLK_a),
           resizeEvent(320, 200)});
    events.clear();
    window->getEventQueue()->takeEvents(events);
    std::vector<osgGA::GUIEventAdapter::EventType> types;
    for (const auto& event : events)
        types.push_back(event->asGUIEventAdapter()->getEventType());
    // The axis event is missing because the viewer has no counterpart for it here; the others keep
    // their order.
    EXPECT_EQ(types, (std::vector<osgGA::GUIEventAdapter::EventType>{
                         osgGA::GUIEventAdapter::KEYDOWN, osgGA::GUIEventAdapter::KEYUP,
                         osgGA::GUIEventAdapter::RESIZE}));
}

TEST(ConvertEvent, HandsTheViewerWhatItKnows)
{
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 12;
    motion.motion.y = 34;
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.x = 5;
    press.button.y = 6;
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    release.button.button = SDL_BUTTON_LEFT;

    using Gui = osgGA::GUIEventAdapter;
    struct Case {
        SDL_Event event;
        bool handled;
        Gui::EventType type;
        std::string fields;
    };
    // Key codes pass through unchanged, 276 for the left arrow and 97 for a. Mouse buttons do not:
    // SDL numbers the right button 3, while OSG uses a bit mask in which right is 4 and left is 1.
    // Events without a counterpart return false.
    const Case cases[] = {
        {keyEvent(SDL_KEYDOWN, SDLK_LEFT), true, Gui::KEYDOWN, "key 276"},
        {keyEvent(SDL_KEYUP, SDLK_a), true, Gui::KEYUP, "key 97"},
        {motion, true, Gui::MOVE, "at 12,34"},
        {press, true, Gui::PUSH, "at 5,6 button 4"},
        {release, true, Gui::RELEASE, "at 5,6 button 1"},
        {resizeEvent(320, 200), true, Gui::RESIZE, "window 0,0 320x200"},
        {axisEvent(0, 20000), false, Gui::NONE, ""},
        {SDL_Event{SDL_QUIT}, false, Gui::NONE, ""},
    };
    for (const Case& c : cases) {
        osg::ref_ptr<osgGA::EventQueue> queue = new osgGA::EventQueue;
        EXPECT_EQ(convertEvent(c.event, queue.get()), c.handled) << c.fields;
        osgGA::EventQueue::Events events;
        queue->takeEvents(events);
        // The queue is new for each case, so a handled event must add exactly one entry and a
        // refused one must leave it empty.
        ASSERT_EQ(events.size(), c.handled ? 1u : 0u) << c.fields;
        if (!c.handled)
            continue;
        const Gui* gui = events.front()->asGUIEventAdapter();
        EXPECT_EQ(gui->getEventType(), c.type);
        std::string fields;
        if (c.type == Gui::KEYDOWN || c.type == Gui::KEYUP)
            fields = "key " + std::to_string(gui->getKey());
        else if (c.type == Gui::RESIZE)
            fields = "window " + std::to_string(gui->getWindowX()) + "," +
                     std::to_string(gui->getWindowY()) + " " +
                     std::to_string(gui->getWindowWidth()) + "x" +
                     std::to_string(gui->getWindowHeight());
        else
            fields = "at " + std::to_string(int(gui->getX())) + "," +
                     std::to_string(int(gui->getY())) +
                     (c.type == Gui::MOVE ? "" : " button " + std::to_string(gui->getButton()));
        EXPECT_EQ(fields, c.fields);
    }
}

TEST_F(InputSDLTest, RawKeyTableFollowsItsKeys)
{
    InputSDL& input = makeInput();
    // The left arrow fills slot 0, x slot 4 and e slot 9. Space shares slot 4 with x, so after x
    // is released and space held further down, that slot still reads 1, and w adds slot 8.
    keys_[SDLK_LEFT] = keys_[SDLK_x] = keys_[SDLK_e] = 1;
    input.update();
    EXPECT_EQ(input.rawKeys, (std::array<std::int32_t, 11>{1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}));
    keys_[SDLK_x] = 0;
    keys_[SDLK_SPACE] = keys_[SDLK_w] = 1;
    input.update();
    EXPECT_EQ(input.rawKeys, (std::array<std::int32_t, 11>{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0}));

    // These calls change the table at once, without an update: space clears slot 4 even though
    // SDL's own table still has it held, up sets slot 3 and left clears slot 0.
    input.keyUp(SDLK_SPACE);
    input.keyDown(SDLK_UP);
    input.keyUp(SDLK_LEFT);
    input.keyDown(SDLK_c);  // beyond the arrows and fire: untouched
    EXPECT_EQ(input.rawKeys, (std::array<std::int32_t, 11>{0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0}));
}

// "keyconfig"

TEST_F(InputSDLTest, WithoutKeyconfigTheDefaultsServeAndNothingIsWritten)
{
    InputSDL& input = makeInput();
    EXPECT_EQ(input.bindings, kDefaultBindings);
    // Falling back on the defaults must not create the file; only saveKeyconfig writes it.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

TEST_F(InputSDLTest, KeyconfigRoundTrip)
{
    makeInput().saveKeyconfig();
    EXPECT_EQ(readWholeFile(keyconfig()), kDefaultKeyconfig);
    EXPECT_EQ(makeInput().bindings, kDefaultBindings);

    std::vector<KeyBinding> changed = kDefaultBindings;
    changed[CMD_DOWN] = {BindingType::Axis, 1, false};
    changed[CMD_START] = {BindingType::Button, 7, true};
    // An unknown type and a negative code are written and read back as plain numbers. The file
    // keeps them as they are, and it is the update that makes such a binding do nothing.
    changed[CMD_LEAN_RIGHT] = {static_cast<BindingType>(5), -3, false};
    // Goes through input_ because the makeInput call above has replaced the object that was saved
    // first.
    input_->bindings = changed;
    input_->saveKeyconfig();
    const std::string text = readWholeFile(keyconfig());
    // The leading line break ties the match to the start of a line, so a longer name ending in
    // "down" could not match.
    EXPECT_NE(text.find("\ndown: [1, 1, false]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nlean_right: [5, -3, false]\n"), std::string::npos) << text;
    EXPECT_EQ(makeInput().bindings, changed);
}

TEST_F(InputSDLTest, KeyconfigKeysInAnyOrderReadTheSame)
{
    // Besides the reversed order, this has a comment line, an unknown name, "fire", that is to be
    // ignored, and "up" as a YAML block list instead of one in brackets.
    writeWholeFile(keyconfig(),
                   "# written by hand\n"
                   "start: [0, 13, true]\n"
                   "lean_right: [0, 101, true]\n"
                   "lean_left: [0, 119, true]\n"
                   "dash_right: [0, 100, true]\n"
                   "dash_left: [0, 115, true]\n"
                   "fire: [2, 1, true]\n"
                   "missile: [0, 99, true]\n"
                   "laser: [0, 32, true]\n"
                   "up:\n  - 0\n  - 273\n  - true\n"
                   "down: [0, 274, true]\n"
                   "right: [0, 275, true]\n"
                   "left: [0, 276, true]\n");
    EXPECT_EQ(makeInput().bindings, kDefaultBindings);
}

TEST_F(InputSDLTest, KeyconfigThatDoesNotReadThrows)
{
    auto replaced = [](const std::string& line, const std::string& by) {
        std::string text = kDefaultKeyconfig;
        // The searched text has to occur in the defaults: otherwise find returns npos and replace
        // throws out_of_range. Only the first match is changed.
        text.replace(text.find(line), line.size(), by);
        return text;
    };
    // Even one missing name refuses the whole file: the defaults stand in for an absent file, not
    // for gaps in an existing one.
    const std::pair<const char*, std::string> cases[] = {
        {"missing key", replaced("start: [0, 13, true]\n", "")},
        {"empty document", ""},
        {"scalar document", "keys\n"},
        {"two elements", replaced("[0, 276, true]", "[0, 276]")},
        {"code not an integer", replaced("[0, 276, true]", "[0, left, true]")},
        {"positive not a boolean", replaced("[0, 276, true]", "[0, 276, maybe]")},
        {"invalid YAML", replaced("[0, 276, true]", "[0, 276, true")},
    };
    for (const auto& [what, text] : cases) {
        writeWholeFile(keyconfig(), text);
        EXPECT_THROW(InputSDL{nullptr}, std::exception) << what;
        // A constructor that throws must not leave itself behind as the current instance, since
        // that pointer would lead to an object that was never finished.
        EXPECT_EQ(Input::instance(), nullptr) << what;
    }
}

TEST_F(InputSDLTest, KeyconfigThatCannotBeWrittenChangesNothing)
{
    // The link leads into a folder that does not exist, so reading finds no file and writing fails
    // whoever runs the test, unlike a write-protected file, which root could still change.
    std::filesystem::create_symlink(folder_.path() / "missing" / "keyconfig", keyconfig());
    InputSDL& input = makeInput();
    EXPECT_EQ(input.bindings, kDefaultBindings);
    input.bindings[CMD_LASER] = {BindingType::Button, 0, true};
    // A failed save neither throws nor creates the folder, and the changed binding stays in
    // memory.
    input.saveKeyconfig();
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "missing"));
    EXPECT_EQ(input.bindings[CMD_LASER], (KeyBinding{BindingType::Button, 0, true}));
}

}  // namespace
