// SPDX-License-Identifier: MIT
// A best run in the browser: a win by tilt is recorded and kept, and after a reload the level
// list's Watch switch and a tap on the level play it back: the ball rolls by itself along
// the way it took live, and the list comes back when it is in. Run by run.js with the other
// browser tests.
'use strict';
const L = require('./lib');
const { steer } = require('./steer');

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Every other button's colour (src/scenes/Palette.h, kButton): the list's Watch switch.
const BUTTON = [52, 62, 100];
// steer() looks at half the CSS size; its ball places are in those pixels.
const STEER_SCALE = 0.5;

// The ball's middle in a look at CSS size, or null.
function ballAt(img) {
  const found = L.regions(img, L.COLOURS.ball, 30, 30);
  return found.length ? { x: found[0].x, y: found[0].y } : null;
}

// How far `p` is from the way `path` traces: from the nearest of its segments, not of its
// points, so that the distance does not depend on how often the live run was looked at (a
// busy machine looks less often, and a fast ball's looks fall far apart).
function offPath(p, path) {
  let best = Infinity;
  for (let i = 0; i < path.length; i++) {
    const a = path[i];
    const b = path[Math.min(i + 1, path.length - 1)];
    const dx = b.x - a.x;
    const dy = b.y - a.y;
    const length2 = dx * dx + dy * dy;
    const t = length2 > 0 ? Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2)) : 0;
    best = Math.min(best, Math.hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
  }
  return best;
}

const tests = {
  async 'watch-best'(browser, url) {
    const game = await L.openGame(browser, url);
    try {
      await L.passGate(game);
      await L.openMode(game, 'classic');
      await L.playOpenLevel(game);
      const live = [];
      const log = (s) => live.push({ x: s.ball[0] / STEER_SCALE, y: s.ball[1] / STEER_SCALE });
      const won = await steer(game, ['exit'], L.screens.levelOver, { seconds: 60, log });
      check(won, 'watch-best: the ball never finished the level');
      check(live.length > 10, `watch-best: the win was seen in ${live.length} looks only`);

      await game.page.waitForTimeout(500);
      await game.page.reload();
      await L.passGate(game);
      await L.openMode(game, 'classic');
      await game.page.waitForTimeout(300);
      const grid = L.gridState(await L.look(game));
      check(grid.done.length === 1, `watch-best: after a reload ${grid.done.length} levels show done, not 1`);

      // The switch at the list's top right, then the level done.
      const { width } = game.page.viewportSize();
      const watch = await L.waitFor(game, (img) => L.buttons(img, BUTTON)
          .filter((r) => r.x > width / 2 && r.y < img.height / 4)[0] || null, 'the Watch switch');
      await L.tap(game, watch.x, watch.y);
      await game.page.waitForTimeout(300);
      await L.shot(game.page, 'watch-best-1-picking');
      await L.tap(game, grid.done[0].x, grid.done[0].y);
      await L.waitFor(game, L.screens.play, 'watch-best: the board of the run watched');

      // Nobody tilts: whatever moves the ball is the run, and it moves along the live way.
      const seen = [];
      for (let i = 0; i < 400 && !L.screens.levelOver(await L.look(game)); i++) {
        const p = ballAt(await L.look(game));
        if (p) seen.push(p);
        if (seen.length === 12) await L.shot(game.page, 'watch-best-2-watching');
        await game.page.waitForTimeout(50);
      }
      check(seen.length > 10, `watch-best: the ball was seen ${seen.length} times while watched`);
      const start = seen[0];
      const farthest = Math.max(...seen.map((p) => Math.hypot(p.x - start.x, p.y - start.y)));
      check(farthest > 60, `watch-best: the watched ball moved ${farthest.toFixed(0)} px at most`);
      // A ball's width or so off the live way at most (the looks fall at other moments).
      const worst = Math.max(...seen.map((p) => offPath(p, live)));
      check(worst < 40, `watch-best: the watched ball strayed ${worst.toFixed(0)} px from the way it took`);
      await L.waitFor(game, L.screens.levelOver, 'watch-best: the list after the run');
      check(L.gridState(await L.look(game)).done.length === 1, 'watch-best: watching changed the grid');
      check(game.errors.length === 0, `watch-best: the page reported errors: ${game.errors.join('; ')}`);
    } finally {
      await game.context.close();
    }
  },
};

module.exports = { tests };
