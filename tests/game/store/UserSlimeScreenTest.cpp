/*
 * Drives the editor for user slimes the way its screen does: opening it, moving sliders, pasting
 * and copying codes, picking patterns and deleting. A change goes into the edited record, which
 * the catalogue shares, and is broadcast as a whole parameter set that the deformer applies to the
 * slime on screen. The fixture listens on the side, recording broadcasts, selections and toasts,
 * so a test can check both the result and who was told. SetUp only loads the scene; the editor's
 * slider listeners are attached in the first step, which is why nearly every test steps once
 * before Setup.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/Clipboard.h"
#include "engine/ui/Slider.h"
#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/slime/MaterialsController.h"
#include "game/store/UserSlimeScreen.h"
#include "tests/game/slime/SlimeScene.h"
#include "tests/game/store/StoreScene.h"
#include "tests/support/ScopedPreferences.h"
#include "tests/support/TestWorld.h"

namespace {

using SettingsChannel = GameEventsSystem<UserSlimeKey, Slime>;

// Every parameter set broadcast for the user slime, for the recorder's lifetime.
class SettingsBroadcasts {
public:
    // The channel keeps this object's address, so the recorder has to stay where it was built
    // until it unsubscribes.
    SettingsBroadcasts() {
        SettingsChannel::Instance().Subscribe<&SettingsBroadcasts::On>(UserSlimeKey::UpdatedUserSlimeSettings, this);
    }
    // The channel is a singleton that outlives every test; left subscribed, it would call into a
    // destroyed recorder at the next broadcast.
    ~SettingsBroadcasts() {
        SettingsChannel::Instance().UnSubscribe<&SettingsBroadcasts::On>(UserSlimeKey::UpdatedUserSlimeSettings, this);
    }
    // A copy would not be subscribed itself, yet its destructor would unsubscribe as if it were.
    SettingsBroadcasts(const SettingsBroadcasts&) = delete;
    SettingsBroadcasts& operator=(const SettingsBroadcasts&) = delete;
    std::vector<Slime> received;

private:
    // Stores a copy, so each entry keeps the values as they were at its broadcast, however the
    // slime changes later.
    void On(const Slime& slime) { received.push_back(slime); }
};

// All four feel values fit the sliders' 0 ... 200, so pasting this recipe alters none of them
// unless a test pushes one out of range.
const SlimeRecipe GreenSwirl{
    .force = 12.5f,
    .springForce = 60.0f,
    .damping = 7.25f,
    .bumpiness = 1.5f,
    .look = SlimeLook{.hue = 0.3f, .lightness = 0.4f, .pattern = engine::SurfacePattern::Swirl}};

// Defaults that differ in every one of the nine fields.
Slime Defaults() {
    // Made once and shared by all calls, so the material in one result is the very object in
    // another and comparisons between them hold.
    static const engine::MaterialRef material = [] {
        auto made = std::make_shared<engine::Material>();
        made->name = "My Slime";
        return made;
    }();
    return {.material = material,
            .force = 30,
            .springForce = 60,
            .damping = 5,
            .maxDistanceBetweenVertexes = 0.85f,
            .bumpiness = 0.7f,
            .maxSlimeSpeed = 1.5f,
            .minSlimeSpeed = 0.2f,
            .useDirection = true};
}

// The editor over a catalogue of three slimes, with four sliders ranging 0 ... 200, each 800 wide, one above
// the other; and the slime itself, whose deformer applies what the editor broadcasts.
class UserSlimeScreenTest : public ::testing::Test {
protected:
    // Takes no step, so a test can still act before the first frame, as the one about an early
    // Setup does.
    void SetUp() override {
        test.Load([this](engine::World& world) {
            world.CreateGameObject("GameController").AddComponent<GameController>().slimes = catalogue.get();
            slime.Build(world);
            // The deformer hands the slime's material on through this controller to the renderer,
            // where tests look for the new look.
            auto& materials = slime.slime->AddComponent<MaterialsController>();
            materials.meshRenderer = slime.renderer;
            slime.deformer->materialsController = &materials;

            engine::RectTransform& canvas = uitest::MakeCanvas(world);
            engine::GameObject& object = world.CreateGameObjectWith<engine::RectTransform>("UserSlime", &canvas);
            screen = &object.AddComponent<UserSlimeScreen>();
            float y = 100;
            // Goes over the addresses of the screen's slider pointers, so each pass fills one
            // field. The boxes stand at y 100, 250, 400 and 550, and y then runs on for the two
            // look sliders.
            for (engine::Slider** slider : {&screen->forceSettingSlider, &screen->springForceSettingSlider,
                                            &screen->dampingSettingSlider, &screen->bumpinessSettingSlider}) {
                engine::GameObject& box = uitest::Box(world, "Slider", object.GetTransform(), {100, y, 800, 50});
                box.AddComponent<engine::Image>();
                *slider = &box.AddComponent<engine::Slider>();
                (*slider)->SetMaxValue(200);
                y += 150;
            }
            // These two keep the range they are made with, as hue and lightness are fractions and
            // not values up to 200.
            for (engine::Slider** slider : {&screen->hueSettingSlider, &screen->lightnessSettingSlider}) {
                engine::GameObject& box = uitest::Box(world, "Slider", object.GetTransform(), {100, y, 800, 50});
                *slider = &box.AddComponent<engine::Slider>();
                y += 150;
            }
            screen->defaultSlimeSettings = Defaults();
            // The slime that is selected once the edited one has been deleted.
            screen->defaultSlimeId = storetest::Id(1);
            // Icon 99 belongs to none of the three catalogue slimes, so finding it on a new slime
            // shows that it came from these defaults.
            screen->defaultSlimeView = {.icon = storetest::Icon(99), .localization = {"UserSlime"}};
            // One silent sample is enough, since only the identity of the clip is compared.
            screen->defaultSlimeSound.sound =
                std::make_shared<engine::AudioClip>("squish", 44100, 1, std::vector<float>{0.0f});
        });
    }

    // Members are destroyed in reverse order, so the world goes before the catalogue it points to
    // and before the recorders and preferences that its objects may still reach.
    squish::testing::ScopedPreferences prefs;
    storetest::PickerEvents selections;
    SettingsBroadcasts broadcasts;
    storetest::Toasts toasts;
    std::unique_ptr<SlimesData> catalogue = storetest::MakeCatalogue(3);
    squish::testing::SlimeScene slime;
    squish::testing::TestWorld test;
    UserSlimeScreen* screen = nullptr;

    // The clipboard is a service of this world, so text put here is what the editor pastes, and
    // what it copies can be read back here.
    engine::Clipboard& Clipboard() { return test.World().Get<engine::Clipboard>(); }
};

TEST_F(UserSlimeScreenTest, EachOpeningAddsSelectsAndNumbersANewSlimeWithAFreshUuid) {
    test.Step();
    screen->Setup();
    EXPECT_EQ(prefs.Store().GetInt("CurrentUserSlimeNumber", -1), 1) << "first use is number 0; 1 is stored";
    screen->Setup();
    EXPECT_EQ(prefs.Store().GetInt("CurrentUserSlimeNumber", -1), 2);

    // Three designer slimes and one for each opening; the new ones are added at the end.
    ASSERT_EQ(catalogue->slimes.size(), 5u);
    const SlimeData& first = *catalogue->slimes[3];
    const SlimeData& second = *catalogue->slimes[4];
    EXPECT_EQ(screen->currentSlimeData.get(), &second) << "the sliders edit the newest";
    // The form of a random UUID: the third group starts with 4 for its version, and the fourth
    // with 8, 9, a or b for its variant.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(first.idData.id, uuid)) << first.idData.id;
    EXPECT_TRUE(std::regex_match(second.idData.id, uuid)) << second.idData.id;
    EXPECT_NE(first.idData.id, second.idData.id);
    // Compares addresses: the lookup must return the record itself and not an equal copy.
    EXPECT_EQ(GameController::GetSlimeDataWithId(first.idData.id).get(), &first) << "lookups find it";
    // One plain selection for each opening and no forced one, so the carousel is not told to move.
    EXPECT_EQ(selections.log,
              (std::vector<std::string>{"selected:" + first.idData.id, "selected:" + second.idData.id}));

    EXPECT_EQ(second.slime, Defaults());
    // The new slime shares the designer's material until it gets a look of its own.
    EXPECT_EQ(second.slime.material, screen->defaultSlimeSettings.material);
    EXPECT_EQ(second.storeItemViewData.localization.key, "UserSlime");
    EXPECT_EQ(second.storeItemViewData.icon, screen->defaultSlimeView.icon);
    EXPECT_EQ(second.soundData.sound, screen->defaultSlimeSound.sound);
}

TEST_F(UserSlimeScreenTest, TheSlimeCountStartsAgainAfterTheLastIntRatherThanOverflowing) {
    test.Step();
    // Counting on from the largest 32-bit value would overflow, so the stored count has to go back
    // to 0.
    prefs.Store().SetInt("CurrentUserSlimeNumber", std::numeric_limits<std::int32_t>::max());
    screen->Setup();
    EXPECT_EQ(prefs.Store().GetInt("CurrentUserSlimeNumber", -1), 0);
    EXPECT_EQ(catalogue->slimes.size(), 4u) << "the slime is made all the same";
}

TEST_F(UserSlimeScreenTest, ASetupBeforeTheFirstFrameSetsTheSlidersWithoutNotifyingAnybody) {
    // The first step has not run, so no listener hears the sliders move to their defaults.
    screen->Setup();
    EXPECT_FLOAT_EQ(screen->forceSettingSlider->Value(), 30);
    EXPECT_FLOAT_EQ(screen->bumpinessSettingSlider->Value(), 0.7f);
    test.Step();
    // The step that attaches the listeners must not report the earlier moves either.
    EXPECT_TRUE(broadcasts.received.empty());

    // Once the listeners are attached, setting the defaults again is heard like a user's move.
    screen->forceSettingSlider->SetValue(10);
    screen->Setup();
    // One broadcast for the move from 30 to 10 and one for Setup putting it back to 30. The other
    // three sliders already stand at their defaults, and a slider that does not move stays silent.
    ASSERT_EQ(broadcasts.received.size(), 2u);
    EXPECT_EQ(broadcasts.received.back(), Defaults());
}

TEST_F(UserSlimeScreenTest, EverySliderEditsItsFieldAndBroadcastsTheWholeSet) {
    test.Step();
    screen->Setup();
    EXPECT_EQ(broadcasts.received.size(), 4u) << "each slider moved from 0 to its default";
    // Drops the four broadcasts made by Setup, so the count at the end covers only the moves in
    // the loop.
    broadcasts.received.clear();
    // Pairs a slider with the field it edits through member pointers, so one loop body serves all
    // four.
    struct Case {
        engine::Slider* UserSlimeScreen::*slider;
        float Slime::*field;
    };
    for (const Case& c : {Case{&UserSlimeScreen::forceSettingSlider, &Slime::force},
                          Case{&UserSlimeScreen::springForceSettingSlider, &Slime::springForce},
                          Case{&UserSlimeScreen::dampingSettingSlider, &Slime::damping},
                          Case{&UserSlimeScreen::bumpinessSettingSlider, &Slime::bumpiness}}) {
        // Copied before the move and changed in one field only, so the comparison also catches a
        // slider that disturbs another field. The copy is taken anew for each case because earlier
        // moves stay in place.
        Slime expected = screen->currentSlimeData->slime;
        expected.*c.field = 123.5f;
        (screen->*c.slider)->SetValue(123.5f);
        ASSERT_FALSE(broadcasts.received.empty());
        EXPECT_EQ(broadcasts.received.back(), expected) << "all nine fields, the edited one changed";
        EXPECT_EQ(GameController::GetSlimeDataWithId(screen->currentSlimeData->idData.id)->slime, expected)
            << "the catalogue holds the edited record itself";
    }
    // One broadcast for each of the four moves, none doubled.
    EXPECT_EQ(broadcasts.received.size(), 4u);
}

TEST_F(UserSlimeScreenTest, MovingASliderChangesTheSlimeOnScreenLive) {
    test.Step();
    screen->Setup();
    // Nothing applied the slime by hand: selecting it in Setup is what brought it to the deformer.
    EXPECT_EQ(slime.deformer->currentSlime, Defaults()) << "the new slime is selected and applied";
    EXPECT_EQ(slime.renderer->SharedMaterial(), Defaults().material);

    // 150 of 200 lies three quarters of the way along the slider.
    const engine::Vector2 at = screen->springForceSettingSlider->ScreenPointForValue(150);
    // Press and release go into separate steps, so the slider sees them as two phases of one
    // touch.
    test.QueueTouch(0, at, engine::TouchPhase::Began);
    test.Step();
    test.QueueTouch(0, at, engine::TouchPhase::Ended);
    test.Step();
    Slime expected = Defaults();
    // A touch lands on a point and not on an exact value, so the slider's own reading is expected,
    // and the next check holds it to within 1 of the 150 aimed at.
    expected.springForce = screen->springForceSettingSlider->Value();
    EXPECT_NEAR(expected.springForce, 150, 1);
    EXPECT_EQ(slime.deformer->currentSlime, expected);
}

// The sliders here range 0 ... 200, so a code's spring force of 300 comes in at 200.
TEST_F(UserSlimeScreenTest, APastedCodeFillsTheEditedSlimeWithinTheSlidersAndMakesNoSecondSlime) {
    test.Step();
    screen->Setup();
    SlimeRecipe beyond = GreenSwirl;
    beyond.springForce = 300.0f;
    Clipboard().SetText(beyond.Encode());
    screen->PasteSlimeCode();

    // Three designer slimes and the one from Setup: the paste went into that slime.
    ASSERT_EQ(catalogue->slimes.size(), 4u);
    const SlimeData& edited = *screen->currentSlimeData;
    SlimeRecipe held = GreenSwirl;
    held.springForce = 200.0f;
    // The 300 from the code is held to 200 in the record as well as on the slider; the other
    // values pass unchanged.
    EXPECT_EQ(UserSlimeScreen::RecipeOf(edited), held);
    EXPECT_FLOAT_EQ(screen->springForceSettingSlider->Value(), 200.0f) << "the sliders show what was pasted";
    EXPECT_FLOAT_EQ(screen->hueSettingSlider->Value(), 0.3f);
    EXPECT_TRUE(edited.changedByUser);
    EXPECT_EQ(edited.slime.material->pattern, engine::SurfacePattern::Swirl);
    EXPECT_EQ(edited.slime.material->texture, nullptr) << "the shader draws the look";
    EXPECT_EQ(slime.renderer->SharedMaterial(), edited.slime.material) << "the look shows at once";
    EXPECT_EQ(slime.deformer->currentSlime, edited.slime);
    EXPECT_EQ(toasts.shown, (std::vector<std::string>{"UI_SlimeCodePasted"}));

    screen->CopySlimeCode();
    // Copying encodes the slime as it now stands, so the code holds 200 and not the 300 that was
    // pasted.
    EXPECT_EQ(SlimeRecipe::Decode(Clipboard().GetText()).recipe, held);
    EXPECT_EQ(toasts.shown.back(), "UI_SlimeCodeCopied");
}

// The body has no sliders: each feel slider drives the body parameters that belong with it, scaled as the slider
// stands to the designer's value, and a code (which holds only the sliders) brings the same body along.
TEST_F(UserSlimeScreenTest, TheFeelSlidersDriveTheBodyFromTheDesignersParameters) {
    // Sets eleven body parameters to 0.5, so a factor of 2 must give 1.0 and a factor of 0.5 must
    // give 0.25.
    Slime designer = Defaults();
    for (float Slime::*field :
         {&Slime::pressDepth, &Slime::pressSeconds, &Slime::bodyStiffness, &Slime::bodyDamping, &Slime::bulge,
          &Slime::ripple, &Slime::flick, &Slime::pullLimit, &Slime::pullRadius, &Slime::grabSeconds, &Slime::thinning})
        designer.*field = 0.5f;
    // Has to come before Setup, which takes the new slime's starting values from here.
    screen->defaultSlimeSettings = designer;
    test.Step();
    screen->Setup();
    EXPECT_EQ(screen->currentSlimeData->slime, designer) << "at the designer's values, the designer's body";

    struct Case {
        engine::Slider* UserSlimeScreen::*slider;
        float value;
        // The body fields that the slider drives, each with the factor expected on the designer's
        // value.
        std::vector<std::pair<float Slime::*, float>> scaled;
    };
    // The factor is the slider's value over the designer's: force 60 / 30 = 2, while pressSeconds
    // runs the other way and halves. Damping 20 / 5 would be 4 but is held to 2. Bumpiness 1.4 /
    // 0.7 gives 2, and 7 / 0.7 = 10 is held to 2 as well.
    const std::vector<Case> cases = {
        {&UserSlimeScreen::forceSettingSlider, 60, {{&Slime::flick, 2}, {&Slime::pressSeconds, 0.5f}}},
        {&UserSlimeScreen::springForceSettingSlider, 30, {{&Slime::bodyStiffness, 0.5f}, {&Slime::ripple, 0.5f}}},
        {&UserSlimeScreen::dampingSettingSlider,
         20,
         {{&Slime::pullLimit, 2}, {&Slime::pullRadius, 2}, {&Slime::thinning, 2}, {&Slime::bodyDamping, 2}}},
        {&UserSlimeScreen::bumpinessSettingSlider, 1.4f, {{&Slime::pressDepth, 2}}},
        {&UserSlimeScreen::bumpinessSettingSlider, 7, {{&Slime::pressDepth, 2}}}};
    for (const Case& c : cases) {
        // Put back at the end of each pass, so every case starts from the designer's body again.
        const float before = (screen->*c.slider)->Value();
        (screen->*c.slider)->SetValue(c.value);
        Slime expected = screen->currentSlimeData->slime;
        for (const auto& [field, factor] : c.scaled) {
            EXPECT_FLOAT_EQ(expected.*field, designer.*field * factor) << c.value;
            // Undoes the checked change in the copy. After the loop the copy may differ from the
            // designer's slime only in the four slider values, which the next lines carry over
            // before comparing.
            expected.*field = designer.*field;
        }
        Slime untouched = designer;
        untouched.force = expected.force;
        untouched.springForce = expected.springForce;
        untouched.damping = expected.damping;
        untouched.bumpiness = expected.bumpiness;
        EXPECT_EQ(expected, untouched) << "only the slider's own body parameters follow it";
        EXPECT_EQ(slime.deformer->currentSlime, screen->currentSlimeData->slime) << "on the slime at once";
        (screen->*c.slider)->SetValue(before);
    }

    Clipboard().SetText(
        SlimeRecipe{.force = 30, .springForce = 120, .damping = 5, .bumpiness = 0.35f, .look = {}}.Encode());
    // Spring force 120 / 60 = 2 takes the stiffness from 0.5 to 1.0, bumpiness 0.35 / 0.7 = 0.5
    // takes the press depth to 0.25, and damping 5 / 5 = 1 leaves the pull limit at 0.5.
    screen->PasteSlimeCode();
    EXPECT_FLOAT_EQ(screen->currentSlimeData->slime.bodyStiffness, 1.0f);
    EXPECT_FLOAT_EQ(screen->currentSlimeData->slime.pressDepth, 0.25f);
    EXPECT_FLOAT_EQ(screen->currentSlimeData->slime.pullLimit, 0.5f);
}

TEST_F(UserSlimeScreenTest, ABadShortenedOrNewerCodeOnlyShowsAToastSayingSo) {
    test.Step();
    screen->Setup();
    const std::string good = GreenSwirl.Encode();
    struct Case {
        std::string text;
        const char* toast;
    };
    // The second text has its last character swapped for a different one, so its length is right
    // but its content is not. The third has lost its last four characters and is reported as
    // incomplete. The last has only its first three characters replaced, which is enough to be
    // taken for a newer code.
    const std::vector<Case> cases = {
        {"", "UI_SlimeCodeBad"},
        {good.substr(0, good.size() - 1) + (good.back() == '0' ? "1" : "0"), "UI_SlimeCodeBad"},
        {good.substr(0, good.size() - 4), "UI_SlimeCodeIncomplete"},
        {"SQ2" + good.substr(3), "UI_SlimeCodeNewer"}};
    // Setup has just broadcast its own slider moves; they must not count against the codes.
    broadcasts.received.clear();
    for (const Case& c : cases) {
        toasts.shown.clear();
        Clipboard().SetText(c.text);
        screen->PasteSlimeCode();
        EXPECT_EQ(toasts.shown, std::vector<std::string>{c.toast}) << c.text;
    }
    // Checked once after all four codes: none of them may have left a trace in the slime or told
    // the deformer anything.
    const SlimeData& edited = *screen->currentSlimeData;
    EXPECT_EQ(edited.slime, Defaults());
    EXPECT_FALSE(edited.look);
    EXPECT_FALSE(edited.changedByUser);
    EXPECT_TRUE(broadcasts.received.empty());
}

// Only slimes the user changed are kept; the editor's own setting of its controls is no change.
TEST_F(UserSlimeScreenTest, ASlimeCountsAsChangedOnlyOnceTheUserMovesAControlOrPicksALook) {
    test.Step();
    screen->Setup();
    // Setup moved the sliders itself, and that was broadcast, yet it must not count as the user's
    // change.
    EXPECT_FALSE(screen->currentSlimeData->changedByUser);
    screen->SetPattern(engine::SurfacePattern::Beads);
    EXPECT_TRUE(screen->currentSlimeData->changedByUser);
    // A new slime has no look, so picking a pattern also has to create one.
    EXPECT_EQ(screen->currentSlimeData->look->pattern, engine::SurfacePattern::Beads);
    EXPECT_EQ(slime.renderer->SharedMaterial()->pattern, engine::SurfacePattern::Beads);

    // A new slime starts unchanged, whatever was done to the one before.
    screen->Setup();
    EXPECT_FALSE(screen->currentSlimeData->changedByUser);
    screen->dampingSettingSlider->SetValue(9.0f);
    EXPECT_TRUE(screen->currentSlimeData->changedByUser);
    EXPECT_FALSE(screen->currentSlimeData->look) << "a feel change keeps the designer's look";
}

// The first tap only asks, and asks again after anything else was done.
TEST_F(UserSlimeScreenTest, DeletingTakesASecondTapThenTakesTheEditedSlimeOutAndSelectsTheDefault) {
    test.Step();
    screen->Setup();
    // Two made slimes, at 3 and 4; the second is the edited one and the only one that may go.
    screen->Setup();
    const std::string kept = catalogue->slimes[3]->idData.id;
    selections.log.clear();
    EXPECT_FALSE(screen->DeleteUserSlime());
    // Moving a control withdraws the pending question, so the next tap asks again instead of
    // deleting.
    screen->forceSettingSlider->SetValue(12);
    EXPECT_FALSE(screen->DeleteUserSlime());
    ASSERT_EQ(catalogue->slimes.size(), 5u) << "still there";
    EXPECT_TRUE(selections.log.empty());
    EXPECT_TRUE(screen->DeleteUserSlime());

    ASSERT_EQ(catalogue->slimes.size(), 4u);
    EXPECT_EQ(catalogue->slimes[3]->idData.id, kept) << "only the edited one goes";
    EXPECT_EQ(screen->currentSlimeData, nullptr);
    // The default is selected first and then forced by its index, 1, so the carousel moves to it
    // as well.
    EXPECT_EQ(selections.log, (std::vector<std::string>{"selected:" + storetest::Id(1), "forced:1"}));
}

// Made slimes are told apart by their number: the lowest one free, so a deleted slime's number comes round again.
TEST_F(UserSlimeScreenTest, MadeSlimesTakeTheLowestFreeNumber) {
    test.Step();
    for (int i = 0; i < 3; ++i) screen->Setup();
    const auto number = [this](std::size_t at) {
        return catalogue->slimes.at(at)->storeItemViewData.localization.number;
    };
    EXPECT_EQ(number(0), 0) << "a designer slime has none";
    EXPECT_EQ((std::vector<int>{number(3), number(4), number(5)}), (std::vector<int>{1, 2, 3}));
    // Index 4 is the slime with number 2. Once the two calls below have deleted it, the made
    // slimes left are 1 and 3 and the one after it has moved up a place.
    screen->EditSlime(catalogue->slimes[4]);
    screen->DeleteUserSlime();
    screen->DeleteUserSlime();
    screen->Setup();
    // The new slime is last, at index 5, and fills the gap with 2 instead of going on to 4.
    EXPECT_EQ(number(5), 2);
}

TEST_F(UserSlimeScreenTest, EditingAMadeSlimeOpensOnItAsItStandsChangesItAndMakesNoOther) {
    test.Step();
    screen->Setup();
    // Holds the slime itself, as the next Setup makes the editor point to another one.
    const SlimeDataRef first = screen->currentSlimeData;
    screen->forceSettingSlider->SetValue(44);
    screen->OnHueChanged(0.25f);
    // Puts the editor on a second slime with the default values, so going back to the first has to
    // move the sliders.
    screen->Setup();
    selections.log.clear();

    screen->EditSlime(first);
    EXPECT_EQ(catalogue->slimes.size(), 5u);
    EXPECT_EQ(screen->currentSlimeData, first);
    EXPECT_FLOAT_EQ(screen->forceSettingSlider->Value(), 44);
    EXPECT_FLOAT_EQ(screen->hueSettingSlider->Value(), 0.25f);
    // Must reach only the reopened slime; the checks below look at both made slimes for this.
    screen->dampingSettingSlider->SetValue(9);
    EXPECT_FLOAT_EQ(first->slime.damping, 9);
    EXPECT_FLOAT_EQ(first->slime.force, 44) << "opening changed nothing";
    EXPECT_FLOAT_EQ(catalogue->slimes[4]->slime.damping, Defaults().damping) << "the other made slime";
    EXPECT_TRUE(selections.log.empty()) << "the pick stays";

    screen->EditSlime(catalogue->slimes[0]);
    EXPECT_EQ(screen->currentSlimeData, nullptr) << "a designer slime is not the editor's to change";
    // The slider still moves but has no slime to write to.
    screen->forceSettingSlider->SetValue(1);
    // A freshly made catalogue supplies the untouched value to compare with.
    EXPECT_FLOAT_EQ(catalogue->slimes[0]->slime.force, storetest::MakeCatalogue(3)->slimes[0]->slime.force);
}

// The chosen pattern's button stands out in colour and carries the mark, whichever way the pattern was chosen.
TEST_F(UserSlimeScreenTest, ThePatternButtonsShowTheChosenPattern) {
    const engine::Color chosen{1, 0, 0, 1}, other{0, 0, 1, 1};
    screen->chosenPatternColor = chosen;
    screen->otherPatternColor = other;
    // The buttons join the screen before the first step, one for each pattern, each with a face to
    // colour and a mark to switch on.
    for (const auto pattern : {engine::SurfacePattern::Plain, engine::SurfacePattern::Swirl,
                               engine::SurfacePattern::Glitter, engine::SurfacePattern::Beads}) {
        engine::GameObject& button = test.World().CreateGameObjectWith<engine::RectTransform>("Pattern");
        engine::GameObject& mark = test.World().CreateGameObjectWith<engine::RectTransform>("Mark");
        screen->patternButtons.push_back(
            {pattern, &button.AddComponent<engine::Image>(), &mark.AddComponent<engine::Image>()});
    }
    // Checks on every button that colour and mark agree, then lists the marked patterns. Comparing
    // that list with a single pattern also proves that no second button is marked.
    const auto shown = [this, chosen] {
        std::vector<engine::SurfacePattern> patterns;
        for (const auto& button : screen->patternButtons) {
            EXPECT_EQ(button.face->color == chosen, button.mark->IsEnabled());
            if (button.mark->IsEnabled()) patterns.push_back(button.pattern);
        }
        return patterns;
    };
    test.Step();
    screen->Setup();
    EXPECT_EQ(shown(), std::vector{engine::SurfacePattern::Plain}) << "the designer's look";
    screen->SetPattern(engine::SurfacePattern::Glitter);
    EXPECT_EQ(shown(), std::vector{engine::SurfacePattern::Glitter});
    // Kept so that the editor can return to this slime after another has been made and given a
    // different pattern.
    const SlimeDataRef glittery = screen->currentSlimeData;
    Clipboard().SetText(GreenSwirl.Encode());
    screen->Setup();
    screen->PasteSlimeCode();
    EXPECT_EQ(shown(), std::vector{engine::SurfacePattern::Swirl});
    // The buttons must follow the slime that is opened, not the pattern chosen last.
    screen->EditSlime(glittery);
    EXPECT_EQ(shown(), std::vector{engine::SurfacePattern::Glitter});
}

}  // namespace
