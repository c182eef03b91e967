// SPDX-License-Identifier: MIT
// A win in the browser, kept at the moment it happens: the tab closed 50 ms after the ball
// enters the exit still finds the level done and its best run on the next visit; and a win
// the browser would not store (its storage full) is never called a new best. Run by run.js
// with the other browser tests.
'use strict';
const L = require('./lib');
const { steer } = require('./steer');

function check(condition, message) {
  if (!condition) throw new Error(message);
}

const RUN_FILE = '/save/best-classic-001.run';

// In the page: calls `window.tiltwickWon` (a binding of the test's) from within the save
// that holds level 1 won, the moment the game asks for it to be stored.
function reportTheWinsSave() {
  const persist = Module.tiltwickPersist;
  Module.tiltwickPersist = function () {
    persist();
    let prefs = '';
    try {
      prefs = new TextDecoder().decode(FS.readFile('/save/prefs.json'));
    } catch (e) { /* none yet */ }
    if (/"level": 1\b/.test(prefs) && !window.tiltwickWonSaid) {
      window.tiltwickWonSaid = true;
      window.tiltwickWon();
    }
  };
}

// A browser whose storage is full once `window.tiltwickFull` is set: every copy into the
// save's database is refused as the browser refuses one over quota.
function fullStorage() {
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
    if (window.tiltwickFull && mode === 'readwrite' && this.name === '/save') {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    }
    return transaction.call(this, stores, mode, ...rest);
  };
}

const tests = {
  // The win is in IndexedDB before anything of the level's end plays out: the tab is closed
  // 50 ms after the win's save (no beforeunload, no pagehide copy to lean on), and the next
  // visit shows level 1 done, level 2 open and the level's best run kept.
  async 'win-close'(browser, url) {
    const game = await L.openGame(browser, url);
    const { context } = game;
    try {
      await L.passGate(game);
      await L.openMode(game, 'classic');
      let closedAt = 0;
      let wonAt = 0;
      const closed = new Promise((resolve) => {
        game.page.exposeBinding('tiltwickWon', () => {
          wonAt = Date.now();
          setTimeout(() => {
            closedAt = Date.now();
            game.page.close({ runBeforeUnload: false }).then(resolve, resolve);
          }, 50);
        });
      });
      await game.page.evaluate(reportTheWinsSave);
      await L.playOpenLevel(game);
      // The player steers until the page is gone under it.
      const playing = steer(game, ['exit'], () => false, { seconds: 60 }).catch(() => null);
      await Promise.race([closed, playing]);
      check(wonAt > 0, 'win-close: the ball never finished the level');
      await closed;
      check(closedAt - wonAt < 1000, `win-close: the tab closed ${closedAt - wonAt} ms after the win`);

      const next = await L.openGame(browser, url, { context });
      const keys = await L.storedFiles(next.page);
      check(keys.includes('/save/prefs.json') && keys.includes(RUN_FILE),
            `win-close: the win was lost with the tab (stored: ${keys.join(', ') || 'nothing'})`);
      await L.passGate(next);
      await L.openMode(next, 'classic');
      await next.page.waitForTimeout(300);
      await L.shot(next.page, 'win-close-1-next-visit');
      const grid = L.gridState(await L.look(next));
      check(grid.done.length === 1 && grid.open.length === 1,
            `win-close: the next visit shows ${grid.done.length} levels done and ${grid.open.length} open, not 1 and 1`);
      check(next.errors.length === 0, `win-close: the page reported errors: ${next.errors.join('; ')}`);
    } finally {
      await context.close();
    }
  },

  // Storage full from before the level: the win plays out, but its panel says in one line
  // that the result could not be kept, never "New best!", and the strip says why.
  async 'win-refused'(browser, url) {
    const game = await L.openGame(browser, url, { init: fullStorage });
    try {
      await L.passGate(game);
      await L.openMode(game, 'classic');
      await game.page.evaluate(() => { window.tiltwickFull = true; });
      await L.playOpenLevel(game);
      const won = await steer(game, ['exit'], L.screens.levelOver, { seconds: 60 });
      check(won, 'win-refused: the ball never finished the level');
      await L.until(game.page, () => !!Module.tiltwickPage.resultLine, null, { timeout: 10000 });
      await L.shot(game.page, 'win-refused-1-complete');
      const [line, notice] = await game.page.evaluate(
          () => [Module.tiltwickPage.resultLine, Module.tiltwickPage.saveNotice]);
      check(/could not be kept/.test(line), `win-refused: the panel says "${line}"`);
      check(!/New best/.test(line), `win-refused: the panel calls an unkept win "${line}"`);
      check(/QuotaExceededError/.test(notice || ''), `win-refused: the strip says "${notice}"`);
      check(!(await L.storedFiles(game.page)).includes(RUN_FILE), 'win-refused: the run was stored after all');
      check(game.errors.length === 0, `win-refused: the page reported errors: ${game.errors.join('; ')}`);
    } finally {
      await game.context.close();
    }
  },
};

module.exports = { tests };
