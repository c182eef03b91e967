// SPDX-License-Identifier: MIT
// One page at a time on the player's save. Every tab (and the installed home-screen app)
// of this site shares one IndexedDB, and each keeps the data files in memory, read once at
// its start and written back whole, so an old tab saving would write its older progress
// over a newer one. The page
// that holds the save's lock is the only one that reads the save and the only one that
// writes it; a second page says so and waits, and starts with a fresh read of the save
// once the first one is closed.
//
// Web Locks where the browser has them: an exclusive lock, held for the page's life and
// released by the browser when the page goes away. Without them (Safari before 15.4,
// Firefox before 96) a claim in localStorage stands in: the owner renews it every second
// and gives it up when the page goes away; a claim not renewed for five seconds
// (a closed, crashed or suspended page) may be taken over. A page that finds its claim
// taken over stops writing at once (storage.js asks before every copy) and says so.
(function () {
  'use strict';
  var NAME = 'tiltwick-save';
  var BEAT_MS = 1000;
  var STALE_MS = 5000;

  var held = false;
  var lost = false;
  var waiting = [];

  var gate = document.getElementById('gate');
  var lostNotice = document.getElementById('elsewhere');

  function showWaiting(on) {
    if (gate) gate.classList.toggle('elsewhere', on);
  }

  function granted() {
    if (held) return;
    held = true;
    showWaiting(false);
    var run = waiting;
    waiting = [];
    run.forEach(function (fn) { fn(); });
  }

  var lock = {
    kind: 'none',
    // Runs `fn` once this page holds the save (at once when it already does).
    whenHeld: function (fn) {
      if (held) fn();
      else waiting.push(fn);
    },
    // Asked before every copy into storage: only the holder writes.
    mayWrite: function () {
      if (held && !lost && lock.kind === 'claim' && !claimIsOurs()) loseClaim(true);
      return held && !lost;
    },
    // The page is going away and its last copy has finished: hand the save on now rather
    // than when the claim goes stale. Web Locks need nothing: the browser releases them.
    release: function () {
      if (lock.kind !== 'claim' || !held || lost) return;
      var ours = claimIsOurs();
      loseClaim(false);
      if (ours) localStorage.removeItem(NAME);
    },
  };
  window.tiltwickSaveLock = lock;

  // --- Web Locks ---------------------------------------------------------------------

  function holdForever() {
    granted();
    return new Promise(function () {});
  }

  function withWebLocks() {
    lock.kind = 'web-locks';
    return navigator.locks.request(NAME, { ifAvailable: true }, function (got) {
      if (got) return holdForever();
      showWaiting(true);
      navigator.locks.request(NAME, holdForever).catch(withClaim);
      return undefined;
    });
  }

  // --- The localStorage claim ---------------------------------------------------------

  var me = Math.random().toString(36).slice(2) + Date.now().toString(36);
  var beat = 0;

  function readClaim() {
    try {
      var claim = JSON.parse(localStorage.getItem(NAME) || 'null');
      return claim && typeof claim.id === 'string' && typeof claim.at === 'number' ? claim : null;
    } catch (e) {
      return null;
    }
  }

  function claimIsOurs() {
    var claim = readClaim();
    return !!claim && claim.id === me;
  }

  function claimIsFree() {
    var claim = readClaim();
    var now = Date.now();
    // A time ahead of ours is a changed clock, not a live owner.
    return !claim || claim.id === me || now - claim.at > STALE_MS || claim.at - now > STALE_MS;
  }

  function writeClaim() {
    try {
      localStorage.setItem(NAME, JSON.stringify({ id: me, at: Date.now() }));
      return true;
    } catch (e) {
      return false;  // storage full or refused
    }
  }

  // `say`: another page took the save over while this one was away (suspended, or its
  // timers held back in the background); the game here must not be played on.
  function loseClaim(say) {
    lost = true;
    clearInterval(beat);
    if (!say) return;
    if (lostNotice) lostNotice.style.display = 'flex';
    // The level pauses, as for a hidden page.
    if (window.Module && Module.tiltwickPage) {
      Module.tiltwickPage.hiddenSincePoll = true;
      if (Module.tiltwickPage.wake) Module.tiltwickPage.wake();
    }
  }

  function renew() {
    if (lost) return;
    if (!claimIsOurs()) {
      loseClaim(true);
      return;
    }
    writeClaim();
  }

  var settling = false;
  function tryClaim() {
    if (held || settling || !claimIsFree()) return;
    if (!writeClaim()) {
      withoutLock();
      return;
    }
    // Two pages may claim in the same moment: the claim that stands a moment later wins.
    settling = true;
    setTimeout(function () {
      settling = false;
      if (!claimIsOurs()) {
        showWaiting(true);
        return;
      }
      beat = setInterval(renew, BEAT_MS);
      granted();
    }, 250);
  }

  var claiming = false;
  function withClaim() {
    if (held || claiming) return;
    claiming = true;
    try {
      localStorage.getItem(NAME);
    } catch (e) {
      withoutLock();  // no localStorage either: nothing to coordinate through
      return;
    }
    lock.kind = 'claim';
    if (!claimIsFree()) showWaiting(true);
    tryClaim();
    // The owner leaving removes its claim (a storage event here); one that never says
    // goodbye is taken over once its claim is stale.
    window.addEventListener('storage', function (e) {
      if (e.key !== NAME) return;
      if (held) lock.mayWrite();
      else tryClaim();
    });
    var wait = setInterval(function () {
      if (held) clearInterval(wait);
      else tryClaim();
    }, BEAT_MS);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible' && held) lock.mayWrite();
    });
  }

  // No way to coordinate: play as before, one page's copy over another's.
  function withoutLock() {
    lock.kind = 'none';
    console.warn('tiltwick: this browser cannot keep two tabs of the game apart');
    granted();
  }

  // A page brought back from the back-forward cache may have missed another page's saves:
  // load it afresh, which asks for the save again.
  window.addEventListener('pageshow', function (e) {
    if (e.persisted) location.reload();
  });

  if (navigator.locks && navigator.locks.request) {
    // A browser may refuse the lock here (a sandboxed frame): fall back to the claim.
    withWebLocks().catch(withClaim);
  } else {
    withClaim();
  }
})();
