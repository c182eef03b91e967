// SPDX-License-Identifier: MIT
// Runs inside the game's module before main(): the player's data directory lives in the
// browser's IndexedDB. It is read in before the game starts, so the first frame already
// knows the progress, and copied back after every change the game makes to it. Both wait
// for the save's lock (lock.js): a page reads the save only once no other page of the game
// can write it, and writes it only while that is still so.
//
// Nothing the store holds is lost to this page: an entry it cannot read (any shape but the
// files and folders it writes itself) is kept aside whole, in a database of its own, before
// it leaves the save, and never stood in for by an empty file. A copy the browser refuses
// (storage full, the database closed under it, a private window) is tried again, and the
// game says on screen that progress is not being kept, with the browser's reason, until a
// copy is stored.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/save';
  var KEPT_DB = 'tiltwick-kept';  // entries of the save this page could not read
  var RETRY_MS = [1000, 2000, 4000, 8000, 15000, 30000];
  var lock = window.tiltwickSaveLock;
  var page = Module.tiltwickPage || {};
  ENV.TILTWICK_DATA_DIR = dir;
  ENV.TILTWICK_LEVELS_DIR = '/levels';
  ENV.TILTWICK_LOCALE_DIR = '/locale';
  // ?renderer=software or =opengles2 picks SDL's renderer, for trying a phone's browser.
  var renderer = new URLSearchParams(location.search).get('renderer');
  if (renderer && /^[a-z0-9]+$/.test(renderer)) ENV.SDL_RENDER_DRIVER = renderer;
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('tiltwick-storage');

  // What the game shows while copies fail ('' once one is stored): WebPage.cpp reads it.
  function problem(text) {
    if ((page.storageProblem || '') === text) return;
    page.storageProblem = text;
    page.storageChanged = true;
    if (page.wake) page.wake();  // the game shows it on its next frame
    if (text) console.warn('tiltwick: progress is not being kept here: ' + text);
  }
  function describe(err) {
    if (!err) return 'unknown error';
    if (err.name && err.message) return err.name + ': ' + err.message;
    return String(err.message || err.name || err);
  }
  function haveIndexedDB() {
    try {
      return typeof indexedDB !== 'undefined' && !!indexedDB;
    } catch (e) {
      return false;  // some private modes throw on merely looking
    }
  }

  // What the store holds, path -> modification time, as of the last copy that committed:
  // known from the read, so a copy can write at once, without first reading it back.
  var stored = null;
  // Keys this page could neither read nor keep aside: never written over or removed.
  var untouchable = {};
  function localTimes(callback) {
    IDBFS.getLocalSet(FS.lookupPath(dir).node.mount, function (err, local) {
      if (err) return callback(err);
      var times = {};
      Object.keys(local.entries).forEach(function (path) {
        times[path] = local.entries[path].timestamp.getTime();
      });
      callback(null, times);
    });
  }

  // The files and folders this page writes, and nothing else: a path of the save, a real
  // time, a mode, and a file's bytes as an array of bytes (MEMFS hands its files over as
  // Int8Array or Uint8Array views; a view of wider numbers would be written out wrongly).
  function readable(key, value) {
    if (typeof key !== 'string' || key.indexOf(dir + '/') !== 0) return false;
    if (key.split('/').some(function (part) { return part === '..' || part === '.'; })) return false;
    if (!value || typeof value !== 'object') return false;
    if (!(value.timestamp instanceof Date) || isNaN(value.timestamp.getTime())) return false;
    if (typeof value.mode !== 'number') return false;
    if (FS.isDir(value.mode)) return true;
    return FS.isFile(value.mode) && ArrayBuffer.isView(value.contents) &&
           value.contents.BYTES_PER_ELEMENT === 1;
  }

  function writeLocal(key, value) {
    try {
      var parent = key.slice(0, key.lastIndexOf('/'));
      if (parent && parent !== dir) FS.mkdirTree(parent);
    } catch (e) { /* the entry's own write below says what is wrong */ }
    var failed = null;
    IDBFS.storeLocalEntry(key, value, function (err) { failed = err; });
    if (failed && !FS.isDir(value.mode)) {
      try {
        FS.unlink(key);  // never a half-made stand-in
      } catch (e) { /* none was made */ }
    }
    return !failed;
  }

  // Moves entries aside: first stored whole (the structured clone the browser keeps is the
  // entry exactly as it was) in a database of their own, and only once that has committed
  // taken out of the save. Either step failing leaves the entry where it was, untouched.
  function keepAside(db, entries, done) {
    if (!entries.length) return done();
    function leave(err) {
      entries.forEach(function (e) { untouchable[e.key] = true; });
      problem('an entry of the save could not be read or kept aside (' + describe(err) + ')');
      done();
    }
    var open;
    try {
      open = indexedDB.open(KEPT_DB, 1);
    } catch (e) {
      return leave(e);
    }
    open.onupgradeneeded = function () {
      open.result.createObjectStore('entries', { autoIncrement: true });
    };
    open.onerror = function (e) {
      e.preventDefault();
      leave(open.error);
    };
    open.onsuccess = function () {
      var kept = open.result;
      var tx;
      try {
        tx = kept.transaction(['entries'], 'readwrite');
        entries.forEach(function (e) {
          tx.objectStore('entries').add({ key: e.key, value: e.value, keptAt: new Date() });
        });
      } catch (err) {
        kept.close();
        return leave(err);
      }
      tx.onabort = function () {
        kept.close();
        leave(tx.error);
      };
      tx.oncomplete = function () {
        kept.close();
        var out;
        try {
          out = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
          entries.forEach(function (e) { out.objectStore(IDBFS.DB_STORE_NAME).delete(e.key); });
        } catch (err) {
          return leave(err);
        }
        out.onabort = function () { leave(out.error); };
        out.oncomplete = function () {
          entries.forEach(function (e) {
            console.warn('tiltwick: could not read ' + JSON.stringify(String(e.key)) +
                         ' in the browser storage; kept it aside in the ' + KEPT_DB + ' database');
          });
          done();
        };
      }
    };
  }

  function started() {
    localTimes(function (e, times) { if (!e) stored = times; });
    removeRunDependency('tiltwick-storage');
  }

  // The save's entries, read by this page itself rather than by IDBFS, which stops at the
  // first entry it cannot write and leaves an empty file in its place.
  function readSave() {
    // Some private windows have no IndexedDB at all: play on in memory, and say so.
    if (!haveIndexedDB()) {
      problem('this browser gives the page no storage');
      return removeRunDependency('tiltwick-storage');
    }
    IDBFS.getDB(dir, function (err, db) {
      if (err) {
        problem('the browser refused its storage (' + describe(err) + ')');
        return removeRunDependency('tiltwick-storage');
      }
      var entries = [];
      var tx;
      try {
        tx = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
        tx.objectStore(IDBFS.DB_STORE_NAME).openCursor().onsuccess = function (event) {
          var cursor = event.target.result;
          if (!cursor) return;
          entries.push({ key: cursor.key, value: cursor.value });
          cursor.continue();
        };
      } catch (e) {
        problem('the browser refused its storage (' + describe(e) + ')');
        return removeRunDependency('tiltwick-storage');
      }
      tx.onabort = function () {
        problem('the browser refused its storage (' + describe(tx.error) + ')');
        removeRunDependency('tiltwick-storage');
      };
      tx.oncomplete = function () {
        // Folders before the files in them.
        entries.sort(function (a, b) { return String(a.key) < String(b.key) ? -1 : 1; });
        var aside = entries.filter(function (e) {
          return !(readable(e.key, e.value) && writeLocal(e.key, e.value));
        });
        keepAside(db, aside, started);
      };
    });
  }
  if (lock) lock.whenHeld(readSave);
  else readSave();

  // One copy of the changes since the last one, in a single IndexedDB transaction made in
  // the same moment as the save that asked for it and committed at once: a page closed
  // right after a save still has it stored, and a copy that fails or is cut off stores
  // nothing at all (an error aborts the whole transaction), so the stored files are the
  // old ones or the new ones, never a mix. Each data file is itself written whole and
  // renamed into place in one step of the game, so a copy never meets half a file.
  // done(err, storedSomething).
  function copyOut(done) {
    if (!stored) return done(new Error(page.storageProblem || 'the save was never read'));
    localTimes(function (err, now) {
      if (err) return done(err);
      var changed = Object.keys(now).filter(function (path) {
        return stored[path] !== now[path] && !untouchable[path];
      });
      var gone = Object.keys(stored).filter(function (path) {
        return !(path in now) && !untouchable[path];
      });
      if (!changed.length && !gone.length) return done(null, false);
      IDBFS.getDB(dir, function (err, db) {
        if (err) return done(err);
        var tx;
        try {
          tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        } catch (e) {
          return done(e);
        }
        tx.oncomplete = function () {
          changed.forEach(function (path) { stored[path] = now[path]; });
          gone.forEach(function (path) { delete stored[path]; });
          done(null, true);
        };
        tx.onabort = function () { done(tx.error || new Error('the copy was cut off')); };
        try {
          var files = tx.objectStore(IDBFS.DB_STORE_NAME);
          // Folders before the files in them; files removed before their folders.
          changed.sort().forEach(function (path) {
            IDBFS.loadLocalEntry(path, function (e, entry) {
              if (e) throw e;
              files.put(entry, path);
            });
          });
          gone.sort().reverse().forEach(function (path) { files.delete(path); });
        } catch (e) {
          tx.abort();
          return;
        }
        // Without this the browser commits only once the page has seen every write succeed,
        // which a page being closed may not live to see.
        try {
          if (tx.commit) tx.commit();
        } catch (e) { /* already committing */ }
      });
    });
  }

  // Once there is progress stored, the browser is asked (once) to keep the site's storage
  // rather than clear it when space runs low.
  var askedToPersist = false;
  function askToPersist() {
    if (askedToPersist) return;
    askedToPersist = true;
    try {
      if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().catch(function () {});
      }
    } catch (e) { /* not offered here */ }
  }

  // One copy at a time; changes that come in meanwhile are copied by one more pass when it
  // ends. A failed copy is tried again, sooner at first and then every half minute, and
  // whenever the game saves again.
  var running = false;
  var again = false;
  var leaving = false;
  var failures = 0;
  var retry = 0;
  function mayWrite() {
    return !lock || lock.mayWrite();
  }
  function copied(err, wrote) {
    if (err) {
      failures++;
      problem(describe(err));
      // A connection the browser closed (site data cleared) is opened afresh next time.
      if (IDBFS.dbs[dir]) {
        try {
          IDBFS.dbs[dir].close();
        } catch (e) { /* closed already */ }
        delete IDBFS.dbs[dir];
      }
      if (!retry && stored) {
        var wait = RETRY_MS[Math.min(failures, RETRY_MS.length) - 1];
        retry = setTimeout(function () {
          retry = 0;
          Module.tiltwickPersist();
        }, wait);
      }
      return;
    }
    failures = 0;
    if (!wrote) return;
    if (!Object.keys(untouchable).length) problem('');
    page.persisted = (page.persisted || 0) + 1;
    askToPersist();
  }
  Module.tiltwickPersist = function () {
    if (running) {
      again = true;
      return;
    }
    if (!mayWrite()) return;  // another page holds the save now
    running = true;
    again = false;
    copyOut(function (err, wrote) {
      running = false;
      copied(err, wrote);
      if (again) Module.tiltwickPersist();
      if (running) return;
      if (leaving && lock) lock.release();
    });
  };
  // The page is going away: the last copy (if any) finishes first, then the save is free.
  Module.tiltwickLeave = function () {
    leaving = true;
    Module.tiltwickPersist();
    if (!running && lock) lock.release();
  };
});
