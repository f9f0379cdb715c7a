'use strict';
// The page's platform pieces in headless Chromium (a phone screen with touch): the canvas's drawing buffer
// follows its CSS size times the device pixel ratio, within a pixel budget, through rotations and ratio changes, a WebGL context the
// browser takes away and gives back is drawn in again, a finger held while the page is hidden is let go, and a
// page left alone draws nothing until touched, no control lies under a notch, a hidden page's changes are copied to localStorage until they are
// in IndexedDB, and a bad or stale copy is not used, a page without storage runs from memory, a screenshot
// downloads, and the page is an app: installable, and kept for offline use by a service worker that a new build
// replaces. Waits are for the page to get there, bounded only so a page that never does fails rather than hangs.
//
//   node tests/web/platform.js --site build/web
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./static-server');

const Wait = { timeout: 30000 };
const PixelBudget = 1920 * 1080;

function siteFolder(argv) {
  const at = argv.indexOf('--site');
  if (at < 0 || at + 1 >= argv.length) throw new Error(`--site FOLDER is needed (see the head of ${path.basename(__filename)})`);
  return argv[at + 1];
}

// Counts the page's draw calls, and after each of its frames that drew, keeps the pixel at the canvas's centre,
// read from the frame just drawn (the drawing buffer is not kept past the frame, and a resting page draws none).
function installCentreProbe() {
  window.__draws = 0;
  for (const name of ['drawElements', 'drawArrays']) {
    const draw = WebGL2RenderingContext.prototype[name];
    WebGL2RenderingContext.prototype[name] = function (...args) {
      window.__draws += 1;
      return draw.apply(this, args);
    };
  }
  const realRequest = window.requestAnimationFrame.bind(window);
  window.__centre = null;
  window.__frameRequests = 0;
  window.requestAnimationFrame = (callback) => {
    window.__frameRequests += 1;
    return realRequest((time) => {
      const drawsBefore = window.__draws;
      callback(time);
      const canvas = document.getElementById('canvas');
      const gl = canvas && canvas.getContext('webgl2');
      if (!gl || gl.isContextLost() || window.__draws === drawsBefore) return;
      const pixel = new Uint8Array(4);
      gl.readPixels(canvas.width >> 1, canvas.height >> 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      window.__centre = Array.from(pixel.subarray(0, 3));
    });
  };
}

// The drawing buffer of a viewport: at the device's ratio, or within the pixel budget (a full-HD screen's pixels)
// at the largest ratio that fits.
function drawingBuffer(viewport) {
  const area = viewport.width * viewport.height;
  const ratio = viewport.deviceScaleFactor;
  const cut = area * ratio * ratio > PixelBudget;
  const side = (css) => (cut ? Math.floor(css * Math.sqrt(PixelBudget / area)) : Math.round(css * ratio));
  return [side(viewport.width), side(viewport.height)];
}

async function canvasFollows(page, viewport) {
  await page.setViewport({ ...viewport, isMobile: true, hasTouch: true });
  const expected = drawingBuffer(viewport);
  try {
    await page.waitForFunction(([width, height]) => {
      const canvas = document.getElementById('canvas');
      return canvas.width === width && canvas.height === height;
    }, Wait, expected);
    return [];
  } catch (error) {
    const actual = await page.evaluate(() => [canvas.width, canvas.height]);
    return [`${viewport.width}x${viewport.height} at ${viewport.deviceScaleFactor}: canvas ${actual}, expected ${expected}`];
  }
}

const Layouts = [
  { width: 390, height: 844, deviceScaleFactor: 3 },
  { width: 844, height: 390, deviceScaleFactor: 3 },
  { width: 844, height: 390, deviceScaleFactor: 1.5 },
  { width: 390, height: 844, deviceScaleFactor: 2 },
];

async function restoredContextDrawsAgain(page) {
  const centre = () => page.evaluate(() => window.__centre);
  await page.waitForFunction(() => window.__centre !== null, Wait);
  const before = await centre();
  await page.evaluate(() => {
    window.__loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.__centre = null;
    window.__loseContext.loseContext();
  });
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 200)));
  await page.evaluate(() => window.__loseContext.restoreContext());
  // Drawn again: the centre comes back to what it showed before (the slime at rest), not the empty buffer.
  try {
    await page.waitForFunction((expected) => {
      const now = window.__centre;
      return now !== null && now.every((value, i) => Math.abs(value - expected[i]) <= 8);
    }, Wait, before);
    return [];
  } catch (error) {
    return [`after the context came back the centre shows ${await centre()}, before it showed ${before}`];
  }
}

