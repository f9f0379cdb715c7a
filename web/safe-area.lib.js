// The safe area's insets (env(safe-area-inset-*), which a phone with a notch, a cut-out or rounded corners sets
// on a page that covers its whole screen, viewport-fit=cover), read off an empty element the page never shows.
mergeInto(LibraryManager.library, {
  $squishSafeArea: {
    probe: null,
    measure: function () {
      if (!squishSafeArea.probe) {
        var probe = document.createElement('div');
        probe.setAttribute('aria-hidden', 'true');
        probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;left:0;top:0;width:0;height:0;' +
          'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) ' +
          'env(safe-area-inset-left,0px)';
        document.body.appendChild(probe);
        squishSafeArea.probe = probe;
      }
      return getComputedStyle(squishSafeArea.probe);
    },
  },

  // Writes the insets in CSS pixels to out[0..3]: left, right, top, bottom.
  squish_safe_area_insets__deps: ['$squishSafeArea'],
  squish_safe_area_insets: function (out) {
    var style = squishSafeArea.measure();
    var sides = ['paddingLeft', 'paddingRight', 'paddingTop', 'paddingBottom'];
    for (var i = 0; i < 4; i += 1) HEAPF32[(out >> 2) + i] = parseFloat(style[sides[i]]) || 0;
  },
});
