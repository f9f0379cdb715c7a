'use strict';
// Plays an input script into the page as real input: touches through the DevTools protocol's
// Input.dispatchTouchEvent (one id per finger) and keys through Input.dispatchKeyEvent, each handed in before
// the frame it is due in, as the native runner does. Frames run only when granted (frame-gate.js), and the page
// steps 1/60 s of game time a frame (?fixed-step), so nothing here depends on the wall clock.
const { FrameSeconds, dueFrame, runFrames } = require('./cases');
const { differences } = require('./compare');
const { installFrameGate } = require('./frame-gate');

const DueTolerance = 1e-6;
// The finger a tap uses, as in the native runner: never one a script drives itself.
const TapFinger = 9;
// A page that has run this many frames without saying it is ready never will.
const FramesToReady = 600;

const Keys = {
  Escape: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 },
  S: { key: 's', code: 'KeyS', windowsVirtualKeyCode: 83, text: 's' },
  Tab: { key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9 },
  'Shift+Tab': { key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9, shift: true },
  Enter: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' },
  Space: { key: ' ', code: 'Space', windowsVirtualKeyCode: 32, text: ' ' },
  Left: { key: 'ArrowLeft', code: 'ArrowLeft', windowsVirtualKeyCode: 37 },
  Right: { key: 'ArrowRight', code: 'ArrowRight', windowsVirtualKeyCode: 39 },
};
const Shift = { key: 'Shift', code: 'ShiftLeft', windowsVirtualKeyCode: 16 };
const ShiftModifier = 8;

class StepError extends Error {}

// The touch screen as the page sees it: the fingers down and where, turned into protocol events.
class TouchScreen {
  constructor(cdp) {
    this.cdp = cdp;
    this.fingers = new Map();
  }

  // A script's touch without a pressure is one the device measures none for: force 0 (the protocol's default
  // is a full press).
  point(finger) {
    const { x, y, force } = this.fingers.get(finger);
    return { id: finger, x, y, force: force ?? 0 };
  }

  all() {
    return [...this.fingers.keys()].map((finger) => this.point(finger));
  }

  send(type, touchPoints) {
    return this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }

  async down(finger, where) {
    this.fingers.set(finger, where);
    await this.send('touchStart', this.all());
  }

  async move(finger, where) {
    if (!this.fingers.has(finger)) throw new StepError(`finger ${finger} moves without being down`);
    this.fingers.set(finger, where);
    await this.send('touchMove', this.all());
  }

  // Lifts one finger where it is: a touchEnd naming only that point leaves the others down.
  async up(finger, where) {
    if (!this.fingers.has(finger)) throw new StepError(`finger ${finger} lifts without being down`);
    if (where) this.fingers.set(finger, where);
    const point = this.point(finger);
    this.fingers.delete(finger);
    await this.send('touchEnd', [point]);
  }

  // The protocol cancels every finger at once; a cancel of one finger among several lifts it instead.
  async cancel(finger) {
    if (this.fingers.size > 1) return this.up(finger);
    this.fingers.clear();
    await this.send('touchCancel', []);
  }

  async liftAll() {
    if (this.fingers.size === 0) return;
    this.fingers.clear();
    await this.send('touchEnd', []);
  }
}

class Keyboard {
  constructor(cdp) {
    this.cdp = cdp;
  }

  async event(type, { key, code, windowsVirtualKeyCode, text }, modifiers) {
    const down = type === 'down';
    const event = { type: down ? (text ? 'keyDown' : 'rawKeyDown') : 'keyUp', key, code, windowsVirtualKeyCode };
    if (down && text) event.text = text;
    if (modifiers) event.modifiers = modifiers;
    await this.cdp.send('Input.dispatchKeyEvent', event);
  }

  async press(name) {
    const key = Keys[name];
    if (!key) throw new StepError(`no key named "${name}"`);
    if (key.shift) await this.event('down', Shift, ShiftModifier);
    await this.event('down', key, key.shift ? ShiftModifier : 0);
  }

  async release(name) {
    const key = Keys[name];
    await this.event('up', key, key.shift ? ShiftModifier : 0);
    if (key.shift) await this.event('up', Shift, 0);
  }
}

// One page load: the game from its first frame, driven by scripts.
class PageReplay {
  constructor(page, cdp) {
    this.page = page;
    // Whether frames wait for the browser's own frames (see frame-gate.js).
    this.paced = false;
    this.touches = new TouchScreen(cdp);
    this.keys = new Keyboard(cdp);
  }

