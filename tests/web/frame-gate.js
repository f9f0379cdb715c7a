'use strict';
// Runs in the page before its own scripts (evaluateOnNewDocument): holds back the page's animation frame
// callbacks from its first frame on until the harness grants frames, so every script step lands in the frame it
// is due in, however fast or slow the machine is.
//
// Granted frames run back to back, each in a task of its own, with input handled between them; the page draws
// every one, and the browser shows the latest when it composites. A software renderer spends as long again on
// compositing a full phone screen as on drawing it, which a test that reads the game's state has no use for.
// Frames granted `paced` wait for the browser's own frames instead, as a person's page does (the budgets).
function installFrameGate() {
  const realRequest = window.requestAnimationFrame.bind(window);
  let held = new Map();
  let nextId = 1;
  let granted = 0;
  let paced = false;
  let scheduled = false;
  let whenDone = null;
  let busy = 0;
  let lastPacedTick = null;
  const pacedIntervals = [];
  const nextTask = new MessageChannel();
  nextTask.port1.onmessage = () => tick(performance.now());

  function tick(timestamp) {
    scheduled = false;
    const callbacks = held;
    held = new Map();
    granted -= 1;
    const started = performance.now();
    if (paced && lastPacedTick !== null) pacedIntervals.push(started - lastPacedTick);
    lastPacedTick = paced ? started : null;
    for (const callback of callbacks.values()) callback(timestamp);
    busy += performance.now() - started;
    if (granted === 0 && whenDone) {
      const done = whenDone;
      whenDone = null;
      done();
    }
    schedule();
  }

  function schedule() {
    if (scheduled || held.size === 0 || granted === 0) return;
    scheduled = true;
    if (paced) realRequest(tick);
    else nextTask.port2.postMessage(0);
  }

  window.requestAnimationFrame = (callback) => {
    const id = nextId++;
    held.set(id, callback);
    schedule();
    return id;
  };
  window.cancelAnimationFrame = (id) => held.delete(id);
  window.__frameGate = {
    // Milliseconds the page's frame callbacks have taken so far.
    busyMilliseconds: () => busy,
    // The milliseconds from each paced frame to the next so far, in order (a frame as long as the person sees it).
    pacedIntervals: () => pacedIntervals.slice(),
    // Runs that many more frames; resolves once they ran.
    grant(frames, inBrowserFrames = false) {
      if (frames <= 0) return Promise.resolve();
      granted += frames;
      paced = inBrowserFrames;
      return new Promise((resolve) => {
        whenDone = resolve;
        schedule();
      });
    },
  };
}

module.exports = { installFrameGate };
