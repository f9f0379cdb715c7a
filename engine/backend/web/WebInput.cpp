#include "engine/backend/web/WebInput.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <optional>
#include <string_view>

#include "engine/backend/web/BrowserFrames.h"
#include "engine/scene/World.h"
#include "engine/services/Application.h"

namespace engine {
namespace {

constexpr std::int64_t TouchScreen = 0;
constexpr int LeftButton = 0;
constexpr int LeftButtonHeld = 1;

// By the key's place on the keyboard (the event's code), so S is S whatever the layout types there.
std::optional<KeyCode> KeyOf(const EmscriptenKeyboardEvent& key) {
    const std::string_view code = key.code;
    if (code == "Escape") return KeyCode::Escape;
    if (code == "KeyS") return KeyCode::S;
    if (code == "Tab") return key.shiftKey ? KeyCode::BackTab : KeyCode::Tab;
    if (code == "Enter" || code == "NumpadEnter") return KeyCode::Enter;
    if (code == "Space") return KeyCode::Space;
    if (code == "ArrowLeft") return KeyCode::Left;
    if (code == "ArrowRight") return KeyCode::Right;
    return std::nullopt;
}

}  // namespace

// The canvas's touches and mouse are listened for here rather than through html5.h, which rounds positions to
// whole CSS pixels: three device pixels at a phone's pixel ratio, so a slow drag would sit still for frames at a
// time. The mouse (and a pen) is read from pointer events, whose positions keep their fractions where mouse
// events' are whole. Positions are CSS pixels from the canvas's top left. Handled touches keep the browser from
// scrolling, zooming or making mouse events of them. A browser that measures no force gives 0, which the touch
// tracker takes for no reading.
EM_JS(void, ListenForPointers, (void* input), {
    var canvas = document.querySelector("#canvas");
    var touchChanges = {touchstart : 0, touchmove : 1, touchend : 2, touchcancel : 3};
    var mouseChanges = {pointerdown : 0, pointermove : 1, pointerup : 2};
    Module.squishTouchListener = function(event) {
        event.preventDefault();
        var box = canvas.getBoundingClientRect();
        for (var i = 0; i < event.changedTouches.length; ++i) {
            var touch = event.changedTouches[i];
            _squish_web_touch(input, touchChanges[event.type], touch.identifier, touch.clientX - box.left,
                              touch.clientY - box.top, touch.force || 0);
        }
    };
    Module.squishMouseListener = function(event) {
        if (event.pointerType == "touch") return;
        var change = mouseChanges[event.type];
        // A button pressed or let go while another is held comes as a move that names the button.
        if (change == 1 && event.button == 0) change = (event.buttons & 1) ? 0 : 2;
        var box = canvas.getBoundingClientRect();
        if (_squish_web_mouse(input, change, event.button, event.buttons, event.clientX - box.left,
                              event.clientY - box.top))
            event.preventDefault();
    };
    for (var type in touchChanges) canvas.addEventListener(type, Module.squishTouchListener, {passive : false});
    for (var type in mouseChanges) canvas.addEventListener(type, Module.squishMouseListener);
});

EM_JS(void, StopListeningForPointers, (), {
    var canvas = document.querySelector("#canvas");
    for (var type of["touchstart", "touchmove", "touchend", "touchcancel"])
        canvas.removeEventListener(type, Module.squishTouchListener);
    for (var type of["pointerdown", "pointermove", "pointerup"])
        canvas.removeEventListener(type, Module.squishMouseListener);
});

extern "C" EMSCRIPTEN_KEEPALIVE void squish_web_touch(void* input, int change, double identifier, double x, double y,
                                                      double force) {
    static_cast<WebInput*>(input)->OnTouch(static_cast<WebInput::TouchChange>(change), identifier, x, y, force);
}

extern "C" EMSCRIPTEN_KEEPALIVE int squish_web_mouse(void* input, int change, int button, int buttons, double x,
                                                     double y) {
    return static_cast<WebInput*>(input)->OnMouse(static_cast<WebInput::MouseChange>(change), button, buttons, x, y);
}

WebInput::WebInput(World& world) : world(world) {
    ListenForPointers(this);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebInput::OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnBlur);
    // A page opened in a background tab starts hidden, with no change to report.
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        OnVisibility(EMSCRIPTEN_EVENT_VISIBILITYCHANGE, &visibility, this);
}

WebInput::~WebInput() {
    StopListeningForPointers();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

void WebInput::Flush() { tracker.Flush(world.GetInput()); }

// The browser cancels a gesture as a whole (the system took the touches), so a cancel ends every finger.
void WebInput::OnTouch(TouchChange change, double identifier, double x, double y, double force) {
    BrowserFrames::Wake();
    if (change == TouchChange::Canceled) {
        tracker.CancelAll();
        return;
    }
    const TouchTracker::Source source{TouchScreen, static_cast<std::int64_t>(identifier)};
    const Vector2 at = space.FromContinuous(static_cast<float>(x), static_cast<float>(y));
    const auto pressure = static_cast<float>(force);
    if (change == TouchChange::Began) {
        tracker.Press(source, at, pressure);
    } else if (change == TouchChange::Moved) {
        tracker.Move(source, at, pressure);
    } else {
        tracker.Release(source, at);
    }
}

bool WebInput::OnMouse(MouseChange change, int button, int buttons, double x, double y) {
    // A move without a button may still change what the pointer is over.
    BrowserFrames::Wake();
    const Vector2 at = space.FromContinuous(static_cast<float>(x), static_cast<float>(y));
    if (change == MouseChange::Moved) {
        // A button let go of outside the window is never reported; the next move without it held says so.
        if (!(buttons & LeftButtonHeld) && tracker.IsPressed(TouchTracker::Mouse)) {
            tracker.Release(TouchTracker::Mouse, at);
        } else {
            tracker.Move(TouchTracker::Mouse, at);
        }
    } else if (button != LeftButton) {
        return false;
    } else if (change == MouseChange::Pressed) {
        tracker.Press(TouchTracker::Mouse, at);
    } else {
        tracker.Release(TouchTracker::Mouse, at);
    }
    world.GetInput().QueuePointer(at);
    return true;
}

// Keys the toy doesn't use stay the browser's (reload, the developer tools); Tab and the others it does use
// would otherwise move the page's focus or scroll it.
int WebInput::OnKey(int, const EmscriptenKeyboardEvent* event, void* self) {
    const std::optional<KeyCode> key = KeyOf(*event);
    if (!key) return EM_FALSE;
    if (event->repeat) return EM_TRUE;
    static_cast<WebInput*>(self)->world.GetInput().QueueKeyDown(*key);
    BrowserFrames::Wake();
    return EM_TRUE;
}

// A finger held while the page goes away is never released here; end it as the phones do.
int WebInput::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    WebInput& input = *static_cast<WebInput*>(self);
    if (event->hidden) input.tracker.CancelAll();
    input.world.Get<Application>().SetInBackground(event->hidden != EM_FALSE);
    BrowserFrames::Wake();
    return EM_FALSE;
}

int WebInput::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebInput*>(self)->tracker.CancelAll();
    BrowserFrames::Wake();
    return EM_FALSE;
}

}  // namespace engine
