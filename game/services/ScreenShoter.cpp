#include "game/services/ScreenShoter.h"

#include <string>

#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "engine/services/ScreenCapture.h"

void ScreenShoter::Update() {
    if (!GetWorld().GetInput().GetKeyDown(engine::KeyCode::S)) return;
    engine::ScreenCapture& capture = GetWorld().Get<engine::ScreenCapture>();
    capture.CaptureScreenshot("ScreenShot_" + std::to_string(currentNumber) + ".png");
    ++currentNumber;
    // A person pressing the key wants to know where to look; a refused name was logged already.
    if (!capture.Pending().empty()) engine::Log::Info("screenshot: " + capture.Pending().back().Path.string());
}
