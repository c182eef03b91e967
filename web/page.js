// SPDX-License-Identifier: MIT
// The page around the game: the module's settings, the "tap to play" gate (motion
// permission, sound, full screen, portrait lock), device motion, the page being hidden,
// the back gesture, the screen's wake lock and the service worker (the save's lock is in
// lock.js). The game reads what is collected here once a frame
// (src/platform/backend/WebPage.cpp); nothing here knows the game's rules.
(function () {
  'use strict';
  var page = {
    motion: null,            // the latest accelerationIncludingGravity [x, y, z], m/s^2
    hiddenSincePoll: false,  // the page was hidden (or turned sideways) since the last frame
    backPresses: 0,          // back gestures since the last frame
    persisted: 0,            // copies of the data directory stored in IndexedDB
    storageProblem: '',      // why copies are failing, '' while they work (storage.js)
    storageChanged: false,   // storageProblem changed since the game last looked
    saveNotice: '',          // what the game's save notice shows on screen, '' for none
    levelLink: '',           // the address's fragment when it carries a shared level
    levelLinkChanged: false, // levelLink is new since the game last took it
    started: false,          // the gate was passed
    firstFrameAt: 0,         // performance.now() of the game's first frame
    frames: 0,
    pressFrame: 0,           // frames when the game last took a tap or a click
    rests: 0,                // times the game's loop has rested (the game counts them)
    // A phone or a tablet: where a missing motion sensor is worth telling the player.
    touchScreen: function () {
      return !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
    },
    screenAngle: function () {
      if (screen.orientation && typeof screen.orientation.angle === 'number') {
        return screen.orientation.angle;
      }
      return typeof window.orientation === 'number' ? window.orientation : 0;
    }
  };

  // A shared level travels in the address's fragment (#level=...), which no server sees:
  // the game takes it on its next frame, at the start and whenever the fragment changes.
  function takeFragment() {
    if (!/(^#|&)level=/.test(location.hash)) return;
    page.levelLink = location.hash;
    page.levelLinkChanged = true;
  }
  takeFragment();
  window.addEventListener('hashchange', takeFragment);

  var gate = document.getElementById('gate');
  var gateButton = document.getElementById('gate-button');
  var gateStatus = document.getElementById('gate-status');
  var canvas = document.getElementById('canvas');

  // The canvas keeps its pixels between frames, so that the game draws again only the
  // parts of the screen that changed (a spinning boost, the clock's digits) rather than all
  // of it. ?redraw=whole leaves WebGL's default, for comparing.
  if (new URLSearchParams(location.search).get('redraw') !== 'whole') {
    var getContext = canvas.getContext;
    canvas.getContext = function (type, attributes) {
      if (/webgl/.test(type)) {
        attributes = Object.assign({}, attributes || {}, { preserveDrawingBuffer: true });
      }
      return getContext.call(this, type, attributes);
    };
  }

  // What a first visit waits for, in bytes as the build wrote them (scripts/web fills this
  // line in): the game's code and its packed files. The gate's bar fills over both.
  var DOWNLOAD_BYTES = { wasm: 0, data: 0 };
  var received = { wasm: 0, data: 0 };
  var gateBar = document.getElementById('gate-bar');
  page.progress = 0;  // 0..1 of DOWNLOAD_BYTES received (the tests read it)

  function showProgress() {
    var total = DOWNLOAD_BYTES.wasm + DOWNLOAD_BYTES.data;
    if (!total) return;
    var done = Math.min(received.wasm, DOWNLOAD_BYTES.wasm) +
               Math.min(received.data, DOWNLOAD_BYTES.data);
    page.progress = done / total;
    if (gateBar) gateBar.style.width = (100 * page.progress).toFixed(1) + '%';
  }

  // The code is fetched here rather than by the loader, to count its bytes as they arrive;
  // it is still compiled while it streams in.
  function fetchCode(imports, receive) {
    fetch('tiltwick.wasm', { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error('tiltwick.wasm: HTTP ' + response.status);
      var counted = response;
      if (response.body && window.ReadableStream) {
        var reader = response.body.getReader();
        counted = new Response(new ReadableStream({
          pull: function (controller) {
            return reader.read().then(function (chunk) {
              if (chunk.done) {
                controller.close();
                return;
              }
              received.wasm += chunk.value.byteLength;
              showProgress();
              controller.enqueue(chunk.value);
            });
          }
        }), { headers: { 'Content-Type': 'application/wasm' } });
      }
      if (WebAssembly.instantiateStreaming) {
        return WebAssembly.instantiateStreaming(counted, imports);
      }
      return counted.arrayBuffer().then(function (bytes) {
        return WebAssembly.instantiate(bytes, imports);
      });
    }).then(function (result) {
      received.wasm = DOWNLOAD_BYTES.wasm;
      showProgress();
      receive(result.instance, result.module);
    }).catch(function (e) {
      console.warn('tiltwick: the game could not be loaded (' + e + ')');
      gateStatus.textContent = 'The game could not be loaded. Check the connection and reload.';
    });
    return {};  // the loader waits for receive()
  }

  window.Module = {
    canvas: canvas,
    tiltwickPage: page,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    instantiateWasm: fetchCode,
    setStatus: function (text) {
      if (!text) return;
      // "Downloading data... (loaded/total)" while the packed files arrive.
      var part = /\((\d+)\/(\d+)\)/.exec(text);
      if (part && Number(part[2]) > 0) {
        received.data = DOWNLOAD_BYTES.data * Number(part[1]) / Number(part[2]);
        showProgress();
      }
      gateStatus.textContent = text.replace(/\(.*\)/, '').trim() || 'Loading…';
    },
    onRuntimeInitialized: function () {
      received = { wasm: DOWNLOAD_BYTES.wasm, data: DOWNLOAD_BYTES.data };
      showProgress();
      gate.classList.add('loaded');
      gateStatus.textContent = '';
      gateButton.disabled = false;
      page.ready = true;
      if (page.whenReady) page.whenReady();
    },
    // Counted around every frame the game runs (the budget script reads these).
    preMainLoop: function () {
      if (!page.firstFrameAt) page.firstFrameAt = performance.now();
      page.frames++;
    }
  };

  // The game's loop rests while nothing happens (src/platform/FrameRest.h): it stops asking
  // for animation frames, and the game sets page.resume for the page to end the rest. Anything
  // the player or the browser does wakes it here, before the game's own listeners queue the
  // event, so the frame that follows handles it.
  page.resting = false;
  page.wake = function () {
    if (page.resting && page.resume) page.resume();
  };
  ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'mousedown', 'mousemove', 'mouseup',
   'wheel', 'touchstart', 'touchmove', 'touchend', 'touchcancel', 'keydown', 'keyup', 'resize',
   'focus', 'blur', 'gamepadconnected', 'gamepaddisconnected', 'hashchange', 'popstate',
   'orientationchange', 'pageshow'].forEach(function (type) {
    window.addEventListener(type, page.wake, { capture: true, passive: true });
  });
  document.addEventListener('visibilitychange', page.wake, true);
  if (window.matchMedia) {
    var reduced = window.matchMedia('(prefers-reduced-motion: reduce)');
    if (reduced.addEventListener) reduced.addEventListener('change', page.wake);
  }
  // A tilt wakes the game only past the sensor's own jitter: about a degree and a half.
  var TILT_WAKE = 0.25;  // m/s^2

  function onMotion(event) {
    var a = event.accelerationIncludingGravity;
    // Desktop browsers may send events with no reading at all: those are not a sensor.
    if (!a || a.x === null || a.y === null || a.z === null) return;
    page.motion = [a.x, a.y, a.z];
    var from = page.restMotion;
    if (page.resting && (!from || Math.abs(a.x - from[0]) > TILT_WAKE ||
                         Math.abs(a.y - from[1]) > TILT_WAKE || Math.abs(a.z - from[2]) > TILT_WAKE)) {
      page.wake();
    }
  }

  function listenForMotion() {
    window.addEventListener('devicemotion', onMotion);
  }

  // iOS (and Chromium, which exposes the same call) asks for motion only from a tap.
  function askForMotion() {
    if (typeof DeviceMotionEvent !== 'undefined' &&
        typeof DeviceMotionEvent.requestPermission === 'function') {
      return DeviceMotionEvent.requestPermission().then(function (state) {
        if (state === 'granted') listenForMotion();
      }, function () {});
    }
    listenForMotion();
    return Promise.resolve();
  }

  function startSound() {
    var sdl = window.Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') {
      sdl.audioContext.resume();
    }
  }

  function touchDevice() {
    return window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  }

  // Full screen and the portrait lock: phones only, and only where the browser allows it
  // (iOS Safari has neither; the "turn your phone upright" notice covers landscape there).
  function goFullScreen() {
    if (!touchDevice()) return;
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) return;
    try {
      var done = request.call(root, { navigationUI: 'hide' });
      if (done && done.then) {
        done.then(function () {
          if (screen.orientation && screen.orientation.lock) {
            screen.orientation.lock('portrait').catch(function () {});
          }
        }, function () {});
      }
    } catch (e) { /* not allowed here */ }
  }

  // The phone's back gesture closes the open panel or pauses, as Escape does: one history
  // entry of our own catches it, and is put back each time.
  function catchBack() {
    history.pushState({ tiltwick: true }, '');
    window.addEventListener('popstate', function () {
      page.backPresses++;
      history.pushState({ tiltwick: true }, '');
    });
  }

  function pass(event) {
    if (gateButton.disabled || page.started) return;
    event.preventDefault();
    page.started = true;
    askForMotion();
    startSound();
    goFullScreen();
    catchBack();
    gate.style.display = 'none';
    canvas.focus();
  }
  gateButton.addEventListener('click', pass);
  gate.addEventListener('click', pass);

  // The screen stays on while the game asks it to (in play): a screen wake lock, which the
  // browser drops whenever the page is hidden, so it is asked for again on the way back.
  // Browsers without one (or that refuse it, e.g. in battery saving) let the screen sleep.
  var awake = { wanted: false, sentinel: null, asking: false };
  function askToStayOn() {
    if (!awake.wanted || awake.sentinel || awake.asking) return;
    if (!navigator.wakeLock || document.visibilityState !== 'visible') return;
    awake.asking = true;
    var done = function (sentinel) {
      awake.asking = false;
      if (!sentinel) return;
      if (!awake.wanted) {
        sentinel.release().catch(function () {});
        return;
      }
      awake.sentinel = sentinel;
      sentinel.addEventListener('release', function () {
        if (awake.sentinel === sentinel) awake.sentinel = null;
      });
    };
    try {
      navigator.wakeLock.request('screen').then(done, function () { done(null); });
    } catch (e) {
      done(null);
    }
  }
  page.keepScreenOn = function (on) {
    awake.wanted = !!on;
    if (awake.wanted) {
      askToStayOn();
    } else if (awake.sentinel) {
      var sentinel = awake.sentinel;
      awake.sentinel = null;
      sentinel.release().catch(function () {});
    }
  };

  // A level's map handed out: to the phone's share sheet where the browser shares files, else
  // (and when sharing fails for any reason but the player's own cancel) as a download.
  // Returns 1 for the share sheet, 2 for a download. The game calls it from a tap's frame,
  // within the tap's user activation, which both need.
  function download(name, blob) {
    var url = URL.createObjectURL(blob);
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    page.downloads = (page.downloads || 0) + 1;
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }
  page.exportFile = function (name, bytes) {
    var blob = new Blob([bytes], { type: 'image/png' });
    var file = typeof File === 'function' ? new File([blob], name, { type: 'image/png' }) : null;
    if (file && navigator.share && navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: name }).catch(function (e) {
        if (!e || e.name !== 'AbortError') download(name, blob);
      });
      return 1;
    }
    download(name, blob);
    return 2;
  };
  // A level's link on the clipboard: the clipboard API where the page may use it, else the
  // old copy command on a hidden field. Returns 0 when neither is there.
  page.exportText = '';  // the last text copied (the tests read it)
  page.copyText = function (text) {
    page.exportText = text;
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(function (e) {
        console.warn('tiltwick: the link could not be copied (' + e + ')');
      });
      return 1;
    }
    var field = document.createElement('textarea');
    field.value = text;
    field.setAttribute('readonly', '');
    field.style.position = 'fixed';
    field.style.opacity = '0';
    document.body.appendChild(field);
    field.select();
    var copied = false;
    try {
      copied = document.execCommand('copy');
    } catch (e) {
      copied = false;
    }
    field.remove();
    return copied ? 1 : 0;
  };

  // Any later tap also wakes the sound (a browser may suspend it again in the background).
  window.addEventListener('pointerdown', startSound, true);
  // and retries a wake lock the browser refused before (some allow it only after a tap).
  window.addEventListener('pointerdown', askToStayOn, true);

  function hidden() {
    page.hiddenSincePoll = true;
    if (window.Module.tiltwickPersist) window.Module.tiltwickPersist();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') hidden();
    else askToStayOn();
  });
  window.addEventListener('pagehide', function () {
    hidden();
    if (window.Module.tiltwickLeave) window.Module.tiltwickLeave();
  });
  if (window.matchMedia) {
    var sideways = window.matchMedia('(orientation: landscape) and (pointer: coarse)');
    var onTurn = function () {
      if (sideways.matches) page.hiddenSincePoll = true;
      page.wake();
    };
    if (sideways.addEventListener) sideways.addEventListener('change', onTurn);
  }

  // No long-press or right-click menu over the game.
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // A touch is a touch: without this the browser follows each tap with made-up mouse
  // events, and the game would take one tap as two presses.
  ['touchstart', 'touchend'].forEach(function (type) {
    canvas.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });

  // No page scroll or pinch zoom, even where CSS touch-action is not honoured.
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });

  if ('serviceWorker' in navigator && window.isSecureContext) {
    // A new build installed while this page runs takes over the offline copy; this page
    // keeps the build it loaded. It is never reloaded under the player: it offers a restart,
    // taken when the player taps it. The first install (no worker before) is not an update.
    var hadWorker = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (!hadWorker) {
        hadWorker = true;
        return;
      }
      var notice = document.getElementById('update');
      if (notice) notice.classList.add('ready');
    });
    var restart = document.getElementById('update');
    if (restart) restart.addEventListener('click', function () { window.location.reload(); });
    // Once the game is ready to play and the page has loaded: the worker's install fetches
    // every file again for the offline copy, and on a slow link that would halve the speed of
    // the first download the player is waiting for.
    var loaded = false;
    var registered = false;
    var register = function () {
      if (registered || !loaded || !page.ready) return;
      registered = true;
      // updateViaCache 'none': the worker's own script is checked past the HTTP cache too.
      navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch(function (e) {
        console.warn('tiltwick: no offline copy (' + e + ')');
      });
    };
    page.whenReady = register;
    window.addEventListener('load', function () {
      loaded = true;
      register();
    });
  }
})();
