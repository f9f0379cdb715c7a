#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/StateSummary.h"
#include "engine/services/Clipboard.h"
#include "tests/app/launch/AssembledMainScene.h"

namespace {

// Another program may leave any bytes on the desktop's clipboard: Latin-1 text, a cut sequence.
TEST(StateSummary, ClipboardTextThatIsNotUtf8IsSummarizedWithReplacementCharacters) {
    squish::testing::AssembledMainScene scene;
    ASSERT_EQ(scene.Start(540, 960), "");
    const squish::StateSummary summary;
    scene.World().Get<engine::Clipboard>().SetText("caf\xE9 \xE2\x82");
    const nlohmann::json state = nlohmann::json::parse(summary.Describe(scene.World()));
    EXPECT_EQ(state["clipboard"], "caf\xEF\xBF\xBD \xEF\xBF\xBD");
}

}  // namespace
