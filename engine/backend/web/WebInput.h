#pragma once

#include "engine/backend/PointerSpace.h"
#include "engine/backend/TouchTracker.h"

struct EmscriptenKeyboardEvent;
struct EmscriptenVisibilityChangeEvent;
struct EmscriptenFocusEvent;

namespace engine {

class World;

// The page's events, delivered to a world as EventPump delivers SDL's: the canvas's touches (each finger by
// its identifier) and its left mouse button, at the fractions of a CSS pixel the browser reports, become touches
// through the same TouchTracker, positions in pixels with the origin at the bottom left; Escape, S, Tab and Shift+Tab,
// Enter, Space, Left and Right become key presses; a hidden page puts the application in the background until it shows
// again. The browser calls in between frames; Flush hands the frame's touches over, current from the next frame on as
// on the desktop. Listens from construction to destruction; only one exists at a time.
class WebInput {
public:
    explicit WebInput(World& world);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    void SetSpace(const PointerSpace& value) { space = value; }
    void Flush();

    enum class TouchChange { Began, Moved, Ended, Canceled };
    // One finger's change, as the page's touch listeners report it: CSS pixels from the canvas's top left, and
    // the force the browser measured (0 for none).
    void OnTouch(TouchChange change, double identifier, double x, double y, double force);
    enum class MouseChange { Pressed, Moved, Released };
    // A mouse (or pen) event on the canvas, in CSS pixels from its top left: the button it changed and the buttons
    // held (the page's numbering). True when the toy took it, which keeps it from the browser.
    bool OnMouse(MouseChange change, int button, int buttons, double x, double y);

private:
    static int OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* self);
    static int OnVisibility(int eventType, const EmscriptenVisibilityChangeEvent* event, void* self);
    static int OnBlur(int eventType, const EmscriptenFocusEvent* event, void* self);

    World& world;
    PointerSpace space;
    TouchTracker tracker;
};

}  // namespace engine
