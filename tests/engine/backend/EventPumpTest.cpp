/*
 * Pushes hand-made events into SDL's queue and checks which touches, key presses and background
 * changes the world shows for them. The fixture's static helpers build and push the events; Frame
 * then pumps the queue into the world, steps it and returns the touches, so events pushed between
 * two calls of Frame are pumped together. Fingers, ids and the pace of a mouse drag carry over
 * from one frame to the next, so the order of pushes and frames within a test matters, and an
 * added Frame can change the later expectations.
 */
#include "engine/backend/sdl/EventPump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/Application.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;

// A 100 x 200 window on a display of two pixels per unit: 200 x 400 pixels.
constexpr engine::PointerSpace Space{100, 200, 200, 400};

struct Seen {
    int finger;
    TouchPhase phase;
    Vector2 position;
    bool operator==(const Seen&) const = default;
};

// Found by gtest through the namespace of Seen, so it has to stay beside it; without it a failed
// comparison would print raw bytes.
void PrintTo(const Seen& seen, std::ostream* out) {
    *out << "{finger " << seen.finger << ", phase " << static_cast<int>(seen.phase) << ", " << seen.position.x << ", "
         << seen.position.y << "}";
}

// Events pushed into SDL's own queue, pumped as a frame of the backend pumps them.
class EventPumpTest : public ::testing::Test {
protected:
    // The queue belongs to the process, so events left from an earlier test or from starting SDL
    // would otherwise turn up in the first frame. Positions are converted with the space set here.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        pump.SetSpace(Space);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // SDL_PushEvent returns 1 for an event it queued, 0 for one that was filtered out and a
    // negative number on an error. A failed ASSERT leaves this function but not the test that
    // called it.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // Takes x and y as SDL gives them for fingers: fractions of the window, counted from the top
    // left. A pressure of 1 is the default.
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7,
                       float pressure = 1.0f) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = device;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        event.tfinger.pressure = pressure;
        Push(event);
    }

    // Takes x and y in window units from the top left. A unit is two pixels wide and the pixel at
    // its centre counts, so (10, 20) becomes x = 2 * 10 + 1 = 21 and y = 400 - (2 * 20 + 1) = 359.
    static void Button(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        event.button.which = which;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }

    // Sets the absolute position and leaves SDL's relative movement at zero, so a drag has to be
    // worked out from the positions.
    static void Motion(int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
        Push(event);
    }

    static void Key(SDL_Keycode key, Uint8 repeat = 0, Uint16 modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        event.key.repeat = repeat;
        Push(event);
    }

    static void Window(SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        Push(event);
    }

    // Pumps and runs one frame; the touches the world's components see in it.
    std::vector<Seen> Frame() {
        // Pumped before the step, so that the components see these events in this same frame.
        pump.Pump(test.World());
        test.Step();
        std::vector<Seen> seen;
        for (const engine::Touch& touch : test.World().GetInput().Touches())
            seen.push_back({touch.fingerId, touch.phase, touch.position});
        return seen;
    }

    squish::testing::TestWorld test;
    engine::EventPump pump;
};

using Touches = std::vector<Seen>;

TEST_F(EventPumpTest, FingersKeepTheirIdsThroughTheFivePhasesInPixelsFromTheBottomLeft) {
    // SDL's ids 501 and 502 become 0 and 1. The position (0.25, 0.25) is 0.25 * 200 = 50 across
    // and 400 - 0.25 * 400 = 300 up.
    Finger(SDL_FINGERDOWN, 501, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 502, 0.5f, 0.75f);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Began, {50, 300}}, {1, TouchPhase::Began, {100, 100}}}));

    // Finger 501 sends nothing this frame but is still down, so it is reported as Stationary.
    Finger(SDL_FINGERMOTION, 502, 0.5f, 0.5f);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Stationary, {50, 300}}, {1, TouchPhase::Moved, {100, 200}}}));
    EXPECT_EQ(test.World().GetInput().Touches()[1].deltaPosition, (Vector2{0, 100}));

    // The release carries a position of its own, 400 - 0.3 * 400 = 280, and Ended shows it. Losing
    // the focus cancels the finger still down at the place where it was.
    Finger(SDL_FINGERUP, 501, 0.25f, 0.3f);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Ended, {50, 280}}, {1, TouchPhase::Canceled, {100, 200}}}));
    EXPECT_EQ(Frame(), Touches{});

    // Freed ids are handed out again, lowest first.
    Finger(SDL_FINGERDOWN, 503, 0.0f, 0.0f);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Began, {0, 400}}}));
}

