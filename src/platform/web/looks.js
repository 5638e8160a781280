// Runs inside the emscripten module: each look's pictures and music live in
// looks/<art>.pack (and what the first frame does without in looks/later.pack),
// fetched in the background once the first frame is up (one at a time), or at once
// when the game asks for one not yet in. A failed fetch is retried, later each time,
// and says so in the console; the game's cover waits. The game hears of each arrival
// (music it could not start yet starts then).
//
// A pack: "TLP1", the index's length (uint32, little-endian), the index (JSON
// [[path, size], ...]), then the files' bytes in that order. It is checked whole
// before a file is written: it comes over the network.
var tlPackMaxBytes = 16 * 1024 * 1024;
var tlPackMaxIndex = 64 * 1024;
var tlPackMaxFiles = 512;
var tlPackPath = /^(sprites|music)\/[A-Za-z0-9_]{1,64}\.(png|ogg)$/;
var tlLooks = {};  // art -> {state: 'wait' | 'fetching' | 'in', tries, timer}
var tlLookQueue = [];

// The music folder is there from the start, if empty: every track comes in a package.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () { FS.mkdirTree('/assets/music'); });

function tlLook(art) {
  if (!tlLooks[art]) tlLooks[art] = { state: 'wait', tries: 0, timer: null };
  return tlLooks[art];
}

// The files of a pack, or a reason it is refused.
function tlUnpack(buffer) {
  var bytes = new Uint8Array(buffer);
  if (bytes.length < 8 || bytes.length > tlPackMaxBytes) return 'a pack of ' + bytes.length + ' bytes';
  if (String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]) !== 'TLP1') return 'not a pack';
  var indexLength = new DataView(buffer).getUint32(4, true);
  if (indexLength > tlPackMaxIndex || 8 + indexLength > bytes.length) return 'an index of ' + indexLength + ' bytes';
  var index;
  try {
    index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + indexLength)));
  } catch (e) {
    return 'an unreadable index';
  }
  if (!Array.isArray(index) || index.length > tlPackMaxFiles) return 'a bad index';
  var files = [];
  var at = 8 + indexLength;
  for (var i = 0; i < index.length; ++i) {
    var entry = index[i];
    if (!Array.isArray(entry) || typeof entry[0] !== 'string' || !tlPackPath.test(entry[0]) ||
        !Number.isInteger(entry[1]) || entry[1] < 0 || at + entry[1] > bytes.length)
      return 'a bad entry ' + i;
    files.push({ path: '/assets/' + entry[0], bytes: bytes.subarray(at, at + entry[1]) });
    at += entry[1];
  }
  if (at !== bytes.length) return (bytes.length - at) + ' bytes past the files';
  return files;
}

function tlFetchLook(art) {
  var look = tlLook(art);
  if (look.state !== 'wait') return;
  if (look.timer !== null) {
    clearTimeout(look.timer);
    look.timer = null;
  }
  look.state = 'fetching';
  fetch('looks/' + art + '.pack')
    .then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    })
    .then(function (buffer) {
      var files = tlUnpack(buffer);
      if (typeof files === 'string') throw new Error(files);
      files.forEach(function (f) {
        FS.mkdirTree(f.path.substring(0, f.path.lastIndexOf('/')));
        FS.writeFile(f.path, f.bytes);
      });
      look.state = 'in';
      if (Module['_tessalune_files_arrived']) Module['_tessalune_files_arrived']();
      tlNextLook();
    })
    .catch(function (err) {
      look.state = 'wait';
      look.tries += 1;
      var delay = Math.min(15, Math.pow(2, look.tries - 1));
      console.warn('tessalune: the pictures of ' + art + ' could not be fetched (' + err.message +
                   '); trying again in ' + delay + ' s');
      look.timer = setTimeout(function () {
        look.timer = null;
        tlFetchLook(art);
      }, delay * 1000);
      tlNextLook();
    });
}

function tlNextLook() {
  for (var art in tlLooks) if (tlLooks[art].state === 'fetching') return;
  while (tlLookQueue.length) {
    var art = tlLookQueue.shift();
    var look = tlLook(art);
    if (look.state === 'wait' && look.timer === null) {
      tlFetchLook(art);
      return;
    }
  }
}

// The game asks before it builds a look's scene: true once its files are in.
Module['tlLookIn'] = function (art) {
  var look = tlLook(art);
  if (look.state === 'in') return 1;
  if (look.state === 'wait' && look.timer === null) tlFetchLook(art);
  return 0;
};

// All looks, in the background once the first frame is drawn.
Module['tlLooksPrefetch'] = function (arts) {
  arts.forEach(function (art) { tlLook(art); tlLookQueue.push(art); });
  var wait = function () {
    if (Module['tlFirstFrameMs'] === undefined) {
      setTimeout(wait, 50);
      return;
    }
    tlNextLook();
  };
  wait();
};

// What the browser test reads: art -> state.
Module['tlLookStates'] = function () {
  var out = {};
  for (var art in tlLooks) out[art] = tlLooks[art].state;
  return out;
};
