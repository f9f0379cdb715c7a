/*
 * Drives the squish sound through touch-input events and store selections, then checks both the
 * audio source's state and what the mixer really renders. Most tests call Move to fire the input
 * listeners directly and Step to run one slow frame, which advances the fades by 0.1, before
 * listening. The last test queues real touches instead, to cover the path from finger to sound.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/slime/SoundSourceController.h"
#include "tests/engine/audio/AudioFixtures.h"
#include "tests/game/slime/SlimeScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::TouchPhase;
using engine::Vector3;
using squish::testing::CatalogueEntry;
using squish::testing::ConstantClip;
using squish::testing::TestSlime;

// Frames of a tenth of a second, so a fade at speed 1 moves the volume by 0.1 a frame.
constexpr float SlowFrame = 0.1f;
const Vector3 Drag{0.01f, 0.0f, 0.1f};  // 100 x 0.01 = 1, well over the threshold
const Vector3 Rest{0.0f, 0.0f, 0.1f};   // what a resting finger reports
// The speaker's clip, under the mixer's limiter at every volume.
constexpr float SpeakerLevel = 0.5f;

class SoundSourceControllerTest : public ::testing::Test {
protected:
    // The two entries differ in what a selection can do: "loud" has a clip at half the speaker's
    // level, so a swap can be heard as half the volume, while "quiet" has no clip at all.
    void SetUp() override {
        catalogue.slimes = {CatalogueEntry("loud", TestSlime(), ConstantClip(0.5f * SpeakerLevel, 2000)),
                            CatalogueEntry("quiet", TestSlime())};
        test.Load([this](engine::World& world) {
            world.CreateGameObject("Game").AddComponent<GameController>().slimes = &catalogue;
            scene.Build(world);
            engine::GameObject& speaker = world.CreateGameObject("Squish Sound");
            source = &speaker.AddComponent<engine::AudioSource>();
            source->SetClip(ConstantClip(SpeakerLevel, 2000));
            // A volume other than zero, so that finding silence after the first frame proves the
            // controller set it.
            source->SetVolume(0.7f);
            controller = &world.CreateGameObject("Sound").AddComponent<SoundSourceController>();
            controller->audioSourceHolder = &speaker;
            controller->inputProvider = scene.input;
        });
        // One channel, so the 20 floats in Heard are 20 consecutive samples.
        test.World().Get<engine::AudioMixer>().SetOutputFormat(squish::testing::TestOutputRate, 1);
        test.Step();
    }
    // The volume the mixer plays the speaker's clip at, once its click ramp has settled.
    float Heard() {
        // Dividing by the speaker's level turns a sample back into a volume. After a switch to the
        // "loud" clip the same division gives half the source's volume.
        std::vector<float> out(20);
        test.World().Get<engine::AudioMixer>().Render(out.data(), 20);
        return out.back() / SpeakerLevel;
    }
    // The listeners of the touch input, called as the touch input calls them inside its frame.
    void Move(Vector3 movement) { scene.input->OnInput.Invoke(movement); }
    // One frame; returns the volume the mixer plays at its end.
    float Step() {
        test.Step();
        return Heard();
    }

    // Declared before the world because GameController keeps a pointer to it: members are
    // destroyed in reverse order, so the catalogue outlives the world.
    SlimesData catalogue;
    squish::testing::TestWorld test{SlowFrame};
    squish::testing::SlimeScene scene;
    // Both pointers are filled in by the scene builder in SetUp and refer to components of the
    // test world.
    engine::AudioSource* source = nullptr;
    SoundSourceController* controller = nullptr;
};

TEST_F(SoundSourceControllerTest, ADragFadesTheLoopInFromSilenceAndNeverWritesOne) {
    EXPECT_EQ(source->Volume(), 0.0f) << "silent from the start";
    EXPECT_FALSE(source->IsPlaying());
    Move(Drag);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->Loop());
    EXPECT_EQ(source->Time(), 0.0f);
    std::vector<float> heard;
    // Nine frames climb from 0.1 to 0.9. The other five show that the value 1 is not written by a
    // tenth step and that the volume then holds.
    for (int frame = 0; frame < 14; ++frame) heard.push_back(Step());
    for (int frame = 0; frame < 9; ++frame)
        EXPECT_NEAR(heard[static_cast<std::size_t>(frame)], 0.1f * static_cast<float>(frame + 1), 1e-4f) << frame;
    EXPECT_LT(source->Volume(), 1.0f);
    EXPECT_NEAR(heard.back(), source->Volume(), 1e-6f);
    EXPECT_NEAR(source->Volume(), 0.9f, 1e-4f) << "stays at the last value below 1";
}

TEST_F(SoundSourceControllerTest, MovementTestIgnoresDepthAndCountsATie) {
    struct Case {
        const char* name;
        Vector3 movement;
        bool valid;
    };
    // Worked out with a magnitude and a factor of 100, giving about 0.5, rather than typed as a
    // literal, so that rounding cannot break the tie. The case just below comes to about 0.492.
    const float tie = 100.0f * engine::Vector2{0.003f, 0.004f}.Magnitude();
    controller->recognizableInputTreshold = tie;
    const Case cases[] = {
        {"exactly the threshold", {0.003f, 0.004f, 0.0f}, true},
        {"just below", {0.003f, 0.0039f, 0.0f}, false},
        {"depth only", {0.0f, 0.0f, 5.0f}, false},
        {"depth does not add", {0.003f, 0.0039f, 5.0f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(controller->isInputValid(c.movement), c.valid) << c.name;
    // The same rule through the event: a large z gets no further than the threshold check.
    Move({0, 0, 5});
    EXPECT_FALSE(source->IsPlaying()) << "a movement along z alone never starts the sound";
}

TEST_F(SoundSourceControllerTest, LoopingThenFadingOutThenSilent) {
    Move(Drag);
    Step();
    Step();  // volume 0.2
    const float position = source->Time();
    // A second valid drag must neither rewind the clip nor start it again.
    Move(Drag);
    EXPECT_GT(source->Time(), 0.0f);
    EXPECT_EQ(source->Time(), position) << "a running sound is only moved";
    // A resting second finger fails the test and fades out, though the first one keeps moving.
    Move(Rest);
    // Loop doubles as the sign of the state here: on while the sound is held, off once it is
    // fading out.
    EXPECT_FALSE(source->Loop());
    Move(Drag);
    EXPECT_FALSE(source->Loop()) << "moving again does not bring a fading sound back";
    EXPECT_NEAR(Step(), 0.1f, 1e-4f);
    EXPECT_NEAR(Step(), 0.0f, 1e-4f);
    // The volume reached 0 in the frame before; this extra frame lets the fade end and stop
    // playback.
    Step();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Heard(), 0.0f);
    Move(Drag);
    EXPECT_TRUE(source->IsPlaying()) << "the next drag restarts it";
    EXPECT_EQ(source->Time(), 0.0f);
}

TEST_F(SoundSourceControllerTest, ALiftedFingerOrATouchOnTheInterfaceFadesOut) {
    // Both passes use the same fixture, so the second also shows that a sound stopped by the first
    // can start again.
    for (const bool lifted : {true, false}) {
        SCOPED_TRACE(lifted ? "lifted" : "interface");
        Move(Drag);
        Step();
        if (lifted) {
            scene.input->OnInputEnd.Invoke(3);
        } else {
            scene.input->OnInputNotRecognized.Invoke(0);
        }
        EXPECT_FALSE(source->Loop());
        // One frame of fade-in left the volume at 0.1, so five frames are ample for the fade-out
        // to finish.
        for (int frame = 0; frame < 5; ++frame) Step();
        EXPECT_FALSE(source->IsPlaying());
    }
}

TEST_F(SoundSourceControllerTest, SelectingWhileSilentTakesTheClipAndStaysSilent) {
    // "quiet" is selected first, while the speaker still has its own clip; after "loud" the check
    // for a clip left alone could not tell the difference.
    GameEventsSystem<StoreEvent, std::string>::Instance().Raise(StoreEvent::ItemHasBeenSelected, "quiet");
    EXPECT_NE(source->Clip(), catalogue.slimes[0]->soundData.sound) << "no clip: the old one stays";
    GameEventsSystem<StoreEvent, std::string>::Instance().Raise(StoreEvent::ItemHasBeenSelected, "loud");
    EXPECT_EQ(source->Clip(), catalogue.slimes[0]->soundData.sound);
    EXPECT_EQ(Step(), 0.0f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SoundSourceControllerTest, ASelectionDuringAFadeInRunsBothFadesAndTheFadeOutWins) {
    Move(Drag);
    Step();
    Step();
    Step();  // fading in, at 0.3
    GameEventsSystem<StoreEvent, std::string>::Instance().Raise(StoreEvent::ItemHasBeenSelected, "loud");
    // The selection begins a fade-out from 0.3, although the fade-in has not finished.
    EXPECT_FALSE(source->Loop());
    // The new clip is 0.5: the mixer plays half the volume the fade-out writes after the fade-in each frame.
    EXPECT_NEAR(Step(), 0.5f * 0.2f, 1e-4f);
    EXPECT_NEAR(Step(), 0.5f * 0.1f, 1e-4f);
    EXPECT_NEAR(Step(), 0.0f, 1e-4f);
    Step();
    EXPECT_FALSE(source->IsPlaying()) << "the fade-out stopped playback";
    // The fade-out has gone from 0.3 down to 0 by now, so a volume above 0.3 has to come from the
    // fade-in, which kept its own count instead of continuing from the lowered value.
    EXPECT_GT(source->Volume(), 0.3f) << "while the fade-in goes on writing its own volume";
    EXPECT_EQ(Heard(), 0.0f);
}

TEST_F(SoundSourceControllerTest, RealTouchesStartAndStopTheSound) {
    const engine::Vector2 from = scene.PixelOnSlime(-0.5f, 0.0f);
    test.QueueTouch(0, from, TouchPhase::Began);
    test.Step();
    EXPECT_FALSE(source->IsPlaying()) << "a finger's first frame reports no movement";
    for (int frame = 1; frame <= 3; ++frame) {
        // Each position is measured from the starting point, so the finger advances 40 pixels
        // every frame and each frame reports movement.
        test.QueueTouch(0, from + engine::Vector2{40.0f * static_cast<float>(frame), 0}, TouchPhase::Moved);
        test.Step();
    }
    EXPECT_TRUE(source->IsPlaying());
    // The speaker is moved to the pointer's position in screen coordinates, not to a point on the
    // slime.
    EXPECT_EQ(source->GetTransform().Position(), test.World().GetInput().MousePosition());
    test.QueueTouch(0, from, TouchPhase::Ended);
    test.Step();
    EXPECT_FALSE(source->Loop());
    // One second is ten slow frames, more than a volume of at most 0.3 needs to fade.
    test.StepSeconds(1.0f);
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
