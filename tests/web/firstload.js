// SPDX-License-Identifier: MIT
// Measures a phone's first visit and the game's first tap into a mode, and prints them as a
// Markdown table (with --write, into docs/web.md between its first-load markers):
//   - on a throttled profile (4x slower CPU, 1.6 Mbit/s down, 150 ms a round trip), the time
//     from the address to a playable gate ("Tap to play" offered), against what the bytes
//     alone take on that link: the bytes transferred before the gate over the bandwidth,
//     plus one round trip for each wave of requests (a request waits for the one that named
//     it); the goal is within 1.2 times that, from a host that sends gzip and a plain one;
//   - unthrottled, from the tap on Classic to the first frame of its level grid, the median
//     of five, with the frames in between (how many, and the game's work in the longest):
//     under 300 ms. The game marks each scene it builds (performance mark tiltwick-scene-N).
//   node tests/web/firstload.js [--write]      (after scripts/web)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const L = require('./lib');
const { serve } = require('./serve');

const DOC = path.join(__dirname, '..', '..', 'docs', 'web.md');
const LINK = { latency: 150, down: 1.6e6 / 8, up: 750e3 / 8 };  // ms; bytes a second
const CPU_SLOWDOWN = 4;

function median(list) {
  const s = [...list].sort((a, b) => a - b);
  return s[s.length >> 1];
}

// In the page, before its own scripts: when the gate first offers to play.
function watchGate() {
  const seen = () => {
    const b = document.getElementById('gate-button');
    if (b && !b.disabled && !window.tiltwickGateAt) window.tiltwickGateAt = performance.now();
  };
  new MutationObserver(seen).observe(document, { subtree: true, attributes: true, childList: true });
}

async function throttledVisit(browser, url) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  try {
    const page = await context.newPage();
    await page.addInitScript(watchGate);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: LINK.latency, downloadThroughput: LINK.down, uploadThroughput: LINK.up,
    });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
    const requests = new Map();
    cdp.on('Network.requestWillBeSent', (e) => {
      requests.set(e.requestId, { url: e.request.url, start: e.timestamp, end: 0, bytes: 0 });
    });
    cdp.on('Network.loadingFinished', (e) => {
      const r = requests.get(e.requestId);
      if (r) Object.assign(r, { end: e.timestamp, bytes: e.encodedDataLength });
    });
    await page.goto(url, { waitUntil: 'commit' });
    for (let i = 0; i < 1200; i++) {
      if (await page.evaluate(() => !!window.tiltwickGateAt)) break;
      await page.waitForTimeout(100);
    }
    const gateAt = await page.evaluate(() => window.tiltwickGateAt || 0);
    if (!gateAt) throw new Error('the gate never offered to play');
    // CDP's timestamps are monotonic seconds, the page's from its navigation: the document's
    // own request is the start of both.
    const list = [...requests.values()].filter((r) => r.end > 0).sort((a, b) => a.start - b.start);
    const t0 = list[0].start;
    const gate = t0 + gateAt / 1000;  // seconds on the CDP clock
    const before = list.filter((r) => r.end <= gate + 0.001);
    // Waves: a request is one round trip after the latest request that ended before it began.
    const wave = new Map();
    for (const r of before) {
      let w = 1;
      for (const q of before) if (q !== r && q.end <= r.start) w = Math.max(w, wave.get(q) + 1);
      wave.set(r, w);
    }
    const waves = Math.max(...wave.values());
    const bytes = before.reduce((a, r) => a + r.bytes, 0);
    const ideal = bytes / LINK.down + waves * LINK.latency / 1000;
    return {
      gate: gateAt / 1000, bytes, waves, ideal,
      files: before.map((r) => `${path.basename(new URL(r.url).pathname) || 'index.html'} ` +
                               `${(r.bytes / 1024).toFixed(0)} kB ${(r.start - t0).toFixed(2)}-` +
                               `${(r.end - t0).toFixed(2)} s`),
    };
  } finally {
    await context.close();
  }
}

