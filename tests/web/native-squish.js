'use strict';
// The native program, run headless on a data dir of its own: for the states a browser run is compared with
// where no native test made them, and for the budgets' references.
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

class NativeSquish {
  constructor(executable, assets) {
    this.executable = executable;
    this.assets = assets;
  }

  // Runs each { script, arguments } in turn on one fresh data dir; returns them with the state each left.
  runAll(runs) {
    const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'squish-native-'));
    try {
      return runs.map((run) => {
        const args = this.argumentsFor(dataDir, run);
        execFileSync(this.executable, args, { stdio: 'pipe' });
        return { ...run, state: JSON.parse(fs.readFileSync(path.join(dataDir, 'state.json'), 'utf8')) };
      });
    } finally {
      fs.rmSync(dataDir, { recursive: true, force: true });
    }
  }

  // Seconds of the clock one run takes, start to exit, on a fresh data dir. A run `onScreen` { width, height }
  // is windowed instead, on a virtual X screen of that size (xvfb-run), so that it draws its frames.
  time(run, onScreen = null) {
    const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'squish-native-'));
    try {
      let [program, args] = [this.executable, this.argumentsFor(dataDir, run)];
      if (onScreen) {
        args = ['-a', '-s', `-screen 0 ${onScreen.width}x${onScreen.height}x24`, program,
          ...args.filter((argument) => argument !== '--headless')];
        program = 'xvfb-run';
      }
      const started = process.hrtime.bigint();
      execFileSync(program, args, { stdio: 'pipe' });
      return Number(process.hrtime.bigint() - started) / 1e9;
    } finally {
      fs.rmSync(dataDir, { recursive: true, force: true });
    }
  }

  argumentsFor(dataDir, run) {
    const args = ['--headless', '--data-dir', dataDir, '--assets', this.assets];
    args.push('--dump-state', path.join(dataDir, 'state.json'));
    if (run.script) {
      const script = path.join(dataDir, 'script.json');
      fs.writeFileSync(script, JSON.stringify(run.script));
      args.push('--script', script);
    }
    return args.concat(run.arguments);
  }
}

module.exports = { NativeSquish };
