// SPDX-License-Identifier: MIT
// Measures the browser build against its budgets and prints them as a Markdown table (with
// --write, into docs/web.md between its budget markers):
//   - everything a first visit downloads, gzip-compressed (the service worker stores every
//     file, so that is the whole folder): under 1.1 MB;
//   - page load to the game's first frame on localhost: under 500 ms;
//   - frames in play in headless Chromium: 60 a second, none over 20 ms.
//   node tests/web/budget.js [--write]      (after scripts/web)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const L = require('./lib');

const DOC = path.join(__dirname, '..', '..', 'docs', 'web.md');

function sizes() {
  const files = fs.readdirSync(L.SITE).sort();
  let raw = 0;
  let gz = 0;
  const rows = files.map((f) => {
    const data = fs.readFileSync(path.join(L.SITE, f));
    const g = zlib.gzipSync(data, { level: 9 }).length;
    raw += data.length;
    gz += g;
    return { f, raw: data.length, gz: g };
  });
  return { rows, raw, gz };
}

function median(list) {
  const s = [...list].sort((a, b) => a - b);
  return s[s.length >> 1];
}

async function firstFrame(browser, url) {
  const times = [];
  for (let i = 0; i < 5; i++) {
    const game = await L.openGame(browser, url);
    await L.until(game.page, () => Module.tiltwickPage.firstFrameAt > 0, null,
                                    { timeout: 30000 });
    times.push(await game.page.evaluate(() => Module.tiltwickPage.firstFrameAt));
    await game.context.close();
  }
  return times;
}

async function play(browser, url, query = '') {
  const game = await L.openGame(browser, url, { query });
  try {
    await L.passGate(game);
    await L.openMode(game, 'classic');
    await L.playOpenLevel(game);
    await game.motion.pull(-0.15, 0.1);  // the ball rolls the whole time
    return await game.page.evaluate(() => new Promise((resolve) => {
      const page = Module.tiltwickPage;
      const intervals = [];
      const work = [];
      let start = 0;
      let last = 0;
      const pre = Module.preMainLoop;
      Module.preMainLoop = () => {
        start = performance.now();
        if (last) intervals.push(start - last);
        last = start;
        return pre ? pre() : undefined;
      };
      Module.postMainLoop = () => work.push(performance.now() - start);
      setTimeout(() => {
        Module.preMainLoop = pre;
        Module.postMainLoop = null;
        resolve({ intervals, work, frames: page.frames });
      }, 4000);
    }));
  } finally {
    await game.context.close();
  }
}

async function main() {
  const s = sizes();
  const { server, url } = await L.startServer();
  const browser = await L.launch();
  let loads;
  let frames;
  let soft;
  try {
    loads = await firstFrame(browser, url);
    frames = await play(browser, url);
    soft = await play(browser, url, '?renderer=software');
  } finally {
    await browser.close();
    server.close();
  }
  const seconds = frames.intervals.reduce((a, b) => a + b, 0) / 1000;
  const fps = frames.intervals.length / seconds;
  const over = frames.intervals.filter((t) => t > 20).length;
  const kb = (n) => (n / 1024).toFixed(1);
  const lines = [];
  lines.push(`Measured ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC on ${os.cpus().length} x ` +
             `${os.cpus()[0].model.trim()}, load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}` +
             `, headless Chromium (SwiftShader WebGL), by \`node tests/web/budget.js --write\`.`);
  lines.push('');
  lines.push('| budget | measured | goal |');
  lines.push('|---|---|---|');
  lines.push(`| first visit, gzip | ${kb(s.gz)} kB (${kb(s.raw)} kB raw) | under 1126 kB (1.1 MB) |`);
  lines.push(`| page load to first frame, median of 5 | ${median(loads).toFixed(0)} ms (${loads.map((t) => t.toFixed(0)).join(', ')}) | under 500 ms |`);
  lines.push(`| frames a second in play | ${fps.toFixed(1)} | 60 |`);
  lines.push(`| frames over 20 ms apart | ${over} of ${frames.intervals.length} (longest ${Math.max(...frames.intervals).toFixed(1)} ms) | none |`);
  lines.push(`| game work per frame, median / longest | ${median(frames.work).toFixed(1)} / ${Math.max(...frames.work).toFixed(1)} ms | |`);
  const softSeconds = soft.intervals.reduce((a, b) => a + b, 0) / 1000;
  lines.push(`| the same with ?renderer=software: frames a second, work median / longest | ${(soft.intervals.length / softSeconds).toFixed(1)}, ${median(soft.work).toFixed(1)} / ${Math.max(...soft.work).toFixed(1)} ms | |`);
  lines.push('');
  lines.push('| file | raw kB | gzip kB |');
  lines.push('|---|---|---|');
  for (const r of s.rows) lines.push(`| ${r.f} | ${kb(r.raw)} | ${kb(r.gz)} |`);
  const table = lines.join('\n');
  console.log(table);
  if (process.argv.includes('--write')) {
    const doc = fs.readFileSync(DOC, 'utf8');
    const begin = '<!-- budget: begin -->';
    const end = '<!-- budget: end -->';
    const a = doc.indexOf(begin);
    const b = doc.indexOf(end);
    if (a < 0 || b < a) throw new Error(`${DOC} has no budget markers`);
    fs.writeFileSync(DOC, doc.slice(0, a + begin.length) + '\n' + table + '\n' + doc.slice(b));
    console.log(`budget: written into ${DOC}`);
  }
}

main().catch((e) => {
  console.error(`budget: ${e.stack || e}`);
  process.exit(1);
});
