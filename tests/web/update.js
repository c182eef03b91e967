// SPDX-License-Identifier: MIT
// A new build reaches a returning player on any static host: build 1 is served and visited,
// then build 2 replaces it on the host. The second visit may still run build 1 (from the
// offline copy) but must offer the restart; the third, and a reload of it, run build 2, with
// every stored file of build 2. Served with no cache headers, with Last-Modified only, and
// with a max-age, as ordinary hosts do.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const L = require('./lib');
const { serve } = require('./serve');

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// The site as build `tag`: page.js names its build, and the worker's version differs, as
// two real builds' would. Every file dated a day back, so a Last-Modified host's files look
// long unchanged and the browser's heuristics keep them.
function makeBuild(dir, tag) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.cpSync(L.SITE, dir, { recursive: true });
  fs.appendFileSync(path.join(dir, 'page.js'), `\nwindow.tiltwickBuild = '${tag}';\n`);
  const sw = path.join(dir, 'sw.js');
  fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/var VERSION = '([^']*)'/,
                                                           `var VERSION = '$1-${tag}'`));
  const old = new Date(Date.now() - 24 * 3600 * 1000);
  for (const f of fs.readdirSync(dir)) fs.utimesSync(path.join(dir, f), old, old);
}

async function builds(page) {
  return page.evaluate(async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith('tiltwick-'));
    const stored = [];
    for (const name of names) {
      const hit = await (await caches.open(name)).match('page.js');
      const text = hit ? await hit.text() : '';
      stored.push((text.match(/tiltwickBuild = '(\w+)'/) || [])[1] || '?');
    }
    return { running: window.tiltwickBuild, stored };
  });
}

async function visit(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await L.waitForGate(page);
  return page;
}

async function updateOn(browser, caching) {
  const live = fs.mkdtempSync(path.join(os.tmpdir(), 'tiltwick-update-'));
  const server = await serve(live, 0, '127.0.0.1', caching);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  try {
    makeBuild(live, 'one');
    let page = await visit(context, url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    check((await builds(page)).running === 'one', `${caching}: the first visit does not run build one`);
    await page.close();

    makeBuild(live, 'two');
    page = await visit(context, url);
    // The worker of build two installs during this visit and offers the restart.
    await L.until(page, () => document.getElementById('update').classList.contains('ready'),
                               null, { timeout: 30000 })
      .catch(() => { throw new Error(`${caching}: the second visit never offered the new version`); });
    await L.shot(page, `update-${caching}-offer`);
    await page.close();

    page = await visit(context, url);
    let seen = await builds(page);
    check(seen.running === 'two', `${caching}: the third visit runs build ${seen.running}`);
    check(seen.stored.length === 1 && seen.stored[0] === 'two',
          `${caching}: the offline copy holds build(s) ${seen.stored.join(', ')}`);
    await page.reload();
    await L.waitForGate(page);
    seen = await builds(page);
    check(seen.running === 'two', `${caching}: a reload runs build ${seen.running}`);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(live, { recursive: true, force: true });
  }
}

async function update(browser) {
  for (const caching of ['none', 'last-modified', 'max-age=600']) await updateOn(browser, caching);
}

module.exports = { update };
