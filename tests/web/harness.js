// Drives the browser version in headless Chromium on a phone-sized touch screen: serves
// build-web/site, opens the game in a fresh browser profile per test, taps world points through
// the letterbox, and reads window.fivecasesState() (scripted play's `state` report).
'use strict';

const {spawn} = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');
const siteDir = path.join(root, 'build-web', 'site');
const shotDir = path.join(root, 'build-web', 'test-shots');
const world = {width: 1024, height: 768};
const phone = {width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2, isLandscape: true};

function findChromium() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (bash web/install-web-deps.sh installs it)');
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function startServer() {
  if (!fs.existsSync(path.join(siteDir, 'index.html'))) throw new Error('no site: run bash tools/web.sh --build-only');
  const port = await freePort();
  const child = spawn('python3', [path.join(root, 'web', 'serve.py'), siteDir, '--port', String(port), '--bind', '127.0.0.1'],
    {stdio: ['ignore', 'pipe', 'inherit'], env: {...process.env, FIVECASES_SERVE_QUIET: '1'}});
  await new Promise((resolve, reject) => {
    child.stdout.once('data', resolve);
    child.once('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
  return {url: `http://127.0.0.1:${port}/`, stop: () => child.kill()};
}

async function launchBrowser() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: findChromium(), headless: true, args});
}

// One game in a page of its own browser profile (its own IndexedDB and service worker).
class Game {
  constructor(context, page, url) {
    this.context = context;
    this.page = page;
    this.url = url;
    this.logs = [];
    this.errors = [];
    this.audio = [];  // every audio call reported so far, in order
    page.on('console', (m) => this.logs.push(m.text()));
    page.on('pageerror', (e) => this.errors.push(e.message));
  }

  // beforeLoad runs in the page before its own scripts; prepare(page) before the page is opened;
  // wholePack false returns at the first frame, with the stages' art still on the way.
  // ownProfile false plays in the browser's default profile, which (unlike a fresh one, which is
  // incognito) may install pages.
  static async open(browser, url, {beforeLoad, prepare, wholePack = true, ownProfile = true} = {}) {
    const context = ownProfile ? await browser.createBrowserContext() : browser.defaultBrowserContext();
    const page = await context.newPage();
    await page.setViewport(phone);
    const game = new Game(context, page, url);
    if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
    if (prepare) await prepare(page);
    await game.load(() => page.goto(url), wholePack);
    return game;
  }

  async load(loading = () => this.page.goto(this.url), wholePack = true) {
    await loading();
    await this.page.waitForFunction(() => window.fivecasesFirstFrameMs !== undefined, {timeout: 60000});
    if (wholePack) await this.page.waitForFunction(() => window.fivecasesFullyLoadedMs !== undefined, {timeout: 60000});
  }

  // Closes the tab at once and opens the game again in a new tab of the same profile.
  async reopen() {
    const closing = this.page;
    this.page = await this.context.newPage();
    await this.page.setViewport(phone);
    this.page.on('console', (m) => this.logs.push(m.text()));
    this.page.on('pageerror', (e) => this.errors.push(e.message));
    await closing.close();
    await this.load();
  }

  async reload() {
    await this.load(() => this.page.reload());
  }

  async close() {
    if (this.context.id) {
      await this.context.close();
    } else {
      await this.page.close();
    }
  }

  // The state report; its audio calls are also kept in this.audio.
  async state() {
    const state = await this.page.evaluate(() => window.fivecasesState());
    if (state) this.audio.push(...state.audio);
    return state;
  }

  async waitFor(test, what, timeoutMs = 20000) {
    const until = Date.now() + timeoutMs;
    let last;
    while (Date.now() < until) {
      last = await this.state();
      if (last && test(last)) return last;
      await sleep(50);
    }
    throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last).slice(0, 800)}`);
  }

  async waitForScreen(screen) {
    return this.waitFor((s) => s.screen === screen && !s.fading, `the screen ${screen}`);
  }

  // Page pixels of a world point (origin bottom left) through the letterbox.
  async toPage(point) {
    const view = await this.page.evaluate(() => ({width: innerWidth, height: innerHeight}));
    const scale = Math.min(view.width / world.width, view.height / world.height);
    const left = (view.width - world.width * scale) / 2;
    const top = (view.height - world.height * scale) / 2;
    return {x: left + point[0] * scale, y: top + (world.height - point[1]) * scale};
  }

  async touch(point) {
    const at = await this.toPage(point);
    await this.page.touchscreen.tap(at.x, at.y);
  }

  async click(point) {
    const at = await this.toPage(point);
    await this.page.mouse.click(at.x, at.y);
  }

  async screenshot(name) {
    fs.mkdirSync(shotDir, {recursive: true});
    const file = path.join(shotDir, name);
    await this.page.screenshot({path: file});
    return file;
  }
}

// Points of the game's picture, as the headless tests use them.
const points = {
  play: [518.971497, 346.953766],
  case1Marker: [240.435715, 437.826477],
  case3Marker: [541.993652, 272.131714],
  stageButtons: [[290, 412], [723, 412], [290, 175], [723, 175]],
  case1Body: [452.174805, 292.073456],
  emptyPicture: [512, 700],
  popupMiddle: [512, 235],
};

module.exports = {Game, launchBrowser, startServer, points, sleep, siteDir, shotDir};
