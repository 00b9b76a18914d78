// The browser version played in headless Chromium on a phone in landscape (844 × 390, touch):
// the same roads the headless tests take, through the page's real touch events, storage, history
// and visibility.
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {Game, launchBrowser, startServer, points, sleep} = require('./harness');

let server;
let browser;

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

async function toMenu(game) {
  return game.waitFor((s) => s.screen === 'HelloWorld' && Math.abs(s.scene.playButton.x - points.play[0]) < 1,
    'the Play button in place');
}

// Main menu → case map → level select of case 1 → its crime scene, each step by a touch.
async function toCrimeScene(game) {
  await toMenu(game);
  await game.touch(points.play);
  await game.waitForScreen('Map_Screen');
  await game.touch(points.case1Marker);
  await game.waitForScreen('LevelScene');
  await game.touch(points.stageButtons[0]);
  return game.waitFor((s) => s.screen === 'LevelScene1' && !s.fading && s.scene.touchesEnabled, 'the crime scene');
}


test('touches lead from the menu to the crime scene, and the body and five finds swap the panel', async () => {
  // Headless Chromium lets pages play sound untouched; a phone's browser does not. Its sound then
  // starts suspended, as here.
  const likeAPhone = () => {
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
      constructor(...args) {
        super(...args);
        this.suspend();
      }
    };
  };
  const game = await Game.open(browser, server.url, {beforeLoad: likeAPhone});
  try {
    const menu = await toMenu(game);
    assert.equal(menu.screen, 'HelloWorld');
    assert.ok(game.audio.includes('music BGM.mp3 loop'), 'the menu music starts');
    const sound = () => game.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    assert.equal(await sound(), 'suspended', 'browsers hold sound until the first touch');

    let scene = await toCrimeScene(game);
    assert.equal(await sound(), 'running', 'the first touch started the sound');
    assert.equal(scene.scene.bodyExamined, false);
    assert.equal(scene.scene.firstSetFound, 0);

    await game.touch(points.case1Body);
    scene = await game.waitFor((s) => s.scene.bodyExamined, 'the body examined');
    assert.equal(scene.scene.score, 0);

    // One touch is one press: a miss costs 5 once, not twice (no mouse copy of the finger).
    const before = game.audio.length;
    await game.touch(points.emptyPicture);
    scene = await game.waitFor((s) => s.scene.score !== 0, 'the miss counted');
    await sleep(200);
    scene = await game.state();
    assert.equal(scene.scene.score, -5);
    assert.deepEqual(game.audio.slice(before), ['effect Wrong_tap.wav']);

    const positions = scene.scene.objectPositions;
    for (let k = 0; k < 5; ++k) await game.touch(positions[k]);
    scene = await game.waitFor((s) => s.scene.firstSetFound === 5, 'five finds');
    assert.deepEqual(scene.scene.thumbnailOpacity.slice(0, 5).map((o) => o > 0), [true, true, true, true, true]);
    scene = await game.waitFor((s) => s.scene.firstSetFound === 1000, 'the panel swap');
    assert.deepEqual(scene.scene.thumbnailOpacity, [0, 0, 0, 0, 0, 255, 255, 255, 255, 255]);
    assert.ok(game.audio.includes('effect fire.mp3'));

    const shot = await game.screenshot('crime-scene-phone.png');
    assert.ok(require('node:fs').statSync(shot).size > 10000, 'the screenshot holds a picture');
    assert.deepEqual(game.logs.filter((l) => /missing|cannot/.test(l)), [], 'every picture and sound loaded');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test('a mouse click works as a touch where there is no touch screen', async () => {
  const game = await Game.open(browser, server.url);
  try {
    await toMenu(game);
    await game.click(points.play);
    const map = await game.waitForScreen('Map_Screen');
    assert.equal(map.screen, 'Map_Screen');
  } finally {
    await game.close();
  }
});

test('turned to portrait the picture is letterboxed and touches still land', async () => {
  const game = await Game.open(browser, server.url);
  try {
    await toMenu(game);
    await game.page.setViewport({width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2});
    await game.page.waitForFunction(() => innerWidth === 390);
    await sleep(300);
    // The canvas follows the page at the device's pixel ratio.
    const canvas = await game.page.evaluate(() => ({width: Module.canvas.width, height: Module.canvas.height}));
    assert.deepEqual(canvas, {width: 780, height: 1688});
    await game.screenshot('menu-portrait.png');
    await game.touch(points.play);
    await game.waitForScreen('Map_Screen');
  } finally {
    await game.close();
  }
});

test('at 300 KB/s the menu and the map never wait, and a case waits with a progress bar only for its own art', async (t) => {
  const slow = async (page) => page.emulateNetworkConditions({download: 300 * 1024, upload: 300 * 1024, latency: 20});
  const game = await Game.open(browser, server.url, {prepare: slow, wholePack: false});
  try {
    const since = (name) => game.page.evaluate((n) => window.fivecasesPacksInMs[n], name);
    const firstFrame = await game.page.evaluate(() => window.fivecasesFirstFrameMs);
    await toMenu(game);
    const waiting = () => game.page.evaluate(() => !document.getElementById('waiting').classList.contains('hidden'));
    const bar = () => game.page.evaluate(() => parseFloat(document.getElementById('waiting-fill').style.width));
    assert.equal(await waiting(), false, 'the main menu never waits');
    await game.touch(points.play);
    await game.waitForScreen('Map_Screen');
    await sleep(300);
    assert.equal(await waiting(), false, 'the map never waits');
    assert.equal(await since('case1'), undefined, 'case 1 still on the way');

    await game.touch(points.case1Marker);
    await game.waitForScreen('LevelScene');
    await sleep(300);
    assert.equal(await waiting(), true, 'the level select of case 1 waits for its art');
    assert.equal(await game.page.evaluate(() => document.getElementById('waiting-note').textContent),
      'Opening the files of case 1…');
    await game.screenshot('waiting-for-art.png');
    await game.touch(points.stageButtons[0]);
    await sleep(500);
    assert.equal((await game.state()).screen, 'LevelScene', 'the touch waited');
    const shown = [await bar()];
    for (let i = 0; i < 600 && await waiting(); ++i) {
      await sleep(100);
      shown.push(await bar());
    }
    assert.equal(await waiting(), false, 'case 1 came in');
    assert.ok(shown.some((w) => w > 0 && w < 100), `the bar moved: ${shown.join(' ')}`);
    assert.deepEqual(shown, shown.slice().sort((a, b) => a - b), 'the bar never goes back');
    const case1 = await since('case1');
    assert.ok(case1 !== undefined && (await since('shared')) !== undefined);
    assert.equal(await game.page.evaluate(() => window.fivecasesFullyLoadedMs), undefined, 'the other cases still on the way');
    t.diagnostic(`at 300 KB/s: first frame after ${Math.round(firstFrame)} ms, case 1 playable after ${Math.round(case1)} ms`);

    await game.touch(points.stageButtons[0]);
    await game.waitFor((s) => s.screen === 'LevelScene1' && !s.fading && s.scene.touchesEnabled, 'the crime scene');
    assert.deepEqual(game.logs.filter((l) => /missing|cannot/.test(l)), [], 'every picture of the stage was in');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test('a returning player who opens case 3 first gets its art ahead of cases 1 and 2', async (t) => {
  // Case 3 opens once case 2 is solved: that is in the page's storage before the game loads.
  const solvedCase2 = async (page) => {
    await page.goto(server.url + 'site.json');
    await page.evaluate(() => new Promise((resolve, reject) => {
      const request = indexedDB.open('fivecases', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('values');
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const tx = request.result.transaction('values', 'readwrite');
        tx.objectStore('values').put(10002, 'Case2Solve');
        tx.oncomplete = () => { request.result.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
    }));
    await page.emulateNetworkConditions({download: 300 * 1024, upload: 300 * 1024, latency: 20});
  };
  const game = await Game.open(browser, server.url, {prepare: solvedCase2, wholePack: false});
  try {
    const packsIn = () => game.page.evaluate(() => ({...window.fivecasesPacksInMs}));
    const waiting = () => game.page.evaluate(() => !document.getElementById('waiting').classList.contains('hidden'));
    await toMenu(game);
    await game.touch(points.play);
    await game.waitForScreen('Map_Screen');
    // Case 1's pack is on the way once the shared one is in.
    await game.page.waitForFunction(() => window.fivecasesPacksInMs.shared !== undefined, {timeout: 30000});
    await sleep(1000);
    const tapped = await game.page.evaluate(() => performance.now());
    await game.touch(points.case3Marker);
    const levels = await game.waitForScreen('LevelScene');
    assert.equal(levels.scene.shownCase, 3);
    await sleep(300);
    assert.equal(await waiting(), true);
    for (let i = 0; i < 600 && await waiting(); ++i) await sleep(100);
    const order = await packsIn();
    assert.ok(order.case3 !== undefined, 'case 3 came in');
    assert.equal(order.case1, undefined, 'case 1 waited for case 3');
    assert.equal(order.case2, undefined);
    t.diagnostic(`at 300 KB/s case 3 was in ${Math.round(order.case3 - tapped)} ms after its marker was touched`);

    await game.touch(points.stageButtons[0]);
    await game.waitFor((s) => s.screen === 'LevelScene3' && !s.fading && s.scene.touchesEnabled, 'the first stage of case 3');
    assert.deepEqual(game.logs.filter((l) => /missing|cannot/.test(l)), [], 'every picture of the stage was in');
    // Case 1 goes on from where it stopped, whole, and the rest follows (at full speed now).
    await game.page.emulateNetworkConditions({download: -1, upload: -1, latency: 0});
    await game.page.waitForFunction(() => window.fivecasesFullyLoadedMs !== undefined, {timeout: 60000});
    const all = await packsIn();
    assert.ok(all.case1 < all.case2, JSON.stringify(all));
    const case1Whole = await game.page.evaluate(async () => {
      const site = await (await fetch('site.json')).json();
      const pack = site.packs.find((p) => p.name === 'case1');
      const bytes = new Uint8Array(await (await fetch(pack.file)).arrayBuffer());
      return pack.files.every((f) => {
        const got = Module.FS.readFile(f.path);
        return got.length === f.size && got.every((b, i) => b === bytes[f.offset + i]);
      });
    });
    assert.ok(case1Whole, 'every file of case 1 as the server has it');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test('a hidden page stops the clock and the music, and a visible one resumes both', async () => {
  const game = await Game.open(browser, server.url);
  try {
    await toCrimeScene(game);
    await game.touch(points.case1Body);
    await game.waitFor((s) => s.scene.bodyExamined, 'the body examined');
    await sleep(1200);
    const heard = game.audio.length;

    const other = await game.context.newPage();
    await other.bringToFront();
    await game.page.waitForFunction(() => document.visibilityState === 'hidden');
    const hidden = await game.state();
    await sleep(2500);
    const stillHidden = await game.state();
    assert.equal(hidden.paused, true);
    assert.equal(stillHidden.scene.secondsLeft, hidden.scene.secondsLeft, 'the clock stands still while hidden');
    assert.deepEqual(game.audio.slice(heard), ['pause-music']);

    await game.page.bringToFront();
    await game.page.waitForFunction(() => document.visibilityState === 'visible');
    const back = await game.waitFor((s) => s.scene.secondsLeft < hidden.scene.secondsLeft - 1, 'the clock running again');
    assert.equal(back.paused, false);
    assert.deepEqual(game.audio.slice(heard), ['pause-music', 'resume-music']);
    await other.close();
  } finally {
    await game.close();
  }
});

test('the browser back button leads from a stage to the map, and from the menu out of the game', async () => {
  const game = await Game.open(browser, server.url);
  const came = 'about:blank';  // where a new tab starts, before the game
  try {
    await game.reload();  // a reload must not add a second back-button entry
    await toCrimeScene(game);
    await game.page.goBack();
    const map = await game.waitForScreen('Map_Screen');
    assert.equal(map.screen, 'Map_Screen');
    await game.page.keyboard.press('Escape');  // the map's back key: the main menu
    await game.waitForScreen('HelloWorld');
    const ended = game.errors.length;
    await game.page.goBack();
    // The game ends on the menu's back key, and the page steps back past its own entries.
    for (let i = 0; i < 100 && game.page.url() !== came; ++i) await sleep(50);
    assert.equal(game.page.url(), came);
    assert.equal(game.errors.length, ended);
  } finally {
    await game.close();
  }
});

test('closing the tab right after the write, or a reload, keeps the stage the crime scene unlocked', async () => {
  const game = await Game.open(browser, server.url);
  try {
    let scene = await toCrimeScene(game);
    await game.touch(points.case1Body);
    scene = await game.waitFor((s) => s.scene.bodyExamined, 'the body examined');
    const positions = scene.scene.objectPositions;
    for (let k = 0; k < 5; ++k) await game.touch(positions[k]);
    await game.waitFor((s) => s.scene.firstSetFound === 1000, 'the panel swap');
    for (let k = 5; k < 10; ++k) await game.touch(positions[k]);
    scene = await game.waitFor((s) => s.scene.popup === 'inventory', 'the inventory');
    assert.deepEqual(scene.keys, {lvl_1_2: 1002});

    await game.reopen();
    const menu = await toMenu(game);
    assert.deepEqual(menu.keys, {lvl_1_2: 1002}, 'the store came back from IndexedDB');
    await game.reload();
    await toMenu(game);
    await game.touch(points.play);
    await game.waitForScreen('Map_Screen');
    await game.touch(points.case1Marker);
    const levels = await game.waitForScreen('LevelScene');
    assert.deepEqual(levels.scene.locksVisible[0], [false, true, true]);
  } finally {
    await game.close();
  }
});

test('a browser that refuses storage plays on in memory and says so once', async () => {
  const refuse = () => {
    Object.defineProperty(window, 'indexedDB', {get() { throw new DOMException('storage is off', 'SecurityError'); }});
  };
  const game = await Game.open(browser, server.url, {beforeLoad: refuse});
  try {
    await toCrimeScene(game);
    const lines = game.logs.filter((l) => l.startsWith('store:'));
    assert.equal(lines.length, 1, lines.join('\n'));
    assert.match(lines[0], /storage is off/);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test('the first visit stays in budget, the page can be installed, and the second visit downloads nothing and plays offline', async (t) => {
  const fs = require('node:fs');
  const path = require('node:path');
  const zlib = require('node:zlib');
  const {siteDir} = require('./harness');
  const site = JSON.parse(fs.readFileSync(path.join(siteDir, 'site.json'), 'utf8'));
  const gzipped = (file) => zlib.gzipSync(fs.readFileSync(path.join(siteDir, file)), {level: 9}).length;
  const program = gzipped(site.program.wasm.file) + gzipped(site.program.js.file);
  assert.ok(program <= 2.5e6, `gzipped wasm + js: ${program} bytes`);

  const game = await Game.open(browser, server.url, {ownProfile: false});
  try {
    // What went over the wire before the menu's first frame (the navigation included).
    const first = await game.page.evaluate(() => {
      const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
      const before = entries.filter((e) => e.responseEnd <= window.fivecasesFirstFrameMs);
      return {bytes: before.reduce((n, e) => n + e.transferSize, 0), firstFrameMs: window.fivecasesFirstFrameMs,
        allLoadedMs: window.fivecasesFullyLoadedMs};
    });
    assert.ok(first.bytes <= 5e6, `downloaded before the menu: ${first.bytes} bytes`);
    t.diagnostic(`gzipped program ${program} B; before the first frame ${first.bytes} B in ${Math.round(first.firstFrameMs)} ms; ` +
      `whole pack in at ${Math.round(first.allLoadedMs)} ms`);

    await game.page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null,
      {timeout: 30000});
    // What Chromium asks of a page before it offers to add it to the home screen.
    const cdp = await game.page.createCDPSession();
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await (await fetch(server.url + 'manifest.webmanifest')).json();
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'landscape');

    const fromNetwork = [];
    game.page.on('response', (r) => { if (!r.fromServiceWorker() && !r.url().startsWith('data:')) fromNetwork.push(r.url()); });
    await game.reload();
    await toMenu(game);
    assert.deepEqual(fromNetwork, [], 'the second visit is served from the offline copy');

    await game.page.setOfflineMode(true);
    await game.reload();
    await toCrimeScene(game);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
