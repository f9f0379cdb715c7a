#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/catalogue/SlimeLook.h"

struct DecodedRecipe;

// What a user slime is made of, written as a short code a person can read aloud or paste:
//
//     SQ1-0KH1-EW01-YG04-C7T0-3X00-4T6X
//
// "SQ", the format's version, then 24 characters of Crockford base32 (no I, L, O or U, read without regard
// to case, hyphens and spaces) carrying the four feel values to a hundredth, the look, and a CRC-16 of it all.
// A slime that keeps its designer look carries no look.
struct SlimeRecipe {
    float force = 0.0f;
    float springForce = 0.0f;
    float damping = 0.0f;
    float bumpiness = 0.0f;
    std::optional<SlimeLook> look;

    static constexpr int Version = 1;

    // Feel values outside 0 to 655.35 are written at the nearer end.
    std::string Encode() const;
    // Never trusts the text: whatever it holds comes back as a fault or as values in the ranges above. The code
    // may sit in other text (a "Slime code:" before it, a full stop after) and be typed without its hyphens.
    static DecodedRecipe Decode(std::string_view code);

    bool operator==(const SlimeRecipe&) const = default;
};

enum class RecipeFault { None, NotACode, Incomplete, NewerVersion };

struct DecodedRecipe {
    // Valid when there is no fault. Feel values are as written (0 to 655.35); hue and lightness within 0 to 1.
    SlimeRecipe recipe;
    RecipeFault fault = RecipeFault::None;
};