const state = (page) => page.evaluate(() => JSON.parse(window.squish.state()));

async function touch(session, type, points) {
  await session.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}

// A page that goes out of sight never hears of the fingers on it again, as a phone app switched away doesn't:
// the held finger must end there, not squish on when the page comes back.
async function hiddenPageLetsGoOfItsFinger(browser, page) {
  const session = await page.createCDPSession();
  await page.waitForFunction(() => window.squish && window.squish.ready, Wait);
  const accept = await page.evaluate(() => window.squish.controlCentre('OnAcceptedPolicy'));
  if (accept) {
    await touch(session, 'touchStart', [{ ...accept, id: 1 }]);
    await touch(session, 'touchEnd', []);
    await page.waitForFunction(() => window.squish.controlCentre('OnAcceptedPolicy') === null, Wait);
  }
  const viewport = page.viewport();
  const slime = { x: viewport.width / 2, y: viewport.height * 0.45 };
  await touch(session, 'touchStart', [{ ...slime, id: 2 }]);
  await touch(session, 'touchMove', [{ x: slime.x + 20, y: slime.y, id: 2 }]);
  await page.waitForFunction(() => JSON.parse(window.squish.state()).sound.voices.length === 1, Wait);
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden, Wait);
  await page.bringToFront();
  await other.close();
  try {
    await page.waitForFunction(() => JSON.parse(window.squish.state()).sound.voices.length === 0, Wait);
    return [];
  } catch (error) {
    return [`the finger held while the page was hidden still squishes: voices ${JSON.stringify((await state(page)).sound.voices)}`];
  } finally {
    await touch(session, 'touchEnd', []);
  }
}

// Resolves once the page has drawn nothing for a whole second; rejects when it never rests.
async function resting(page) {
  await page.waitForFunction(() => {
    const now = performance.now();
    if (window.__drawsAt === undefined || window.__draws !== window.__drawsSeen) {
      window.__drawsSeen = window.__draws;
      window.__drawsAt = now;
    }
    return now - window.__drawsAt >= 1000;
  }, { ...Wait, polling: 100 });
}

// A toy left alone draws nothing, as the desktop's window doesn't: it asks for no browser frames, the game's time
// goes on, and its silent sound is suspended. A resize or a touch wakes it at once, the sound with it (the squish
// heard while the finger is still down), and once let go and settled it rests again.
async function aPageLeftAloneRests(page) {
  const problems = [];
  const session = await page.createCDPSession();
  try {
    await resting(page);
  } catch (error) {
    return ['the page never stops drawing'];
  }
  const drawn = await page.evaluate(() => window.__draws);
  const requested = await page.evaluate(() => window.__frameRequests);
  // The game's time goes on meanwhile, as the hooks read it.
  const restedFrom = await page.evaluate(() => window.squish.time());
  try {
    // Polled on a timer: polling on animation frames would ask for them.
    await page.waitForFunction((from) => window.squish.time() >= from + 0.5, { ...Wait, polling: 100 }, restedFrom);
  } catch (error) {
    problems.push(`the game's time stands at ${await page.evaluate(() => window.squish.time())} s while the page rests`);
  }
  if ((await page.evaluate(() => window.__draws)) !== drawn) problems.push('the resting page drew while its time went on');
  const requests = (await page.evaluate(() => window.__frameRequests)) - requested;
  if (requests !== 0) problems.push(`the resting page asked for ${requests} animation frames`);
  // Its sound, silent, sleeps too (once a touch has let it start), and wakes with the frames.
  const sound = () => page.evaluate(() => Module.audioContext && Module.audioContext.state);
  try {
    await page.waitForFunction(() => Module.audioContext.state === 'suspended', Wait);
  } catch (error) {
    problems.push(`the resting page's sound is ${await sound()}, not suspended`);
  }
  // A layout change wakes it, which no event of the program's own reports.
  const viewport = page.viewport();
  await page.setViewport({ ...viewport, width: viewport.width - 10 });
  try {
    await page.waitForFunction((before) => window.__draws > before, Wait, drawn);
  } catch (error) {
    problems.push('a resize of a resting page draws nothing');
  }
  await page.setViewport(viewport);
  await resting(page);
  const drawnAgain = await page.evaluate(() => window.__draws);
  const slime = { x: viewport.width / 2, y: viewport.height * 0.45 };
  await touch(session, 'touchStart', [{ ...slime, id: 3 }]);
  try {
    await page.waitForFunction((before) => window.__draws > before, Wait, drawnAgain);
  } catch (error) {
    problems.push('a touch on a resting page draws nothing');
  }
  try {
    await page.waitForFunction(() => Module.audioContext.state === 'running', Wait);
  } catch (error) {
    problems.push(`after a touch the sound is ${await sound()}, not running`);
  }
  // The squish that woke it is heard as the sound starts, while the finger is still down.
  const heard = await page.evaluate(() => Module.audioStats.heard);
  await touch(session, 'touchMove', [{ x: slime.x + 20, y: slime.y, id: 3 }]);
  try {
    await page.waitForFunction((before) => Module.audioStats.heard > before, Wait, heard);
  } catch (error) {
    problems.push(`the squish that woke the page is not heard: ${JSON.stringify(await page.evaluate(() => Module.audioStats))}`);
  }
  await touch(session, 'touchEnd', []);
  try {
    await resting(page);
  } catch (error) {
    problems.push('the page never rests again after the touch');
  }
  return problems;
}

