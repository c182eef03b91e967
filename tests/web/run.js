// The browser build played in headless Chromium: both modes won by emulated device motion
// and remembered across a reload, a phone-sized touch page, a hidden page pausing the level,
// and a second visit with the network cut. Screenshots of every step go to build/web-test/.
//   node tests/web/run.js [NAME...]     (scripts/test runs them all after scripts/web)
'use strict';
const L = require('./lib');
const { steer } = require('./steer');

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
  // Level 1 of Classic won by tilting, and the progress kept across a reload.
  async classic(browser, url) {
    await playMode(browser, url, 'classic', ['exit']);
  },

  // The same in Keys: the key first, then the exit it opens.
  async keys(browser, url) {
    await playMode(browser, url, 'keys', ['key', 'exit']);
  },

  // A phone: 390 x 844 CSS pixels at 3 device pixels each, touch only. The canvas is drawn
  // in device pixels, and taps reach the buttons.
  async phone(browser, url) {
    const game = await L.openGame(browser, url, { touch: true, scale: 3 });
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
};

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
        await tests[n](browser, url);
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
