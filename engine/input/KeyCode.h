#pragma once

namespace engine {

// The keys the toy reacts to. Escape doubles as a phone's back key.
enum class KeyCode { Escape, S };

inline constexpr int KeyCodeCount = 2;

}  // namespace engine
