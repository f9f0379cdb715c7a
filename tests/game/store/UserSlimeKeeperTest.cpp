/*
 * Runs the keeping of user slimes through whole launches: what the user changed is saved to the
 * preferences, the world is torn down, and a second one must bring it back. Launch wires the
 * editor to the keeper, so an edit reaches the keeper through the editor's change event and is
 * written a little later; tests therefore step the world twice before they look at the stored
 * text. The preferences are declared ahead of each Launch, so they outlive it and carry the state
 * across. Other cases feed in damaged, older or newer text, read and write the text without a
 * world, or kill a process in the middle of its saves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Slider.h"
#include "game/catalogue/GameController.h"
#include "game/core/EventKeys.h"
#include "game/core/GameEventsSystem.h"
#include "game/store/KeptUserSlimes.h"
#include "game/store/UserSlimeKeeper.h"
#include "game/store/UserSlimeScreen.h"
#include "tests/game/store/StoreScene.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/ScopedPreferences.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::SurfacePattern;

// Hue and lightness both lie inside 0 ... 1, the range that reading holds them to, so a trip
// through the stored text must return this look unchanged.
const SlimeLook Glittery{.hue = 0.3f, .lightness = 0.65f, .pattern = SurfacePattern::Glitter};

// One launch of the toy, cut down to what keeping needs: the catalogue of three designer slimes, the editor
// with its four feel sliders ranging 0 ... 200, and the keeper. The preferences outlive it, as a file does.
class Launch {
public:
    // Wires everything inside Load and only then takes the first step. By the end of that step the
    // keeper has taken up a stored set, so tests may look at IsKeeping and the catalogue as soon
    // as a Launch exists.
    Launch() {
        test.Load([this](engine::World& world) {
            world.CreateGameObject("GameController").AddComponent<GameController>().slimes = catalogue.get();
            engine::RectTransform& canvas = uitest::MakeCanvas(world);
            engine::GameObject& object = world.CreateGameObjectWith<engine::RectTransform>("UserSlime", &canvas);
            editor = &object.AddComponent<UserSlimeScreen>();
            float y = 100;
            // The list holds the addresses of the editor's own slider pointers, so writing through
            // each one fills in the field itself.
            for (engine::Slider** slider : {&editor->forceSettingSlider, &editor->springForceSettingSlider,
                                            &editor->dampingSettingSlider, &editor->bumpinessSettingSlider}) {
                engine::GameObject& box = uitest::Box(world, "Slider", object.GetTransform(), {100, y, 800, 50});
                *slider = &box.AddComponent<engine::Slider>();
                (*slider)->SetMaxValue(200);
                y += 150;
            }
            // Slimes made by Setup start with this material.
            editor->defaultSlimeSettings.material = std::make_shared<engine::Material>();
            keeper = &world.CreateGameObject("Keeper").AddComponent<UserSlimeKeeper>();
            keeper->editor = editor;
            // The only link from an edit to the keeper in this scene; without it a changed slime
            // would reach storage only through a direct Save.
            editor->onSlimesChanged.Add<&UserSlimeKeeper::SlimesChanged>(keeper);
        });
        test.Step();
    }

    // A new slime from the editor with its feel changed by the user.
    SlimeData& MakeChangedSlime(float force) {
        // Setup adds a slime to the catalogue and makes it the edited one; the move of the slider
        // afterwards is what marks it as changed. The force must differ from what the slider shows
        // already, because a slider that does not move notifies nobody. The returned reference
        // stays good after a later Setup, since the catalogue holds the slime too.
        editor->Setup();
        editor->forceSettingSlider->SetValue(force);
        return *editor->currentSlimeData;
    }

    // In catalogue order: the three designer slimes first, then the made ones in the order they
    // were added.
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const SlimeDataRef& slime : catalogue->slimes) ids.push_back(slime->idData.id);
        return ids;
    }

    // Declared before the world, so it is destroyed after it: the GameController inside keeps only
    // a plain pointer to this catalogue.
    std::unique_ptr<SlimesData> catalogue = storetest::MakeCatalogue(3);
    squish::testing::TestWorld test;
    UserSlimeScreen* editor = nullptr;
    UserSlimeKeeper* keeper = nullptr;
};

TEST(UserSlimeKeeper, WhileOnTheChangedSlimesTheirLooksAndThePickComeBackAtTheNextLaunch) {
    squish::testing::ScopedPreferences prefs;
    std::vector<std::string> made;
    {
        // The inner scope ends the first launch before the second begins, so nothing can pass
        // between them except the preferences.
        Launch first;
        EXPECT_FALSE(first.keeper->IsKeeping()) << "off by default";
        first.keeper->OnKeepSlimesToggleClicked();
        SlimeData& plain = first.MakeChangedSlime(12.5f);
        first.editor->Setup();  // opened and left as made: not kept
        // 250 is beyond the slider's maximum of 200, so 200 is what the slime gets and what must
        // come back.
        SlimeData& glittery = first.MakeChangedSlime(250.0f);
        first.editor->OnHueChanged(Glittery.hue);
        first.editor->OnLightnessChanged(Glittery.lightness);
        first.editor->SetPattern(Glittery.pattern);
        // The ids are copied out because both references die with this launch's catalogue.
        made = {plain.idData.id, glittery.idData.id};
        first.test.Step(2);  // saved once the changes pause
    }
    // Opens the store afresh, so the second launch depends on what was really stored.
    prefs.Reopen();
    Launch second;
    EXPECT_TRUE(second.keeper->IsKeeping());
    // Three designer slimes and the two changed ones; the slime that was opened and left alone is
    // missing.
    EXPECT_EQ(second.Ids(),
              (std::vector<std::string>{storetest::Id(0), storetest::Id(1), storetest::Id(2), made[0], made[1]}));
    const SlimeData& glittery = *second.catalogue->slimes[4];
    EXPECT_EQ(glittery.slime.force, 200.0f) << "held to the slider";
    EXPECT_EQ(glittery.look, Glittery);
    EXPECT_EQ(glittery.slime.material->pattern, SurfacePattern::Glitter);
    // Only the force of this slime was moved, so it comes back without a look of its own.
    EXPECT_FALSE(second.catalogue->slimes[3]->look);
    // The first launch made three slimes, numbered 1, 2 and 3. Number 2 was the untouched one and
    // was not kept, so 1 and 3 return with a gap between them.
    EXPECT_EQ(second.catalogue->slimes[3]->storeItemViewData.localization.number, 1);
    EXPECT_EQ(glittery.storeItemViewData.localization.number, 3) << "its name as it was, not the next free one";
    EXPECT_EQ(prefs.Store().GetString("LastSelectedItemId"), made[1]) << "the pick, written as it was made";
}

TEST(UserSlimeKeeper, SwitchingOffRemovesBothKeysAndLeavesTheSlimesForThisRun) {
    squish::testing::ScopedPreferences prefs;
    Launch launch;
    launch.keeper->OnKeepSlimesToggleClicked();
    launch.MakeChangedSlime(40.0f);
    launch.test.Step(2);
    // Both keys must be there first, or their absence after the second click would prove nothing.
    ASSERT_TRUE(prefs.Store().HasKey("KeptUserSlimes"));
    ASSERT_TRUE(prefs.Store().HasKey("LastSelectedItemId"));

    launch.keeper->OnKeepSlimesToggleClicked();
    EXPECT_FALSE(prefs.Store().HasKey("KeptUserSlimes"));
    EXPECT_FALSE(prefs.Store().HasKey("LastSelectedItemId"));
    EXPECT_EQ(launch.catalogue->slimes.size(), 4u);
    // The same edit and the same two steps that led to a save above, so a keeper still writing
    // while off would show itself here.
    launch.MakeChangedSlime(50.0f);
    launch.test.Step(2);
    EXPECT_FALSE(prefs.Store().HasKey("KeptUserSlimes")) << "nothing is written while off";
    EXPECT_FALSE(prefs.Store().HasKey("LastSelectedItemId"));
}

TEST(UserSlimeKeeper, DeletingAKeptSlimeTakesItOutOfStorage) {
    squish::testing::ScopedPreferences prefs;
    Launch launch;
    launch.keeper->OnKeepSlimesToggleClicked();
    // Copied as a string, because it is compared after the other slime has been made and deleted.
    const std::string stays = launch.MakeChangedSlime(40.0f).idData.id;
    launch.MakeChangedSlime(50.0f);
    // The first call only asks and the second deletes, so this pair removes one slime: the one
    // made last, which is the one being edited.
    launch.editor->DeleteUserSlime();
    launch.editor->DeleteUserSlime();
    launch.test.Step(2);
    const auto kept = KeptUserSlimes::Read(prefs.Store().GetString("KeptUserSlimes"));
    ASSERT_EQ(kept.entries.size(), 1u);
    EXPECT_EQ(kept.entries[0].id, stays);
}

TEST(UserSlimeKeeper, ASetKeptBeforeSlimesHadNumbersIsNumberedAsItComesBack) {
    squish::testing::ScopedPreferences prefs;
    // Only \"a\" carries a number. Nobody clicks the toggle here: the stored key alone is enough
    // to bring the slimes back.
    prefs.Store().SetString("KeptUserSlimes", R"({"version": 1, "slimes": [
        {"id": "a", "number": 2, "force": 1, "springForce": 1, "damping": 1, "bumpiness": 1},
        {"id": "b", "force": 1, "springForce": 1, "damping": 1, "bumpiness": 1},
        {"id": "c", "force": 1, "springForce": 1, "damping": 1, "bumpiness": 1}]})");
    Launch launch;
    std::vector<int> numbers;
    // Starts at 3 to pass over the designer slimes.
    for (std::size_t i = 3; i < launch.catalogue->slimes.size(); ++i)
        numbers.push_back(launch.catalogue->slimes[i]->storeItemViewData.localization.number);
    // \"a\" keeps its 2, \"b\" takes the lowest number free, 1, and \"c\" the next one free, 3.
    EXPECT_EQ(numbers, (std::vector<int>{2, 1, 3}));
}

// Only a slime that is still there and not kept is worth the warning, and only the first time.
TEST(UserSlimeKeeper, LeavingTheEditorOnASlimeThatIsNotKeptSaysSoOnceARun) {
    squish::testing::ScopedPreferences prefs;
    // The first event puts the editor on screen and the second replaces it, so each call counts as
    // one visit that ends.
    const auto leaveTheEditor = [] {
        auto& screens = GameEventsSystem<FlowControllerEvent, std::string>::Instance();
        screens.Raise(FlowControllerEvent::ChangedScreen, std::string("UserSlime"));
        screens.Raise(FlowControllerEvent::ChangedScreen, std::string("Slime"));
    };
    const std::vector<std::string> once{UserSlimeKeeper::notKeptKey};
    {
        // Each block has its own recorder and its own launch, so the warning already shown in one
        // run does not silence the next. The recorder comes first and so hears everything the
        // launch shows.
        storetest::Toasts toasts;
        Launch launch;
        launch.editor->Setup();
        leaveTheEditor();
        EXPECT_EQ(toasts.shown, once);
        launch.editor->Setup();
        leaveTheEditor();
        EXPECT_EQ(toasts.shown, once);
    }
    {
        storetest::Toasts toasts;
        Launch launch;
        launch.editor->Setup();
        // Asks, deletes, then calls once more with no slime being edited, which must do no harm.
        // Leaving now gives no warning, as there is no slime left to lose.
        launch.editor->DeleteUserSlime();
        launch.editor->DeleteUserSlime();
        launch.editor->DeleteUserSlime();
        leaveTheEditor();
        // From here keeping is on, so leaving a new slime needs no warning, even one whose
        // controls nobody moved.
        launch.keeper->OnKeepSlimesToggleClicked();
        launch.editor->Setup();
        leaveTheEditor();
        EXPECT_TRUE(toasts.shown.empty()) << "deleted, then kept";
    }
}

TEST(UserSlimeKeeper, AStoredSetWithFaultsIsSetAsideOnceBeforeTheNextSaveWritesOverIt) {
    squish::testing::ScopedPreferences prefs;
    // Cut off in the middle of a field name, so the text is not valid JSON and no entry can be
    // read from it.
    const std::string damaged = R"({"slimes": [{"id": "cut", "force": 1, "spr)";
    prefs.Store().SetString("KeptUserSlimes", damaged);
    {
        Launch launch;
        // A stored set counts as keeping switched on even when it cannot be read.
        EXPECT_TRUE(launch.keeper->IsKeeping());
        // The copy is made while loading, before any save could replace the damaged text under the
        // main key.
        EXPECT_EQ(prefs.Store().GetString("UnreadableKeptUserSlimes"), damaged);
        launch.MakeChangedSlime(40.0f);
        launch.test.Step(2);
        EXPECT_EQ(KeptUserSlimes::Read(prefs.Store().GetString("KeptUserSlimes")).entries.size(), 1u);
    }
    // Damaged a second time, after the launch has ended and can no longer write. The copy already
    // set aside must win over this new text, or the first loss would be gone for good.
    prefs.Store().SetString("KeptUserSlimes", "damaged again");
    prefs.Reopen();
    Launch again;
    EXPECT_EQ(prefs.Store().GetString("UnreadableKeptUserSlimes"), damaged) << "the first one set aside stays";
}

TEST(UserSlimeKeeper, ASetKeptByANewerVersionIsNeitherReadNorWrittenOver) {
    squish::testing::ScopedPreferences prefs;
    const std::string newer = R"({"version": 2, "slimes": [{"id": "n", "recipe": "SQ2-0000"}]})";
    prefs.Store().SetString("KeptUserSlimes", newer);
    Launch launch;
    EXPECT_TRUE(launch.keeper->IsKeeping());
    EXPECT_EQ(launch.catalogue->slimes.size(), 3u);
    // Tries both ways to a write: the delayed save after an edit, and the direct call below.
    // Either one would destroy slimes that this reader cannot understand.
    launch.MakeChangedSlime(40.0f);
    launch.test.Step(2);
    launch.keeper->Save();
    EXPECT_EQ(prefs.Store().GetString("KeptUserSlimes"), newer);
    // Text of a newer version is not damage, so no copy is set aside.
    EXPECT_FALSE(prefs.Store().HasKey("UnreadableKeptUserSlimes"));
}

TEST(KeptUserSlimes, ValuesComeBackExactlyAndBadEntriesAreLeftOutAlone) {
    // 12.345678 and 0.1 have no exact binary form and 1e-7 would vanish if written with six
    // decimals, so the text must carry enough digits to restore each float. The numbers 7 and 1
    // are out of order to show that they are stored and not counted anew.
    const std::vector<KeptUserSlimes::Entry> entries = {
        {"a", {.force = 12.345678f, .springForce = 0.1f, .damping = 3.0f, .bumpiness = 1e-7f, .look = Glittery}, 7},
        {"b", {.force = 1.0f, .springForce = 2.0f, .damping = 3.0f, .bumpiness = 4.0f, .look = std::nullopt}, 1}};
    const auto back = KeptUserSlimes::Read(KeptUserSlimes::Write(entries));
    EXPECT_TRUE(back.faults.empty());
    ASSERT_EQ(back.entries.size(), 2u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(back.entries[i].id, entries[i].id);
        EXPECT_EQ(back.entries[i].recipe, entries[i].recipe);
        EXPECT_EQ(back.entries[i].number, entries[i].number);
    }

    struct Case {
        const char* text;
        std::vector<std::string> ids;
        std::size_t faults;
    };
    // Text that is no JSON, or whose list is no list, gives one fault and no entries. Below that
    // level a fault costs only its own entry: [7, ok] still yields \"ok\". A missing value, a
    // number given as text, an empty id or an unknown pattern drops the entry, while a hue or
    // lightness out of range is corrected without a fault.
    const std::vector<Case> cases = {
        {"not json", {}, 1},
        {R"({"slimes": 3})", {}, 1},
        {R"({"slimes": [7, {"id": "ok", "force": 1, "springForce": 1, "damping": 1, "bumpiness": 1}]})", {"ok"}, 1},
        {R"({"slimes": [{"id": "no force", "springForce": 1, "damping": 1, "bumpiness": 1}]})", {}, 1},
        {R"({"slimes": [{"id": "n", "number": "2", "force": 1, "springForce": 1, "damping": 1, "bumpiness": 1}]})",
         {},
         1},
        {R"({"slimes": [{"id": "", "force": 1, "springForce": 1, "damping": 1, "bumpiness": 1}]})", {}, 1},
        {R"({"slimes": [{"id": "x", "force": 1, "springForce": 1, "damping": 1, "bumpiness": 1,
                          "look": {"hue": 0.5, "lightness": 0.5, "pattern": "Zigzag"}}]})",
         {},
         1},
        {R"({"slimes": [{"id": "y", "force": 1, "springForce": 1, "damping": 1, "bumpiness": 1,
                          "look": {"hue": 9, "lightness": -2, "pattern": "Beads"}}]})",
         {"y"},
         0},
    };
    for (const Case& c : cases) {
        const auto read = KeptUserSlimes::Read(c.text);
        std::vector<std::string> ids;
        for (const auto& entry : read.entries) ids.push_back(entry.id);
        EXPECT_EQ(ids, c.ids) << c.text;
        EXPECT_EQ(read.faults.size(), c.faults) << c.text;
    }
    // The version alone decides this, even where the list would be a fault in a version that can
    // be read.
    EXPECT_TRUE(KeptUserSlimes::Read(R"({"version": 2, "slimes": 3})").newer);
    EXPECT_FALSE(KeptUserSlimes::Read(KeptUserSlimes::Write(entries)).newer);
    // Relies on the out-of-range look being the last case in the table: hue 9 is held to 1 and
    // lightness -2 to 0.
    const auto wild = KeptUserSlimes::Read(cases.back().text);
    EXPECT_EQ(wild.entries.at(0).recipe.look->hue, 1.0f);
    EXPECT_EQ(wild.entries.at(0).recipe.look->lightness, 0.0f);
}

// The child saves ever-changing sets as fast as it can, acknowledging each save once it returned; set n holds
// n % 4 + 1 slimes whose force is n. The parent kills it mid-burst: the stored text must be a whole set, the
// last acknowledged one or the one in flight, never a mixture or a torn text.
TEST(UserSlimeKeeper, AKilledSaveLeavesTheOldSetOrTheNewOneWhole) {
    // The number of saves to wait for before the kill, so the burst is cut at three different
    // depths.
    for (const int killAfter : {25, 90, 217}) {
        SCOPED_TRACE(killAfter);
        squish::testing::ScopedPreferences prefs;
        // A store's connection must not cross a fork: the child opens the file on its own.
        engine::Preferences::Install(nullptr);
        // Returns how many saves were acknowledged. Sets count from 0, so after 25
        // acknowledgements set 24 is surely stored and set 25 may be.
        const int acknowledged = squish::testing::RunUntilKilled(killAfter, [&prefs](const auto& acknowledge) {
            engine::Preferences::Install(engine::Preferences::OpenFile(prefs.File()));
            Launch launch;
            launch.keeper->OnKeepSlimesToggleClicked();
            // Has no end of its own; the kill is what stops it.
            for (int save = 0;; ++save) {
                // Drops the previous set and leaves the three designer slimes.
                launch.catalogue->slimes.resize(3);
                // Save 6 makes 6 % 4 + 1 = 3 slimes, each with force 6. Size and force both change
                // from one save to the next, so a mixture of two sets would show.
                for (int k = 0; k <= save % 4; ++k) {
                    SlimeDataRef slime = storetest::MakeSlime(100 + k);
                    // Set by hand because the editor takes no part here, and only changed slimes
                    // are kept.
                    slime->changedByUser = true;
                    slime->slime.force = static_cast<float>(save);
                    launch.catalogue->slimes.push_back(slime);
                }
                launch.keeper->Save();
                // Comes after Save has returned, so the count can lag behind the stored set by one
                // but never run ahead of it.
                acknowledge(save);
            }
        });
        // The child goes on saving until the kill reaches it, so the count may pass the number
        // asked for.
        ASSERT_GE(acknowledged, killAfter);

        prefs.Reopen();
        const auto kept = KeptUserSlimes::Read(prefs.Store().GetString("KeptUserSlimes"));
        EXPECT_TRUE(kept.faults.empty());
        ASSERT_FALSE(kept.entries.empty());
        // Each slime's force is its set's number, so the first entry tells which set was stored.
        const int set = static_cast<int>(kept.entries.front().recipe.force);
        EXPECT_TRUE(set == acknowledged - 1 || set == acknowledged) << set << " after " << acknowledged;
        EXPECT_EQ(kept.entries.size(), static_cast<std::size_t>(set % 4 + 1));
        // Every entry must carry the number of the same set; a single older force would mean that
        // two saves were mixed.
        for (const auto& entry : kept.entries) EXPECT_EQ(entry.recipe.force, static_cast<float>(set));
    }
}

}  // namespace
