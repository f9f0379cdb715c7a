#pragma once

#include "game/catalogue/Slime.h"

// How the editor's four feel sliders carry over to the slime's body, which has no sliders of its own: each body
// parameter is the designer's, scaled by how far the slider it belongs with stands from the designer's value. So
// a made slime left at the designer's values feels exactly like the designer's, and a recipe code, which holds the
// four slider values only, makes the same body wherever it is pasted.
//   Squish force: a harder squish splashes more and presses in quicker (a soft one eases in, like the fluffy slimes).
//   Bounce back: the body springs back stiffer, so it wobbles faster and its ripples run faster (the jelly slimes).
//   Gooeyness: the body pulls further and wider and thins more as it stretches, and its wobble dies sooner (the gooey
//   slimes).
//   Depth: a finger held still presses deeper, and the outline swells with it.
class SliderFeel {
public:
    // The body parameters of slime from the designer's and slime's own four slider values.
    static void Follow(Slime& slime, const Slime& designer);
};
