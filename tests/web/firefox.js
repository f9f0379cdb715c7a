'use strict';
// A second browser: a few of the native end-to-end tests' runs replayed in Firefox ESR (Debian's), driven over
// WebDriver BiDi, each browser run's state compared with its native run's as in e2e.js. Firefox draws WebGL only
// with a screen, so it runs on one (a virtual X screen: run this under xvfb-run). The cases are cheap ones that
// between them start the page, reload it with what was saved, squish, tap controls and sliders, and type keys, at
// pixel ratio 1. Firefox gives touches in whole CSS pixels, so the cases' drags are ones that move more than a
// pixel a frame.
//
//   xvfb-run -a node tests/web/firefox.js --site build/web --cases DIR [--counts FILE]
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { loadCases, withoutRepeats } = require('./cases');
const { openReplayPage } = require('./replay');
const { BidiInput } = require('./bidi-input');
const { serve } = require('./static-server');

const Chosen = [
  'LaunchFlow.FirstLaunchShowsConsentOverTheVisibleMainScreen.1',
  'LaunchFlow.BackKeyClosesSettingsButNeverTheConsentPopup.1',
  'Squishing.ASlimeLeftAloneAfterADragRestsExactly.1',
  'Squishing.TheEditorMakesAndSelectsANewSlimeWhoseSlidersChangeThePhysicsLive.1',
  'Keyboard.FocusIsNullAtStartAndLeftAndRightMoveAFocusedSliderByOneStep.1',
];
const Phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

function option(argv, name) {
  const at = argv.indexOf(`--${name}`);
  return at >= 0 && at + 1 < argv.length ? argv[at + 1] : null;
}

async function replayCase(testCase, browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const { replay, errors } = await openReplayPage(context, Phone, (page) => new BidiInput(page));
    const problems = await replay.playRuns(url, testCase.runs);
    return problems.concat(errors.map((error) => `page error: ${error}`));
  } finally {
    await context.close();
  }
}

async function main() {
  const argv = process.argv.slice(2);
  const [site, casesFolder, counts] = [option(argv, 'site'), option(argv, 'cases'), option(argv, 'counts')];
  if (!site || !casesFolder) throw new Error(`--site and --cases are needed (see the head of ${path.basename(__filename)})`);
  const cases = withoutRepeats(loadCases(casesFolder)).filter((c) => Chosen.includes(c.name) && c.runs);
  const server = await serve(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'squish-firefox-'));
  const browser = await puppeteer.launch({ browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: false,
    userDataDir: profile });
  let failed = 0;
  try {
    for (const name of Chosen.filter((n) => !cases.some((c) => c.name === n))) {
      failed += 1;
      console.log(`FAILED  ${name}: no replayable run of it in ${casesFolder}`);
    }
    for (const testCase of cases) {
      const started = Date.now();
      const problems = await replayCase(testCase, browser, `${server.url}?fixed-step`).catch((error) => [error.message]);
      const seconds = ((Date.now() - started) / 1000).toFixed(0);
      if (problems.length) failed += 1;
      console.log(`${problems.length ? 'FAILED' : 'ok    '}  ${testCase.name} (${seconds} s)`);
      for (const problem of problems) console.log(`          ${problem}`);
    }
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  const summary = `${Chosen.length - failed} passed, ${failed} failed`;
  console.log(summary);
  if (counts) fs.writeFileSync(counts, `${summary}\n`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((error) => {
  console.error(`web-firefox: ${error.stack ?? error}`);
  process.exitCode = 1;
});
