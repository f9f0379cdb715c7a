// What wakes a resting page that no event of the program's own reports: the layout changing (a resize, a
// rotation, the visual viewport moving as a phone's toolbar hides) and the device pixel ratio changing (a page
// zoom, a window moved to another screen), which only a matchMedia query on the ratio as it is now tells.
// Some browsers change the ratio without telling such a query (a DevTools device emulation does), so a resting
// page also looks at the ratio once a second: one wake-up a second, against the sixty frames it would take.
// Anything else of the page that would rest with the frames (its sound) hears of the rest and the waking here.
mergeInto(LibraryManager.library, {
  $squishFrames: {
    resting: false,
    // Called as the frames rest and wake: listener(resting).
    listeners: [],
    ratioCheckMilliseconds: 1000,
    tell: function (resting) {
      squishFrames.resting = resting;
      squishFrames.listeners.forEach(function (listener) { listener(resting); });
    },
  },

  // Calls callback(userData) whenever the layout or the pixel ratio changes; a null callback stops it.
  squish_frames_watch_layout__deps: ['$squishFrames', '$getWasmTableEntry'],
  squish_frames_watch_layout: function (callback, userData) {
    if (squishFrames.unwatch) squishFrames.unwatch();
    squishFrames.unwatch = null;
    if (!callback) return;
    var changed = {{{ makeDynCall('vi', 'callback') }}};
    var ratioQuery = null;
    var onChange = function () { changed(userData); };
    // A query matches one ratio: once it stops matching, one for the new ratio takes its place.
    var onRatio = function () {
      if (ratioQuery) ratioQuery.removeEventListener('change', onRatio);
      ratioQuery = window.matchMedia ? window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)') : null;
      if (ratioQuery) ratioQuery.addEventListener('change', onRatio);
      if (arguments.length) onChange();
    };
    onRatio();
    var ratio = window.devicePixelRatio;
    var ratioCheck = null;
    var onRest = function (resting) {
      clearInterval(ratioCheck);
      ratioCheck = null;
      ratio = window.devicePixelRatio;
      if (!resting) return;
      ratioCheck = setInterval(function () {
        if (window.devicePixelRatio !== ratio) onRatio(true);
      }, squishFrames.ratioCheckMilliseconds);
    };
    squishFrames.listeners.push(onRest);
    var viewport = window.visualViewport;
    window.addEventListener('resize', onChange);
    window.addEventListener('orientationchange', onChange);
    if (viewport) viewport.addEventListener('resize', onChange);
    squishFrames.unwatch = function () {
      window.removeEventListener('resize', onChange);
      window.removeEventListener('orientationchange', onChange);
      if (viewport) viewport.removeEventListener('resize', onChange);
      if (ratioQuery) ratioQuery.removeEventListener('change', onRatio);
      onRest(false);
      squishFrames.listeners.splice(squishFrames.listeners.indexOf(onRest), 1);
    };
  },

  squish_frames_resting__deps: ['$squishFrames'],
  squish_frames_resting: function (resting) {
    squishFrames.tell(!!resting);
  },
});
