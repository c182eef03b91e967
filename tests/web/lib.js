// SPDX-License-Identifier: MIT
// What the browser tests share: a local server for the built folder, Debian's Chromium
// driven by playwright-core, emulated device motion, screenshots read as pixels, and a
// player who finds the game's buttons and pieces by their colours and steers the ball by
// tilting the (emulated) phone. Nothing here reads the game's insides: it sees the page as
// a player does.
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { serve } = require('./serve');
const { decodePng } = require('./png');

const ROOT = path.resolve(__dirname, '..', '..');
const SITE = process.env.TILTWICK_WEB_SITE || path.join(ROOT, 'build', 'web', 'site');
const SHOTS = process.env.TILTWICK_WEB_SHOTS || path.join(ROOT, 'build', 'web-test');
const CHROMIUM = process.env.TILTWICK_CHROMIUM || '/usr/bin/chromium';

// The game's colours (src/scenes/Palette.h, UiStyle.h).
const COLOURS = {
  ball: [74, 158, 255],      // also Make on the front screen
  open: [30, 100, 205],      // the open level's button, deeper under its light number
  exit: [255, 96, 104],
  key: [84, 226, 238],       // also the Keys mode button
  accent: [255, 196, 76],    // Play, Classic, completed levels
  wall: [255, 255, 255],
  locked: [40, 44, 62],      // a locked level's button
};

// Breaches of the Content-Security-Policy seen on any page since the last look.
const cspViolations = [];

async function startServer() {
  if (!fs.existsSync(path.join(SITE, 'index.html'))) {
    throw new Error(`no built game in ${SITE}: run scripts/web first`);
  }
  const server = await serve(SITE, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

async function launch() {
  // Never a downloaded browser: Debian's. Playwright adds --no-sandbox itself (it cannot
  // sandbox as root). SwiftShader gives WebGL without a GPU.
  return chromium.launch({
    executablePath: CHROMIUM,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
           '--autoplay-policy=user-gesture-required'],
  });
}

// A page of the game with device motion emulated from before the first load; with
// `options.context`, another page in that browser context (a second tab of the same site).
async function openGame(browser, url, options = {}) {
  const context = options.context || await browser.newContext({
    viewport: options.viewport || { width: 390, height: 844 },
    deviceScaleFactor: options.scale || 1,
    hasTouch: !!options.touch,
    isMobile: !!options.touch,
  });
  await context.grantPermissions(['accelerometer', 'gyroscope'], { origin: url });
  const page = await context.newPage();
  // Every breach of the page's Content-Security-Policy is reported, and fails the test
  // that caused it (run.js), unless the test made it on purpose.
  await page.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (e) => {
      console.error(`csp violation: ${e.effectiveDirective} ${e.blockedURI || 'inline'}`);
    });
  });
  // A script run before the page's own, in this page only (a stand-in for a browser API).
  if (options.init) await page.addInitScript(options.init);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (/^csp violation|Content Security Policy/.test(m.text())) cspViolations.push(m.text());
  });
  const cdp = await context.newCDPSession(page);
  // `options.noSensor`: a phone without motion sensors, whose page never hears of motion.
  for (const type of ['accelerometer', 'linear-acceleration', 'gyroscope']) {
    const sensor = { enabled: true, type };
    if (options.noSensor) sensor.metadata = { available: false };
    await cdp.send('Emulation.setSensorOverrideEnabled', sensor);
  }
  const motion = new Motion(cdp);
  if (!options.noSensor) await motion.flat();
  await page.goto(url + (options.query || ''));
  return { context, page, cdp, motion, errors, touch: !!options.touch, scale: options.scale || 1 };
}

// The phone's tilt, given as the pull the game should feel in its screen frame (x right,
// y up, in g). The browser reports the push that holds the phone up, in m/s^2.
class Motion {
  constructor(cdp) {
    this.cdp = cdp;
  }
  async pull(x, y) {
    const g = 9.80665;
    const flat = Math.sqrt(Math.max(0, 1 - x * x - y * y));
    await this.cdp.send('Emulation.setSensorOverrideReadings', {
      type: 'accelerometer', reading: { xyz: { x: -x * g, y: -y * g, z: flat * g } },
    });
  }
  async flat() {
    await this.pull(0, 0);
    for (const type of ['linear-acceleration', 'gyroscope']) {
      await this.cdp.send('Emulation.setSensorOverrideReadings',
                          { type, reading: { xyz: { x: 0, y: 0, z: 0 } } });
    }
  }
}

