// SPDX-License-Identifier: MIT
// The dimming behind a panel covers the whole page on any shape of screen: a tall phone
// (390 x 844, 360 x 780), a phone on its side (844 x 390) and a desktop window wider than
// the game's 9:16, where the game's screen sits between bars. Read from rendered frames: the
// page's corners, in the bars, are dimmed with the screen. Run by run.js.
'use strict';
const L = require('./lib');

function check(condition, message) {
  if (!condition) throw new Error(message);
}

const BACKGROUND = [20, 24, 40];  // the board's background (src/scenes/Palette.h)
const DIMMED = [11, 13, 24];      // under the shade behind a panel (UiStyle.h, kShade)
const SHAPES = [[390, 844], [360, 780], [844, 390], [1280, 720]];

function cornerColours(img) {
  const { width, height } = img;
  return [[1, 1], [width - 2, 1], [1, height - 2], [width - 2, height - 2]].map(([x, y]) => {
    const i = (y * width + x) * 4;
    return [img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]];
  });
}

const near = (c, want) => c.every((v, k) => Math.abs(v - want[k]) <= 3);

// The page hidden: the level waits under its pause card.
async function hide(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

const tests = {
  async dim(browser, url) {
    for (const [width, height] of SHAPES) {
      const what = `dim at ${width} x ${height}`;
      const game = await L.openGame(browser, url, { viewport: { width, height } });
      try {
        await L.passGate(game);
        await L.openMode(game, 'classic');
        await L.playOpenLevel(game);
        // In play nothing is dimmed: the corners are the board's background.
        for (const c of cornerColours(await L.look(game))) {
          check(near(c, BACKGROUND), `${what}: a corner in play is ${c}, not the background ${BACKGROUND}`);
        }
        await hide(game.page);
        await L.waitFor(game, (img) => !L.screens.play(img), `${what}: the pause card`, 50);
        const corners = cornerColours(await L.look(game));
        await L.shot(game.page, `dim-${width}x${height}`);
        check(corners.every((c) => near(c, DIMMED)),
              `${what}: the corners read ${corners.join(' / ')}, not all ${DIMMED}`);
        check(game.errors.length === 0, `${what}: the page reported errors: ${game.errors.join('; ')}`);
      } finally {
        await game.context.close();
      }
    }
  },
};

module.exports = { tests };
