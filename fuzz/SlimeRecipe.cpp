// The slime recipe code decoder: whatever text is pasted, it answers with a fault or with values in range,
// and a code it accepts says the same thing again once re-encoded.
#include <cstdlib>

#include "fuzz/support/FuzzInput.h"
#include "game/store/SlimeRecipe.h"

namespace {

bool Within(float value, float high) { return value >= 0.0f && value <= high; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    squish::fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(squish::fuzzing::FuzzInput{data, size}.Text());
    const DecodedRecipe decoded = SlimeRecipe::Decode(text);
    if (decoded.fault != RecipeFault::None) return 0;
    const SlimeRecipe& recipe = decoded.recipe;
    for (const float feel : {recipe.force, recipe.springForce, recipe.damping, recipe.bumpiness})
        if (!Within(feel, 655.35f)) std::abort();
    if (recipe.look && (!Within(recipe.look->hue, 1.0f) || !Within(recipe.look->lightness, 1.0f))) std::abort();
    const DecodedRecipe again = SlimeRecipe::Decode(recipe.Encode());
    if (again.fault != RecipeFault::None || !(again.recipe == recipe)) std::abort();
    return 0;
}
