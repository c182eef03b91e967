// SPDX-License-Identifier: MIT
// The save in the browser under attack: entries of the store in shapes the page never
// writes, the origin's storage full, no IndexedDB at all, the page crashing in the middle
// of saves, and the page's Content-Security-Policy. Driven through the DevTools protocol
// (Storage.overrideQuotaForOrigin, Page.crash); run by run.js with the other browser tests.
'use strict';
const L = require('./lib');

function check(condition, message) {
  if (!condition) throw new Error(message);
}

const STAMP = 1700000000000;  // every planted entry's time, so a copy can be compared

// The shapes of a stored prefs.json that cannot be read as a file, made in the page (they
// need the page's Date and typed arrays). `make` runs in the browser.
const SHAPES = [
  'contents an array', 'contents a string', 'no contents', 'a number', 'null',
  'no timestamp', 'a link', 'contents 16-bit',
];
function makeEntry(shape, stamp) {
  const t = new Date(stamp);
  const file = 0o100644;
  switch (shape) {
    case 'contents an array': return { timestamp: t, mode: file, contents: [123, 34, 108, 125] };
    case 'contents a string': return { timestamp: t, mode: file, contents: '{"level": 5}' };
    case 'no contents': return { timestamp: t, mode: file };
    case 'a number': return 42;
    case 'null': return null;
    case 'no timestamp': return { mode: file, contents: new Uint8Array([123, 125]) };
    case 'a link': return { timestamp: t, mode: 0o120777, contents: new Uint8Array([47]) };
    case 'contents 16-bit': return { timestamp: t, mode: file, contents: new Uint16Array([31611]) };
    default: throw new Error('no shape ' + shape);
  }
}

// A value written out so that two structured clones of the same entry read the same.
function describeInPage() {
  window.tiltwickDescribe = function describe(v) {
    if (v instanceof Date) return 'Date(' + v.getTime() + ')';
    if (ArrayBuffer.isView(v)) return v.constructor.name + '[' + Array.from(v).join(',') + ']';
    if (Array.isArray(v)) return '[' + v.map(describe).join(',') + ']';
    if (v && typeof v === 'object') {
      return '{' + Object.keys(v).sort().map((k) => k + ':' + describe(v[k])).join(',') + '}';
    }
    return JSON.stringify(v);
  };
  // Every entry of a store, its value described.
  window.tiltwickAll = (db, store) => new Promise((resolve, reject) => {
    const out = [];
    const tx = db.transaction(store);
    tx.objectStore(store).openCursor().onsuccess = (e) => {
      const c = e.target.result;
      if (!c) return;
      out.push({ key: c.key, value: window.tiltwickDescribe(c.value) });
      c.continue();
    };
    tx.oncomplete = () => resolve(out);
    tx.onerror = () => reject(tx.error);
  });
}

// Runs `body(db)` on a database of the site, opened as IDBFS opens its own (version 21, one
// store with a timestamp index), from a page of the site that is not the game.
async function withStore(page, name, body, arg) {
  return page.evaluate(async ([name, body, arg]) => {
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open(name, name === '/save' ? 21 : 1);
      open.onupgradeneeded = () => {
        const d = open.result;
        if (name === '/save') {
          d.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
        } else {
          d.createObjectStore('entries', { autoIncrement: true });
        }
      };
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    try {
      // eslint-disable-next-line no-new-func
      return await (new Function('db', 'arg', 'return (' + body + ')(db, arg)'))(db, arg);
    } finally {
      db.close();
    }
  }, [name, body.toString(), arg]);
}

// The site without the game: a plain file of it, where the stores can be made and read.
async function offGame(game, url) {
  await game.page.goto(url + 'DejaVu-LICENSE.txt');
  await game.page.evaluate(describeInPage);
}

async function storedPrefs(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/save');
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/prefs.json');
      get.onsuccess = () => {
        const v = get.result;
        db.close();
        resolve(v && ArrayBuffer.isView(v.contents) ? new TextDecoder().decode(v.contents) : null);
      };
    };
    open.onerror = () => resolve(null);
  }));
}

const localPrefs = (page) => page.evaluate(() => {
  try {
    return new TextDecoder().decode(FS.readFile('/save/prefs.json'));
  } catch (e) {
    return null;
  }
});

// Starts the open level of Classic, which saves.
async function saveSomething(game) {
  await L.openMode(game, 'classic');
  await L.playOpenLevel(game);
}

