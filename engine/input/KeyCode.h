#pragma once

namespace engine {

// The keys the toy reacts to. Escape doubles as a phone's back key; BackTab is Tab with Shift held.
enum class KeyCode { Escape, S, Tab, BackTab, Enter, Space, Left, Right };

inline constexpr int KeyCodeCount = 8;

}  // namespace engine
