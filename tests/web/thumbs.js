// SPDX-License-Identifier: MIT
// A 360 x 640 CSS px phone page at three device pixels to one, by touch: every button the
// game offers (read from its own layout, Module.tiltwickPage.layout) is at least 44 x 44 CSS
// px and 8 px clear of the next, every label is drawn at 12 px or more, and taps at the middle
// of a few buttons do what they say while a tap in the gap between two levels does nothing;
// and the editor, in Russian (among the longest captions), holds the same floor.
'use strict';
const L = require('./lib');

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// The game's survey of its screen, in page CSS pixels.
async function layout(game) {
  await game.page.evaluate(() => {
    const p = Module.tiltwickPage;
    p.layout = null;
    p.layoutWanted = true;
    if (p.resting && p.resume) p.resume();
  });
  const got = await L.until(game.page, () => Module.tiltwickPage.layout);
  const box = await game.page.evaluate(() => {
    const c = document.querySelector('canvas');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, ratio: c.width / r.width };
  });
  const k = 1 / box.ratio;
  const targets = got.targets.map((t) => ({
    path: t.path, x: box.left + t.x * k, y: box.top + t.y * k, w: t.w * k, h: t.h * k,
  }));
  const texts = got.texts.map((t) => ({ path: t.path, text: t.text, px: t.px * k }));
  return { targets, texts, ratio: box.ratio };
}

const named = (survey, end) => survey.targets.find((t) => t.path === end || t.path.endsWith('/' + end));
const middle = (t) => [t.x + t.w / 2, t.y + t.h / 2];

function holdsTheFloor(survey, where) {
  check(survey.targets.length > 0, `${where}: no buttons in the layout`);
  // The editor's board is a surface painted by a drag and zoomed, not a set of targets.
  const ts = survey.targets.filter((t) => !t.path.includes('/Viewport/Board/'));
  for (const t of ts) {
    check(Math.min(t.w, t.h) >= 44 - 0.5, `${where}: ${t.path} is ${t.w.toFixed(1)} x ${t.h.toFixed(1)} CSS px`);
  }
  for (let i = 0; i < ts.length; i++) {
    for (let j = i + 1; j < ts.length; j++) {
      const a = ts[i];
      const b = ts[j];
      if (a.path.startsWith(b.path + '/') || b.path.startsWith(a.path + '/')) continue;
      const gap = Math.max(b.x - (a.x + a.w), a.x - (b.x + b.w), b.y - (a.y + a.h), a.y - (b.y + b.h));
      check(gap >= 8 - 0.5, `${where}: ${a.path} and ${b.path} are ${gap.toFixed(1)} CSS px apart`);
    }
  }
  for (const t of survey.texts) {
    check(t.px >= 12 - 0.2, `${where}: "${t.text}" (${t.path}) is drawn at ${t.px.toFixed(1)} CSS px`);
  }
}

const tests = {
  async thumbs(browser, url) {
    const game = await L.openGame(browser, url, {
      viewport: { width: 360, height: 640 }, scale: 3, touch: true,
    });
    try {
      await L.passGate(game);
      await L.waitFor(game, L.screens.front, 'the front screen');
      let survey = await layout(game);
      check(Math.abs(survey.ratio - 3) < 0.01, `the canvas is ${survey.ratio} device pixels a CSS px`);
      holdsTheFloor(survey, 'front screen');
      const play = named(survey, 'Play');
      check(play, 'no Play button in the layout');
      await L.tap(game, ...middle(play));
      await L.until(game.page, () => true);
      let classic = null;
      for (let i = 0; i < 50 && !classic; i++) {
        survey = await layout(game);
        classic = named(survey, 'Classic');
      }
      check(classic, 'Play opened no mode to choose');
      holdsTheFloor(survey, 'choose a mode');
      await L.tap(game, ...middle(classic));

      // The level grid: every level's button and the bar that turns its pages.
      let first = null;
      for (let i = 0; i < 100 && !(first && named(survey, '1')); i++) {
        await game.page.waitForTimeout(100);
        survey = await layout(game);
        first = named(survey, '0');
      }
      check(first, 'no level grid after Classic');
      await L.shot(game.page, 'thumbs-1-grid');
      holdsTheFloor(survey, 'classic levels');
      // Between the first two levels: the middle of the gap takes no tap.
      const second = named(survey, '1');
      const gapX = (first.x + first.w + second.x) / 2;
      await L.tap(game, gapX, first.y + first.h / 2);
      await game.page.waitForTimeout(300);
      survey = await layout(game);
      check(named(survey, '0') && named(survey, 'Home'), 'a tap in the gap between two levels left the grid');
      // The second page by its Next.
      const next = named(survey, 'LevelPages/Next');
      check(next, 'no page bar under the grid');
      await L.tap(game, ...middle(next));
      let later = null;
      for (let i = 0; i < 30 && !later; i++) {
        survey = await layout(game);
        later = named(survey, '59');
      }
      check(later, 'Next showed no second page');
      check(!named(survey, '0'), 'the first page stayed with the second');
      await L.shot(game.page, 'thumbs-2-second-page');

      // Settings, from Home and the front screen.
      await L.tap(game, ...middle(named(survey, 'Home')));
      let settings = null;
      for (let i = 0; i < 50 && !settings; i++) {
        await game.page.waitForTimeout(100);
        survey = await layout(game);
        settings = named(survey, 'Front/Settings');
      }
      check(settings, 'Home led to no front screen');
      await L.tap(game, ...middle(settings));
      let close = null;
      for (let i = 0; i < 30 && !close; i++) {
        survey = await layout(game);
        close = named(survey, 'SettingsPanel/Card/Close');
      }
      check(close, 'Settings did not open');
      holdsTheFloor(survey, 'settings');
      await L.shot(game.page, 'thumbs-3-settings');
      check(game.errors.length === 0, `the page reported errors: ${game.errors.join('; ')}`);
    } finally {
      await game.context.close();
    }
  },

  async 'thumbs-editor'(browser, url) {
    const init = `Object.defineProperty(Navigator.prototype, 'languages', { get: () => ['ru-RU'] });`;
    const game = await L.openGame(browser, url, {
      viewport: { width: 360, height: 640 }, scale: 3, touch: true, init,
    });
    try {
      await L.passGate(game);
      await L.waitFor(game, L.screens.front, 'the front screen');
      let survey = await layout(game);
      const make = named(survey, 'Make');
      check(make, 'no Make button in the layout');
      await L.tap(game, ...middle(make));
      let stepper = null;
      for (let i = 0; i < 50 && !stepper; i++) {
        await game.page.waitForTimeout(100);
        survey = await layout(game);
        stepper = named(survey, 'Limits/Longer');
      }
      check(stepper, 'Make opened no editor');
      check(named(survey, 'Mine') && named(survey, 'TeleportExit'), 'the editor lacks its buttons');
      holdsTheFloor(survey, 'editor');
      await L.shot(game.page, 'thumbs-4-editor-ru');
      check(game.errors.length === 0, `the page reported errors: ${game.errors.join('; ')}`);
    } finally {
      await game.context.close();
    }
  },
};

module.exports = { tests };
