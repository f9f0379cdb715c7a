#include "engine/backend/web/WebInput.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <optional>
#include <string_view>

#include "engine/scene/World.h"
#include "engine/services/Application.h"

namespace engine {
namespace {

constexpr const char* Canvas = "#canvas";
constexpr std::int64_t TouchScreen = 0;
constexpr unsigned short LeftButton = 0;
constexpr unsigned short LeftButtonHeld = 1;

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

// The canvas's touches are listened for here rather than through html5.h, which rounds their positions to whole
// CSS pixels: three device pixels at a phone's pixel ratio, so a slow drag would sit still for frames at a time.
// Handled touches keep the browser from scrolling, zooming or making mouse events of them. A browser that
// measures no force gives 0, which the touch tracker takes for no reading.
EM_JS(void, ListenForTouches, (void* input), {
    var canvas = document.querySelector("#canvas");
    var changes = {touchstart : 0, touchmove : 1, touchend : 2, touchcancel : 3};
    Module.squishTouchListener = function(event) {
        event.preventDefault();
        var box = canvas.getBoundingClientRect();
        for (var i = 0; i < event.changedTouches.length; ++i) {
            var touch = event.changedTouches[i];
            _squish_web_touch(input, changes[event.type], touch.identifier, touch.clientX - box.left,
                              touch.clientY - box.top, touch.force || 0);
        }
    };
    for (var type in changes) canvas.addEventListener(type, Module.squishTouchListener, {passive : false});
});

EM_JS(void, StopListeningForTouches, (), {
    var canvas = document.querySelector("#canvas");
    for (var type of["touchstart", "touchmove", "touchend", "touchcancel"])
        canvas.removeEventListener(type, Module.squishTouchListener);
});

extern "C" EMSCRIPTEN_KEEPALIVE void squish_web_touch(void* input, int change, double identifier, double x, double y,
                                                      double force) {
    static_cast<WebInput*>(input)->OnTouch(static_cast<WebInput::TouchChange>(change), identifier, x, y, force);
}

WebInput::WebInput(World& world) : world(world) {
    ListenForTouches(this);
    emscripten_set_mousedown_callback(Canvas, this, EM_TRUE, &WebInput::OnMouse);
    emscripten_set_mousemove_callback(Canvas, this, EM_TRUE, &WebInput::OnMouse);
    emscripten_set_mouseup_callback(Canvas, this, EM_TRUE, &WebInput::OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebInput::OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnBlur);
    // A page opened in a background tab starts hidden, with no change to report.
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        OnVisibility(EMSCRIPTEN_EVENT_VISIBILITYCHANGE, &visibility, this);
}

WebInput::~WebInput() {
    StopListeningForTouches();
    emscripten_set_mousedown_callback(Canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(Canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(Canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

void WebInput::Flush() { tracker.Flush(world.GetInput()); }

// The browser cancels a gesture as a whole (the system took the touches), so a cancel ends every finger.
void WebInput::OnTouch(TouchChange change, double identifier, double x, double y, double force) {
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

int WebInput::OnMouse(int eventType, const EmscriptenMouseEvent* event, void* self) {
    WebInput& input = *static_cast<WebInput*>(self);
    const Vector2 at = input.space.FromWindow(static_cast<float>(event->targetX), static_cast<float>(event->targetY));
    if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        // A button let go of outside the window is never reported; the next move without it held says so.
        if (!(event->buttons & LeftButtonHeld) && input.tracker.IsPressed(TouchTracker::Mouse)) {
            input.tracker.Release(TouchTracker::Mouse, at);
        } else {
            input.tracker.Move(TouchTracker::Mouse, at);
        }
    } else if (event->button != LeftButton) {
        return EM_FALSE;
    } else if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        input.tracker.Press(TouchTracker::Mouse, at);
    } else {
        input.tracker.Release(TouchTracker::Mouse, at);
    }
    input.world.GetInput().QueuePointer(at);
    return EM_TRUE;
}

// Keys the toy doesn't use stay the browser's (reload, the developer tools); Tab and the others it does use
// would otherwise move the page's focus or scroll it.
int WebInput::OnKey(int, const EmscriptenKeyboardEvent* event, void* self) {
    const std::optional<KeyCode> key = KeyOf(*event);
    if (!key) return EM_FALSE;
    if (!event->repeat) static_cast<WebInput*>(self)->world.GetInput().QueueKeyDown(*key);
    return EM_TRUE;
}

// A finger held while the page goes away is never released here; end it as the phones do.
int WebInput::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    WebInput& input = *static_cast<WebInput*>(self);
    if (event->hidden) input.tracker.CancelAll();
    input.world.Get<Application>().SetInBackground(event->hidden != EM_FALSE);
    return EM_FALSE;
}

int WebInput::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebInput*>(self)->tracker.CancelAll();
    return EM_FALSE;
}

}  // namespace engine
