'use strict';
// The native end-to-end runs that the browser replays, and the rule for which of them can exist in a page.
//
// The native tests write one case file per install they run (tests/app/e2e/RunExport): the runs on one data
// dir, in order. In the browser an install is a profile, and each further run is a reload of the page in it.
const fs = require('fs');
const path = require('path');

// The native headless frame: 1/60 s as a float, which is what a run's game time adds up frame by frame.
const FrameSeconds = Math.fround(1 / 60);
// A step is due in the first frame whose end time reaches it, within this tolerance (as the native runner).
const DueTolerance = 1e-6;

// Options a run may carry in the browser; a page can't be given the others.
const ReplayableOptions = new Set(['--seconds', '--frames']);
const OptionReasons = {
  '--now': 'sets the wall clock at start, which a page is not given',
  '--dev': 'turns on developer tools, which the page does not offer',
  '--record': 'writes a recording to a file, which a page has no folder for',
  '--export-frames': 'writes frames to a folder, which a page has no folder for',
  '--width': 'sets the screen size; the browser screen is 390x844',
  '--height': 'sets the screen size; the browser screen is 390x844',
  '--fps': 'sets the frame rate; the page steps 1/60 s a frame',
  '--analytics-sdk-status': 'fakes the analytics SDK check, which the page does not take',
};
const StepReasons = {
  clipboard: 'puts text on the clipboard, which is no touch or key a page can be sent',
  screenshot: 'saves a screenshot to the data dir, which a page has not got',
};

// The frame (counted from 1) at whose start a step due at `at` seconds is handed in.
function dueFrame(at) {
  let frame = 1;
  while (frame * FrameSeconds + DueTolerance < at) frame += 1;
  return frame;
}

// How many frames a run lasts: its --frames, or the frames its --seconds take, or until a quit step.
function runFrames(run) {
  const option = (name) => {
    const at = run.arguments.indexOf(name);
    return at >= 0 ? Number(run.arguments[at + 1]) : undefined;
  };
  let frames = option('--frames');
  const seconds = option('--seconds');
  if (frames === undefined && seconds !== undefined) {
    frames = 1;
    while (frames * FrameSeconds + 1e-9 < seconds) frames += 1;
  }
  const quit = (run.script?.steps ?? []).find((step) => step.quit);
  if (quit) frames = Math.min(frames ?? Infinity, dueFrame(quit.at));
  return frames;
}

// Why a run can't exist in a browser, or null when it can.
function whyNotReplayable(run) {
  if (run.exitStatus !== 0) return `ends with exit status ${run.exitStatus} (a bad command line or script)`;
  if (run.dataDirChangedBefore) return 'the test changed files in the data dir before it, which a page cannot';
  for (const argument of run.arguments.filter((a) => a.startsWith('--'))) {
    if (!ReplayableOptions.has(argument)) return `${argument} ${OptionReasons[argument] ?? 'has no page equivalent'}`;
  }
  const script = run.script ?? {};
  for (const step of script.steps ?? []) {
    const kind = Object.keys(step).find((key) => key !== 'at');
    if (StepReasons[kind]) return `a ${kind} step ${StepReasons[kind]}`;
  }
  // An entry is one frame's seconds or a run of equal ones, [seconds, count].
  const seconds = (entry) => (Array.isArray(entry) ? entry[0] : entry);
  if ((script.frameTimes ?? []).some((entry) => Math.fround(seconds(entry)) !== FrameSeconds))
    return 'its frame times are not 1/60 s, and the page steps 1/60 s a frame';
  if (runFrames(run) === undefined) return 'it has no end (no --seconds, --frames or quit)';
  if (!run.state) return 'it left no state summary';
  return null;
}

// Every case file in the folder, each with the runs to replay or the reason it is left out. A --print-prefs
// run only reads the store, so it is dropped from its case rather than ruling the case out.
function loadCases(folder) {
  const cases = [];
  for (const name of fs.readdirSync(folder).filter((n) => n.endsWith('.json')).sort()) {
    const file = JSON.parse(fs.readFileSync(path.join(folder, name), 'utf8'));
    const runs = file.runs.filter((run) => !run.arguments.includes('--print-prefs'));
    const caseName = name.replace(/\.json$/, '');
    const blocked = runs.map(whyNotReplayable).findIndex((why) => why !== null);
    if (runs.length === 0) cases.push({ name: caseName, skipped: 'it only prints preferences' });
    else if (blocked >= 0)
      cases.push({ name: caseName, skipped: `run ${blocked + 1} ${whyNotReplayable(runs[blocked])}` });
    else cases.push({ name: caseName, runs });
  }
  return cases;
}

// Two tests often start the same way; a case whose runs another case already replays is left to that one.
function withoutRepeats(cases) {
  const seen = new Map();
  return cases.map((c) => {
    if (!c.runs) return c;
    const key = JSON.stringify(c.runs.map((run) => [run.arguments, run.script]));
    if (seen.has(key)) return { name: c.name, skipped: `its runs are those of ${seen.get(key)}` };
    seen.set(key, c.name);
    return c;
  });
}

module.exports = { FrameSeconds, dueFrame, runFrames, whyNotReplayable, loadCases, withoutRepeats };
