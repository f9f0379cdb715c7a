#pragma once

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/scene/Log.h"

namespace engine {

// A configuration error with a fixed message. The frame loop catches it around the one callback that
// threw, logs the message and goes on with the frame.
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one place the error policy is written: run a callback, log what it threw, carry on.
template <typename F>
void RunGuarded(F&& callback) noexcept {
    try {
        callback();
    } catch (const EngineError& error) {
        Log::Error(error.what());
    } catch (const std::exception& error) {
        Log::Error(std::string("unexpected exception: ") + error.what());
    }
}

}  // namespace engine
