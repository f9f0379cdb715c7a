#pragma once

// The web page's test hooks (web/hooks.js) call these through the web build's exported functions. They answer
// from the hooks the running game installed (PageHooks); outside a run, as if nothing were shown yet. A string
// returned stays valid until the same function is called again: the page copies it at once.
extern "C" {

// 1 once the main scene runs, else 0.
int squish_hooks_ready();
// The state summary as JSON; "null" outside a run.
const char* squish_hooks_state();
// {"x":X,"y":Y} in the screen's pixels from its top left, or "null" when nothing of that name would take a press.
const char* squish_hooks_control_centre(const char* name);
const char* squish_hooks_cell_centre(const char* picker, int index);
const char* squish_hooks_slider_point(const char* name, float value);
// Game time in seconds; 0 outside a run.
double squish_hooks_time();
}