TEST_F(EventPumpTest, PressureCountsOnceTheDeviceReportsARealOneAndTheMouseHasNone) {
    const auto pressures = [this] {
        Frame();
        std::vector<float> seen;
        for (const engine::Touch& touch : test.World().GetInput().Touches()) seen.push_back(touch.pressure);
        return seen;
    };
    // Device 7 only ever says 1, SDL's "unknown"; device 8 reports real pressures.
    Finger(SDL_FINGERDOWN, 501, 0.2f, 0.5f, 7, 1.0f);
    Finger(SDL_FINGERDOWN, 601, 0.4f, 0.5f, 8, 1.0f);
    EXPECT_EQ(pressures(), (std::vector<float>{0.5f, 0.5f}));
    // The first value other than 1 shows that device 8 measures pressure, so its later 1.0 is
    // taken as real. Device 7 is judged by itself and stays at 0.5.
    Finger(SDL_FINGERMOTION, 601, 0.4f, 0.6f, 8, 0.8f);
    EXPECT_EQ(pressures(), (std::vector<float>{0.5f, 0.8f}));
    Finger(SDL_FINGERMOTION, 601, 0.4f, 0.7f, 8, 1.0f);
    Finger(SDL_FINGERMOTION, 501, 0.2f, 0.6f, 7, 1.0f);
    EXPECT_EQ(pressures(), (std::vector<float>{0.5f, 1.0f})) << "a pressure device's full press counts";
    Finger(SDL_FINGERUP, 501, 0.2f, 0.6f, 7);
    Finger(SDL_FINGERUP, 601, 0.4f, 0.7f, 8);
    // Lets the ended touches pass, so that finger 0 is free for the mouse.
    Frame();
    Button(SDL_MOUSEBUTTONDOWN, 10, 10);
    EXPECT_EQ(pressures(), (std::vector<float>{0.5f}));
}

TEST_F(EventPumpTest, PressAndReleaseInOneFrameShowBothPhasesAndTheIdIsNotReusedMeanwhile) {
    Finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 501, 0.5f, 0.5f);
    // The release waits for the next frame, so a quick tap still shows its Began. Until Ended has
    // been shown the id is taken, which is why finger 502 gets 1.
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Began, {100, 200}}}));
    Finger(SDL_FINGERDOWN, 502, 0.1f, 0.5f);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Ended, {100, 200}}, {1, TouchPhase::Began, {20, 200}}}));
}

TEST_F(EventPumpTest, MouseIsFingerZeroFromPressThroughDragToRelease) {
    Motion(10, 20);
    EXPECT_EQ(Frame(), Touches{});
    // A pixel at the centre of the unit the mouse names.
    EXPECT_EQ(test.World().GetInput().MousePosition(), (engine::Vector3{21, 359, 0}));

    Button(SDL_MOUSEBUTTONDOWN, 10, 20);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Began, {21, 359}}}));
    // Two motions in one frame give a single touch at the last position: x = 2 * 40 + 1 = 81, y =
    // 400 - 121 = 279.
    Motion(30, 20);
    Motion(40, 60);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Moved, {81, 279}}}));
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Stationary, {81, 279}}}));
    Button(SDL_MOUSEBUTTONUP, 40, 60);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Ended, {81, 279}}}));
    EXPECT_EQ(Frame(), Touches{});
    // Other buttons are no finger.
    Button(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT);
    EXPECT_EQ(Frame(), Touches{});
}

// A unit of the window is two pixels: an event every other frame moving 4 units is 4 pixels a frame.
TEST_F(EventPumpTest, ASlowMouseDragMovesEveryFrameAndStopsWithinOneEventsMovement) {
    Button(SDL_MOUSEBUTTONDOWN, 10, 100);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Began, {21, 199}}}));
    Motion(14, 100);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Moved, {29, 199}}}));
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Stationary, {29, 199}}})) << "no pace to hold yet";
    // The second motion in two frames sets the pace: 29 to 37 is 8 pixels over 2 frames, so the
    // frame without an event moves on by 4, to 41. The next event, at unit 22, is pixel 45, again
    // 4 further on, and the held frame after it reaches 49.
    Motion(18, 100);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Moved, {37, 199}}}));
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Moved, {41, 199}}})) << "held at the pace of the last event";
    Motion(22, 100);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Moved, {45, 199}}}));
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Moved, {49, 199}}}));
    // The mouse stopped: one held frame ahead of it, then it rests.
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Stationary, {49, 199}}}));
    // The release gives the true position, 2 * 22 + 1 = 45, and so takes back the 4 pixels that
    // the held frame ran ahead.
    Button(SDL_MOUSEBUTTONUP, 22, 100);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Ended, {45, 199}}}));
}

TEST_F(EventPumpTest, TouchAndMouseNeverBothDriveFingerZero) {
    // A touch holds finger 0: the mouse press is no second finger 0.
    Finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f);
    Button(SDL_MOUSEBUTTONDOWN, 10, 20);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Began, {100, 200}}}));
    // The press was ignored, so the motion and the release that follow it must not move or end the
    // touch either.
    Motion(30, 40);
    Button(SDL_MOUSEBUTTONUP, 30, 40);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Stationary, {100, 200}}}));

    // The mouse is released in the frame a touch lands: the touch takes the next id.
    Finger(SDL_FINGERUP, 501, 0.5f, 0.5f);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Ended, {100, 200}}}));
    Button(SDL_MOUSEBUTTONDOWN, 10, 20);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Began, {21, 359}}}));
    Button(SDL_MOUSEBUTTONUP, 10, 20);
    Finger(SDL_FINGERDOWN, 502, 0.5f, 0.5f);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Ended, {21, 359}}, {1, TouchPhase::Began, {100, 200}}}));
}

