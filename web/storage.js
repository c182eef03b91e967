// Runs inside the game's module before main(): the player's data directory lives in the
// browser's IndexedDB. It is read in before the game starts, so the first frame already
// knows the progress, and copied back after every change the game makes to it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/save';
  ENV.TILTWICK_DATA_DIR = dir;
  ENV.TILTWICK_LEVELS_DIR = '/levels';
  // ?renderer=software or =opengles2 picks SDL's renderer, for trying a phone's browser.
  var renderer = new URLSearchParams(location.search).get('renderer');
  if (renderer && /^[a-z0-9]+$/.test(renderer)) ENV.SDL_RENDER_DRIVER = renderer;
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('tiltwick-storage');
  FS.syncfs(true, function (err) {
    // Private windows and blocked storage: play on in memory, and say so once.
    if (err) console.warn('tiltwick: the browser keeps no saved progress here (' + err + ')');
    removeRunDependency('tiltwick-storage');
  });

  // One copy at a time (IDBFS refuses overlapping ones); changes that come in meanwhile are
  // copied by one more pass when it ends. Each pass is a single IndexedDB transaction, so
  // the stored files are the old ones or the new ones, never a mix.
  var running = false;
  var again = false;
  Module.tiltwickPersist = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    again = false;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.warn('tiltwick: could not save to the browser storage (' + err + ')');
      if (again) Module.tiltwickPersist();
      if (!running && Module.tiltwickPage) Module.tiltwickPage.persisted++;
    });
  };
});
