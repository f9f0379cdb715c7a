/*
 * Checks how translated texts are loaded from a JSON file, looked up by key and shown on labels,
 * by playing through a small start-up. A test creates a Launch, sets its flags, writes the file
 * and calls Start, which loads the start-up scene and takes one step; by then the world should be
 * in "Main" with the manager ready. The manager is reached through its static Instance, while
 * errors are read from the test world's log. Flags and file have to be in place before Start,
 * because the file is read and Main is built during it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/storage/AssetsFolder.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/core/LocalizedTextLabel.h"
#include "game/core/StartupManager.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestWorld.h"

namespace {

const char* const goodFile = R"({"items": [
    {"key": "Slime_Mint", "value": "Mint Jelly"},
    {"key": "Greeting", "value": "Grüße, ✓", "note": "other members are ignored"}
]})";

// A start-up scene (a manager and the start-up manager) and a main scene, on an assets folder of its own.
class Launch {
public:
    Launch() {
        // The parent folder has to exist even when no file is written: the case that puts a folder
        // in the file's place uses create_directory, which makes a single level and fails without
        // a parent.
        std::filesystem::create_directories(folder.File("Localization"));
        test.World().Get<engine::AssetsFolder>().SetRoot(folder.Path());
        // The flags are read when Main is built, so a test can still set them after constructing
        // Launch. The lambda holds this, so a Launch must stay where it was constructed.
        test.World().RegisterScene("Main", [this](engine::World& world) {
            world.CreateGameObject("main screen");
            for (const char* key : mainHasLabels ? labelKeys : std::initializer_list<const char*>{}) {
                engine::GameObject& label = world.CreateGameObject(std::string("label ") + key);
                // A text that no lookup returns, so that an untouched label can be told from one
                // whose key was not found.
                label.AddComponent<engine::Text>().SetText("from the scene");
                label.AddComponent<LocalizedTextLabel>().localization.key = key;
            }
            if (mainBringsItsOwnManager) world.CreateGameObject("late manager").AddComponent<LocalizationManager>();
        });
    }

    void WriteFile(const std::string& text) const { folder.Write("Localization/eng.json", text); }
    std::string FilePath() const { return folder.File("Localization/eng.json").string(); }
    std::string Label(const std::string& key) {
        return test.World().Find("label " + key)->GetComponent<engine::Text>()->GetText();
    }

    // One step is enough to reach Main. Labels in Main get a further step before a test reads
    // them, as they have yet to start.
    void Start() {
        test.Load([](engine::World& world) {
            world.CreateGameObject("localization").AddComponent<LocalizationManager>();
            world.CreateGameObject("startup").AddComponent<StartupManager>().sceneNameToMoveWhenReady = "Main";
        });
        test.Step();
    }

    LocalizationManager& Manager() { return *LocalizationManager::Instance(); }

    // Declared before the test world and so destroyed after it: the files outlast the world that
    // reads them.
    const squish::testing::TemporaryFolder folder;
    bool mainBringsItsOwnManager = false;
    bool mainHasLabels = false;
    // Against goodFile these give a hit, a miss by letter case and a refused empty key.
    static constexpr std::initializer_list<const char*> labelKeys = {"Slime_Mint", "slime_mint", ""};
    squish::testing::TestWorld test;
};

TEST(LocalizationManager, LooksUpExactKeysAndMovesToTheMainScene) {
    Launch launch;
    launch.WriteFile(goodFile);
    launch.Start();
    EXPECT_EQ(launch.test.World().ActiveSceneName(), "Main");
    ASSERT_NE(LocalizationManager::Instance(), nullptr);
    EXPECT_TRUE(launch.Manager().GetIsReady());
    EXPECT_EQ(launch.Manager().GetLocalizedValue("Greeting"), "Grüße, ✓");
    // The file has "Slime_Mint", so a key that differs in case alone has to miss.
    EXPECT_EQ(launch.Manager().GetLocalizedValue("slime_mint"), "Localized text not found");
    EXPECT_EQ(launch.Manager().GetLocalizedValue(""), "Localized text not found");
    EXPECT_TRUE(launch.test.Log().Errors().empty());
}

TEST(LocalizationManager, ASecondLoadChangesNothingWhateverTheFile) {
    Launch launch;
    launch.WriteFile(goodFile);
    launch.Start();
    launch.WriteFile(R"({"items": [{"key": "Slime_Mint", "value": "changed"}]})");
    launch.Manager().LoadLocalizedText("Localization/eng.json");
    // This file is never written. The empty error log below shows that a second load does not even
    // report a missing file.
    launch.Manager().LoadLocalizedText("Localization/other.json");
    EXPECT_EQ(launch.Manager().GetLocalizedValue("Slime_Mint"), "Mint Jelly");
    EXPECT_TRUE(launch.test.Log().Errors().empty());
}

TEST(LocalizationManager, TheFirstManagerAndItsTableSurviveASceneThatBringsAnother) {
    Launch launch;
    launch.mainBringsItsOwnManager = true;
    launch.WriteFile(goodFile);
    launch.Start();
    LocalizationManager* first = LocalizationManager::Instance();
    // Gives the late manager time to start and to be removed, so that Find below no longer returns
    // its object.
    launch.test.Step(2);
    EXPECT_EQ(LocalizationManager::Instance(), first);
    EXPECT_EQ(launch.test.World().Find("late manager"), nullptr);
    EXPECT_EQ(first->GetLocalizedValue("Slime_Mint"), "Mint Jelly");
}

TEST(LocalizedTextLabel, ShowsItsKeysTextOnceItStartsAndRefusesAnEmptyKey) {
    Launch launch;
    launch.mainHasLabels = true;
    launch.WriteFile(goodFile);
    launch.Start();
    launch.test.Step();
    EXPECT_EQ(launch.Label("Slime_Mint"), "Mint Jelly");
    EXPECT_EQ(launch.Label("slime_mint"), "Localized text not found");
    EXPECT_EQ(launch.Label(""), "from the scene");
    // The whole log is compared: the empty key accounts for the one error, so the key in the wrong
    // case missed without logging anything.
    EXPECT_EQ(launch.test.Log().Errors(), (std::vector<std::string>{"Attemted to use localized text with empty key."}));
}

// No items is a valid file, not a fault: the manager gets ready, nothing is logged and the
// start-up moves on.
TEST(LocalizationManager, AnEmptyItemsArrayLoadsAndEveryLookupMisses) {
    Launch launch;
    launch.WriteFile(R"({"items": []})");
    launch.Start();
    EXPECT_EQ(launch.test.World().ActiveSceneName(), "Main");
    EXPECT_EQ(launch.Manager().GetLocalizedValue("Slime_Mint"), "Localized text not found");
    EXPECT_TRUE(launch.test.Log().Errors().empty());
}

// Every bad file ends the same way: one error naming the file and the fault, a ready manager, and the main
// scene. Faults of single items leave the valid items in the table; faults of the file leave it empty.
TEST(LocalizationManager, BadFilesEndInOrderWithOneErrorAndTheMainScene) {
    // The oversized file is one byte above the limit and consists of spaces, which is not valid
    // JSON either; expecting the size fault shows that the size is checked before the text is
    // parsed. In the UTF-8 case \xC3 announces a two-byte character, but \x28 is outside the
    // continuation range 0x80 to 0xBF.
    const struct {
        const char* name;
        std::string text;  // empty: no file at all
        // Looked for as a part of the error message, so the wording around it may change.
        const char* fault;
        // True where a valid Slime_Mint item stands beside the faulty one and has to survive it.
        bool keepsMint;
        bool folderInPlace = false;
    } cases[] = {
        {"missing file", "", "no such file", false},
        {"unreadable: a folder in its place", "", "not a regular file", false, true},
        {"not JSON", "{\"items\": [", "not valid JSON", false},
        {"no items", R"({"entries": []})", "missing member \"items\"", false},
        {"items not an array", R"({"items": {"key": "a"}})", "items: expected an array, found an object", false},
        {"top level not an object", R"([1, 2])", "top level: expected an object, found an array", false},
        {"invalid UTF-8", "{\"items\": [{\"key\": \"Slime_Mint\", \"value\": \"\xC3\x28\"}]}", "not valid UTF-8 (byte",
         false},
        {"many megabytes", std::string(LocalizationManager::maxFileBytes + 1, ' '), "bytes allowed", false},
        {"item without key", R"({"items": [{"value": "orphan"}, {"key": "Slime_Mint", "value": "Mint Jelly"}]})",
         "1 item(s) left out (items[0]: missing member \"key\")", true},
        {"non-string key", R"({"items": [{"key": 7, "value": "x"}, {"key": "Slime_Mint", "value": "Mint Jelly"}]})",
         "items[0].key: expected a string, found a number", true},
        {"non-string value",
         R"({"items": [{"key": "Slime_Mint", "value": "Mint Jelly"}, {"key": "b", "value": null}]})",
         "items[1].value: expected a string, found null", true},
        {"item not an object", R"({"items": ["Slime_Mint", {"key": "Slime_Mint", "value": "Mint Jelly"}]})",
         "items[0]: expected an object, found a string", true},
        {"same key twice",
         R"({"items": [{"key": "Slime_Mint", "value": "Mint Jelly"}, {"key": "Slime_Mint", "value": "again"}]})",
         "the key \"Slime_Mint\" appears more than once (the first is kept)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new launch per case, so that the error count below covers this case alone.
        Launch launch;
        if (!c.text.empty()) launch.WriteFile(c.text);
        if (c.folderInPlace) std::filesystem::create_directory(launch.FilePath());
        launch.Start();
        EXPECT_EQ(launch.test.World().ActiveSceneName(), "Main");
        ASSERT_NE(LocalizationManager::Instance(), nullptr);
        EXPECT_TRUE(launch.Manager().GetIsReady());
        EXPECT_EQ(launch.Manager().GetLocalizedValue("Slime_Mint"),
                  c.keepsMint ? "Mint Jelly" : "Localized text not found");
        const auto errors = launch.test.Log().Errors();
        // ASSERT rather than EXPECT, because errors[0] below must not be read from an empty list.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(launch.FilePath()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
    }
}

// The scene has no LocalizationManager to wait for. The start-up must not hang on that: it logs
// one error and still reaches Main within the same single step.
TEST(StartupManager, MovesOnWithAnErrorWhenThereIsNoManager) {
    squish::testing::TestWorld test;
    test.World().RegisterScene("Main", [](engine::World& world) { world.CreateGameObject("main screen"); });
    test.Load([](engine::World& world) {
        world.CreateGameObject("startup").AddComponent<StartupManager>().sceneNameToMoveWhenReady = "Main";
    });
    test.Step();
    EXPECT_EQ(test.World().ActiveSceneName(), "Main");
    EXPECT_EQ(test.Log().Errors().size(), 1u);
}

}  // namespace
