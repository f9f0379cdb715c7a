'use strict';
// node --test tests/web/: which native runs a page can replay, and in which frames their steps land.
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const test = require('node:test');
const { dueFrame, runFrames, loadCases, withoutRepeats } = require('./cases');

const run = (fields) => ({ arguments: ['--seconds', '1'], script: null, exitStatus: 0, state: {}, ...fields });

test('steps land in the first frame whose end time reaches them, as in the native runner', () => {
  for (const [at, frame] of [
    [0, 1],
    [1 / 60, 1],
    [0.5, 30],
    // A recording's times are the frame's start plus half a frame, as float sums.
    [0.49166669230908155, 30],
    [0.5083333, 31],
    [3.1, 186],
  ])
    assert.strictEqual(dueFrame(at), frame, `at ${at}`);
});

test('a run lasts its frames, its seconds or until a quit step, whichever comes first', () => {
  for (const [fields, frames] of [
    [{ arguments: ['--seconds', '4.0'] }, 240],
    [{ arguments: ['--seconds', '0.5'] }, 30],
    [{ arguments: ['--frames', '270'] }, 270],
    [{ arguments: ['--seconds', '60'], script: { steps: [{ at: 4.5, quit: true }] } }, 270],
    [{ arguments: [] }, undefined],
  ])
    assert.strictEqual(runFrames(run(fields)), frames, JSON.stringify(fields));
});

test('runs a page cannot have rule their case out with the reason, and printing preferences is dropped', () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'squish-cases-'));
  const write = (name, runs) => fs.writeFileSync(path.join(folder, `${name}.json`), JSON.stringify({ runs }));
  const accepted = { steps: [{ at: 0.5, tap: 'OnAcceptedPolicy' }] };
  write('A.Plain', [run({ script: accepted }), run({ arguments: ['--print-prefs'], state: null }), run({})]);
  write('B.SameAsPlain', [run({ script: accepted }), run({})]);
  write('C.BadScript', [run({ exitStatus: 3 })]);
  write('D.Clock', [run({ arguments: ['--seconds', '1', '--now', '2026-12-22T23:59:00'] })]);
  write('E.Clipboard', [run({}), run({ script: { steps: [{ at: 1, clipboard: 'SQ1-' }] } })]);
  write('F.Damaged', [run({}), run({ dataDirChangedBefore: true })]);
  write('G.SlowFrames', [run({ script: { steps: [], frameTimes: [0.016666668, [0.25, 2]] } })]);
  write('H.RecordedFrames', [run({ script: { steps: [], frameTimes: [0.01666666753590107, [0.016666668, 390]] } })]);
  write('I.PrintOnly', [run({ arguments: ['--print-prefs'], state: null })]);
  const cases = Object.fromEntries(withoutRepeats(loadCases(folder)).map((c) => [c.name, c]));
  fs.rmSync(folder, { recursive: true });

  assert.strictEqual(cases['A.Plain'].runs.length, 2);
  assert.strictEqual(cases['H.RecordedFrames'].runs.length, 1);
  for (const [name, reason] of [
    ['B.SameAsPlain', 'its runs are those of A.Plain'],
    ['C.BadScript', 'run 1 ends with exit status 3'],
    ['D.Clock', 'run 1 --now sets the wall clock'],
    ['E.Clipboard', 'run 2 a clipboard step'],
    ['F.Damaged', 'run 2 the test changed files in the data dir'],
    ['G.SlowFrames', 'run 1 its frame times are not 1/60 s'],
    ['I.PrintOnly', 'it only prints preferences'],
  ])
    assert.ok(cases[name].skipped?.startsWith(reason), `${name}: ${cases[name].skipped}`);
});
