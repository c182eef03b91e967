// SPDX-License-Identifier: MIT
// What a phone's launcher reads of the game: the manifest as the browser parsed it (its id,
// no errors, installable once the service worker runs) and the maskable icon, whose picture
// keeps inside the circle every launcher's mask leaves. Run by run.js.
'use strict';
const fs = require('fs');
const path = require('path');
const L = require('./lib');
const { decodePng } = require('./png');

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Pixels of `img` outside the circle of `radius` (a share of the side) around its middle
// that differ from its corner: a launcher's round mask would cut them.
function outsideSafeZone(img, radius) {
  const { width, height, rgba } = img;
  const corner = [rgba[0], rgba[1], rgba[2]];
  let n = 0;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const dx = (x + 0.5) / width - 0.5;
      const dy = (y + 0.5) / height - 0.5;
      if (Math.hypot(dx, dy) <= radius) continue;
      const i = (y * width + x) * 4;
      if (Math.abs(rgba[i] - corner[0]) + Math.abs(rgba[i + 1] - corner[1]) +
          Math.abs(rgba[i + 2] - corner[2]) > 12) n++;
    }
  }
  return n;
}

const tests = {
  async install(browser, url) {
    const game = await L.openGame(browser, url);
    try {
      await L.waitForGate(game.page);
      await game.page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      const got = await game.cdp.send('Page.getAppManifest');
      check(got.errors.length === 0, `install: the manifest has errors: ${JSON.stringify(got.errors)}`);
      const manifest = JSON.parse(got.data);
      check(typeof manifest.id === 'string' && manifest.id.length > 0, 'install: the manifest has no id');
      const parsed = got.parsed || {};
      if (parsed.id) check(parsed.id === url, `install: the manifest's id resolves to ${parsed.id}, not ${url}`);
      const masked = manifest.icons.filter((i) => /\bmaskable\b/.test(i.purpose || ''));
      check(masked.length >= 1, 'install: no maskable icon');
      for (const icon of masked) {
        const file = path.join(L.SITE, icon.src);
        check(fs.existsSync(file), `install: ${icon.src} is not in the site`);
        const img = decodePng(fs.readFileSync(file));
        check(`${img.width}x${img.height}` === icon.sizes, `install: ${icon.src} is ${img.width}x${img.height}, not ${icon.sizes}`);
        check(img.width >= 512, `install: the maskable icon is ${img.width} pixels, under 512`);
        // The safe zone of a maskable icon is the circle of 40% of its side around the middle.
        const cut = outsideSafeZone(img, 0.4);
        check(cut === 0, `install: ${cut} pixels of ${icon.src} lie outside the safe zone`);
        check(outsideSafeZone(img, 0.2) > 0, `install: ${icon.src} shows nothing but its background`);
      }
      // A test's browser context is an incognito one, which no browser installs from; any
      // other reason is the site's.
      const { installabilityErrors } = await game.cdp.send('Page.getInstallabilityErrors');
      const reasons = installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito');
      check(reasons.length === 0, `install: the browser would not install it: ${reasons.join(', ')}`);
      check(game.errors.length === 0, `install: the page reported errors: ${game.errors.join('; ')}`);
    } finally {
      await game.context.close();
    }
  },
};

module.exports = { tests };