  // Loads the page and runs it frame by frame until it says it is ready; learns where the canvas lies.
  async load(url) {
    await this.page.goto(url);
    // The hooks are defined before the program starts, so a page loaded without them is built without them.
    if (!(await this.page.evaluate(() => typeof window.squish === 'object')))
      throw new StepError('the page has no test hooks (window.squish)');
    for (let frames = 0; !(await this.page.evaluate(() => window.squish?.ready === true)); frames += 1) {
      if (frames === FramesToReady) throw new StepError(`the page is not ready after ${frames} frames`);
      await this.page.evaluate(() => window.__frameGate.grant(1));
    }
    this.canvas = await this.page.evaluate(() => {
      const r = document.querySelector('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    this.frame = await this.framesRun();
  }

  async framesRun() {
    return Math.round((await this.page.evaluate(() => window.squish.time())) / FrameSeconds);
  }

  async state() {
    const state = await this.page.evaluate(() => window.squish.state());
    return typeof state === 'string' ? JSON.parse(state) : state;
  }

  // Runs frames until `frames` have run since the page started.
  async runUntil(frames) {
    if (frames <= this.frame) return;
    await this.page.evaluate((n, paced) => window.__frameGate.grant(n, paced), frames - this.frame, this.paced);
    this.frame = await this.framesRun();
    if (this.frame !== frames) throw new StepError(`the page ran to frame ${this.frame}, not ${frames}`);
  }

  // A script's fraction of the screen (origin bottom left) in the page's CSS pixels.
  toPage([x, y]) {
    return { x: this.canvas.left + x * this.canvas.width, y: this.canvas.top + (1 - y) * this.canvas.height };
  }

  async hook(name, ...args) {
    const where = await this.page.evaluate((n, a) => window.squish[n](...a), name, args);
    return where ? { x: where.x, y: where.y } : null;
  }

  // Plays a case's runs one after the other, each in the page loaded afresh (as a relaunch is natively), and
  // returns how their states differ from the native ones; a run that can't be played ends the case.
  async playRuns(url, runs) {
    const problems = [];
    for (const [index, run] of runs.entries()) {
      try {
        await this.load(url);
        const state = await this.play(run);
        for (const difference of differences(run.state, state)) problems.push(`run ${index + 1}: ${difference}`);
      } catch (error) {
        problems.push(`run ${index + 1}: ${error.message}`);
        break;
      }
    }
    return problems;
  }

  // Plays the script to the run's last frame and returns the state summary there.
  async play(run) {
    const steps = run.script?.steps ?? [];
    const last = runFrames(run);
    const timeOf = (frame) => frame * FrameSeconds;
    const drags = [];
    let releases = [];
    let next = 0;
    for (;;) {
      // The next frame that something is handed in before: every frame while a finger moves or lifts.
      const upcoming = next < steps.length ? dueFrame(steps[next].at) : Infinity;
      const busy = drags.length > 0 || releases.length > 0;
      const frame = busy ? this.frame + 1 : Math.max(this.frame + 1, upcoming);
      if (frame > last) break;
      await this.runUntil(frame - 1);
      // In the native runner's order: last frame's taps lift, drags move on, then the steps due start. A tap
      // waits while the tap finger is down or lifting, and the steps after it with it.
      let tapFingerFree = !releases.some((release) => release.tap);
      for (const release of releases) await release();
      releases = [];
      await this.advanceDrags(drags, timeOf(frame));
      while (next < steps.length && steps[next].at <= timeOf(frame) + DueTolerance) {
        const step = steps[next];
        const isTap = step.tap !== undefined || step.cell !== undefined;
        if (isTap && !tapFingerFree) break;
        try {
          const release = await this.start(step, drags, timeOf(frame));
          if (release) releases.push(release);
          if (isTap) tapFingerFree = false;
        } catch (error) {
          if (error instanceof StepError) error.message = `steps[${next}] (at ${step.at} s): ${error.message}`;
          throw error;
        }
        next += 1;
      }
      await this.runUntil(frame);
    }
    await this.runUntil(last);
    const state = await this.state();
    await this.touches.liftAll();
    return state;
  }

  async advanceDrags(drags, frameTime) {
    for (const active of [...drags]) {
      const { finger, from, to, seconds } = active.drag;
      const elapsed = frameTime - active.startedAt;
      const done = seconds <= 0 || elapsed >= seconds + FrameSeconds - DueTolerance;
      const t = seconds <= 0 ? 1 : Math.min(1, elapsed / seconds);
      const where = this.toPage([from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]);
      if (done) {
        await this.touches.up(finger, where);
        drags.splice(drags.indexOf(active), 1);
      } else if (where.x !== active.last.x || where.y !== active.last.y) {
        await this.touches.move(finger, where);
      }
      active.last = where;
    }
  }

  // Hands in one step; returns what must happen before the next frame (a tap's lift, a key's release).
  async start(step, drags, frameTime) {
    const tapAt = async (where, what) => {
      if (!where) throw new StepError(`no visible, interactable ${what}`);
      await this.touches.down(TapFinger, where);
      return Object.assign(() => this.touches.up(TapFinger), { tap: true });
    };
    if (step.touch) {
      for (const point of step.touch) {
        const where = this.toPage([point.x, point.y]);
        if (point.pressure !== undefined) where.force = point.pressure;
        if (point.phase === 'began') await this.touches.down(point.finger, where);
        else if (point.phase === 'moved') await this.touches.move(point.finger, where);
        else if (point.phase === 'ended') await this.touches.up(point.finger, where);
        else if (point.phase === 'canceled') await this.touches.cancel(point.finger);
      }
    } else if (step.drag) {
      const where = this.toPage(step.drag.from);
      await this.touches.down(step.drag.finger, where);
      drags.push({ drag: step.drag, startedAt: frameTime, last: where });
    } else if (step.tap) {
      return tapAt(await this.hook('controlCentre', step.tap), `control named "${step.tap}"`);
    } else if (step.cell) {
      const { picker, index } = step.cell;
      return tapAt(await this.hook('cellCentre', picker, index), `${picker} cell showing index ${index}`);
    } else if (step.slider) {
      const { name, value } = step.slider;
      // The native runner sets a slider without a touch, so this press doesn't hold up the taps after it.
      const release = await tapAt(await this.hook('sliderPoint', name, value), `slider named "${name}"`);
      return () => release();
    } else if (step.key) {
      await this.keys.press(step.key);
      return () => this.keys.release(step.key);
    }
    return null;
  }
}

// A new page of the browser or context at the screen, its frames gated and its errors collected, replayed
// through the input `inputOf(page)` gives: the DevTools protocol in Chromium, WebDriver BiDi in Firefox.
async function openReplayPage(browserOrContext, screen, inputOf) {
  const page = await browserOrContext.newPage();
  await page.setViewport(screen);
  await page.evaluateOnNewDocument(installFrameGate);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  return { page, replay: new PageReplay(page, await inputOf(page)), errors };
}

module.exports = { PageReplay, openReplayPage };