const tests = {
  // Every unreadable shape of a stored prefs.json: the game starts, the entry is kept aside
  // exactly as it was, and the saves made afterwards never write over that copy.
  async 'stored-shapes'(browser, url) {
    for (const shape of SHAPES) {
      const game = await L.openGame(browser, url);
      try {
        await offGame(game, url);
        await withStore(game.page, '/save', (db, arg) => new Promise((resolve, reject) => {
          const tx = db.transaction('FILE_DATA', 'readwrite');
          // eslint-disable-next-line no-new-func
          const make = new Function('return (' + arg.make + ')')();
          tx.objectStore('FILE_DATA').put(make(arg.shape, arg.stamp), '/save/prefs.json');
          tx.oncomplete = resolve;
          tx.onerror = () => reject(tx.error);
        }), { shape, make: makeEntry.toString(), stamp: STAMP });
        const planted = await game.page.evaluate(([make, shape, stamp]) =>
          // eslint-disable-next-line no-new-func
          window.tiltwickDescribe(new Function('return (' + make + ')')()(shape, stamp)),
        [makeEntry.toString(), shape, STAMP]);
        await game.page.goto(url);
        await L.passGate(game);
        game.errors.length = 0;  // the plain page's missing favicon
        await L.waitFor(game, L.screens.front, `${shape}: the front screen`);
        await saveSomething(game);
        await L.until(game.page, () => Module.tiltwickPage.persisted > 0, null, { timeout: 30000 });
        const notice = await game.page.evaluate(() => Module.tiltwickPage.saveNotice);
        check(game.errors.length === 0, `${shape}: the page reported errors: ${game.errors.join('; ')}`);
        await offGame(game, url);
        const kept = await withStore(game.page, 'tiltwick-kept', (db) => window.tiltwickAll(db, 'entries'),
                                     null).catch((e) => { throw new Error(`${shape}: ${e}`); });
        check(kept.length === 1, `${shape}: ${kept.length} entries kept aside, not 1`);
        check(kept[0].value.includes(`key:"/save/prefs.json"`) && kept[0].value.includes(`value:${planted}`),
              `${shape}: the entry kept aside is not the one stored (${kept[0].value} for ${planted})`);
        const saved = await storedPrefs(game.page);
        const keys = await withStore(game.page, '/save', (db) => window.tiltwickAll(db, 'FILE_DATA'), null);
        check(saved && JSON.parse(saved), `${shape}: the game's own save was not stored (${JSON.stringify(keys)})`);
        check(notice === '', `${shape}: the screen says "${notice}" though progress is kept`);
      } finally {
        await game.context.close();
      }
    }
  },

  // The origin's storage full: the save is not stored, the screen says so with the
  // browser's reason, the counter does not count it, and it is stored by a retry once
  // there is room again.
  async quota(browser, url) {
    const game = await L.openGame(browser, url);
    try {
      await L.passGate(game);
      await L.waitFor(game, L.screens.front, 'quota: the front screen');
      const origin = url.replace(/\/$/, '');
      await game.cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 12 * 1024 * 1024 });
      // Junk until not even a small write fits: big pieces first, then ever smaller ones.
      const filled = await game.page.evaluate(() => new Promise((resolve) => {
        const open = indexedDB.open('junk', 1);
        open.onupgradeneeded = () => open.result.createObjectStore('junk');
        open.onsuccess = () => {
          const db = open.result;
          let n = 0;
          let size = 1 << 20;
          const more = () => {
            const chunk = new Uint8Array(size);
            for (let at = 0; at < size; at += 65536) crypto.getRandomValues(chunk.subarray(at, at + 65536));
            const tx = db.transaction('junk', 'readwrite');
            tx.objectStore('junk').put(chunk, n++);
            tx.oncomplete = () => (n < 4096 ? more() : (db.close(), resolve(-n)));
            tx.onabort = () => {
              if (!tx.error || tx.error.name !== 'QuotaExceededError') return resolve(-1);
              if (size > 64) {
                size >>= 2;
                return more();
              }
              db.close();
              resolve(n);
            };
          };
          more();
        };
      }));
      check(filled > 0, `quota: the junk did not fill the storage (${filled})`);
      const before = await game.page.evaluate(() => Module.tiltwickPage.persisted);
      await saveSomething(game);
      await L.until(game.page, () => /not being kept/.test(Module.tiltwickPage.saveNotice), null,
                    { timeout: 30000 }).catch(async (e) => {
        const p = await game.page.evaluate(() => JSON.stringify([Module.tiltwickPage.storageProblem,
          Module.tiltwickPage.persisted, Module.tiltwickPage.saveNotice]));
        throw new Error(`quota: no notice on screen (${p}, ${before} copies before); ${e.message}`);
      });
      await L.shot(game.page, 'quota-1-notice');
      const state = await game.page.evaluate(() => [Module.tiltwickPage.saveNotice, Module.tiltwickPage.persisted]);
      check(/QuotaExceeded/.test(state[0]), `quota: the notice gives no reason: "${state[0]}"`);
      check(state[1] === before, `quota: the counter counted a copy that failed (${before} -> ${state[1]})`);
      const local = await localPrefs(game.page);
      check((await storedPrefs(game.page)) !== local, 'quota: the save was stored after all');
      // Room again: the copy is tried again by itself, and the notice goes.
      await game.page.evaluate(() => new Promise((resolve) => {
        const del = indexedDB.deleteDatabase('junk');
        del.onsuccess = del.onerror = resolve;
      }));
      await L.until(game.page, (n) => Module.tiltwickPage.persisted > n &&
                                             Module.tiltwickPage.saveNotice === '', before, { timeout: 60000 });
      check((await storedPrefs(game.page)) === (await localPrefs(game.page)), 'quota: the retry stored another save');
      check(game.errors.length === 0, `quota: the page reported errors: ${game.errors.join('; ')}`);
    } finally {
      await game.cdp.send('Storage.overrideQuotaForOrigin', { origin: url.replace(/\/$/, '') }).catch(() => {});
      await game.context.close();
    }
  },

  // Once there is progress stored, the browser is asked once to keep the site's storage.
  async persist(browser, url) {
    const init = () => {
      window.tiltwickPersistAsked = 0;
      Object.defineProperty(navigator.storage, 'persist', {
        configurable: true,
        value: () => {
          window.tiltwickPersistAsked++;
          return Promise.resolve(true);
        },
      });
    };
    const game = await L.openGame(browser, url, { init });
    try {
      await L.passGate(game);
      await L.waitFor(game, L.screens.front, 'persist: the front screen');
      const at = await game.page.evaluate(() => [Module.tiltwickPage.persisted, window.tiltwickPersistAsked]);
      check(at[1] === (at[0] > 0 ? 1 : 0), `persist: asked ${at[1]} times with ${at[0]} copies stored`);
      await saveSomething(game);
      await L.until(game.page, (n) => Module.tiltwickPage.persisted > n, at[0], { timeout: 30000 });
      const asked = await game.page.evaluate(() => window.tiltwickPersistAsked);
      check(asked === 1, `persist: asked ${asked} times, not once`);
    } finally {
      await game.context.close();
    }
  },

  // No IndexedDB at all (some private windows): the game plays in memory and says so.
  async 'no-indexeddb'(browser, url) {
    const init = () => {
      Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
    };
    const game = await L.openGame(browser, url, { init });
    try {
      await L.passGate(game);
      await L.waitFor(game, L.screens.front, 'no-indexeddb: the front screen');
      await L.until(game.page, () => /not being kept/.test(Module.tiltwickPage.saveNotice), null,
                                      { timeout: 30000 });
      await L.shot(game.page, 'no-indexeddb-1-front');
      await saveSomething(game);
      check(game.errors.length === 0, `no-indexeddb: the page reported errors: ${game.errors.join('; ')}`);
    } finally {
      await game.context.close();
    }
  },

  // The page's renderer crashing in the middle of saves, over and over: every start finds
  // a save that reads, and nothing set aside.
  async crash(browser, url) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
    try {
      for (let round = 0; round < 6; round++) {
        const game = await L.openGame(browser, url, { context });
        await L.passGate(game);
        await L.waitFor(game, L.screens.front, `crash ${round}: the front screen`);
        const notice = await game.page.evaluate(() => Module.tiltwickPage.saveNotice);
        check(notice === '', `crash ${round}: the screen says "${notice}"`);
        const names = await game.page.evaluate(() => FS.readdir('/save'));
        check(!names.some((n) => /corrupt/.test(n)), `crash ${round}: a file was set aside (${names})`);
        const text = await localPrefs(game.page);
        check(round === 0 || (text && JSON.parse(text)), `crash ${round}: prefs.json does not read: ${text}`);
        await L.openMode(game, 'classic');
        // A save, and the crash as soon as the tap is in: the copy is cut off anywhere.
        const level = await L.waitFor(game, (img) => L.buttons(img, L.COLOURS.open)[0], 'the open level');
        await L.tap(game, level.x, level.y);
        // The first round's save is stored before its crash: the later ones must find it.
        if (round === 0) await L.until(game.page, () => Module.tiltwickPage.persisted > 0);
        const crashed = game.page.waitForEvent('crash', { timeout: 10000 }).catch(() => {});
        game.cdp.send('Page.crash').catch(() => {});
        await crashed;
        await game.page.close().catch(() => {});
      }
    } finally {
      await context.close();
    }
  },

  // The policy is in force: an inline script is refused (and reported), and nothing else
  // the game does breaks it (run.js fails any test whose pages report a breach).
  async csp(browser, url) {
    const game = await L.openGame(browser, url);
    try {
      await L.passGate(game);
      await L.waitFor(game, L.screens.front, 'csp: the front screen');
      const reported = game.page.waitForEvent('console', {
        predicate: (m) => /csp violation: script-src/.test(m.text()), timeout: 10000,
      });
      const ran = await game.page.evaluate(() => {
        const s = document.createElement('script');
        s.textContent = 'window.tiltwickInlineRan = true';
        document.body.appendChild(s);
        return !!window.tiltwickInlineRan;
      });
      check(!ran, 'csp: an inline script ran');
      await reported.catch(() => { throw new Error('csp: the refused script was not reported'); });
      L.cspViolations.length = 0;
    } finally {
      await game.context.close();
    }
  },
};

module.exports = { tests };