// What the page copies to localStorage as it is hidden (web/journal.pre.js), recorded as it is written: a
// write to IndexedDB that finishes drops the copy, so it may be gone by the time the test looks.
function recordQuickCopies() {
  const setItem = Storage.prototype.setItem;
  window.__quickCopies = [];
  Storage.prototype.setItem = function (key, value) {
    if (key === 'squish-data-dir-journal') window.__quickCopies.push(Object.keys(JSON.parse(value).files));
    return setItem.call(this, key, value);
  };
}

// A page hidden, and perhaps closed before its write to IndexedDB finishes, has its changed files copied to
// localStorage at once, the store among them; the write that follows, once finished, drops the copy, so that a
// stale copy is never laid over newer saves.
async function hiddenPageCopiesItsChangesUntilWritten(browser, page) {
  const store = '/home/web_user/.local/share/squish/prefs.db';
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden, Wait);
  await page.bringToFront();
  await other.close();
  const copies = await page.evaluate(() => window.__quickCopies);
  const problems = [];
  if (!copies.some((files) => files.includes(store))) problems.push(`no copy held the store: ${JSON.stringify(copies)}`);
  try {
    await page.waitForFunction(() => localStorage.getItem('squish-data-dir-journal') === null, Wait);
  } catch (error) {
    problems.push('the copy is still kept after the write to IndexedDB');
  }
  return problems;
}

// A quick copy in localStorage is the page's own data, but a damaged one, or one naming files outside the data
// dir, must neither stop the page nor write anywhere else; what is sound in it is still taken.
async function aBadQuickCopyIsNotUsed(browser, url) {
  const cases = [
    { name: 'damaged', copy: '{not json', says: 'is damaged' },
    {
      name: 'outside the data dir',
      copy: JSON.stringify({ page: 'an earlier page', follows: { count: 0, page: '' }, files: {
        '/assets/Data/MainScene.json': btoa('overwritten'),
        '/home/web_user/.local/share/squish/../../../../assets/Data/Slimes.json': btoa('overwritten'),
        '/home/web_user/.local/share/squish/kept.txt': btoa('kept'),
      } }),
      says: 'is outside it',
    },
  ];
  const problems = [];
  for (const { name, copy, says } of cases) {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      const messages = [];
      page.on('console', (message) => messages.push(message.text()));
      await page.evaluateOnNewDocument((text) => localStorage.setItem('squish-data-dir-journal', text), copy);
      await page.goto(url);
      try {
        await page.waitForFunction(() => window.squish && window.squish.ready, Wait);
      } catch (error) {
        problems.push(`${name}: the page never starts: ${messages.filter((text) => text.startsWith('squish')).join('; ')}`);
        continue;
      }
      const files = await page.evaluate(() => {
        const read = (path) => { try { return FS.readFile(path, { encoding: 'utf8' }); } catch (error) { return null; } };
        return { scene: read('/assets/Data/MainScene.json'), slimes: read('/assets/Data/Slimes.json'),
          kept: read('/home/web_user/.local/share/squish/kept.txt') };
      });
      if (!messages.some((text) => text.includes(says))) problems.push(`${name}: no message that the copy ${says}`);
      if (files.scene === 'overwritten' || files.slimes === 'overwritten') problems.push(`${name}: an asset was overwritten`);
      if (name === 'outside the data dir' && files.kept !== 'kept') problems.push(`${name}: the sound entry was not taken`);
    } finally {
      await context.close();
    }
  }
  return problems;
}

