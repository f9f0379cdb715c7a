#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/store/SlimeRecipe.h"

// The text stored under KeptUserSlimes: one JSON document holding every kept slime, so a save is one write
// of one value and a kill can only leave the old set or the new one.
//
//     {"version": 1, "slimes": [{"id": "...", "number": 2, "force": 30, "springForce": 60, "damping": 5,
//                                "bumpiness": 0.7, "look": {"hue": 0.55, "lightness": 0.6, "pattern": "Swirl"}}]}
//
// A slime that keeps its designer look has no "look". "number" is the one in its name ("My Slime 2"); sets kept
// before slimes had numbers have none, and their slimes are numbered as they come back. Values are written
// exactly, so they come back as they were.
class KeptUserSlimes {
public:
    struct Entry {
        std::string id;
        SlimeRecipe recipe;
        // 0 when the stored set gave none.
        int number = 0;
    };

    struct ReadResult {
        // The entries that could be read, in stored order.
        std::vector<Entry> entries;
        // What was wrong with the text or with the entries left out; empty when all was well.
        std::vector<std::string> faults;
        // Written by a newer version: nothing is read, and the text must not be written over.
        bool newer = false;
    };

    static std::string Write(const std::vector<Entry>& entries);
    // Never trusts the text: an entry with a fault is left out and named, the others are kept.
    static ReadResult Read(std::string_view text);
};
