#include "game/services/ScreenShoter.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/services/ScreenCapture.h"

void ScreenShoter::Update() {
    if (!GetWorld().GetInput().GetKeyDown(engine::KeyCode::S)) return;
    GetWorld().Get<engine::ScreenCapture>().CaptureScreenshot("ScreenShot_" + std::to_string(currentNumber) + ".png");
    ++currentNumber;
}
