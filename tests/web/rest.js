// SPDX-License-Identifier: MIT
// What the browser build costs while nothing happens, against an empty page that only asks
// for animation frames, served the same way and measured in the same run:
//   - the renderer process's CPU (and the GPU process's, where SwiftShader draws WebGL) over
//     a stretch of seconds, at the front screen left alone;
//   - in play on a level of four time boosts, the ball lying still and then rolling: the
//     share of the game's frames that draw the whole screen, draw only parts of it
//     (scissored), or draw nothing, and the same CPU, each also with ?redraw=whole (WebGL's
//     own canvas, which forgets its pixels after every frame).
// Prints a Markdown table; with --check, fails when the resting front screen costs more than
// 1.2 times the empty page.
//   node tests/web/rest.js [--seconds N] [--phone] [--check]      (after scripts/web)
// Its tests (run.js runs them): `rest`, an idle front screen stops and a tap wakes it, taken
// in the first frame; `redraw`, the board drawn in parts is the board drawn whole.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('./serve');
const L = require('./lib');
const { mapPng, base64url } = require('./share');

const argv = process.argv.slice(2);
const SECONDS = Number(argv[argv.indexOf('--seconds') + 1]) || 10;
// --phone: the page as a phone shows it, three device pixels to a CSS pixel, touch only.
const PAGE = argv.includes('--phone') ? { scale: 3, touch: true } : {};
const LIMIT = 1.2;

// Counts, per run of the game's main loop, the WebGL draws into the canvas itself (not into
// a texture), and whether each was clipped by a scissor box. Installed before the page's own
// scripts; it reads GL calls only, never the game's insides.
function countDraws() {
  const tally = { loops: 0, whole: 0, partial: 0, idle: 0, draws: 0 };
  window.tiltwickDrawTally = tally;
  let frame = null;
  const wrap = (proto) => {
    if (!proto) return;
    const state = new WeakMap();
    const of = (gl) => {
      let s = state.get(gl);
      if (!s) state.set(gl, (s = { scissor: false, target: null }));
      return s;
    };
    const enable = proto.enable;
    const disable = proto.disable;
    const bind = proto.bindFramebuffer;
    proto.enable = function (cap) {
      if (cap === this.SCISSOR_TEST) of(this).scissor = true;
      return enable.call(this, cap);
    };
    proto.disable = function (cap) {
      if (cap === this.SCISSOR_TEST) of(this).scissor = false;
      return disable.call(this, cap);
    };
    proto.bindFramebuffer = function (kind, fb) {
      of(this).target = fb;
      return bind.call(this, kind, fb);
    };
    for (const name of ['drawArrays', 'drawElements', 'clear']) {
      const real = proto[name];
      proto[name] = function (...args) {
        const s = of(this);
        if (frame && !s.target) {
          frame.draws++;
          if (!s.scissor) frame.whole = true;
        }
        return real.apply(this, args);
      };
    }
  };
  wrap(window.WebGLRenderingContext && WebGLRenderingContext.prototype);
  wrap(window.WebGL2RenderingContext && WebGL2RenderingContext.prototype);
  // The main loop's own hooks (page.js keeps its preMainLoop; this runs around it).
  const hook = () => {
    const M = window.Module;
    if (!M || M.tiltwickCounting) return;
    M.tiltwickCounting = true;
    const pre = M.preMainLoop;
    M.preMainLoop = function () {
      frame = { draws: 0, whole: false };
      return pre ? pre.apply(this, arguments) : undefined;
    };
    const post = M.postMainLoop;
    M.postMainLoop = function () {
      if (frame) {
        tally.loops++;
        tally.draws += frame.draws;
        if (!frame.draws) tally.idle++;
        else if (frame.whole) tally.whole++;
        else tally.partial++;
      }
      frame = null;
      return post ? post.apply(this, arguments) : undefined;
    };
  };
  document.addEventListener('DOMContentLoaded', hook);
  // Where the game stood when each touch began (its pointer event comes first), before the
  // page's own listeners hear of it.
  window.tiltwickTouches = [];
  window.addEventListener('pointerdown', () => {
    const p = window.Module && window.Module.tiltwickPage;
    if (p) window.tiltwickTouches.push({ frames: p.frames, resting: p.resting });
  }, true);
}

// The empty page: one script asking for a frame every frame, nothing drawn.
function emptySite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tiltwick-empty-'));
  fs.writeFileSync(path.join(dir, 'index.html'),
                   '<!doctype html><html><head><meta charset="utf-8"><title>empty</title></head>' +
                   '<body style="margin:0;background:#141828"><script src="frames.js"></script></body></html>\n');
  fs.writeFileSync(path.join(dir, 'frames.js'),
                   'function frame() { requestAnimationFrame(frame); }\nrequestAnimationFrame(frame);\n');
  return dir;
}

// CPU seconds of the browser's renderer processes and of its GPU process, so far.
async function cpu(browserCdp) {
  const { processInfo } = await browserCdp.send('SystemInfo.getProcessInfo');
  const sum = (type) => processInfo.filter((p) => p.type === type)
    .reduce((a, p) => a + p.cpuTime, 0);
  return { renderer: sum('renderer'), gpu: sum('GPU') };
}

