// SPDX-License-Identifier: MIT
// The browser build played in headless Chromium: both modes won by emulated device motion
// and remembered across a reload, two tabs on one save, the screen kept on in play, a
// phone-sized touch page, steering by touch on a phone without sensors, the browser's
// reduced-motion preference, a hidden page pausing the level, and a second visit with the
// network cut, the browser's languages choosing the game's; the save under attack is in
// saves.js, a shared level's link (and one kept, then exported) in share.js, a best run
// watched after a reload in watch.js. Screenshots
// of every step go to build/web-test/.
//   node tests/web/run.js [NAME...]     (scripts/test runs them all after scripts/web)
'use strict';
const L = require('./lib');
const { steer } = require('./steer');
const { update } = require('./update');

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Plays the open level of a mode to its end by tilt alone; the level grid comes back with
// the level done. `targets`: what the ball goes for, in order.
async function winOpenLevel(game, name, targets) {
  await L.playOpenLevel(game);
  await L.shot(game.page, `${name}-2-level`);
  const log = process.env.TILTWICK_WEB_STEER_LOG ? (s) => console.log(JSON.stringify(s)) : undefined;
  const won = await steer(game, targets, L.screens.levelOver, { seconds: 60, log });
  check(won, `${name}: the ball never finished the level`);
  await game.page.waitForTimeout(500);
  await L.shot(game.page, `${name}-3-complete`);
  const grid = L.gridState(await L.look(game));
  check(grid.done.length === 1, `${name}: the level ended without being completed (out of time?)`);
}

async function secondLevelOpenAfterReload(game, name) {
  await game.page.reload();
  await L.passGate(game);
  await L.openMode(game, name);
  await game.page.waitForTimeout(300);
  const img = await L.look(game);
  await L.shot(game.page, `${name}-4-after-reload`);
  const grid = L.gridState(img);
  check(grid.done.length === 1, `${name}: after a reload ${grid.done.length} levels show done, not 1`);
  check(grid.open.length === 1, `${name}: after a reload ${grid.open.length} levels show open, not 1`);
  const [done, open] = [grid.done[0], grid.open[0]];
  // Level 2 is the one after level 1 in reading order.
  check(open.y > done.y + 8 || (Math.abs(open.y - done.y) <= 8 && open.x > done.x),
        `${name}: the open level is not the one after the completed one`);
}

// The page holds off: the gate says another page has the save, and the game never started
// (main has not run, no frame was drawn), so it has read nothing of the save.
async function checkWaiting(game, name) {
  check(await L.waitForGateOrNotice(game.page), `${name}: the second page did not say the game is open elsewhere`);
  const state = await game.page.evaluate(() => ({
    text: document.getElementById('gate-notice').innerText,
    started: !!Module.calledRun || Module.tiltwickPage.frames > 0,
    button: getComputedStyle(document.getElementById('gate-button')).display,
  }));
  check(/already open in another tab or window/.test(state.text), `${name}: the notice reads "${state.text}"`);
  check(!state.started, `${name}: the second page started the game while the first held the save`);
  check(state.button === 'none', `${name}: the second page still offers "Tap to play"`);
}

// The first page has gone: the second one starts by itself, reading the save as it is now.
async function startsAfterFirstCloses(first, second, name) {
  await first.page.close();
  await L.passGate(second);
  await L.waitFor(second, L.screens.front, `${name}: the front screen in the second page`);
}

// A stand-in for the screen wake lock that keeps count and, like a browser, drops the lock
// when the page is hidden.
function fakeWakeLock() {
  const log = { requests: 0, held: [] };
  window.tiltwickWakeLog = log;
  const drop = (sentinel) => {
    if (sentinel.released) return;
    sentinel.released = true;
    log.held = log.held.filter((s) => s !== sentinel);
    sentinel.dispatchEvent(new Event('release'));
  };
  Object.defineProperty(navigator, 'wakeLock', {
    configurable: true,
    value: {
      request(type) {
        log.requests++;
        if (type !== 'screen' || document.visibilityState !== 'visible') {
          return Promise.reject(new DOMException('not now', 'NotAllowedError'));
        }
        const sentinel = new EventTarget();
        sentinel.type = type;
        sentinel.released = false;
        sentinel.release = () => Promise.resolve(drop(sentinel));
        log.held.push(sentinel);
        return Promise.resolve(sentinel);
      },
    },
  });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') log.held.slice().forEach(drop);
  }, true);
}