// Tap on Classic to the first frame of its level grid, and the frames between.
async function tapToGrid(browser, url) {
  const game = await L.openGame(browser, url);
  try {
    await L.passGate(game);
    await L.waitFor(game, L.screens.front, 'the front screen');
    await L.tapButton(game, L.COLOURS.accent, 'Play', L.screens.front, L.screens.modes);
    await L.waitFor(game, L.screens.modes, 'the modes');
    await game.page.waitForTimeout(500);  // the card's opening has played out
    const region = L.buttons(await L.look(game), L.COLOURS.accent)[0];
    await game.page.evaluate(() => {
      const p = Module.tiltwickPage;
      window.tiltwickFrames = [];
      let start = 0;
      Module.preMainLoop = () => {
        start = performance.now();
        if (!p.firstFrameAt) p.firstFrameAt = start;
        p.frames++;
      };
      Module.postMainLoop = () => window.tiltwickFrames.push([start, performance.now() - start]);
      window.addEventListener('pointerdown', () => { window.tiltwickTapAt = performance.now(); },
                              { capture: true, once: true });
    });
    await L.tap(game, region.x, region.y);
    await L.until(game.page, () => Module.tiltwickPage.scene === 1 && Module.tiltwickPage.sceneShownAt > 0,
                  null, { timeout: 20000 });
    await L.waitFor(game, L.screens.grid, 'the level grid');
    return await game.page.evaluate(() => {
      const p = Module.tiltwickPage;
      const frames = window.tiltwickFrames.filter(([at]) => at >= window.tiltwickTapAt && at <= p.sceneShownAt);
      return {
        ms: p.sceneShownAt - window.tiltwickTapAt,
        frames: frames.length,
        longest: Math.max(0, ...frames.map(([, work]) => work)),
        work: frames.reduce((a, [, work]) => a + work, 0),
      };
    });
  } finally {
    await game.context.close();
  }
}

async function main() {
  const browser = await L.launch();
  const hosts = [];
  const taps = [];
  try {
    for (const [name, gzip] of [['gzip', true], ['plain', false]]) {
      const server = await serve(L.SITE, 0, '127.0.0.1', 'no-cache', gzip);
      try {
        hosts.push({ name, ...(await throttledVisit(browser, `http://127.0.0.1:${server.address().port}/`)) });
      } finally {
        server.close();
      }
    }
    const { server, url } = await L.startServer();
    try {
      for (let i = 0; i < 5; i++) taps.push(await tapToGrid(browser, url));
    } finally {
      server.close();
    }
  } finally {
    await browser.close();
  }
  const lines = [];
  lines.push(`Measured ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC on ${os.cpus().length} x ` +
             `${os.cpus()[0].model.trim()}, load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}` +
             `, headless Chromium, by \`node tests/web/firstload.js --write\`.`);
  lines.push('');
  lines.push(`| first visit, ${CPU_SLOWDOWN}x CPU, 1.6 Mbit/s, ${LINK.latency} ms | to a playable gate | the bytes on the link | ratio (goal 1.2) |`);
  lines.push('|---|---|---|---|');
  for (const h of hosts) {
    lines.push(`| ${h.name} host: ${(h.bytes / 1024).toFixed(0)} kB in ${h.waves} waves | ` +
               `${h.gate.toFixed(2)} s | ${h.ideal.toFixed(2)} s | ${(h.gate / h.ideal).toFixed(2)} |`);
  }
  const ms = taps.map((t) => t.ms);
  const mid = taps.find((t) => t.ms === median(ms));
  lines.push('');
  lines.push('| unthrottled | measured | goal |');
  lines.push('|---|---|---|');
  lines.push(`| tap on Classic to its level grid, median of 5 | ${median(ms).toFixed(0)} ms ` +
             `(${ms.map((t) => t.toFixed(0)).join(', ')}); ${mid.frames} frames, game work ` +
             `${mid.work.toFixed(0)} ms, longest frame ${mid.longest.toFixed(0)} ms | under 300 ms |`);
  const table = lines.join('\n');
  console.log(table);
  for (const h of hosts) console.log(`${h.name}: ${h.files.join(', ')}`);
  if (process.argv.includes('--write')) {
    const doc = fs.readFileSync(DOC, 'utf8');
    const begin = '<!-- first-load: begin -->';
    const end = '<!-- first-load: end -->';
    const a = doc.indexOf(begin);
    const b = doc.indexOf(end);
    if (a < 0 || b < a) throw new Error(`${DOC} has no first-load markers`);
    fs.writeFileSync(DOC, doc.slice(0, a + begin.length) + '\n' + table + '\n' + doc.slice(b));
    console.log(`firstload: written into ${DOC}`);
  }
}

main().catch((e) => {
  console.error(`firstload: ${e.stack || e}`);
  process.exit(1);
});
