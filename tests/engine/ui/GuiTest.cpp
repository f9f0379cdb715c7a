#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/FrameRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Gui.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GuiCommandKind;
using squish::testing::TestWorld;

// Paints a texture over the screen both ways and writes the frame number in the corner, while switched on.
class Overlay : public engine::Component {
public:
    engine::TextureRef texture;
    bool on = true;

protected:
    void OnGUI() override {
        if (!on) return;
        engine::Gui& gui = GetWorld().Get<engine::Gui>();
        const engine::Rect screen{0, 0, 1080, 1920};
        gui.DrawTexture(screen, texture, engine::ScaleMode::StretchToFill, true);
        gui.DrawTextureDirect(screen, texture);
        const engine::GuiStyle style{
            .alignment = engine::GuiAnchor::UpperLeft, .fontSize = 38, .textColor = {0, 0, 0.5f, 1}};
        // The longest int takes 11 characters, so the text with its terminator needs at most 18 of
        // the 32 bytes.
        snprintf(buffer, sizeof buffer, "frame %d", GetTime().FrameCount());
        gui.Label({0, 0, 1080, 38}, buffer, style);
    }

private:
    // A fixed member array, so formatting the label needs no heap string in the frames the last
    // test counts.
    char buffer[32] = {};
};

// Reads the list the way the backend does: after OnGUI.
class ListReader : public engine::FrameRenderer {
public:
    void RenderScene(engine::World&) override {}
    void RenderImmediate(engine::World& world) override {
        // Cleared on each draw, so after several steps the vectors hold the last frame only.
        kinds.clear();
        texts.clear();
        const engine::Gui& gui = world.Get<engine::Gui>();
        for (const engine::GuiCommand& command : gui.Commands()) {
            kinds.push_back(command.kind);
            if (command.kind == GuiCommandKind::Label) texts.emplace_back(gui.TextOf(command));
        }
    }
    void EndFrame(engine::World&) override {}
    std::vector<GuiCommandKind> kinds;
    std::vector<std::string> texts;
};

TEST(Gui, TheRendererReadsExactlyThisFramesCommandsInOrder) {
    TestWorld test;
    ListReader reader;
    test.World().SetRenderer(&reader);
    Overlay* overlay = nullptr;
    test.Load([&](engine::World& world) {
        overlay = &world.CreateGameObject("overlay").AddComponent<Overlay>();
        overlay->texture = std::make_shared<engine::Texture>("bg", 1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    });
    test.Step(2);
    EXPECT_EQ(reader.kinds, (std::vector<GuiCommandKind>{GuiCommandKind::Texture, GuiCommandKind::DirectTexture,
                                                         GuiCommandKind::Label}));
    EXPECT_EQ(reader.texts, (std::vector<std::string>{"frame 2"})) << "the first frame's label is gone";
    // The commands can still be read after the step; index 2 is the label, behind the two texture
    // draws.
    const engine::GuiCommand& label = test.World().Get<engine::Gui>().Commands()[2];
    EXPECT_EQ(label.rect, (engine::Rect{0, 0, 1080, 38}));
    EXPECT_EQ(label.style.fontSize, 38);

    overlay->on = false;
    test.Step();
    EXPECT_TRUE(reader.kinds.empty()) << "a frame without calls draws nothing";

    overlay->on = true;
    // A null texture drops both the scaled and the direct draw, while the label is still recorded.
    overlay->texture = nullptr;
    test.Step();
    EXPECT_EQ(reader.kinds, (std::vector<GuiCommandKind>{GuiCommandKind::Label})) << "no texture, no texture draw";
}

TEST(Gui, RecordingAFrameAllocatesNothingOnceWarm) {
    TestWorld test;
    test.Load([&](engine::World& world) {
        auto& overlay = world.CreateGameObject("overlay").AddComponent<Overlay>();
        overlay.texture = std::make_shared<engine::Texture>("bg", 1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    });
    // Three frames let the buffers grow first. The ten counted frames run from 4 to 13, so the
    // label also gains a digit there. No list reader is set, as its own strings would be counted.
    test.Step(3);
    squish::testing::AllocationScope scope;
    test.Step(10);
    EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
