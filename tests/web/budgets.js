'use strict';
// The page's budgets, each against a reference measured in the same run: what a phone downloads (every file the
// page loads, as served; goal under 2 MB), how long the first frame takes against the native program's
// headless start, how long a frame takes at 390x844 at pixel ratio 3 against a native frame at the same
// pixel size, headless and, where a virtual X screen can be had, windowed and drawn, and how often the sound ran
// dry on a CPU slowed six times. The machine is shared and noisy: these are printed, never a verdict.
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const Repeats = 3;
// 390x844 CSS pixels at a pixel ratio of 3.
const PixelSize = { width: 1170, height: 2532 };
const MeasuredFrames = 180;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kilobytes = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;

// Notes the page's own clock (milliseconds since navigation began) when it first says it is ready.
function markReady() {
  const look = () => {
    if (window.squish?.ready === true) window.__readyAt = performance.now();
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

async function firstFrameMilliseconds(browser, server, phone) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(phone);
    await page.evaluateOnNewDocument(markReady);
    await page.goto(server.url);
    await page.waitForFunction(() => window.__readyAt !== undefined, { polling: 50, timeout: 0 });
    return await page.evaluate(() => window.__readyAt);
  } finally {
    await context.close();
  }
}

// Each file the page loaded: its size raw, as the server sent it (its brotli sibling to a browser that takes it),
// and gzipped here, for a server that only compresses on the fly.
function downloadLines(served, siteRoot) {
  const files = [...served].map(([file, sent]) => {
    const bytes = fs.readFileSync(file);
    const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
    return { name: path.relative(siteRoot, file), size: bytes.length, sent: fs.statSync(sent).size, gzipped,
      how: path.extname(sent) === '.br' ? 'brotli' : path.extname(sent) === '.gz' ? 'gzip' : 'raw' };
  });
  files.sort((a, b) => b.sent - a.sent);
  const total = (field) => files.reduce((sum, f) => sum + f[field], 0);
  const lines = [`download: ${kilobytes(total('sent'))} as served (goal under 2048 KB), ${kilobytes(total('size'))} raw, ` +
                 `${kilobytes(total('gzipped'))} gzipped; ${files.length} files:`];
  for (const f of files)
    lines.push(`  ${f.name}: ${kilobytes(f.sent)} sent ${f.how}, ${kilobytes(f.size)} raw, ${kilobytes(f.gzipped)} gzipped`);
  return lines;
}

// Back and forth over the slime, so the deformer and the sound work in every frame measured; with two fingers,
// the second a little lower, going the other way.
function squishing(drags, fingers = 1) {
  const steps = [{ at: 0.5, tap: 'OnAcceptedPolicy' }];
  for (let i = 0; i < drags; i += 1) {
    const [from, to] = i % 2 === 0 ? [0.35, 0.65] : [0.65, 0.35];
    steps.push({ at: 1 + 3 * i, drag: { finger: 0, from: [from, 0.55], to: [to, 0.55], seconds: 2.9 } });
    if (fingers > 1) steps.push({ at: 1 + 3 * i, drag: { finger: 1, from: [to, 0.5], to: [from, 0.5], seconds: 2.9 } });
  }
  return { steps };
}
const percentile = (values, share) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * share))];
const Before = 90;

// Two fingers squishing on a phone screen (at its own pixel ratio unless one is given): the frame's mean length,
// its 90th percentile, the part of it in the page's frame callback, and the render scale the page ended at.
async function browserFrameMilliseconds(browser, url, phonePage, screen) {
  const context = await browser.createBrowserContext();
  try {
    const { page, replay } = await phonePage(context, screen);
    replay.paced = true;
    await replay.load(url);
    await replay.play({ script: squishing(0), arguments: ['--frames', String(Before)] });
    const busyBefore = await page.evaluate(() => window.__frameGate.busyMilliseconds());
    const intervalsBefore = (await page.evaluate(() => window.__frameGate.pacedIntervals())).length;
    const started = process.hrtime.bigint();
    const drag = { steps: squishing(1, 2).steps.slice(1) };
    const state = await replay.play({ script: drag, arguments: ['--frames', String(Before + MeasuredFrames)] });
    const wall = Number(process.hrtime.bigint() - started) / 1e6 / MeasuredFrames;
    const busy = ((await page.evaluate(() => window.__frameGate.busyMilliseconds())) - busyBefore) / MeasuredFrames;
    const intervals = (await page.evaluate(() => window.__frameGate.pacedIntervals())).slice(intervalsBefore);
    return { wall, busy, p90: percentile(intervals, 0.9), scale: state.render?.scale };
  } finally {
    await context.close();
  }
}

// A native frame is short next to the program's start: many of them, less a short run, give one. Headless, the
// program simulates and draws nothing; windowed on a virtual screen, it draws every frame with the machine's GL
// (software here, as the browser's is), held to 60 frames a second at most.
function nativeFrameMilliseconds(native, onScreen = null) {
  // A drawn frame costs a software GL as much as the browser's: as many frames as the browser's measure, once
  // (a 2-core machine spends a minute on them).
  const [frames, repeats] = onScreen ? [MeasuredFrames, 1] : [1800, Repeats];
  const size = ['--width', String(PixelSize.width), '--height', String(PixelSize.height)];
  const run = (count) => native.time({ script: squishing(12), arguments: [...size, '--frames', String(count)] }, onScreen);
  const long = median(Array.from({ length: repeats }, () => run(Before + frames)));
  const short = median(Array.from({ length: repeats }, () => run(Before)));
  return ((long - short) * 1000) / frames;
}

