// SPDX-License-Identifier: MIT
// A shared level opened from its link: the page hands the address's fragment to the game,
// which plays the level at once in its mode's level scene; a damaged link leaves the game
// running and says why instead. A level won from a link is kept in My levels, is there
// after a reload, and goes out again as a download (or to the phone's share sheet) with the
// PNG bytes its copied link carries, pixel for pixel the map that came in.
'use strict';
const fs = require('fs');
const zlib = require('zlib');
const L = require('./lib');
const { decodePng } = require('./png');
const { steer } = require('./steer');

function check(condition, message) {
  if (!condition) throw new Error(message);
}

const COLOURS = { '#': [0, 0, 0], B: [0, 0, 255], E: [255, 0, 0], T: [0, 255, 0], '.': [255, 255, 255] };

// A map as a PNG (8-bit RGB), drawn as text with the top row first: '#' wall, 'B' ball,
// 'E' exit, 'T' time boost, '.' empty.
function mapPng(rows) {
  const raw = Buffer.concat(rows.map((row) => Buffer.from([0, ...[...row].flatMap((c) => COLOURS[c])])));
  const crcTable = [];
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crcTable.push(c >>> 0);
  }
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const head = Buffer.alloc(4);
    head.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type), data]);
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(body));
    return Buffer.concat([head, body, tail]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(rows[0].length, 0);
  ihdr.writeUInt32BE(rows.length, 4);
  ihdr[8] = 8;  // bit depth
  ihdr[9] = 2;  // RGB
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                        chunk('IHDR', ihdr), chunk('IDAT', zlib.deflateSync(raw)),
                        chunk('IEND', Buffer.alloc(0))]);
}

// A point of the game's 1080 x 1920 design, measured from its top centre, in page pixels:
// the design is fitted whole into the page and centred (the page letterboxes the rest).
function designPoint(game, x, y) {
  const { width, height } = game.page.viewportSize();
  const s = Math.min(width / 1080, height / 1920);
  return { x: width / 2 + x * s, y: (height - 1920 * s) / 2 + y * s };
}
async function tapDesign(game, x, y) {
  const p = designPoint(game, x, y);
  await L.tap(game, p.x, p.y);
}

// Where My levels' buttons are (src/scenes/EditorScene.cpp, MyLevelsPanel.cpp): centres.
const DESIGN = {
  myLevels: [375, 408],     // the editor's top bar, last row: 20 + 2 x 160 + 68
  firstTile: [-324, 430],   // the card is 1840 tall, centred: 40 + 220 + 170
  exportMine: [-240, 1452],  // 428 over the card's bottom
  editMine: [-369, 1612],    // 268 over it
  linkMine: [240, 1452],
};

// A wide button of the ball's blue: Keep in My levels, once the level is won.
const keepOffered = (img) => L.buttons(img, L.COLOURS.ball).some((r) => r.box[2] - r.box[0] > 0.4 * img.width);

const base64url = (buf) => buf.toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');

