'use strict';
// What a browser run must share with the native run of the same script, and how near is near enough.
const { FrameSeconds } = require('./cases');

// Squishing time counts frame by frame; the page may round a frame's touch differently at its edge.
const ProgressTolerance = 1.5 * FrameSeconds;
const MadeSlimeId = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

// A made slime gets a new id in every install; it is known by its place in the catalogue instead.
function selectedSlime(state) {
  const id = state.selectedSlimeId;
  return MadeSlimeId.test(id ?? '') ? `the made slime at catalogue index ${state.catalogue.indexOf(id)}` : id;
}

const Fields = [
  ['scene', (s) => s.scene],
  ['popups', (s) => s.popups],
  ['level', (s) => s.level],
  ['selectedSlimeId', selectedSlime],
  ['sound.enabled', (s) => s.sound?.enabled],
  ['catalogue length', (s) => s.catalogue?.length],
];

// The differences between the native state and the browser's, as readable lines; none when they agree.
function differences(native, browser) {
  const found = [];
  for (const [name, read] of Fields) {
    const expected = JSON.stringify(read(native));
    const actual = JSON.stringify(read(browser));
    if (expected !== actual) found.push(`${name}: native ${expected}, browser ${actual}`);
  }
  const progress = [native.progressTime, browser.progressTime];
  if (typeof progress[1] !== 'number' || Math.abs(progress[0] - progress[1]) > ProgressTolerance)
    found.push(`progressTime: native ${progress[0]}, browser ${progress[1]} (may differ by ${ProgressTolerance} s)`);
  return found;
}

module.exports = { differences };