function canRunWindowed() {
  try {
    execFileSync('sh', ['-c', 'command -v xvfb-run'], { stdio: 'pipe' });
    return true;
  } catch (error) {
    return false;
  }
}

// Back and forth over the slime for a while of the wall clock: the sound runs on it, whatever the frames do.
async function squishFor(page, touch, phone, milliseconds) {
  const before = await page.evaluate(() => ({ ...Module.audioStats }));
  const y = phone.height * 0.55;
  const started = Date.now();
  await touch('touchStart', [{ x: phone.width * 0.3, y, id: 2 }]);
  for (let elapsed = 0; elapsed < milliseconds; elapsed = Date.now() - started) {
    const x = phone.width * (0.5 - 0.2 * Math.cos((elapsed / 2000) * 2 * Math.PI));
    await touch('touchMove', [{ x, y, id: 2 }]);
    await new Promise((resolve) => setTimeout(resolve, 16));
  }
  await touch('touchEnd', []);
  const after = await page.evaluate(() => ({ ...Module.audioStats }));
  return { underruns: after.underruns - before.underruns, quanta: after.quanta - before.quanta, ahead: after.ahead };
}

// Render quanta the page's sound ran dry for while squishing with the page's CPU slowed six times, as a weak
// phone's: the first squish, whose long frames deepen the queue, and the one after it. Real frames, not the
// gated ones: the sound and the frames share the main thread as they would on the phone.
async function throttledAudio(browser, server, phone) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(phone);
    await page.goto(server.url);
    await page.waitForFunction(() => window.squish?.ready === true, { polling: 50, timeout: 0 });
    const cdp = await page.createCDPSession();
    const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    const accept = await page.evaluate(() => window.squish.controlCentre('OnAcceptedPolicy'));
    await touch('touchStart', [{ ...accept, id: 1 }]);
    await touch('touchEnd', []);
    await page.waitForFunction(() => Module.audioStats?.quanta > 0, { polling: 50, timeout: 0 });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 6 });
    const squishes = [];
    for (let i = 0; i < 2; i += 1) squishes.push(await squishFor(page, touch, phone, 5000));
    return squishes;
  } finally {
    await context.close();
  }
}

function audioLine([first, next]) {
  const dry = ({ underruns, quanta }) => `${underruns} of ${quanta} render quanta ran dry (${((100 * underruns) / quanta).toFixed(1)} %)`;
  return `sound at 6x CPU throttling while squishing for 5 s: the first squish ${dry(first)}, the next ${dry(next)}; ` +
         `the queue ${next.ahead} chunks of 1024 frames ahead`;
}

async function reportBudgets({ browser, server, url, native, phone, phonePage }) {
  const lines = ['budgets (measured in this run on a shared machine; for the record, never a verdict):'];
  server.served.clear();
  const browserStart = [];
  for (let i = 0; i < Repeats; i += 1) browserStart.push(await firstFrameMilliseconds(browser, server, phone));
  lines.push(...downloadLines(server.served, server.root));
  const oneFrame = { script: null, arguments: ['--frames', '1'] };
  const nativeStart = median(Array.from({ length: Repeats }, () => native.time(oneFrame) * 1000));
  const start = median(browserStart);
  lines.push(`first frame: browser ${start.toFixed(0)} ms from navigation to ready, native headless start ` +
             `${nativeStart.toFixed(0)} ms to exit after one frame: ratio ${(start / nativeStart).toFixed(1)}`);
  const frame = await browserFrameMilliseconds(browser, url, phonePage, phone);
  const atRatio1 = await browserFrameMilliseconds(browser, url, phonePage, { ...phone, deviceScaleFactor: 1 });
  const nativeFrame = nativeFrameMilliseconds(native);
  const pixels = `${PixelSize.width}x${PixelSize.height}`;
  const scaleText = (measured) => (measured.scale === undefined ? 'no render scale' : `render scale ${measured.scale}`);
  lines.push(`frame time while two fingers squish: at pixel ratio ${phone.deviceScaleFactor} (${phone.width}x${phone.height} CSS pixels) ` +
             `90th percentile ${frame.p90.toFixed(1)} ms (goal at most 50 ms), ${scaleText(frame)}; at ratio 1 ` +
             `90th percentile ${atRatio1.p90.toFixed(1)} ms, ${atRatio1.wall.toFixed(1)} ms a frame, ${scaleText(atRatio1)}`);
  lines.push(`frame time at ratio ${phone.deviceScaleFactor}: browser ${frame.wall.toFixed(1)} ms a frame ` +
             `(${frame.busy.toFixed(1)} ms of it in the page's frame callback), native headless ` +
             `${nativeFrame.toFixed(2)} ms (it simulates and draws nothing): ` +
             `ratio ${(frame.wall / nativeFrame).toFixed(0)}, callback only ${(frame.busy / nativeFrame).toFixed(1)}`);
  lines.push(audioLine(await throttledAudio(browser, server, phone)));
  if (canRunWindowed()) {
    const drawn = nativeFrameMilliseconds(native, PixelSize);
    lines.push(`  native windowed on a virtual ${pixels} screen, drawing every frame: ${drawn.toFixed(1)} ms a frame: ` +
               `browser ratio ${(frame.wall / drawn).toFixed(2)}`);
  } else {
    lines.push('  (no xvfb-run: the native drawn frame is not measured)');
  }
  console.log(lines.join('\n'));
}

module.exports = { reportBudgets };
