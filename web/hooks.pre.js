// Hooks for browser tests, which touch the page as a person would and read back what the game did:
//   window.squish.ready                      true once the main scene runs
//   window.squish.state()                    the state summary, as --dump-state writes it (a JSON string)
//   window.squish.controlCentre(name)        {x, y} of the visible control of that name that a touch would press
//   window.squish.cellCentre(picker, index)  the same for the cell of "carousel" or "showcase" showing that index
//   window.squish.sliderPoint(name, value)   where a touch sets that slider to the value
//   window.squish.time()                     game time in seconds
// Points are CSS pixels of the viewport, where touch events are sent; null when nothing of that name would take a
// touch. With ?fixed-step in the address every browser frame is one 1/60 s step of game time, so a test counts
// time in frames and never by the clock.
(function () {
  'use strict';

  // The address's switches that are the program's options: ?fixed-step, and ?dev for the developer tools (the
  // frame-time label; S saves a screenshot, which the browser downloads).
  const switches = new URLSearchParams(window.location.search);
  for (const name of ['fixed-step', 'dev'])
    if (switches.has(name)) Module['arguments'] = (Module['arguments'] || []).concat(['--' + name]);

  // Before the program runs there is nothing to ask; the hooks answer as if nothing were shown yet.
  function running() {
    return Module['calledRun'] === true;
  }

  // The game counts pixels of the canvas from its top left; the page counts CSS pixels from the viewport's.
  function onPage(text) {
    const point = JSON.parse(text);
    if (!point) return null;
    const canvas = Module['canvas'];
    const box = canvas.getBoundingClientRect();
    return {x: box.left + point.x * box.width / canvas.width, y: box.top + point.y * box.height / canvas.height};
  }

  function pointHook(name, argumentTypes) {
    return function () {
      if (!running()) return null;
      return onPage(ccall(name, 'string', argumentTypes, Array.prototype.slice.call(arguments)));
    };
  }

  window.squish = {
    get ready() {
      return running() && ccall('squish_hooks_ready', 'number', [], []) === 1;
    },
    state: function () {
      return running() ? ccall('squish_hooks_state', 'string', [], []) : null;
    },
    controlCentre: pointHook('squish_hooks_control_centre', ['string']),
    cellCentre: pointHook('squish_hooks_cell_centre', ['string', 'number']),
    sliderPoint: pointHook('squish_hooks_slider_point', ['string', 'number']),
    time: function () {
      return running() ? ccall('squish_hooks_time', 'number', [], []) : 0;
    },
  };
})();