async function measure(browserCdp, page, seconds) {
  const tallyNow = () => page.evaluate(() => (window.tiltwickDrawTally ? { ...window.tiltwickDrawTally } : null));
  const t0 = await tallyNow();
  const c0 = await cpu(browserCdp);
  const start = Date.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const c1 = await cpu(browserCdp);
  const wall = (Date.now() - start) / 1000;
  const t1 = await tallyNow();
  const share = (a, b) => (100 * (a - b)) / wall;
  const result = { renderer: share(c1.renderer, c0.renderer), gpu: share(c1.gpu, c0.gpu), wall };
  if (t0 && t1) {
    for (const k of Object.keys(t1)) result[k] = t1[k] - t0[k];
  }
  return result;
}

async function emptyPage(browser, browserCdp, url) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                             deviceScaleFactor: PAGE.scale || 1 });
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForTimeout(2000);
    return await measure(browserCdp, page, SECONDS);
  } finally {
    await context.close();
  }
}

async function frontScreen(browser, browserCdp, url) {
  const game = await L.openGame(browser, url, { ...PAGE, init: countDraws });
  try {
    await L.passGate(game);
    await L.waitFor(game, L.screens.front, 'the front screen');
    await game.page.waitForTimeout(3000);  // the opening animations are over
    return await measure(browserCdp, game.page, SECONDS);
  } finally {
    await game.context.close();
  }
}

// A level of four time boosts, the ball lying still on a level phone: the boosts' spin and
// the clock are all that changes.
const BOOSTS = ['..........', '.T......T.', '..........', '..........', '....B.....', '..........',
                '..........', '.T......T.', '........E.', '..........'];

