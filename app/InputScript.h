#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace squish {

// A run driven by a file of timed steps. Positions are fractions of the screen, origin bottom left.
struct InputScript {
    struct TouchPoint {
        int finger = 0;
        engine::Vector2 position;
        engine::TouchPhase phase = engine::TouchPhase::Began;
        float pressure = engine::Touch::NominalPressure;
        // A stationary finger held there in every frame that starts before this time, not only in the step's own
        // (a recording writes a held finger once); a later touch of the finger ends the hold.
        std::optional<double> until;
    };
    struct Touches {
        std::vector<TouchPoint> points;
    };
    struct Drag {
        int finger = 0;
        engine::Vector2 from;
        engine::Vector2 to;
        double seconds = 0.0;
    };
    struct Tap {
        std::string button;
    };
    struct SliderValue {
        std::string name;
        float value = 0.0f;
    };
    struct Cell {
        std::string picker;  // "carousel" or "showcase"
        int index = 0;
    };
    struct Key {
        engine::KeyCode key = engine::KeyCode::Escape;
    };
    struct Screenshot {
        std::string fileName;
    };
    struct Quit {};
    // Text put on the clipboard, as another program would.
    struct ClipboardText {
        std::string text;
    };

    using Action = std::variant<Touches, Drag, Tap, SliderValue, Cell, Key, Screenshot, Quit, ClipboardText>;

    struct Step {
        int index = 0;  // position in the file's "steps" array, for messages
        double at = 0.0;
        Action action;
    };

    struct LoadResult {
        std::vector<Step> steps;  // in file order, stably sorted by time
        std::string error;        // names the file and the step
        // Unscaled seconds of each frame from the first on, when the script gives them (a recording does).
        std::vector<float> frameTimes;
        bool Ok() const { return error.empty(); }
    };

    // The largest script file that loads; a recording never grows past it.
    static constexpr std::size_t MaxBytes = std::size_t{16} * 1024 * 1024;
    // The most frames "frameTimes" may give, its runs ([seconds, count]) counted out.
    static constexpr std::size_t MaxFrameTimes = 10'000'000;

    // The names a script gives a key and a touch phase.
    static std::string_view KeyName(engine::KeyCode key);
    static std::string_view PhaseName(engine::TouchPhase phase);

    static LoadResult Load(const std::string& path);
    static LoadResult Parse(const std::string& text, const std::string& sourceName);
};

}  // namespace squish