// A copy that follows an older write than the one IndexedDB holds (one another tab left, or one from before the
// last save) is not laid over it; one that follows the write held is. The page stops watching for being hidden
// before each reload, so that the copy it would make as it goes doesn't replace the one under test.
async function aStaleQuickCopyIsNotUsed(browser, url) {
  const kept = '/home/web_user/.local/share/squish/kept.txt';
  const context = await browser.createBrowserContext();
  const stopWatching = () => window._squish_storage_on_page_hide(0, 0);
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.squish && window.squish.ready, Wait);
    await page.evaluate(stopWatching);
    // One write to IndexedDB, finished: the data dir is stamped with it.
    await page.evaluate(() => new Promise((resolve, reject) => {
      squishJournal.startSync(Module.dataDir);
      FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    }));
    const problems = [];
    for (const [name, follows, expected] of [
      ['an older write', (stamp) => ({ count: stamp.count - 1, page: stamp.page }), null],
      ["another tab's write of the same count", (stamp) => ({ count: stamp.count, page: 'another tab' }), null],
      ['the write held', (stamp) => stamp, 'kept'],
    ]) {
      // The page's own saves write too: the stamp of the last of them, once finished, is what the reload loads.
      await page.waitForFunction(() => !squishStorage.syncing, Wait);
      const stamp = await page.evaluate(() => squishJournal.stamp);
      const copy = JSON.stringify({ page: 'an earlier page', follows: follows(stamp), files: { [kept]: btoa('kept') } });
      const script = await page.evaluateOnNewDocument((text) => localStorage.setItem('squish-data-dir-journal', text), copy);
      await page.reload();
      await page.waitForFunction(() => window.squish && window.squish.ready, Wait);
      await page.evaluate(stopWatching);
      await page.removeScriptToEvaluateOnNewDocument(script.identifier);
      const file = await page.evaluate((path) => { try { return FS.readFile(path, { encoding: 'utf8' }); } catch (error) { return null; } }, kept);
      if (file !== expected) problems.push(`a copy that follows ${name}: ${kept} is ${JSON.stringify(file)}, not ${JSON.stringify(expected)}`);
    }
    return problems;
  } finally {
    await context.close();
  }
}

// A phone turned with its notch on either side and a home bar below (insets emulated as a browser reports them):
// the consent's button, the gear and every carousel cell the page offers to tap stand inside the safe area, their
// centres at least half a small control's width in.
async function controlsKeepOffTheNotch(browser, url) {
  const insets = { left: 47, right: 47, bottom: 21 };
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const session = await page.createCDPSession();
    await session.send('Emulation.setSafeAreaInsetsOverride', { insets });
    const screen = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    await page.setViewport(screen);
    await page.goto(url);
    await page.waitForFunction(() => window.squish && window.squish.ready, Wait);
    const problems = [];
    const margin = 16;
    const check = (name, point) => {
      if (!point) return problems.push(`${name} is not shown`);
      if (point.x < insets.left + margin || point.x > screen.width - insets.right - margin ||
          point.y > screen.height - insets.bottom - margin)
        problems.push(`${name} at ${point.x.toFixed(0)}, ${point.y.toFixed(0)} is under the notch or the home bar`);
    };
    const accept = await page.evaluate(() => window.squish.controlCentre('OnAcceptedPolicy'));
    check('the consent button', accept);
    if (accept) {
      await touch(session, 'touchStart', [{ ...accept, id: 1 }]);
      await touch(session, 'touchEnd', []);
      await page.waitForFunction(() => window.squish.controlCentre('OnAcceptedPolicy') === null, Wait);
    }
    check('the gear', await page.evaluate(() => window.squish.controlCentre('ShowSettings:true')));
    const catalogue = (await state(page)).catalogue.length;
    for (let index = 0; index < catalogue; index += 1) {
      const cell = await page.evaluate((i) => window.squish.cellCentre('carousel', i), index);
      if (cell) check(`carousel cell ${index}`, cell);
    }
    return problems;
  } finally {
    await context.close();
  }
}

