// Runs inside the emscripten module before main(): the saved game lives in the
// browser's IndexedDB (IDBFS), mounted where the game keeps its data folder.
//
//  - main() starts only after the stored files have been read back, so the first read
//    of a save sees the last session's.
//  - Every finished write (the game writes a temporary file and renames it over the
//    old one) or delete in the folder asks for a sync; syncs are debounced, and one
//    also runs at once when the page is hidden (after the game has paused and saved)
//    or closed.
var tlSaveRoot = '/save';
var tlSyncDelayMs = 400;

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // Files::DefaultDataFolder() is $XDG_DATA_HOME/tessalune.
  ENV['XDG_DATA_HOME'] = tlSaveRoot;
  FS.mkdir(tlSaveRoot);
  FS.mount(IDBFS, {}, tlSaveRoot);
  addRunDependency('tl-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('tessalune: saves could not be read from the browser: ' + err);
    removeRunDependency('tl-saves');
  });
  tlWatchWrites();
});

Module['tlWrites'] = {};

var tlSyncTimer = null;
var tlSyncing = false;
var tlSyncAgain = false;

function tlSyncNow() {
  if (tlSyncTimer !== null) {
    clearTimeout(tlSyncTimer);
    tlSyncTimer = null;
  }
  if (tlSyncing) {
    tlSyncAgain = true;
    return;
  }
  tlSyncing = true;
  FS.syncfs(false, function (err) {
    tlSyncing = false;
    if (err) console.error('tessalune: saves could not be stored in the browser: ' + err);
    Module['tlSyncCount'] = (Module['tlSyncCount'] || 0) + 1;
    if (tlSyncAgain) {
      tlSyncAgain = false;
      tlSyncNow();
    }
  });
}

function tlScheduleSync() {
  Module['tlSyncPending'] = true;
  if (tlSyncTimer !== null) clearTimeout(tlSyncTimer);
  tlSyncTimer = setTimeout(function () {
    Module['tlSyncPending'] = false;
    tlSyncNow();
  }, tlSyncDelayMs);
}

function tlInSaves(path) {
  return typeof path === 'string' && path.indexOf(tlSaveRoot + '/') === 0;
}

function tlWatchWrites() {
  var rename = FS.rename;
  FS.rename = function (from, to) {
    var r = rename.apply(this, arguments);
    if (tlInSaves(to)) {
      // Files written whole in this page, by path (the browser test reads it).
      Module['tlWrites'][to] = (Module['tlWrites'][to] || 0) + 1;
      tlScheduleSync();
    }
    return r;
  };
  var unlink = FS.unlink;
  FS.unlink = function (path) {
    var r = unlink.apply(this, arguments);
    if (tlInSaves(path)) tlScheduleSync();
    return r;
  };
  window.addEventListener('pagehide', tlFlushSaves);
}

// Stores a write that waits for its debounce now (the page is going away); the
// window app calls it after pausing the game for a hidden page.
function tlFlushSaves() {
  if (tlSyncTimer !== null || Module['tlSyncPending']) {
    Module['tlSyncPending'] = false;
    tlSyncNow();
  }
}

// True once every write so far has reached IndexedDB (the browser test waits on it).
Module['tlSavesStored'] = function () {
  return tlSyncTimer === null && !tlSyncing && !Module['tlSyncPending'];
};