// `rolling`: the phone tilted one way and the other every second and a half, so the ball
// rolls to and fro along its row (clear of the boosts) and every frame draws.
async function boostLevel(browser, browserCdp, url, query = '', rolling = false) {
  const link = '#level=v1.classic.90.' + base64url(mapPng(BOOSTS));
  const game = await L.openGame(browser, url, { ...PAGE, init: countDraws, query: query + link });
  try {
    await L.passGate(game);
    await L.waitFor(game, L.screens.play, 'the level of boosts in play');
    await game.page.waitForTimeout(8000);  // the first-appearance hints have come and gone
    let tilting = rolling;
    const tilt = (async () => {
      for (let side = 1; tilting; side = -side) {
        await game.motion.pull(0.2 * side, 0);
        await game.page.waitForTimeout(1500);
      }
    })();
    if (rolling) await game.page.waitForTimeout(1000);
    try {
      return await measure(browserCdp, game.page, SECONDS);
    } finally {
      tilting = false;
      await tilt;
    }
  } finally {
    await game.context.close();
  }
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

const tests = {
  // The front screen left alone stops asking for frames and draws nothing; a tap wakes it,
  // and the frame it wakes to takes the tap (Play opens the modes). A phone's touch screen:
  // its tap comes with no pointer move before it to wake the game first.
  async rest(browser, url) {
    const game = await L.openGame(browser, url, { init: countDraws, touch: true });
    try {
      await L.passGate(game);
      await L.waitFor(game, L.screens.front, 'rest: the front screen');
      const resting = () => Module.tiltwickPage.resting;
      await L.until(game.page, resting, null, { timeout: 10000 });
      const before = await game.page.evaluate(() => ({
        frames: Module.tiltwickPage.frames, draws: tiltwickDrawTally.draws }));
      await game.page.waitForTimeout(1500);
      const after = await game.page.evaluate(() => ({
        frames: Module.tiltwickPage.frames, draws: tiltwickDrawTally.draws,
        resting: Module.tiltwickPage.resting }));
      check(after.resting, 'rest: the idle front screen woke by itself');
      check(after.frames === before.frames,
            `rest: the idle front screen ran ${after.frames - before.frames} frames in 1.5 s`);
      check(after.draws === before.draws, `rest: the idle front screen drew ${after.draws - before.draws} times`);
      await L.shot(game.page, 'rest-1-front-resting');
      await L.until(game.page, resting, null, { timeout: 10000 });  // a screenshot may wake it
      // Play, tapped where the front screen shows it.
      const play = L.buttons(await L.look(game), L.COLOURS.accent)[0];
      check(play, 'rest: no Play button on the resting front screen');
      await L.tap(game, play.x, play.y);
      await L.waitFor(game, L.screens.modes, 'rest: the modes after tapping Play on a resting screen', 50);
      const { touch, taken } = await game.page.evaluate(() => ({
        touch: tiltwickTouches[tiltwickTouches.length - 1], taken: Module.tiltwickPage.pressFrame }));
      check(touch && touch.resting, 'rest: the game was not resting when the tap came');
      check(taken === touch.frames + 1,
            `rest: the tap was taken in frame ${taken}, not in the first after the rest (${touch.frames + 1})`);
      await L.shot(game.page, 'rest-2-woken');
      check(game.errors.length === 0, `rest: the page reported errors: ${game.errors.join('; ')}`);
    } finally {
      await game.context.close();
    }
  },

  // In play with the ball still, the boosts' turns and the clock's ticks are drawn into the
  // canvas's kept pixels, clipped to where they change; between the turns the board looks
  // exactly as it does drawn whole (?redraw=whole), turn after turn.
  async redraw(browser, url) {
    const link = '#level=v1.classic.90.' + base64url(mapPng(BOOSTS));
    const board = {};
    for (const query of ['', '?redraw=whole']) {
      const game = await L.openGame(browser, url, { init: countDraws, query: query + link });
      try {
        await L.passGate(game);
        await L.waitFor(game, L.screens.play, 'redraw: the level of boosts in play');
        await game.page.waitForTimeout(8000);  // past the first-appearance hints
        const t0 = await game.page.evaluate(() => ({ ...tiltwickDrawTally }));
        // A look every quarter second over two turns and more: most fall between turns.
        const seen = new Map();
        for (let i = 0; i < 32; i++) {
          const img = await L.look(game);
          const box = L.regions(img, L.COLOURS.wall, 8, 3000)[0].box;
          const rows = [];
          for (let y = box[1]; y <= box[3]; y++) {
            rows.push(img.rgba.subarray((y * img.width + box[0]) * 4, (y * img.width + box[2] + 1) * 4));
          }
          const key = Buffer.concat(rows.map((r) => Buffer.from(r))).toString('base64');
          seen.set(key, (seen.get(key) || 0) + 1);
          await game.page.waitForTimeout(250);
        }
        const t1 = await game.page.evaluate(() => ({ ...tiltwickDrawTally }));
        if (!query) {
          check(t1.partial - t0.partial > 0, 'redraw: no frame in play was drawn in parts');
          check(t1.whole - t0.whole <= 1, `redraw: ${t1.whole - t0.whole} frames drawn whole with the ball still`);
        }
        board[query] = [...seen.entries()].sort((a, b) => b[1] - a[1])[0][0];
        if (!query) await L.shot(game.page, 'redraw-1-parts');
        check(game.errors.length === 0, `redraw: the page reported errors: ${game.errors.join('; ')}`);
      } finally {
        await game.context.close();
      }
    }
    check(board[''] === board['?redraw=whole'], 'redraw: the board drawn in parts differs from the board drawn whole');
  },
};

async function main() {
  const emptyDir = emptySite();
  const emptyServer = await serve(emptyDir, 0);
  const emptyUrl = `http://127.0.0.1:${emptyServer.address().port}/`;
  const { server, url } = await L.startServer();
  const browser = await L.launch();
  const browserCdp = await browser.newBrowserCDPSession();
  let empty;
  let front;
  let play;
  let whole;
  let rolling;
  let rollingWhole;
  try {
    empty = await emptyPage(browser, browserCdp, emptyUrl);
    front = await frontScreen(browser, browserCdp, url);
    play = await boostLevel(browser, browserCdp, url);
    whole = await boostLevel(browser, browserCdp, url, '?redraw=whole');
    rolling = await boostLevel(browser, browserCdp, url, '', true);
    rollingWhole = await boostLevel(browser, browserCdp, url, '?redraw=whole', true);
  } finally {
    await browser.close();
    server.close();
    emptyServer.close();
    fs.rmSync(emptyDir, { recursive: true, force: true });
  }
  const pct = (x) => `${x.toFixed(1)}%`;
  const frames = (r) => {
    if (r.loops === undefined) return '';
    const of = (n) => (r.loops ? `${n} (${((100 * n) / r.loops).toFixed(0)}%)` : `${n}`);
    return `${r.loops} loops: ${of(r.whole)} whole, ${of(r.partial)} partial, ${of(r.idle)} none`;
  };
  const lines = [];
  lines.push(`Measured ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC, ${SECONDS} s each, ` +
             `390 x 844 CSS pixels at ${PAGE.scale || 1} device pixels each, ` +
             `load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}, headless Chromium ` +
             '(SwiftShader WebGL), by `node tests/web/rest.js`.');
  lines.push('');
  lines.push('| page | renderer CPU | GPU process CPU | vs empty page | frames |');
  lines.push('|---|---|---|---|---|');
  const row = (name, r) => lines.push(`| ${name} | ${pct(r.renderer)} | ${pct(r.gpu)} | ` +
                                      `${(r.renderer / empty.renderer).toFixed(2)}x | ${frames(r)} |`);
  row('empty page asking for frames', empty);
  row('front screen, idle', front);
  row('play, the ball still', play);
  row('the same, ?redraw=whole (WebGL\'s own canvas)', whole);
  row('play, the ball rolling', rolling);
  row('the same, ?redraw=whole', rollingWhole);
  console.log(lines.join('\n'));
  if (argv.includes('--check') && front.renderer > LIMIT * empty.renderer) {
    console.error(`rest: the idle front screen costs ${(front.renderer / empty.renderer).toFixed(2)}x ` +
                  `an empty page (at most ${LIMIT}x)`);
    process.exit(1);
  }
}

module.exports = { tests };

if (require.main === module) {
  main().catch((e) => {
    console.error(`rest: ${e.stack || e}`);
    process.exit(1);
  });
}
