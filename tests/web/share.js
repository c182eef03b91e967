// SPDX-License-Identifier: MIT
// A shared level opened from its link: the page hands the address's fragment to the game,
// which plays the level at once in its mode's level scene; a damaged link leaves the game
// running and says why instead.
'use strict';
const zlib = require('zlib');
const L = require('./lib');

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// A map as a PNG (8-bit RGB), drawn as text with the top row first: '#' wall, 'B' ball,
// 'E' exit, '.' empty.
function mapPng(rows) {
  const colours = { '#': [0, 0, 0], B: [0, 0, 255], E: [255, 0, 0], '.': [255, 255, 255] };
  const raw = Buffer.concat(rows.map((row) => Buffer.from([0, ...[...row].flatMap((c) => colours[c])])));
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

const base64url = (buf) => buf.toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');

const tests = {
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

module.exports = { tests };