// Without IndexedDB (a privacy setting, an embedded web view), or with one that throws, the toy starts and runs
// from memory, says so once in a toast that lets touches through to the slime, and shows no box.
async function aPageWithoutStorageRunsFromMemory(browser, url) {
  const cases = [
    { name: 'no IndexedDB', install: () => { delete window.indexedDB; Object.defineProperty(window, 'indexedDB', { value: undefined }); } },
    { name: 'IndexedDB that throws', install: () => {
      IDBFactory.prototype.open = () => { throw new DOMException('The user denied permission', 'SecurityError'); };
    } },
  ];
  const problems = [];
  for (const { name, install } of cases) {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport({ ...Layouts[0], isMobile: true, hasTouch: true });
      const pageErrors = [];
      page.on('pageerror', (error) => pageErrors.push(error.message));
      await page.evaluateOnNewDocument(install);
      await page.goto(url);
      try {
        await page.waitForFunction(() => window.squish && window.squish.ready, Wait);
      } catch (error) {
        problems.push(`${name}: the page never starts: ${await page.evaluate(() => document.body.innerText)}`);
        continue;
      }
      const seen = await page.evaluate(() => {
        const toasts = [...document.querySelectorAll('#toasts p')];
        const box = toasts[0] && toasts[0].getBoundingClientRect();
        const under = box && document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
        return { toasts: toasts.map((toast) => toast.textContent), under: under && under.id,
          box: !document.getElementById('trouble').hidden };
      });
      if (seen.toasts.length !== 1 || !/won't be kept/.test(seen.toasts[0])) problems.push(`${name}: toasts ${JSON.stringify(seen.toasts)}`);
      if (seen.toasts.length && seen.under !== 'canvas') problems.push(`${name}: a touch on the toast reaches ${seen.under}, not the canvas`);
      if (seen.box) problems.push(`${name}: the box is shown`);
      problems.push(...pageErrors.map((error) => `${name}: page error: ${error}`));
    } finally {
      await context.close();
    }
  }
  return problems;
}

