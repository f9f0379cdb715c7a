// Sound for the web build: the program's own mixer played through Web Audio.
//
// The AudioContext is made when the program opens its sound, and a browser keeps it suspended until the
// person touches, clicks or types on the page; every such event asks it to resume (from inside the event's
// handler, which is what lets it start), so a context the system interrupted later starts again the same
// way. Most browsers grant sound only as a finger lifts, some (and an installed app) at the press.
//
// The mixer lives on the main thread of the one-threaded build, and the audio thread can't call into it
// without shared memory (threads, and cross-origin isolation headers a plain static server doesn't send). So the
// main thread renders ahead: it keeps a few chunks queued in an AudioWorklet, posting each over the worklet's
// port as the worklet hands back one it has played, whose buffer is filled again. A long frame or a slow phone
// then eats into the queue instead of the sound; the worklet counts the render quanta the queue ran dry for.
//
// Whenever the context starts (a first gesture, or waking from rest) the queue starts afresh, rendered from the
// mixer as it is then, and fades in: a squish in progress as the browser grants sound is heard at once, softly,
// never a click and never a queue of old silence first.
//
// While the page rests (web/frames.lib.js) nothing new can start to sound: after a few seconds of silence the
// context is suspended, so that the audio thread stops waking the phone, and it resumes as the frames wake.
mergeInto(LibraryManager.library, {
  $squishAudio: {
    devices: [],
    gestures: ['touchstart', 'touchend', 'pointerdown', 'pointerup', 'mousedown', 'keydown'],
    // Seconds of silence, at rest, before the context is suspended.
    silenceBeforeSleep: 3,
    // Chunks queued ahead of the worklet: what the main thread may stall for without a gap. A phone whose frames
    // take longer gets a deeper queue as soon as one does, and slowly gives the delay back once they are quick.
    fewestAhead: 4,
    mostAhead: 24,
    stallMargin: 1.25,
    shallowerAfterSeconds: 10,
    fadeInSeconds: 0.05,

    // Runs in the AudioWorkletGlobalScope, made into a module from its source: the page stays five files.
    worklet: function () {
      class SquishOutput extends AudioWorkletProcessor {
        constructor(options) {
          super();
          this.fadeStep = 1 / (options.processorOptions.fadeInSeconds * sampleRate);
          this.queue = [];
          this.readAt = 0;
          this.gain = 0;
          this.generation = 0;
          // Until a start's first chunk comes, silence is expected, not a queue run dry.
          this.fed = false;
          this.underruns = 0;
          this.quanta = 0;
          this.heard = 0;
          this.port.onmessage = (event) => this.receive(event.data);
        }

        receive(message) {
          if (message.generation !== this.generation) this.restart(message.generation);
          this.queue.push(message.chunk);
          this.fed = true;
        }

        // Chunks of an earlier start go back unplayed, to be filled again.
        restart(generation) {
          for (const chunk of this.queue) this.handBack(chunk, false);
          this.queue.length = 0;
          this.readAt = 0;
          this.gain = 0;
          this.generation = generation;
          this.fed = false;
        }

        handBack(chunk, played) {
          this.port.postMessage({ chunk: chunk, played: played, generation: this.generation,
            underruns: this.underruns, quanta: this.quanta, heard: this.heard }, [chunk.buffer]);
        }

        process(inputs, outputs) {
          const left = outputs[0][0];
          const right = outputs[0][1];
          let frame = 0;
          let loud = false;
          while (frame < left.length && this.queue.length > 0) {
            const chunk = this.queue[0];
            const end = Math.min(left.length, frame + chunk.length / 2 - this.readAt);
            for (; frame < end; ++frame, ++this.readAt) {
              this.gain = Math.min(1, this.gain + this.fadeStep);
              left[frame] = chunk[2 * this.readAt] * this.gain;
              right[frame] = chunk[2 * this.readAt + 1] * this.gain;
              loud = loud || left[frame] !== 0 || right[frame] !== 0;
            }
            if (2 * this.readAt === chunk.length) {
              this.queue.shift();
              this.readAt = 0;
              this.handBack(chunk, true);
            }
          }
          this.quanta += 1;
          if (loud) this.heard += 1;
          if (frame < left.length && this.fed) this.underruns += 1;
          return true;
        }
      }
      registerProcessor('squish-output', SquishOutput);
    },

    workletModule: function () {
      var source = '(' + squishAudio.worklet.toString() + ')();';
      return URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    },
  },

  // Opens the output: a context at 48 kHz, fed `frames` stereo frames at a time by calling
  // pull(userData, buffer, bytes) to fill interleaved floats. Returns the device's id, or 0 without Web Audio.
  squish_audio_open__deps: ['$squishAudio', '$squishFrames', '$getWasmTableEntry', 'malloc'],
  squish_audio_open: function (frames, pull, userData) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !window.AudioWorkletNode) return 0;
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
    var samples = frames * channels;
    var rendered = _malloc(samples * 4);
    var pullFrames = {{{ makeDynCall('viii', 'pull') }}};
    var device = {
      context: context, node: null, rendered: rendered, silentFor: 0, sleeping: false, generation: 0, queued: 0,
      spare: [], ahead: squishAudio.fewestAhead, lastAnswered: null, deepenedAt: 0,
      // For the page's checks: render quanta the worklet found its queue empty for, of all it played, and of
      // those that sounded; and the chunks queued ahead now.
      stats: { underruns: 0, quanta: 0, heard: 0, ahead: 0 },
    };

    var renderChunk = function () {
      pullFrames(userData, rendered, samples * 4);
      var chunk = device.spare.pop() || new Float32Array(samples);
      // HEAPF32 is read here, each time: growing memory replaces it.
      chunk.set(HEAPF32.subarray(rendered >> 2, (rendered >> 2) + samples));
      var loud = false;
      for (var i = 0; i < samples && !loud; ++i) loud = chunk[i] !== 0;
      device.silentFor = loud ? 0 : device.silentFor + frames / context.sampleRate;
      return chunk;
    };
    var fill = function () {
      if (!device.node || context.state !== 'running') return;
      while (device.queued < device.ahead) {
        var chunk = renderChunk();
        device.node.port.postMessage({ chunk: chunk, generation: device.generation }, [chunk.buffer]);
        device.queued += 1;
      }
    };
    // The worklet hands a chunk back every chunk's length while the main thread is free to answer: a longer
    // wait is a stall the queue has to outlast.
    var followStalls = function () {
      var now = performance.now();
      var chunkMilliseconds = (1000 * frames) / context.sampleRate;
      if (device.lastAnswered !== null) {
        var stall = now - device.lastAnswered;
        var needed = Math.ceil((stall * squishAudio.stallMargin) / chunkMilliseconds) + 1;
        if (needed > device.ahead) {
          device.ahead = Math.min(squishAudio.mostAhead, needed);
          device.deepenedAt = now;
        } else if (device.ahead > squishAudio.fewestAhead && now - device.deepenedAt > 1000 * squishAudio.shallowerAfterSeconds) {
          device.ahead -= 1;
          device.deepenedAt = now;
        }
      }
      device.lastAnswered = now;
    };
    var restart = function () {
      device.generation += 1;
      device.queued = 0;
      // A suspended context hands nothing back: no stall.
      device.lastAnswered = null;
      fill();
    };
    var sleepIfSilent = function () {
      if (squishFrames.resting && device.silentFor >= squishAudio.silenceBeforeSleep && context.state === 'running') {
        device.sleeping = true;
        context.suspend();
      }
    };
    var onHandedBack = function (event) {
      var message = event.data;
      device.spare.push(message.chunk);
      device.stats.underruns = message.underruns;
      device.stats.quanta = message.quanta;
      device.stats.heard = message.heard;
      device.stats.ahead = device.ahead;
      if (message.generation !== device.generation) return;
      if (!message.played) return;
      device.queued -= 1;
      followStalls();
      sleepIfSilent();
      fill();
    };
    context.onstatechange = function () {
      if (context.state === 'running') restart();
    };
    context.audioWorklet.addModule(squishAudio.workletModule()).then(function () {
      if (context.state === 'closed') return;
      device.node = new AudioWorkletNode(context, 'squish-output', {
        numberOfInputs: 0, outputChannelCount: [channels], processorOptions: { fadeInSeconds: squishAudio.fadeInSeconds },
      });
      device.node.port.onmessage = onHandedBack;
      device.node.connect(context.destination);
      restart();
    }, function (error) {
      err('No sound: ' + error);
    });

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
    // For the page's checks: whether sound has started, and how its queue kept up.
    Module['audioContext'] = context;
    Module['audioStats'] = device.stats;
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
    device.context.onstatechange = null;
    if (device.node) {
      device.node.port.onmessage = null;
      device.node.disconnect();
    }
    device.context.close();
    _free(device.rendered);
    squishAudio.devices[id - 1] = null;
    if (Module['audioContext'] === device.context) {
      delete Module['audioContext'];
      delete Module['audioStats'];
    }
  },
});
