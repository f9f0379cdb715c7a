/*
 * Checks which lifecycle callbacks the world sends to components, and in what order. Recorder
 * components append their label and the callback's name to one shared list, and each test loads a
 * scene, steps some frames and compares the list with the expected sequence. Load wakes what the
 * builder made, and Step brings Start, Update and LateUpdate, then the destruction or scene change
 * that was asked for during the frame. Many tests clear the list between these stages to look at
 * one of them alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/EngineError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/TestWorld.h"

namespace {

using squish::testing::TestWorld;

// Shared by the components in this file and not part of the fixture, so it outlives each test's
// world and SetUp has to empty it.
std::vector<std::string> calls;

// Writes "<label>.<callback>" for every lifecycle callback it receives.
class Recorder : public engine::Component {
public:
    explicit Recorder(std::string label) : label(std::move(label)) {}
    std::function<void(Recorder&)> onUpdate;

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        Record("Update");
        // The hook runs after the record, so what it logs or causes appears between this Update
        // and the next component's.
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const char* callback) { calls.push_back(label + "." + callback); }
    std::string label;
};

// Behaves as Recorder does; it is a separate type because the execution order is set per type.
class EarlyRecorder : public Recorder {
public:
    using Recorder::Recorder;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    TestWorld test;
};

TEST_F(LifecycleTest, AwakeAndEnableInCreationOrderThenStartBeforeFirstUpdate) {
    test.Load([](engine::World& world) {
        world.CreateGameObject("a").AddComponent<Recorder>("A");
        world.CreateGameObject("b").AddComponent<Recorder>("B");
        EXPECT_TRUE(calls.empty()) << "no callback may run while the builder sets fields";
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    calls.clear();
    // A frame finishes one callback for both components before going on to the next, and Start
    // appears in the first frame only.
    test.Step(2);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate",
                                        "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, ExecutionOrderIsHonouredByEveryCallback) {
    // Set before the load so that waking follows it as well. B is created second but goes first at
    // -10, and Awake and OnEnable stay paired per component.
    test.World().SetExecutionOrder<EarlyRecorder>(-10);
    test.Load([](engine::World& world) {
        world.CreateGameObject("a").AddComponent<Recorder>("A");
        world.CreateGameObject("b").AddComponent<EarlyRecorder>("B");
    });
    test.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"B.Awake", "B.OnEnable", "A.Awake", "A.OnEnable", "B.Start", "A.Start",
                                               "B.Update", "A.Update", "B.LateUpdate", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringAFrameWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    test.Load([](engine::World& world) {
        auto& host = world.CreateGameObject("host").AddComponent<Recorder>("Host");
        host.onUpdate = [](Recorder& self) {
            // The check for frame 1 keeps the host from adding another Late in the second frame.
            // Late wakes inside AddComponent, before the host's LateUpdate, but gets no LateUpdate
            // itself in that frame, as it hasn't started yet.
            if (self.GetTime().FrameCount() == 1) self.GetGameObject().AddComponent<Recorder>("Late");
        };
    });
    calls.clear();
    test.Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"Host.Start", "Host.Update", "Late.Awake", "Late.OnEnable",
                                               "Host.LateUpdate", "Late.Start", "Host.Update", "Late.Update",
                                               "Host.LateUpdate", "Late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    engine::GameObject* hidden = nullptr;
    test.Load([&](engine::World& world) {
        hidden = &world.CreateGameObject("hidden");
        hidden->AddComponent<Recorder>("H");
        // Switched off while the builder still runs, before anything wakes, so not even Awake is
        // recorded by the load or the step.
        hidden->SetActive(false);
    });
    test.Step();
    EXPECT_TRUE(calls.empty());
    // Awake comes once in a component's life: the second activation brings OnEnable alone.
    hidden->SetActive(true);
    hidden->SetActive(false);
    hidden->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"H.Awake", "H.OnEnable", "H.OnDisable", "H.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndStopsTheirUpdates) {
    engine::GameObject* parent = nullptr;
    test.Load([&](engine::World& world) {
        parent = &world.CreateGameObject("parent");
        world.CreateGameObject("child", &parent->GetTransform()).AddComponent<Recorder>("C");
    });
    test.Step();
    calls.clear();
    // The child's own active flag isn't touched. It goes quiet through its parent, with OnDisable
    // sent at once and nothing in the frame that follows.
    parent->SetActive(false);
    test.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"C.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    engine::GameObject* parent = nullptr;
    test.Load([&](engine::World& world) {
        parent = &world.CreateGameObject("parent");
        auto& self = parent->AddComponent<Recorder>("P");
        world.CreateGameObject("child", &parent->GetTransform()).AddComponent<Recorder>("C");
        self.onUpdate = [](Recorder& r) {
            // The parent asks for its own destruction in mid-frame. Both objects still finish the
            // frame, C.Update included, and only then go: OnDisable for parent and child first,
            // OnDestroy for both after that. Find is called right after Destroy to show that the
            // child can still be reached.
            r.GetWorld().Destroy(r.GetGameObject());
            calls.push_back(r.GetWorld().Find("child") ? "child still there" : "child gone");
        };
    });
    calls.clear();
    test.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"P.Start", "C.Start", "P.Update", "child still there", "C.Update",
                                               "P.LateUpdate", "C.LateUpdate", "P.OnDisable", "C.OnDisable",
                                               "P.OnDestroy", "C.OnDestroy"}));
    EXPECT_EQ(test.World().Find("parent"), nullptr);
    EXPECT_EQ(test.World().Find("child"), nullptr);
    EXPECT_TRUE(test.World().Objects().empty());
}

TEST_F(LifecycleTest, SceneLoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    test.World().RegisterScene(
        "next", [](engine::World& world) { world.CreateGameObject("newcomer").AddComponent<Recorder>("N"); });
    test.Load([](engine::World& world) {
        auto& keeper = world.CreateGameObject("keeper");
        keeper.AddComponent<Recorder>("K");
        // Marks the object to outlive a scene change. K therefore gets no OnDisable or OnDestroy
        // below, and no second Awake.
        keeper.DontDestroyOnLoad();
        world.CreateGameObject("local").AddComponent<Recorder>("L");
    });
    test.Step();
    calls.clear();
    test.World().LoadScene("next");
    EXPECT_NE(test.World().Find("local"), nullptr) << "loading waits for the end of the frame";
    test.Step();
    EXPECT_EQ(test.World().ActiveSceneName(), "next");
    EXPECT_NE(test.World().Find("keeper"), nullptr);
    EXPECT_EQ(test.World().Find("local"), nullptr);
    EXPECT_NE(test.World().Find("newcomer"), nullptr);
    // The old scene gets its whole last frame, then L is torn down before N wakes. N.Start is
    // absent because it belongs to the next frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"K.Update", "L.Update", "K.LateUpdate", "L.LateUpdate", "L.OnDisable",
                                               "L.OnDestroy", "N.Awake", "N.OnEnable"}));
}

class Thrower : public engine::Component {
protected:
    void Update() override {
        calls.push_back("before throw");
        // The log test counts this exact text, so the two strings must stay the same.
        throw engine::EngineError("Can't find IPolicyView on policyViewProvider!");
    }
};

TEST_F(LifecycleTest, EngineErrorIsLoggedAndTheFrameGoesOn) {
    test.Load([](engine::World& world) {
        world.CreateGameObject("thrower").AddComponent<Thrower>();
        // Created after the thrower, so its Update comes later in the same pass and would be lost
        // if the exception cut that pass short.
        world.CreateGameObject("after").AddComponent<Recorder>("After");
    });
    calls.clear();
    test.Step(2);
    // One entry per step: a component that throws stays enabled and is called again in the next
    // frame.
    EXPECT_EQ(test.Log().Count("Can't find IPolicyView on policyViewProvider!"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "After.Update"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "After.LateUpdate"), 2);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameCallbacksAndStartsWhenEnabled) {
    Recorder* recorder = nullptr;
    test.Load([&](engine::World& world) {
        recorder = &world.CreateGameObject("r").AddComponent<Recorder>("R");
        // This disables the component and not its object, so Awake still runs at load. Only
        // OnEnable and what follows wait, unlike on an inactive object, where Awake waits too.
        recorder->SetEnabled(false);
    });
    test.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"R.Awake"}));
    calls.clear();
    recorder->SetEnabled(true);
    test.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"R.OnEnable", "R.Start", "R.Update", "R.LateUpdate"}));
}

class Counter : public engine::Component {
public:
    int awakes = 0;

protected:
    void Awake() override { ++awakes; }
};

TEST_F(LifecycleTest, InstantiateCopiesABlueprintObjectAndWakesTheCopy) {
    engine::GameObject* original = nullptr;
    test.Load([&](engine::World& world) {
        original = &world.CreateFromBlueprint("card", [](engine::GameObject& card) { card.AddComponent<Counter>(); });
        // The blueprint sets no position, so a copy at (1, 2, 3) must have taken it from the
        // original's transform and not from the blueprint.
        original->GetTransform().SetLocalPosition({1, 2, 3});
    });
    auto& copy = test.World().Instantiate(*original);
    EXPECT_NE(&copy, original);
    EXPECT_EQ(copy.Name(), "card");
    EXPECT_EQ(copy.GetTransform().LocalPosition(), (engine::Vector3{1, 2, 3}));
    ASSERT_NE(copy.GetComponent<Counter>(), nullptr);
    // No step lies between Instantiate and this check, so the copy wakes inside the call. Its
    // count is its own: the original stays at 1.
    EXPECT_EQ(copy.GetComponent<Counter>()->awakes, 1);
    EXPECT_EQ(original->GetComponent<Counter>()->awakes, 1);
}

TEST_F(LifecycleTest, CopyOfAnInactiveTemplateStaysAsleepWhileItsBlueprintRuns) {
    engine::GameObject* original = nullptr;
    test.Load([&](engine::World& world) {
        original = &world.CreateFromBlueprint("template", [](engine::GameObject& card) {
            auto& counter = card.AddComponent<Counter>();
            EXPECT_EQ(counter.awakes, 0) << "a blueprint sets fields before anything wakes";
        });
        // Comes after the blueprint has run, so the blueprint knows nothing of it; the copy has to
        // take its inactive state from the original.
        original->SetActive(false);
    });
    auto& copy = test.World().Instantiate(*original);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_FALSE(copy.ActiveInHierarchy());
    EXPECT_EQ(copy.GetComponent<Counter>()->awakes, 0);
    copy.SetActive(true);
    EXPECT_EQ(copy.GetComponent<Counter>()->awakes, 1);
}

TEST_F(LifecycleTest, CopyingAnObjectWithoutBlueprintIsAnEngineError) {
    engine::GameObject* plain = nullptr;
    test.Load([&](engine::World& world) { plain = &world.CreateGameObject("plain"); });
    // An object from CreateGameObject has no blueprint to build a copy with. The error reaches the
    // caller here, as no frame is running that would log it.
    EXPECT_THROW(test.World().Instantiate(*plain), engine::EngineError);
}

}  // namespace
