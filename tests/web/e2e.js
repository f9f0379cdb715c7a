'use strict';
// The browser end-to-end tests: the native end-to-end tests' runs replayed in the built page in headless
// Chromium (a 390x844 phone screen with touch, in fixed-step mode), each browser run's state compared with its
// native run's; a reload and a browser restart that keep consent and level; a slow mouse drag that squishes
// every frame; and the budgets (download size, first frame, frame time), printed for the record and never a
// verdict. The mouse drag and the budgets take the phone's pixel ratio of 3; the replays compare states that
// no pixel count changes, and take ratio 1, where the software renderer fills a ninth of the pixels a frame.
//
//   node tests/web/e2e.js --site build/web --cases DIR --squish build/ci/app/squish --assets assets
//                         [--counts FILE] [--only SUBSTRING] [--no-budgets | --budgets-only] [--pages N]
//
// The test script's stage leaves the budgets out: measured beside other work on a small machine they are noise,
// and on two cores they take minutes. scripts/web-budgets.sh runs them alone (--budgets-only,
// where no cases are needed).
//
// The cases run in up to N pages at once (by default half the machine's cores, at least two): a page spends
// part of each frame waiting on the protocol and the GPU process, which another page's frames fill. Each case
// has a browser context (or a browser) of its own, so no two share storage; the budgets run alone at the end.
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { loadCases, withoutRepeats } = require('./cases');
const { differences } = require('./compare');
const { openReplayPage } = require('./replay');
const { serve } = require('./static-server');
const { NativeSquish } = require('./native-squish');
const { reportBudgets } = require('./budgets');

const Phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const ReplayPhone = { ...Phone, deviceScaleFactor: 1 };

function parseArguments(argv) {
  const options = { budgets: true, pages: Math.max(2, Math.floor(os.availableParallelism() / 2)) };
  for (let i = 0; i < argv.length; i += 1) {
    const name = argv[i];
    if (name === '--no-budgets') options.budgets = false;
    else if (name === '--budgets-only') options.budgetsOnly = true;
    else if (['--site', '--cases', '--squish', '--assets', '--counts', '--only'].includes(name) &&
             i + 1 < argv.length)
      options[name.slice(2)] = argv[++i];
    else if (name === '--pages' && Number.parseInt(argv[i + 1], 10) >= 1) options.pages = Number.parseInt(argv[++i], 10);
    else throw new Error(`unknown argument ${name} (see the head of ${path.relative('.', __filename)})`);
  }
  for (const needed of options.budgetsOnly ? ['site', 'squish', 'assets'] : ['site', 'cases', 'squish', 'assets'])
    if (!options[needed]) throw new Error(`--${needed} is needed (see the head of ${path.relative('.', __filename)})`);
  return options;
}

function launch(userDataDir) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args, userDataDir });
}

function phonePage(browserOrContext, screen = Phone) {
  return openReplayPage(browserOrContext, screen, (page) => page.createCDPSession());
}

// Replays a case's runs one after the other in one profile: a reload between runs, as a relaunch is natively.
async function replayCase(testCase, { browser, url }) {
  const context = await browser.createBrowserContext();
  try {
    const { replay, errors } = await phonePage(context, ReplayPhone);
    const problems = await replay.playRuns(url, testCase.runs);
    for (const error of errors) problems.push(`page error: ${error}`);
    return problems;
  } finally {
    await context.close();
  }
}

// Consent given and a level reached, then the page reloaded and the browser restarted on the same profile
// folder: each time the consent popup stays away and the level is the one reached. The native program runs
// the same three launches for the states to compare with.
async function replayReloadCase({ url, native }) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'squish-profile-'));
  const steps = [{ at: 0.5, tap: 'OnAcceptedPolicy' }];
  // Back and forth over the slime: twenty-odd seconds of squishing reach level 2.
  for (let i = 0; i < 16; i += 1) {
    const [from, to] = i % 2 === 0 ? [0.3, 0.7] : [0.7, 0.3];
    steps.push({ at: 1 + 1.6 * i, drag: { finger: 0, from: [from, 0.55], to: [to, 0.55], seconds: 1.5 } });
  }
  const runs = native.runAll([
    { script: { steps }, arguments: ['--seconds', '27'] },
    { script: null, arguments: ['--seconds', '1'] },
    { script: null, arguments: ['--seconds', '1'] },
  ]);
  const problems = [];
  const check = (index, state, what) => {
    for (const difference of differences(runs[index].state, state)) problems.push(`${what}: ${difference}`);
    if (index > 0 && state.popups?.includes('Policy')) problems.push(`${what}: the consent popup is back`);
  };
  let browser = await launch(profile);
  try {
    const { replay, errors } = await phonePage(browser, ReplayPhone);
    await replay.load(url);
    const reached = await replay.play(runs[0]);
    check(0, reached, 'first launch');
    if (reached.level < 2) problems.push(`first launch: level ${reached.level}, not 2 or more`);
    await replay.load(url);
    check(1, await replay.play(runs[1]), 'after a reload');
    problems.push(...errors.map((error) => `page error: ${error}`));
    await browser.close();
    browser = await launch(profile);
    const restarted = await phonePage(browser, ReplayPhone);
    await restarted.replay.load(url);
    check(2, await restarted.replay.play(runs[2]), 'after a browser restart');
    problems.push(...restarted.errors.map((error) => `page error: ${error}`));
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return problems;
}

