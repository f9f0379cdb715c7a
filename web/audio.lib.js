// Sound for the web build: the program's own mixer played through Web Audio.
//
// The AudioContext is made when the program opens its sound, and a browser keeps it suspended until the
// person touches, clicks or types on the page; every such event asks it to resume (from inside the event's
// handler, which is what lets it start), so a context the system interrupted later starts again the same
// way. A ScriptProcessorNode pulls the samples: its callback runs on the main thread, where the one-threaded
// build's mixer lives, so the mixer renders straight into a buffer on the program's heap. An AudioWorklet
// would run on the audio thread, which cannot call into this program without shared memory (threads and the
// cross-origin isolation headers a plain static server doesn't send).
//
// While the page rests (web/frames.lib.js) nothing new can start to sound: after a few seconds of silence the
// context is suspended, so that the audio thread stops waking the phone, and it resumes as the frames wake.
mergeInto(LibraryManager.library, {
  $squishAudio: {
    devices: [],
    gestures: ['touchend', 'mousedown', 'keydown'],
    // Seconds of silence, at rest, before the context is suspended.
    silenceBeforeSleep: 3,
  },

  // Opens the output: a context at 48 kHz, pulling `frames` stereo frames at a time by calling
  // pull(userData, buffer, bytes) to fill interleaved floats. Returns the device's id, or 0 without Web Audio.
  squish_audio_open__deps: ['$squishAudio', '$squishFrames', '$getWasmTableEntry', 'malloc'],
  squish_audio_open: function (frames, pull, userData) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try {
      // The mixer's rate: every sound is made at it, and the browser converts for the device once. A browser
      // that can't choose its rate gets the mixer at its own, which then resamples.
      try {
        context = new Context({ sampleRate: 48000 });
      } catch (rateRefused) {
        context = new Context();
      }
    } catch (error) {
      err('No sound: ' + error);
      return 0;
    }
    var channels = 2;
    var bytes = frames * channels * 4;
    var buffer = _malloc(bytes);
    var node = context.createScriptProcessor(frames, 0, channels);
    var pullFrames = {{{ makeDynCall('viii', 'pull') }}};
    var device = { context: context, node: node, buffer: buffer, silentFor: 0, sleeping: false };
    node.onaudioprocess = function (event) {
      var out = event.outputBuffer;
      pullFrames(userData, buffer, bytes);
      // HEAPF32 is read here, each time: growing memory replaces it.
      var heap = HEAPF32;
      var loud = false;
      for (var channel = 0; channel < channels; ++channel) {
        var data = out.getChannelData(channel);
        for (var frame = 0, at = (buffer >> 2) + channel; frame < frames; ++frame, at += channels) {
          data[frame] = heap[at];
          loud = loud || heap[at] !== 0;
        }
      }
      device.silentFor = loud ? 0 : device.silentFor + frames / context.sampleRate;
      if (squishFrames.resting && device.silentFor >= squishAudio.silenceBeforeSleep && context.state === 'running') {
        device.sleeping = true;
        context.suspend();
      }
    };
    node.connect(context.destination);
    var resume = function () {
      if (context.state !== 'running' && context.state !== 'closed') context.resume();
    };
    squishAudio.gestures.forEach(function (type) {
      window.addEventListener(type, resume, { capture: true, passive: true });
    });
    device.resume = resume;
    device.onFrames = function (resting) {
      if (resting || !device.sleeping) return;
      device.sleeping = false;
      device.silentFor = 0;
      resume();
    };
    squishFrames.listeners.push(device.onFrames);
    // For the page's tests: whether sound has started.
    Module['audioContext'] = context;
    squishAudio.devices.push(device);
    return squishAudio.devices.length;
  },

  squish_audio_sample_rate__deps: ['$squishAudio'],
  squish_audio_sample_rate: function (id) {
    return squishAudio.devices[id - 1].context.sampleRate;
  },

  squish_audio_close__deps: ['$squishAudio', '$squishFrames', 'free'],
  squish_audio_close: function (id) {
    var device = squishAudio.devices[id - 1];
    if (!device) return;
    squishAudio.gestures.forEach(function (type) {
      window.removeEventListener(type, device.resume, { capture: true });
    });
    squishFrames.listeners.splice(squishFrames.listeners.indexOf(device.onFrames), 1);
    device.node.onaudioprocess = null;
    device.node.disconnect();
    device.context.close();
    _free(device.buffer);
    squishAudio.devices[id - 1] = null;
    if (Module['audioContext'] === device.context) delete Module['audioContext'];
  },
});