async function setVisibility(page, state) {
  await page.evaluate((state) => {
    Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
    Object.defineProperty(document, 'hidden', { value: state === 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}

async function playMode(browser, url, name, targets) {
  const game = await L.openGame(browser, url);
  try {
    await L.passGate(game);
    await L.openMode(game, name);
    const grid = L.gridState(await L.look(game));
    check(grid.open.length === 1 && grid.done.length === 0, `${name}: a fresh game is not at level 1`);
    await L.shot(game.page, `${name}-1-grid`);
    await winOpenLevel(game, name, targets);
    await secondLevelOpenAfterReload(game, name);
    check(game.errors.length === 0, `${name}: the page reported errors: ${game.errors.join('; ')}`);
  } finally {
    await game.context.close();
  }
}

const tests = {
  // The browser's own languages choose the game's: the first one the game has, else
  // English; the page's <html lang> says which.
  async language(browser, url) {
    const cases = [[['ja-JP', 'pt-BR', 'de'], 'pt_BR'], [['ru-RU', 'ru'], 'ru'], [['ja'], 'en']];
    for (const [wanted, code] of cases) {
      const init = `Object.defineProperty(Navigator.prototype, 'languages', ` +
                   `{ get: () => ${JSON.stringify(wanted)} });`;
      const game = await L.openGame(browser, url, { init });
      try {
        await L.passGate(game);
        await L.until(game.page, () => Module.tiltwickPage.language !== undefined);
        const [chosen, lang] = await game.page.evaluate(
            () => [Module.tiltwickPage.language, document.documentElement.lang]);
        check(chosen === code, `language: ${wanted.join(', ')} chose ${chosen}, not ${code}`);
        check(lang === code.replace('_', '-'), `language: the page says lang="${lang}" for ${code}`);
        await game.page.waitForTimeout(300);
        await L.shot(game.page, `language-${code}`);
        check(game.errors.length === 0, `language: the page reported errors: ${game.errors.join('; ')}`);
      } finally {
        await game.context.close();
      }
    }
  },

  // Level 1 of Classic won by tilting, and the progress kept across a reload.
  async classic(browser, url) {
    await playMode(browser, url, 'classic', ['exit']);
  },

  // The same in Keys: the key first, then the exit it opens.
  async keys(browser, url) {
    await playMode(browser, url, 'keys', ['key', 'exit']);
  },

  // Two tabs of the game: the second waits while the first holds the save, even while the
  // first wins a level, and once the first is closed it starts with that level done.
  async tabs(browser, url) {
    const first = await L.openGame(browser, url);
    try {
      await L.passGate(first);
      await L.openMode(first, 'classic');
      const second = await L.openGame(browser, url, { context: first.context });
      await checkWaiting(second, 'tabs');
      await L.shot(second.page, 'tabs-1-second-waits');
      // Back to the first tab to play (a page in the background is slow to look at).
      await first.page.bringToFront();
      await winOpenLevel(first, 'tabs', ['exit']);
      // The first page's save is in storage (its copies are done) before it goes.
      await L.until(first.page, () => Module.tiltwickPage.persisted > 0);
      await checkWaiting(second, 'tabs after the win');
      check(await first.page.evaluate(() => tiltwickSaveLock.kind) === 'web-locks',
            'the save was not held by a Web Lock');
      await startsAfterFirstCloses(first, second, 'tabs');
      await L.openMode(second, 'classic');
      await L.shot(second.page, 'tabs-4-second-grid');
      const grid = L.gridState(await L.look(second));
      check(grid.done.length === 1 && grid.open.length === 1,
            `tabs: the second page shows ${grid.done.length} levels done and ${grid.open.length} open, not 1 and 1`);
      const errors = first.errors.concat(second.errors);
      check(errors.length === 0, `tabs: the pages reported errors: ${errors.join('; ')}`);
    } finally {
      await first.context.close();
    }
  },

  // A page that goes away in the very moment the game saves (the player closes the tab as
  // a level starts, which saves) still has that save stored: the copy into IndexedDB is
  // made and committed within the save itself.
  async leave(browser, url) {
    const game = await L.openGame(browser, url);
    try {
      await L.passGate(game);
      await L.openMode(game, 'classic');
      check(!(await L.storedFiles(game.page)).includes('/save/prefs.json'), 'leave: a fresh game already has a save');
      await game.page.evaluate(() => {
        const persist = Module.tiltwickPersist;
        Module.tiltwickPersist = function () {
          persist();
          if (location.protocol !== 'about:') location.href = 'about:blank';
        };
      });
      // Tapped again if a tap during the grid's opening lands nowhere.
      let gone = false;
      for (let attempt = 0; attempt < 4 && !gone; attempt++) {
        const level = await L.waitFor(game, (img) => L.buttons(img, L.COLOURS.open)[0], 'the open level');
        await L.tap(game, level.x, level.y);
        gone = await game.page.waitForURL('about:blank', { timeout: 5000 }).then(() => true, () => false);
      }
      check(gone, 'leave: starting the level saved nothing');
      await game.page.goto(url + 'DejaVu-LICENSE.txt');  // the site, without the game
      const files = await L.storedFiles(game.page);
      check(files.includes('/save/prefs.json'), `leave: the save was lost (stored: ${files.join(', ') || 'nothing'})`);
    } finally {
      await game.context.close();
    }
  },

  // A browser without Web Locks: a claim in localStorage keeps the second page waiting until
  // the first is closed; a page whose claim another took over stops and says so.
  async claim(browser, url) {
    const init = () => { delete Navigator.prototype.locks; };
    const first = await L.openGame(browser, url, { init });
    try {
      await L.passGate(first);
      check(await first.page.evaluate(() => tiltwickSaveLock.kind) === 'claim',
            'claim: the page without Web Locks did not fall back to the claim');
      const second = await L.openGame(browser, url, { context: first.context, init });
      await checkWaiting(second, 'claim');
      await startsAfterFirstCloses(first, second, 'claim');
      // Another page's fresh claim (as when this one was suspended long enough): the game
      // here stops writing and covers itself.
      await second.page.evaluate(() => localStorage.setItem('tiltwick-save',
        JSON.stringify({ id: 'another page', at: Date.now() })));
      await L.until(second.page, () => getComputedStyle(document.getElementById('elsewhere')).display !== 'none',
                                        null, { timeout: 30000 });
      check(!(await second.page.evaluate(() => tiltwickSaveLock.mayWrite())),
            'claim: the page that lost its claim may still write the save');
      await L.shot(second.page, 'claim-1-taken-over');
      check(second.errors.length === 0, `claim: the page reported errors: ${second.errors.join('; ')}`);
    } finally {
      await first.context.close();
    }
  },

  // The screen stays on in play: a wake lock is asked for, and asked for again when the
  // page comes back after being hidden (the browser drops it then).
  async awake(browser, url) {
    const game = await L.openGame(browser, url, { init: fakeWakeLock });
    try {
      await L.passGate(game);
      await L.openMode(game, 'classic');
      await L.playOpenLevel(game);
      const held = () => tiltwickWakeLog.held.length === 1;
      await L.until(game.page, held, null, { timeout: 30000 });
      await setVisibility(game.page, 'hidden');
      check(await game.page.evaluate(() => tiltwickWakeLog.held.length) === 0, 'awake: the fake did not drop the lock');
      await setVisibility(game.page, 'visible');
      await L.until(game.page, held, null, { timeout: 30000 });
      const requests = await game.page.evaluate(() => tiltwickWakeLog.requests);
      check(requests === 2, `awake: ${requests} wake lock requests, not 2 (one in play, one on coming back)`);
      check(game.errors.length === 0, `awake: the page reported errors: ${game.errors.join('; ')}`);
    } finally {
      await game.context.close();
    }
  },

  // A phone: 390 x 844 CSS pixels at 3 device pixels each, touch only. The canvas is drawn
  // in device pixels, and taps reach the buttons. This browser has no wake lock: the game
  // plays on without one, and without an error.
  async phone(browser, url) {
    const init = () => { delete Navigator.prototype.wakeLock; };
    const game = await L.openGame(browser, url, { touch: true, scale: 3, init });
    try {
      await L.passGate(game);
      const size = await game.page.evaluate(() => {
        const c = document.getElementById('canvas');
        return [c.width, c.height, window.devicePixelRatio];
      });
      check(size[2] === 3, `the page's device pixel ratio is ${size[2]}, not 3`);
      check(size[0] === 390 * 3 && size[1] === 844 * 3,
            `the canvas backing store is ${size[0]} x ${size[1]}, not the device's 1170 x 2532`);
      await L.shot(game.page, 'phone-1-front');
      await L.openMode(game, 'classic');
      await L.shot(game.page, 'phone-2-grid');
      await L.playOpenLevel(game);
      await L.shot(game.page, 'phone-3-level');
      const scroll = await game.page.evaluate(() => [window.scrollX, window.scrollY,
                                                     document.documentElement.scrollHeight]);
      check(scroll[0] === 0 && scroll[1] === 0 && scroll[2] <= 844, 'the page scrolls');
      check(game.errors.length === 0, `phone: the page reported errors: ${game.errors.join('; ')}`);
    } finally {
      await game.context.close();
    }
  },

  // A phone without motion sensors steers by touch: the ball lies still until a thumb is
  // put down on the board and pushed, and then it rolls the way it is pushed.
  async touch(browser, url) {
    const game = await L.openGame(browser, url, { touch: true, scale: 1, noSensor: true });
    try {
      await L.passGate(game);
      await L.openMode(game, 'classic');
      await L.playOpenLevel(game);
      await game.page.waitForTimeout(500);
      const ballAt = async () => L.regions(await L.look(game), L.COLOURS.ball, 30, 8)[0];
      const start = await ballAt();
      check(start, 'touch: no ball on the board');
      await game.page.waitForTimeout(500);
      const still = await ballAt();
      check(Math.hypot(still.x - start.x, still.y - start.y) < 2, 'touch: the ball rolled with no one steering');
      await L.shot(game.page, 'touch-1-level');
      const touch = (type, x, y) => game.cdp.send('Input.dispatchTouchEvent',
        { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
      // Each way in turn, from the middle of the board: walls stop some of them, not all.
      let furthest = 0;
      for (const [dx, dy] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
        const from = await ballAt();
        const x0 = 195;
        const y0 = 420;
        await touch('touchStart', x0, y0);
        for (let i = 1; i <= 6; i++) await touch('touchMove', x0 + dx * i * 8, y0 + dy * i * 8);
        await game.page.waitForTimeout(400);
        if (dx === 1) await L.shot(game.page, 'touch-2-drag');
        await touch('touchEnd');
        const to = await ballAt();
        check(to, 'touch: the ball went off the board');
        const along = (to.x - from.x) * dx + (to.y - from.y) * dy;
        furthest = Math.max(furthest, along);
        await game.page.waitForTimeout(300);
      }
      check(furthest > 10, `touch: a drag moved the ball only ${furthest.toFixed(1)} pixels its way`);
      check(game.errors.length === 0, `touch: the page reported errors: ${game.errors.join('; ')}`);
    } finally {
      await game.context.close();
    }
  },

  // The browser's prefers-reduced-motion is the game's own unless the player chose: asked
  // for, the game keeps still; withdrawn, it moves again, both while it runs.
  async motion(browser, url) {
    const game = await L.openGame(browser, url);
    try {
      await L.passGate(game);
      await L.waitFor(game, L.screens.front, 'motion: the front screen');
      const reduced = (want) => Module.tiltwickPage.motionReduced === want;
      check(await game.page.evaluate(() => Module.tiltwickPage.motionReduced) === false,
            'motion: still before the browser asked');
      await game.page.emulateMedia({ reducedMotion: 'reduce' });
      await L.until(game.page, reduced, true, { timeout: 10000 });
      await game.page.emulateMedia({ reducedMotion: 'no-preference' });
      await L.until(game.page, reduced, false, { timeout: 10000 });
      check(game.errors.length === 0, `motion: the page reported errors: ${game.errors.join('; ')}`);
    } finally {
      await game.context.close();
    }
  },

  // Hiding the page (another app, the lock button) pauses the level: the pause card dims
  // the board, and the countdown stands still.
  async hidden(browser, url) {
    const game = await L.openGame(browser, url);
    try {
      await L.passGate(game);
      await L.openMode(game, 'classic');
      await L.playOpenLevel(game);
      await game.page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        Object.defineProperty(document, 'hidden', { value: true, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await L.waitFor(game, (img) => !L.screens.play(img), 'the pause after hiding the page', 50);
      // Tilting hard while paused moves nothing.
      await game.motion.pull(0.5, 0);
      const before = await L.look(game);
      await game.page.waitForTimeout(1000);
      const after = await L.look(game);
      await L.shot(game.page, 'hidden-1-paused');
      let changed = 0;
      for (let i = 0; i < before.rgba.length; i++) if (before.rgba[i] !== after.rgba[i]) changed++;
      check(changed === 0, `the paused level still changed ${changed} pixel values in a second`);
      check(!L.screens.play(after), 'the level did not pause when the page was hidden');
    } finally {
      await game.context.close();
    }
  },

  // After one visit the game starts with the network cut: the service worker's copy.
  async offline(browser, url) {
    const game = await L.openGame(browser, url);
    try {
      await L.waitForGate(game.page);
      const stored = await game.page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const names = await caches.keys();
        const cache = await caches.open(names.find((n) => n.startsWith('tiltwick-')));
        return (await cache.keys()).length;
      });
      check(stored >= 8, `the offline copy holds ${stored} files`);
      await game.context.setOffline(true);
      await game.page.reload();
      await L.passGate(game);
      await L.waitFor(game, L.screens.front, 'the front screen offline');
      await L.shot(game.page, 'offline-1-front');
      await L.openMode(game, 'classic');
      await L.shot(game.page, 'offline-2-grid');
    } finally {
      await game.context.close();
    }
  },

  // A new build reaches a returning player, whatever the host's cache headers (update.js).
  update,

  // A first visit over a slow link: the gate's bar fills with the bytes as they arrive, never
  // going back, and is full when "Tap to play" is offered.
  async progress(browser, url) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
    try {
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      // About 8 Mbit/s: the first download takes a few seconds.
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: 50, downloadThroughput: 1000000, uploadThroughput: 250000,
      });
      await page.goto(url);
      const seen = [];
      for (let i = 0; i < 600; i++) {
        const now = await page.evaluate(() => ({
          progress: Module.tiltwickPage.progress,
          ready: !document.getElementById('gate-button').disabled,
          bar: document.getElementById('gate-bar').style.width,
        }));
        seen.push(now);
        if (now.ready) break;
        if (i === 5) await L.shot(page, 'progress-1-loading');
        await page.waitForTimeout(50);
      }
      const last = seen[seen.length - 1];
      check(last.ready, 'the gate never offered to play');
      check(last.progress === 1, `the bar ended at ${last.progress}`);
      const between = new Set(seen.map((s) => s.progress).filter((p) => p > 0 && p < 1));
      check(between.size >= 3, `the bar showed ${between.size} steps between empty and full`);
      for (let i = 1; i < seen.length; i++) {
        check(seen[i].progress >= seen[i - 1].progress, 'the bar went back');
      }
    } finally {
      await context.close();
    }
  },
};

Object.assign(tests, require('./saves').tests);
Object.assign(tests, require('./share').tests);
Object.assign(tests, require('./winsave').tests);
Object.assign(tests, require('./dim').tests);
Object.assign(tests, require('./install').tests);
Object.assign(tests, require('./rest').tests);
Object.assign(tests, require('./watch').tests);
Object.assign(tests, require('./thumbs').tests);

async function main() {
  const names = process.argv.slice(2).length ? process.argv.slice(2) : Object.keys(tests);
  for (const n of names) {
    if (!tests[n]) {
      console.error(`web tests: no test named ${n} (${Object.keys(tests).join(', ')})`);
      process.exit(2);
    }
  }
  const { server, url } = await L.startServer();
  const browser = await L.launch();
  let failed = 0;
  try {
    for (const n of names) {
      const started = Date.now();
      try {
        L.cspViolations.length = 0;
        await tests[n](browser, url);
        check(L.cspViolations.length === 0,
              `the page broke its Content-Security-Policy: ${L.cspViolations.join('; ')}`);
        console.log(`web test ${n}: passed (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (e) {
        failed++;
        console.log(`web test ${n}: FAILED: ${e.message}`);
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`web tests: ${names.length - failed} of ${names.length} passed; screenshots in ${L.SHOTS}`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(`web tests: ${e.stack || e}`);
  process.exit(1);
});
