// Runs inside the game's module before main(): the player's data directory lives in the
// browser's IndexedDB. It is read in before the game starts, so the first frame already
// knows the progress, and copied back after every change the game makes to it. Both wait
// for the save's lock (lock.js): a page reads the save only once no other page of the game
// can write it, and writes it only while that is still so.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/save';
  var lock = window.tiltwickSaveLock;
  ENV.TILTWICK_DATA_DIR = dir;
  ENV.TILTWICK_LEVELS_DIR = '/levels';
  // ?renderer=software or =opengles2 picks SDL's renderer, for trying a phone's browser.
  var renderer = new URLSearchParams(location.search).get('renderer');
  if (renderer && /^[a-z0-9]+$/.test(renderer)) ENV.SDL_RENDER_DRIVER = renderer;
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('tiltwick-storage');
  // What the store holds, path -> modification time, as of the last copy that committed:
  // known from the read, so a copy can write at once, without first reading it back.
  var stored = null;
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
  function readSave() {
    FS.syncfs(true, function (err) {
      // Private windows and blocked storage: play on in memory, and say so once.
      if (err) console.warn('tiltwick: the browser keeps no saved progress here (' + err + ')');
      else localTimes(function (e, times) { if (!e) stored = times; });
      removeRunDependency('tiltwick-storage');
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
  function copyOut(done) {
    // The read failed (storage refused): IDBFS's own pass says why again.
    if (!stored) return FS.syncfs(false, done);
    localTimes(function (err, now) {
      if (err) return done(err);
      var changed = Object.keys(now).filter(function (path) { return stored[path] !== now[path]; });
      var gone = Object.keys(stored).filter(function (path) { return !(path in now); });
      if (!changed.length && !gone.length) return done(null);
      IDBFS.getDB(dir, function (err, db) {
        if (err) return done(err);
        var tx;
        try {
          tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        } catch (e) {
          return done(e);
        }
        tx.oncomplete = function () {
          stored = now;
          done(null);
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

  // One copy at a time; changes that come in meanwhile are copied by one more pass when it
  // ends.
  var running = false;
  var again = false;
  var leaving = false;
  function mayWrite() {
    return !lock || lock.mayWrite();
  }
  Module.tiltwickPersist = function () {
    if (running) {
      again = true;
      return;
    }
    if (!mayWrite()) return;  // another page holds the save now
    running = true;
    again = false;
    copyOut(function (err) {
      running = false;
      if (err) console.warn('tiltwick: could not save to the browser storage (' + err + ')');
      if (again) Module.tiltwickPersist();
      if (running) return;
      if (Module.tiltwickPage) Module.tiltwickPage.persisted++;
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