// Until `fn(arg)`, run in the page, is true: asked again after every frame the page draws.
// Playwright's own waitForFunction evaluates its test as a string, which the page's
// Content-Security-Policy rightly refuses.
async function until(page, fn, arg, options = {}) {
  const end = Date.now() + (options.timeout || 30000);
  for (;;) {
    const value = await page.evaluate(fn, arg);
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${fn.toString().slice(0, 120)}`);
    await page.evaluate(() => new Promise((resolve) => {
      requestAnimationFrame(() => resolve());
      setTimeout(resolve, 100);  // a hidden page draws no frames
    }));
  }
}

async function waitForGate(page) {
  await until(page, () => !document.getElementById('gate-button').disabled, null,
                             { timeout: 30000 });
}

// Until the gate says another page holds the save, or the game is ready to start.
async function waitForGateOrNotice(page) {
  await until(page, () => document.getElementById('gate').classList.contains('elsewhere') ||
                                   !document.getElementById('gate-button').disabled, null,
                             { timeout: 30000 });
  return page.evaluate(() => document.getElementById('gate').classList.contains('elsewhere'));
}

async function passGate(game) {
  await waitForGate(game.page);
  if (game.touch) await game.page.tap('#gate-button');
  else await game.page.click('#gate-button');
  await until(game.page, () => Module.tiltwickPage.started);
}

// The page as pixels: CSS pixels times `scale`. Straight through the DevTools protocol: Playwright's
// own screenshot waits for more than a running game needs and takes twice as long.
async function look(game, scale = 1) {
  const { width, height } = game.page.viewportSize();
  const shot = await game.cdp.send('Page.captureScreenshot', {
    format: 'png', optimizeForSpeed: true,
    clip: { x: 0, y: 0, width, height, scale },
  });
  return decodePng(Buffer.from(shot.data, 'base64'));
}

function near(img, i, colour, tolerance) {
  return Math.abs(img.rgba[i] - colour[0]) <= tolerance &&
         Math.abs(img.rgba[i + 1] - colour[1]) <= tolerance &&
         Math.abs(img.rgba[i + 2] - colour[2]) <= tolerance;
}

// Connected regions of one colour, largest first: {count, x, y (centre), box}.
function regions(img, colour, tolerance = 24, minCount = 20) {
  const { width, height } = img;
  const seen = new Uint8Array(width * height);
  const found = [];
  for (let start = 0; start < width * height; start++) {
    if (seen[start] || !near(img, start * 4, colour, tolerance)) continue;
    const stack = [start];
    seen[start] = 1;
    let count = 0;
    let sx = 0;
    let sy = 0;
    let x0 = width, y0 = height, x1 = 0, y1 = 0;
    while (stack.length) {
      const p = stack.pop();
      const x = p % width;
      const y = (p - x) / width;
      count++;
      sx += x;
      sy += y;
      x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
      const next = [x > 0 ? p - 1 : -1, x < width - 1 ? p + 1 : -1, y > 0 ? p - width : -1,
                    y < height - 1 ? p + width : -1];
      for (const q of next) {
        if (q >= 0 && !seen[q] && near(img, q * 4, colour, tolerance)) {
          seen[q] = 1;
          stack.push(q);
        }
      }
    }
    if (count >= minCount) found.push({ count, x: sx / count, y: sy / count, box: [x0, y0, x1, y1] });
  }
  return found.sort((a, b) => b.count - a.count);
}

async function tap(game, x, y) {
  if (game.touch) await game.page.touchscreen.tap(x, y);
  else await game.page.mouse.click(x, y);
}

// Waits (in page frames, not wall time) until `test(img)` answers something.
async function waitFor(game, test, what, tries = 150) {
  for (let i = 0; i < tries; i++) {
    const img = await look(game);
    const answer = test(img);
    if (answer) return answer;
    await game.page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}

// A region shaped like a button: not a thin bar (a loading bar may share a button's
// colour).
function buttonLike(r) {
  const w = r.box[2] - r.box[0] + 1;
  const h = r.box[3] - r.box[1] + 1;
  return h >= 15 && w / h < 8 && r.count > 0.6 * w * h;
}

function buttons(img, colour) {
  return regions(img, colour, 16, 300).filter(buttonLike);
}

// Taps the largest button of a colour once `ready(img)` says the screen is the right one,
// and again (a tap during a screen's opening animation may land nowhere) until `after(img)`
// says the tap took.
async function tapButton(game, colour, what, ready = () => true, after = null) {
  for (let attempt = 0; attempt < 4; attempt++) {
    const region = await waitFor(game, (img) => {
      if (!ready(img)) return null;
      return buttons(img, colour)[0] || null;
    }, what);
    await tap(game, region.x, region.y);
    if (!after) return region;
    for (let i = 0; i < 30; i++) {
      if (after(await look(game))) return region;
      await game.page.waitForTimeout(100);
    }
  }
  throw new Error(`tapping ${what} did nothing`);
}

// How many pixels of the picture are near a colour.
function countColour(img, colour, tolerance) {
  let n = 0;
  for (let i = 0; i < img.rgba.length; i += 4) if (near(img, i, colour, tolerance)) n++;
  return n;
}

const screens = {
  front: (img) => buttons(img, COLOURS.accent).length > 0 && buttons(img, COLOURS.key).length === 0,
  modes: (img) => buttons(img, COLOURS.key).length > 0 && buttons(img, COLOURS.accent).length > 0,
  grid: (img) => buttons(img, COLOURS.locked).length >= 10,
  // The level grid again, at any size of look: a dozen or more locked buttons.
  levelOver: (img) => regions(img, COLOURS.locked, 6, 40).filter((r) => {
    const w = r.box[2] - r.box[0] + 1;
    const h = r.box[3] - r.box[1] + 1;
    return w >= h && w <= 4 * h && r.count > 0.6 * w * h;
  }).length >= 10,
  play: (img) => regions(img, COLOURS.wall, 8, 3000).length > 0 &&
                 buttons(img, COLOURS.locked).length < 10,
};

// From the front screen to a mode's level grid, by taps.
async function openMode(game, mode) {
  await tapButton(game, COLOURS.accent, 'Play on the front screen', screens.front, screens.modes);
  await tapButton(game, mode === 'keys' ? COLOURS.key : COLOURS.accent, `the ${mode} button`,
                  screens.modes, (img) => !screens.modes(img));
  return waitFor(game, screens.grid, `the ${mode} level grid`);
}

// Taps the open level on the grid and waits for its board.
async function playOpenLevel(game) {
  return tapButton(game, COLOURS.open, 'the open level', screens.grid, screens.play);
}

// The grid's open level (blue) and completed ones (gold), in reading order.
function gridState(img) {
  const order = (a, b) => (Math.abs(a.y - b.y) > 8 ? a.y - b.y : a.x - b.x);
  const locked = buttons(img, COLOURS.locked).sort((a, b) => a.count - b.count);
  // A level's button is the size of the locked ones: not Next, not the legend's swatches.
  const size = locked.length ? locked[locked.length >> 1].count : 0;
  const inGrid = (list) => list.filter((r) => r.count > 0.6 * size && r.count < 1.6 * size)
    .sort(order);
  return { open: inGrid(buttons(img, COLOURS.open)), done: inGrid(buttons(img, COLOURS.accent)),
           locked: inGrid(locked) };
}

async function shot(page, name) {
  fs.mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: path.join(SHOTS, name + '.png') });
}

// The names of the files the browser holds for the game's data directory.
async function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve([]);
        return;
      }
      const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => {
        db.close();
        resolve(keys.result);
      };
      keys.onerror = () => reject(keys.error);
    };
  }));
}

module.exports = {
  storedFiles,
  cspViolations, until, COLOURS, SITE, SHOTS, startServer, launch, openGame, passGate, waitForGate,
  waitForGateOrNotice, look, regions,
  tap, tapButton, waitFor, shot, Motion, buttons, screens, openMode, playOpenLevel, gridState,
};