const tests = {
  async keep(browser, url) {
    // The board's outer ring is its border wall, drawn by the game: left white here.
    const map = ['.........', '.......E.', '.........', '.........', '.........', '.........',
                 '....####.', '.........', '.........', '.........', '.........', '.........',
                 '.........', '.........', '.B.......', '.........'];
    const png = mapPng(map);
    const link = '#level=v1.classic.40.' + base64url(png);
    const game = await L.openGame(browser, url, { query: link });
    try {
      await L.passGate(game);
      await L.waitFor(game, L.screens.play, 'the shared level in play');
      const won = await steer(game, ['exit'], keepOffered, { seconds: 40 });
      check(won, 'the ball never reached the exit of the shared level');
      await L.shot(game.page, 'keep-1-won');
      await L.tapButton(game, L.COLOURS.ball, 'Keep in My levels', keepOffered);
      await game.page.waitForTimeout(300);
      await L.shot(game.page, 'keep-2-kept');

      // Another visit, without the link: the level is in My levels, kept by the browser.
      await game.page.goto(url);
      await L.passGate(game);
      await L.tapButton(game, L.COLOURS.ball, 'Make on the front screen', L.screens.front,
                        (img) => !L.screens.front(img));
      await game.page.waitForTimeout(500);
      await tapDesign(game, ...DESIGN.myLevels);
      // Its tile shows the board in small: the exit's red and the ball's blue dots.
      const tile = (img) => L.regions(img, [255, 96, 104], 40, 3).length > 0 &&
                            L.regions(img, [74, 158, 255], 40, 3).length > 0;
      await L.waitFor(game, tile, 'the kept level in My levels');
      await tapDesign(game, ...DESIGN.firstTile);
      await game.page.waitForTimeout(300);
      await L.shot(game.page, 'keep-3-my-levels');

      // Export: a download of the level's PNG.
      const [download] = await Promise.all([
        game.page.waitForEvent('download', { timeout: 10000 }),
        tapDesign(game, ...DESIGN.exportMine),
      ]);
      check(/^tiltwick-classic-level-1\.png$/.test(download.suggestedFilename()),
            `the download is named ${download.suggestedFilename()}`);
      const bytes = fs.readFileSync(await download.path());
      const got = decodePng(bytes);
      check(got.width === map[0].length && got.height === map.length,
            `the exported map is ${got.width}x${got.height}`);
      map.forEach((row, y) => [...row].forEach((c, x) => {
        const o = (y * got.width + x) * 4;
        const rgb = [got.rgba[o], got.rgba[o + 1], got.rgba[o + 2]];
        check(rgb.join() === COLOURS[c].join(), `the exported map's pixel ${x},${y} is ${rgb}`);
      }));

      // Copy link: the link carries the very bytes of the download.
      await tapDesign(game, ...DESIGN.linkMine);
      const copied = await L.until(game.page, () => Module.tiltwickPage.exportText);
      check(copied.startsWith(url + '#level=v1.classic.40.'), `the copied link is ${copied}`);
      const carried = Buffer.from(copied.slice(copied.lastIndexOf('.') + 1), 'base64url');
      check(carried.equals(bytes), 'the copied link carries other bytes than the download');

      // Where the browser shares files (a phone), the share sheet gets the same file, and
      // nothing is downloaded.
      await game.page.evaluate(() => {
        window.sharedFiles = [];
        navigator.canShare = (data) => !!(data && data.files && data.files.length);
        navigator.share = (data) => Promise.all(data.files.map((f) => f.arrayBuffer().then(
          (b) => window.sharedFiles.push({ name: f.name, bytes: Array.from(new Uint8Array(b)) }))));
      });
      let downloads = 0;
      game.page.on('download', () => downloads++);
      await tapDesign(game, ...DESIGN.exportMine);
      const shared = await L.until(game.page, () => window.sharedFiles.length && window.sharedFiles[0]);
      check(shared.name === 'tiltwick-classic-level-1.png', `the share sheet got ${shared.name}`);
      check(Buffer.from(shared.bytes).equals(bytes), 'the share sheet got other bytes than the download');
      await game.page.waitForTimeout(300);
      check(downloads === 0, 'a shared file was downloaded too');
      // A share the browser refuses (not the player's cancel) falls back to the download.
      await game.page.evaluate(() => {
        navigator.share = () => Promise.reject(new DOMException('no', 'NotAllowedError'));
      });
      const [fallback] = await Promise.all([
        game.page.waitForEvent('download', { timeout: 10000 }),
        tapDesign(game, ...DESIGN.exportMine),
      ]);
      check(fs.readFileSync(await fallback.path()).equals(bytes), 'the fallback download differs');

      // Edit: the kept level on the editor's board, as it came in.
      await tapDesign(game, ...DESIGN.editMine);
      const board = (img) => L.regions(img, L.COLOURS.wall, 8, 3000).length > 0 &&
                             L.regions(img, L.COLOURS.exit, 40, 30).length > 0;
      await L.waitFor(game, board, 'the kept level in the editor');
      await L.shot(game.page, 'keep-4-editor');
      check(game.errors.length === 0, `the page reported errors: ${game.errors.join('; ')}`);
    } finally {
      await game.context.close();
    }
  },

  async share(browser, url) {
    const map = ['..........', '..........', '.B......E.', '..........', '..........'];
    const link = '#level=v1.classic.40.' + base64url(mapPng(map));
    const game = await L.openGame(browser, url, { query: link });
    try {
      await L.passGate(game);
      const ball = (img) => L.regions(img, L.COLOURS.ball, 30, 60).length >= 1;
      const exit = (img) => L.regions(img, L.COLOURS.exit, 30, 60).length >= 1;
      await L.waitFor(game, (img) => L.screens.play(img) && ball(img) && exit(img),
                      'the shared level in play');
      await L.shot(game.page, 'share-1-level');
      const taken = await game.page.evaluate(() => !Module.tiltwickPage.levelLinkChanged);
      check(taken, 'the game never took the link from the page');
      check(game.errors.length === 0, `the page reported errors: ${game.errors.join('; ')}`);

      // A link cut short, opened in the same page: the game goes on and shows no board.
      await game.page.evaluate(() => { location.hash = '#level=v1.classic.40.iVBORw0KGgo'; });
      // The board's white frame is gone: the mode's screen says why in its place.
      const board = (img) => L.regions(img, L.COLOURS.wall, 8, 3000).length > 0;
      await L.waitFor(game, (img) => !L.screens.play(img) && !board(img),
                      'the refusal of a damaged link');
      await L.shot(game.page, 'share-2-damaged');
      const before = await game.page.evaluate(() => Module.tiltwickPage.frames);
      await game.page.waitForTimeout(300);
      const after = await game.page.evaluate(() => Module.tiltwickPage.frames);
      check(after > before, 'the game stopped after a damaged link');
    } finally {
      await game.context.close();
    }
  },
};

module.exports = { tests, mapPng, base64url };
