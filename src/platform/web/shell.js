// The page's side of the game: the command line from the URL, the canvas, messages,
// and sound that starts with the first touch (browsers keep audio silent until then).
(function () {
  'use strict';
  var status = document.getElementById('status');
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var canvas = document.getElementById('canvas');
  var safe = document.getElementById('safe');

  // A message under the bar; the loading screen stays while there is one.
  function show(text) {
    status.textContent = text;
    if (text) loading.classList.remove('done');
  }
  function progress(share) {
    fill.style.width = (Math.max(0, Math.min(1, share)) * 100).toFixed(1) + '%';
  }

  // The top a notch covers, in the canvas' pixels: the game keeps its bar below it.
  function measureSafeTop() {
    var css = parseFloat(getComputedStyle(safe).paddingTop) || 0;
    var r = canvas.getBoundingClientRect();
    window.Module.tlSafeTopPx = r.height > 0 && canvas.height > 0 ? css * canvas.height / r.height : 0;
  }
  window.addEventListener('resize', function () { setTimeout(measureSafeTop, 0); });

  // URL parameters that make sense in a browser become the game's options:
  // ?scene=Hexa&seed=7 is --scene Hexa --seed 7, ?lang=jp (or ja, zh-CN) is --lang jp,
  // ?daily=2027-01-03 with ?scene= plays that day's deal, ?promo-url=https://... is
  // --promo-url (the cross-promotion catalogue; its server must allow this page by CORS).
  // A flag takes 1 (or no value). The game checks the values.
  var valued = ['scene', 'seed', 'platform', 'lang', 'daily', 'promo-url'];
  var flags = ['verbose', 'autoplay'];
  var args = [];
  var params = new URLSearchParams(window.location.search);
  // The platform whose store the links open: the device's, from its browser's name;
  // a computer has none (--platform web: the maker's web page).
  if (!params.has('platform')) {
    var ua = navigator.userAgent || '';
    var ios = /iPhone|iPad|iPod/.test(ua) || (/Macintosh/.test(ua) && navigator.maxTouchPoints > 1);
    args.push('--platform', /Android/.test(ua) ? 'android' : ios ? 'ios' : 'web');
  }
  // An address from the page's URL is anyone's: http or https only, or none at all.
  function isWebAddress(value) {
    if (!/^https?:\/\/[^\/]/i.test(value) || /[\x00-\x20\x7f]/.test(value)) return false;
    try {
      var url = new URL(value);
      return url.protocol === 'http:' || url.protocol === 'https:';
    } catch (e) {
      return false;
    }
  }
  params.forEach(function (value, key) {
    if (key === 'lang' && !/^[A-Za-z]{2,3}([-_][A-Za-z0-9]{2,8})*$/.test(value)) {
      console.warn('tessalune: lang=' + value + ' is not a language tag');
    } else if (key === 'promo-url' && !isWebAddress(value)) {
      console.warn('tessalune: promo-url is not an http or https address; no catalogue is fetched');
    } else if (valued.indexOf(key) >= 0) {
      args.push('--' + key, value);
    } else if (flags.indexOf(key) >= 0) {
      if (value === '' || value === '1' || value === 'true') args.push('--' + key);
    } else {
      console.warn('tessalune: URL parameter "' + key + '" is not used in the browser');
    }
  });

  var errors = [];
  window.Module = {
    arguments: args,
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) {
      console.warn(text);
      errors.push(text);
      if (errors.length > 20) errors.shift();
      // Every warning of this run, for the browser test (bounded).
      if (window.Module.tlWarnings.length < 500) window.Module.tlWarnings.push(text);
    },
    tlWarnings: [],
    setStatus: function (text) {
      // "Downloading data... (12/34)" while the assets load; empty when done.
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && +m[2] > 0) progress(+m[1] / +m[2]);
    },
    onRuntimeInitialized: function () {
      progress(1);
      measureSafeTop();
    },
    // The first frame is drawn: the loading screen goes (the window app calls it).
    tlShown: function () {
      measureSafeTop();
      loading.classList.add('done');
      registerWorker();
    },
    onAbort: function (what) {
      show('The game stopped: ' + what + '\n' + errors.slice(-3).join('\n'));
    },
    tlSafeTopPx: 0,
    quit: function (code) {
      // A bad URL option ends main(): say why instead of showing a black page.
      if (code !== 0) show('The game could not start (' + code + '):\n' + errors.slice(-5).join('\n'));
    },
  };

  window.addEventListener('error', function (e) {
    show('The game stopped: ' + (e.message || e));
  });

  function resumeAudio() {
    var sdl = window.Module.SDL2;
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state === 'suspended' && ctx.resume) ctx.resume();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  });

  // After the first visit the game starts offline (sw.js caches the whole site). The
  // worker is registered once the game is up: its copy of the site would otherwise
  // share the line with the first load.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('tessalune: no offline copy: ' + e);
    });
  }
})();
