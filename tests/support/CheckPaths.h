#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/services/AnalyticsSdk.h"

namespace squish::testing {

inline const char* CheckPathName(engine::CheckPath path) {
    return path == engine::CheckPath::WorkerThread ? "WorkerThread" : "MainThreadTimer";
}

// The dependency check's paths this build has: the main-thread timer everywhere, a worker thread where
// threads can be made (not in the single-threaded web build).
inline std::vector<engine::CheckPath> CheckPathsOfThisBuild() {
    if (engine::AnalyticsSdk::DefaultCheckPath == engine::CheckPath::MainThreadTimer)
        return {engine::CheckPath::MainThreadTimer};
    return {engine::CheckPath::WorkerThread, engine::CheckPath::MainThreadTimer};
}

inline std::string CheckPathTestName(const ::testing::TestParamInfo<engine::CheckPath>& info) {
    return CheckPathName(info.param);
}

}  // namespace squish::testing

namespace engine {

// So that test names and failures show the path, not its bytes.
inline void PrintTo(CheckPath path, std::ostream* out) { *out << squish::testing::CheckPathName(path); }

}  // namespace engine