// With the developer tools on (?dev), S saves a screenshot, which the browser downloads under the program's
// name for it: a PNG of the canvas's drawing buffer.
async function screenshotDownloads(browser, url) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'squish-downloads-'));
  const page = await browser.newPage();
  try {
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await page.setViewport({ ...Layouts[0], isMobile: true, hasTouch: true });
    await page.goto(`${url}?dev`);
    await page.waitForFunction(() => window.squish && window.squish.ready, Wait);
    await page.keyboard.press('KeyS');
    const file = path.join(folder, 'ScreenShot_0.png');
    for (let waited = 0; !fs.existsSync(file); waited += 100) {
      if (waited >= Wait.timeout) return [`no ${path.basename(file)} downloaded: ${JSON.stringify(fs.readdirSync(folder))}`];
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const png = fs.readFileSync(file);
    const size = png.length >= 24 ? [png.readUInt32BE(16), png.readUInt32BE(20)] : [];
    const expected = drawingBuffer(Layouts[0]);
    if (png.toString('latin1', 1, 4) !== 'PNG' || String(size) !== String(expected))
      return [`the download is not a ${expected.join('x')} PNG: ${png.length} bytes, ${size.join('x')}`];
    return [];
  } finally {
    await page.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// Chromium would offer to install the page: its installability check finds nothing wanting, and the manifest
// it read names the app's icons, the maskable one among them.
async function thePageIsInstallable(browser, url) {
  const page = await browser.newPage();
  try {
    await page.goto(url);
    await page.waitForFunction(() => window.squish && window.squish.ready, Wait);
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    const { errors, data } = await cdp.send('Page.getAppManifest');
    const problems = installabilityErrors.map((error) => `not installable: ${error.errorId}`);
    problems.push(...errors.map((error) => `manifest: ${error.message}`));
    const icons = JSON.parse(data || '{}').icons || [];
    for (const [sizes, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']])
      if (!icons.some((icon) => icon.sizes === sizes && icon.purpose === purpose)) problems.push(`no ${purpose} ${sizes} icon`);
    return problems;
  } finally {
    await page.close();
  }
}

// Waits until the page's own service worker answers its requests.
async function offlineReady(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, Wait);
}

// Once the service worker has the page's files, a reload with the network gone brings the toy back.
async function anOfflineReloadStarts(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(`${url}?fixed-step`);
    await page.waitForFunction(() => window.squish && window.squish.ready, Wait);
    await offlineReady(page);
    await page.setOfflineMode(true);
    await page.reload();
    try {
      await page.waitForFunction(() => window.squish && window.squish.ready, Wait);
      return [];
    } catch (error) {
      return [`offline, the reloaded page never starts: ${await page.evaluate(() => document.body.innerText)}`];
    }
  } finally {
    await context.close();
  }
}

// A new build is a new service worker, whose files replace the old build's: the load after it is noticed runs
// the new page. The build's page is copied to a folder of its own, and its worker's version and its page changed
// as a new build would change them.
async function aNewBuildReplacesTheOld(browser, siteFolder) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'squish-site-'));
  const context = await browser.createBrowserContext();
  let site = null;
  try {
    for (const name of fs.readdirSync(siteFolder).filter((n) => !/\.(br|gz)$/.test(n)))
      fs.copyFileSync(path.join(siteFolder, name), path.join(folder, name));
    site = await serve(folder);
    const page = await context.newPage();
    await page.goto(site.url);
    await offlineReady(page);
    const edit = (name, change) => fs.writeFileSync(path.join(folder, name), change(fs.readFileSync(path.join(folder, name), 'utf8')));
    edit('service-worker.js', (text) => text.replace(/const version = '([^']*)'/, "const version = '$1-next'"));
    edit('index.html', (text) => text.replace('<title>squish</title>', '<title>squish, next</title>'));
    // The reload that finds the new worker still runs the old build, from the old cache.
    await page.reload();
    await page.waitForFunction(() => caches.keys().then((names) => names.some((n) => n.endsWith('-next'))), Wait);
    await page.waitForFunction(() => caches.keys().then((names) => names.length === 1), Wait);
    await page.reload();
    const title = await page.title();
    return title === 'squish, next' ? [] : [`after a new build the page is still "${title}"`];
  } finally {
    await context.close();
    if (site) await site.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

async function main() {
  const folder = siteFolder(process.argv.slice(2));
  const site = await serve(folder);
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
  const results = [];
  try {
    const page = await browser.newPage();
    const pageErrors = [];
    page.on('pageerror', (error) => pageErrors.push(error.message));
    await page.evaluateOnNewDocument(installCentreProbe);
    await page.evaluateOnNewDocument(recordQuickCopies);
    await page.setViewport({ ...Layouts[0], isMobile: true, hasTouch: true });
    await page.goto(site.url);
    for (const layout of Layouts) results.push([`canvas follows ${JSON.stringify(layout)}`, await canvasFollows(page, layout)]);
    results.push(['a restored context draws again', await restoredContextDrawsAgain(page)]);
    results.push(['a hidden page lets go of its finger', await hiddenPageLetsGoOfItsFinger(browser, page)]);
    results.push(['a page left alone rests', await aPageLeftAloneRests(page)]);
    results.push(['a hidden page copies its changes until written', await hiddenPageCopiesItsChangesUntilWritten(browser, page)]);
    results.push(['a screenshot downloads', await screenshotDownloads(browser, site.url)]);
    results.push(['a bad quick copy is not used', await aBadQuickCopyIsNotUsed(browser, site.url)]);
    results.push(['a stale quick copy is not used', await aStaleQuickCopyIsNotUsed(browser, site.url)]);
    results.push(['a page without storage runs from memory', await aPageWithoutStorageRunsFromMemory(browser, site.url)]);
    results.push(['controls keep off the notch', await controlsKeepOffTheNotch(browser, site.url)]);
    results.push(['the page is installable', await thePageIsInstallable(browser, site.url)]);
    results.push(['an offline reload starts', await anOfflineReloadStarts(browser, site.url)]);
    results.push(['a new build replaces the old', await aNewBuildReplacesTheOld(browser, folder)]);
    results.push(['no page errors', pageErrors]);
  } finally {
    await browser.close();
    await site.close();
  }
  for (const [name, problems] of results) {
    console.log(`${problems.length ? 'FAILED' : 'passed'}: ${name}`);
    for (const problem of problems) console.log(`  ${problem}`);
  }
  const failed = results.filter(([, problems]) => problems.length).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