TEST_F(EventPumpTest, EventsThatSdlMadeUpFromTheOtherDeviceAreLeftOut) {
    Finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f);
    // SDL can make mouse events out of touches and touches out of mouse events, and marks them
    // with these special ids. Taken at face value, one press would be counted twice.
    Button(SDL_MOUSEBUTTONDOWN, 50, 100, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Began, {100, 200}}}));
    Finger(SDL_FINGERUP, 501, 0.5f, 0.5f);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Ended, {100, 200}}}));

    Button(SDL_MOUSEBUTTONDOWN, 10, 20);
    Finger(SDL_FINGERDOWN, 0, 0.05f, 0.1f, SDL_MOUSE_TOUCHID);
    EXPECT_EQ(Frame(), (Touches{{0, TouchPhase::Began, {21, 359}}}));
}

TEST_F(EventPumpTest, EscapeBackAndSAreKeyPressesOnceAndClosingTheWindowQuits) {
    Key(SDLK_ESCAPE);
    Key(SDLK_s);
    Key(SDLK_a);
    Frame();
    EXPECT_TRUE(test.World().GetInput().GetKeyDown(engine::KeyCode::Escape));
    EXPECT_TRUE(test.World().GetInput().GetKeyDown(engine::KeyCode::S));
    // A key held down repeats; that is no new press.
    Key(SDLK_s, 1);
    Frame();
    EXPECT_FALSE(test.World().GetInput().GetKeyDown(engine::KeyCode::S));
    // The code SDL gives Android's back button, which the game sees as Escape.
    Key(SDLK_AC_BACK);
    Frame();
    EXPECT_TRUE(test.World().GetInput().GetKeyDown(engine::KeyCode::Escape));

    // Pump returns true with an empty queue as well; false means that a quit event was among those
    // pumped.
    EXPECT_TRUE(pump.Pump(test.World()));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(pump.Pump(test.World()));
    EXPECT_TRUE(test.World().QuitRequested());
}

TEST_F(EventPumpTest, TheKeyboardKeysReachTheirCodesAndShiftTurnsTabBack) {
    using engine::KeyCode;
    struct Case {
        SDL_Keycode key;
        Uint16 modifiers;
        KeyCode code;
    };
    for (const Case c : {Case{SDLK_TAB, KMOD_NONE, KeyCode::Tab}, Case{SDLK_TAB, KMOD_LSHIFT, KeyCode::BackTab},
                         Case{SDLK_RETURN, KMOD_NONE, KeyCode::Enter}, Case{SDLK_KP_ENTER, KMOD_NONE, KeyCode::Enter},
                         Case{SDLK_SPACE, KMOD_NONE, KeyCode::Space}, Case{SDLK_LEFT, KMOD_NONE, KeyCode::Left},
                         Case{SDLK_RIGHT, KMOD_NONE, KeyCode::Right}}) {
        Key(c.key, 0, c.modifiers);
        Frame();
        // Goes through the whole range of codes, so a key that also raised a second code would
        // fail, as would a press left over from the previous case.
        for (int code = 0; code < engine::KeyCodeCount; ++code) {
            EXPECT_EQ(test.World().GetInput().GetKeyDown(static_cast<KeyCode>(code)), code == static_cast<int>(c.code))
                << SDL_GetKeyName(c.key) << " " << c.modifiers << " as code " << code;
        }
    }
}

TEST_F(EventPumpTest, AWindowMinimizedOrHiddenPutsTheApplicationInTheBackgroundUntilItShowsAgain) {
    std::vector<bool> changes;
    struct Recorder {
        std::vector<bool>* changes;
        void Record(bool inBackground) { changes->push_back(inBackground); }
    } recorder{&changes};
    auto& application = test.World().Get<engine::Application>();
    // The subscription refers to a local object while the application lives on in the fixture,
    // hence the Remove at the end of the test.
    application.OnBackgroundChanged.Add<&Recorder::Record>(&recorder);
    const auto pushed = [](Uint32 type) {
        SDL_Event event{};
        event.type = type;
        return event;
    };
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_HIDDEN);
    pump.Pump(test.World());
    EXPECT_TRUE(application.IsInBackground());
    // Three changes in a single pump: back to the front, into the background and to the front
    // again. They are reported one by one, not as the frame's net result, which gives the last
    // three entries of the list below.
    Window(SDL_WINDOWEVENT_RESTORED);
    Push(pushed(SDL_APP_WILLENTERBACKGROUND));
    Push(pushed(SDL_APP_DIDENTERFOREGROUND));
    pump.Pump(test.World());
    EXPECT_FALSE(application.IsInBackground());
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false})) << "focus alone is no change; each change once";
    application.OnBackgroundChanged.Remove<&Recorder::Record>(&recorder);
}

}  // namespace