// A mouse drag of one device pixel a frame squishes in every frame, as a finger's does: the page reads the mouse
// at the fractions of a CSS pixel the browser gives, where whole CSS pixels would move it in one frame of three.
async function replaySlowMouseDragCase({ browser, url }) {
  const context = await browser.createBrowserContext();
  try {
    const { page, replay, errors } = await phonePage(context);
    await replay.load(url);
    await replay.play({ script: { steps: [{ at: 0.5, tap: 'OnAcceptedPolicy' }] }, arguments: ['--seconds', '1'] });
    const cdp = await page.createCDPSession();
    const mouse = (type, x, buttons) => cdp.send('Input.dispatchMouseEvent',
      { type, x, y: Phone.height * 0.45, button: type === 'mouseMoved' ? 'none' : 'left', buttons, clickCount: 1 });
    const step = 1 / Phone.deviceScaleFactor;
    const frames = 120;
    const before = (await replay.state()).progressTime;
    await mouse('mousePressed', 150, 1);
    for (let frame = 1; frame <= frames; frame += 1) {
      await mouse('mouseMoved', 150 + step * frame, 1);
      await replay.runUntil(replay.frame + 1);
    }
    await mouse('mouseReleased', 150 + step * frames, 0);
    const squished = (await replay.state()).progressTime - before;
    const problems = errors.map((error) => `page error: ${error}`);
    // The press's own frame moves nothing.
    if (squished < (frames - 2) / 60)
      problems.push(`${squished.toFixed(3)} s squished in ${frames} frames of a moving mouse, not about ${((frames - 1) / 60).toFixed(3)} s`);
    return problems;
  } finally {
    await context.close();
  }
}

// Runs the tasks, at most `pages` at a time, each as soon as a page is free, in the order given.
async function inPages(tasks, pages) {
  let next = 0;
  const page = async () => {
    while (next < tasks.length) await tasks[next++]();
  };
  await Promise.all(Array.from({ length: Math.min(pages, tasks.length) }, page));
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const native = new NativeSquish(options.squish, options.assets);
  // With --budgets-only no case is chosen.
  const chosen = (name) => !options.budgetsOnly && (!options.only || name.includes(options.only));
  const cases = options.budgetsOnly ? [] : withoutRepeats(loadCases(options.cases)).filter((c) => chosen(c.name));
  const server = await serve(options.site);
  const url = `${server.url}?fixed-step`;
  const browser = await launch();
  let passed = 0;
  let failed = 0;
  const verdict = (name, problems, seconds) => {
    if (problems.length === 0) {
      passed += 1;
      console.log(`ok      ${name} (${seconds.toFixed(0)} s)`);
    } else {
      failed += 1;
      console.log(`FAILED  ${name} (${seconds.toFixed(0)} s)\n${problems.map((p) => `          ${p}`).join('\n')}`);
    }
  };
  const attempt = async (name, body) => {
    const started = process.hrtime.bigint();
    const seconds = () => Number(process.hrtime.bigint() - started) / 1e9;
    try {
      const problems = await body();
      verdict(name, problems, seconds());
    } catch (error) {
      verdict(name, [error.message], seconds());
    }
  };
  try {
    for (const testCase of cases.filter((c) => c.skipped))
      console.log(`left out ${testCase.name}: ${testCase.skipped}`);
    // The longest case first, so that it doesn't start last and run on alone.
    const tasks = [];
    const reload = 'Reload.ConsentAndLevelSurviveAReloadAndABrowserRestart';
    if (chosen(reload)) tasks.push(() => attempt(reload, () => replayReloadCase({ url, native })));
    for (const testCase of cases.filter((c) => c.runs))
      tasks.push(() => attempt(testCase.name, () => replayCase(testCase, { browser, url })));
    const slowMouse = 'Mouse.ASlowDragSquishesEveryFrame';
    if (chosen(slowMouse)) tasks.push(() => attempt(slowMouse, () => replaySlowMouseDragCase({ browser, url })));
    await inPages(tasks, options.pages);
    if (options.budgets) await reportBudgets({ browser, server, url, native, phone: Phone, phonePage });
  } finally {
    await browser.close();
    await server.close();
  }
  if (options.budgetsOnly) return;
  const summary = `${passed} passed, ${failed} failed`;
  console.log(summary);
  if (options.counts) fs.writeFileSync(options.counts, `${summary}\n`);
  process.exitCode = failed > 0 || passed === 0 ? 1 : 0;
}

main().catch((error) => {
  console.error(`web-e2e: ${error.stack ?? error}`);
  process.exitCode = 1;
});
