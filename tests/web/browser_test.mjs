// The web build played in a headless Chromium (scripts/web.sh test):
//   node browser_test.mjs <site folder>
// loads the page on a phone-sized, touch, high-density screen, sees the lobby drawn
// (pixels, not a blank canvas) with its sound suspended, taps a mode card (the tap
// starts the sound), drags a piece until the score goes up, hides the page (the game
// pauses and saves), reloads and finds the best kept;
// then as a player on other phones and in other languages: every mode opened by
// touch, every text filled (no "??", no missing table) in en, ar and jp, no band
// above the game at 390x844 and 412x915; a daily game and two more played to their
// end by the game's own player, then the rate prompt on return to the lobby,
// declined by touch; a cross-promotion catalogue from a server of another origin
// (banner drawn, crosspromo.txt written once, nothing written or fetched again on a
// second visit; without CORS the failure is logged and the game goes on); and a
// reload without network still starts the game. The files are served
// pre-compressed, as web.sh serve sends them, and the first load's bytes are counted.
// Every wait has a time limit and every failure says what was expected.
// TL_SHOTS=<folder> keeps screenshots of the rate prompt and the banner there.
import { createServer } from 'node:http';
import { readFile, writeFile, mkdtemp, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { deflateSync, inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const site = process.argv[2];
if (!site) throw new Error('usage: node browser_test.mjs <site folder>');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const mode = 'FlowerBlocks';
const started = Date.now();

function log(text) {
  console.log(`[${((Date.now() - started) / 1000).toFixed(1)} s] ${text}`);
}

class Failure extends Error {}
function check(ok, what) {
  if (!ok) throw new Failure(what);
}

// Runs fn(...args) in the page and returns its (JSON) value. Not page.evaluate: that
// runs as a user gesture, and the page would count the test's reads as the player's
// first touch (sound would start without one).
const sessions = new WeakMap();
async function read(page, fn, ...args) {
  let cdp = sessions.get(page);
  if (!cdp) {
    cdp = await page.target().createCDPSession();
    sessions.set(page, cdp);
  }
  const r = await cdp.send('Runtime.evaluate', { expression: `(${fn})(...${JSON.stringify(args)})`,
    returnByValue: true, awaitPromise: true, userGesture: false });
  if (r.exceptionDetails) throw new Error(`in the page: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}

// A PNG of part of the page (CSS pixels), taken as read() reads: no gesture.
async function shot(page, clip) {
  await read(page, () => 0);  // makes the session
  const r = await sessions.get(page).send('Page.captureScreenshot', { format: 'png', captureBeyondViewport: false,
    clip: { ...clip, scale: 1 } });
  return Buffer.from(r.data, 'base64');
}

// --- a static server for the site, on a free port of the loopback ---------------
// The .gz beside a file goes out as it is, to a browser that takes gzip.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
const server = createServer(async (req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
  const file = join(site, path === '/' ? 'index.html' : path);
  try {
    const zipped = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && (await stat(file + '.gz').catch(() => null));
    const body = await readFile(zipped ? file + '.gz' : file);
    const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    if (zipped) headers['Content-Encoding'] = 'gzip';
    res.writeHead(200, headers);
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

// --- PNG screenshots to pixels (8-bit RGB or RGBA, as Chromium writes them) -------
function decodePng(buf) {
  let at = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at);
    const type = buf.toString('ascii', at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      check(data[8] === 8 && (data[9] === 6 || data[9] === 2), 'screenshot PNG is not 8-bit RGB(A)');
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(data);
    at += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? px[y * stride + x - channels] : 0;
      const b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? px[(y - 1) * stride + x - channels] : 0;
      let p = v;
      if (f === 1) p = v + a;
      else if (f === 2) p = v + b;
      else if (f === 3) p = v + ((a + b) >> 1);
      else if (f === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = v + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      px[y * stride + x] = p & 255;
    }
  }
  return { width, height, channels, px };
}

// How much of the canvas is drawn: distinct colours and the share of the commonest.
async function canvasLook(page) {
  const { width, height, channels, px } = decodePng(await shot(page, await canvasClip(page)));
  const counts = new Map();
  for (let i = 0; i < width * height; i += 7) {
    const o = i * channels;
    const key = (px[o] >> 3) << 10 | (px[o + 1] >> 3) << 5 | px[o + 2] >> 3;
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const samples = Math.ceil((width * height) / 7);
  return { colours: counts.size, commonest: Math.max(...counts.values()) / samples };
}

async function canvasClip(page) {
  return read(page, () => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
}

async function waitFor(what, seconds, probe) {
  const until = Date.now() + seconds * 1000;
  let last;
  for (;;) {
    last = await probe();
    if (last) return last;
    if (Date.now() > until) throw new Failure(`timed out after ${seconds} s waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// What the game shows (the --dump-state object), or null before it runs.
async function state(page) {
  return read(page, () => {
    const m = window.Module;
    if (!m || !m.ccall || m.tlFirstFrameMs === undefined) return null;
    return JSON.parse(m.ccall('tessalune_state', 'string', [], []));
  });
}

// Game window pixels (top-left origin) to page CSS pixels.
async function toPage(page, p) {
  return read(page, (x, y) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.left + (x * r.width) / c.width, y: r.top + (y * r.height) / c.height };
  }, p.x, p.y);
}

async function loadAndSeeLobby(page, url) {
  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
  const firstFrame = await waitFor('the first frame', 60, () =>
    read(page, () => (window.Module && window.Module.tlFirstFrameMs) || 0));
  const s = await waitFor('the lobby and its mode cards', 30, async () => {
    const st = await state(page);
    return st && st.scene === 'Lobby' && st.buttons.some((b) => b.name === mode) ? st : null;
  });
  // The lobby fades in: give it a moment, then look at the pixels.
  const look = await waitFor('a drawn lobby (many colours, no single colour over 90% of the canvas)', 20, async () => {
    const l = await canvasLook(page);
    return l.colours >= 24 && l.commonest < 0.9 ? l : null;
  });
  log(`lobby drawn: first frame ${firstFrame.toFixed(0)} ms after navigation, ${look.colours} colours, commonest ${(look.commonest * 100).toFixed(0)}%`);
  return { state: s, firstFrame };
}

async function openMode(page, lobby) {
  const card = lobby.buttons.find((b) => b.name === mode);
  const at = await toPage(page, card);
  // The lobby's intro may still cover the cards: tap again until the mode opens.
  for (let tap = 0; tap < 8; ++tap) {
    await page.touchscreen.tap(at.x, at.y);
    try {
      await waitFor(`the ${mode} scene`, 4, async () => (await state(page))?.scene === mode);
      break;
    } catch (e) {
      if (!(e instanceof Failure)) throw e;
    }
  }
  return waitFor(`${mode} with its pieces after tapping its card`, 30, async () => {
    const st = await state(page);
    return st && st.scene === mode && st.board && st.tray.length > 0 && st.tray.every((t) => !t.dragging) ? st : null;
  });
}

// Drags the first piece so its first block lands on one empty cell after another,
// until the score goes up.
async function dragUntilScored(page, game) {
  // Cells next to full rows and columns first: a tutorial board wants a line made.
  const filled = (r, c) => game.board.cells.some((x) => x.r === r && x.c === c && x.filled);
  const around = (cell) => game.board.cells.filter((x) => x.filled && (x.r === cell.r || x.c === cell.c)).length +
    (filled(cell.r - 1, cell.c) || filled(cell.r + 1, cell.c) || filled(cell.r, cell.c - 1) || filled(cell.r, cell.c + 1) ? 1 : 0);
  let empty = game.board.cells.filter((c) => c.playable && !c.filled).sort((a, b) => around(b) - around(a));
  check(empty.length > 0, 'the board has no empty cell');
  // A tutorial step accepts its own cells only.
  const taught = await read(page, () => JSON.parse(window.Module.ccall('tessalune_tutorial_cells', 'string', [], [])));
  if (taught.length > 0) {
    log(`the tutorial asks for the cells ${JSON.stringify(taught)}`);
    empty = taught.map(([r, c]) => game.board.cells.find((x) => x.r === r && x.c === c)).filter(Boolean);
  }
  let lifts = 0;
  for (let attempt = 0; attempt < Math.min(empty.length, 40) && lifts < 60; ++lifts) {
    const before = await state(page);
    const piece = before.tray.find((t) => t.fits) || before.tray[0];
    const from = await toPage(page, piece);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let i = 1; i <= 6; ++i) await page.mouse.move(from.x, from.y - i * 8);
    await new Promise((r) => setTimeout(r, 150));
    const lifted = await state(page);
    const held = lifted.tray.find((t) => t.slot === piece.slot);
    if (!held || !held.dragging) {
      // Not picked up (still dealt in, or covered): the same cell again.
      await page.mouse.up();
      await new Promise((r) => setTimeout(r, 400));
      continue;
    }
    // The piece hangs off the finger: put its first block on the cell.
    const finger = { x: piece.x, y: piece.y - 48 * (lifted.window[1] / (await canvasClip(page)).height) };
    const cell = empty[attempt];
    const target = { x: cell.x - (held.first_x - finger.x), y: cell.y - (held.first_y - finger.y) };
    const to = await toPage(page, target);
    const now = { x: from.x, y: from.y - 48 };
    for (let i = 1; i <= 8; ++i) await page.mouse.move(now.x + ((to.x - now.x) * i) / 8, now.y + ((to.y - now.y) * i) / 8);
    await new Promise((r) => setTimeout(r, 100));
    if (process.env.TL_DEBUG) {
      const d = (await state(page)).tray.find((t) => t.slot === piece.slot);
      log(`attempt ${attempt}: cell ${cell.r},${cell.c} at ${cell.x},${cell.y}; first block at ${d.first_x},${d.first_y}`);
    }
    await page.mouse.up();
    const after = await waitFor('the piece to settle', 10, async () => {
      const st = await state(page);
      return st && st.tray.every((t) => !t.dragging) ? st : null;
    });
    await new Promise((r) => setTimeout(r, 500));
    const settled = await state(page);
    if (settled.score > before.score) return settled;
    void after;
    ++attempt;
  }
  throw new Failure('no drag scored');
}

// Every text on screen is filled in: no "??" (an id without its text).
function checkTexts(st, where) {
  const bad = (st.texts || []).filter((t) => !t.text || t.text.includes('??'));
  check(bad.length === 0, `${where}: texts not filled: ${JSON.stringify(bad.slice(0, 5))}`);
  return (st.texts || []).length;
}

// The top rows of the canvas are the game's, not a black band.
async function checkNoBand(page, where) {
  const clip = await canvasClip(page);
  const { width, height, channels, px } = decodePng(await shot(page, { x: clip.x, y: clip.y, width: clip.width, height: 24 }));
  let dark = 0;
  for (let i = 0; i < width * height; ++i) {
    const o = i * channels;
    if (px[o] < 16 && px[o + 1] < 16 && px[o + 2] < 16) ++dark;
  }
  const share = dark / (width * height);
  check(clip.width > 0 && clip.y <= 0.5 && share < 0.2, `${where}: a band above the game (canvas top ${clip.y}, ${(share * 100).toFixed(0)}% black)`);
  const size = await read(page, () => [window.innerWidth, window.innerHeight]);
  check(Math.abs(clip.width - size[0]) < 1 && Math.abs(clip.height - size[1]) < 1,
    `${where}: the canvas is ${clip.width}x${clip.height}, the page ${size.join('x')}`);
}

// The game's own warnings that a healthy run may print; any other fails the test.
const expectedWarnings = [/^$/];
async function gameWarnings(page) {
  const all = await read(page, () => (window.Module && window.Module.tlWarnings) || []);
  return all.filter((w) => !expectedWarnings.some((re) => re.test(w)));
}

async function openModeByName(page, lobby, name) {
  const card = lobby.buttons.find((b) => b.name === name);
  check(card, `the lobby has no ${name} card`);
  const at = await toPage(page, card);
  for (let tap = 0; tap < 8; ++tap) {
    await page.touchscreen.tap(at.x, at.y);
    try {
      return await waitFor(`the ${name} scene`, 4, async () => {
        const st = await state(page);
        return st && st.scene === name ? st : null;
      });
    } catch (e) {
      if (!(e instanceof Failure)) throw e;
    }
  }
  throw new Failure(`tapping the ${name} card did not open it`);
}

// A brick dragged by a finger to another column moves there. A first game teaches one
// set move, so each brick with room beside it is tried in turn until one goes.
async function swipeBrick(page) {
  for (let tries = 0; tries < 24; ++tries) {
    const game = await waitFor('bricks at rest, input open', 15, async () => {
      const st = await state(page);
      return st && st.bricks && st.bricks.length > 0 && !st.inputBlocked ? st : null;
    });
    const owner = new Map(game.well.cells.map((c) => [`${c.r},${c.c}`, c.brick]));
    const fits = (b, dx) => b.cells.every((c) => {
      const col = c.c + dx;
      const o = owner.get(`${c.r},${col}`);
      return col >= 0 && col < game.well.cols && (o === null || o === undefined || o === b.index);
    });
    const moves = [];
    for (const dx of [1, -1, 2, -2, 3, -3]) for (const b of game.bricks) if (fits(b, dx)) moves.push({ b, dx });
    check(moves.length > 0, 'no brick in the well has room to move a column');
    const { b, dx } = moves[tries % moves.length];
    const cell = b.cells[0];
    const step = game.well.cells.find((c) => c.r === cell.r && c.c === cell.c + dx);
    const from = await toPage(page, cell);
    const to = await toPage(page, step);
    await page.touchscreen.touchStart(from.x, from.y);
    for (let i = 1; i <= 10; ++i) {
      await page.touchscreen.touchMove(from.x + ((to.x - from.x) * i) / 10, from.y);
      await new Promise((r) => setTimeout(r, 30));
    }
    await new Promise((r) => setTimeout(r, 150));
    await page.touchscreen.touchEnd();
    const until = Date.now() + 2000;
    while (Date.now() < until) {
      const st = await state(page);
      if (st && st.bricks.some((x) => x.form === b.form && x.startX === b.startX + dx)) {
        log(`BricksFall: brick ${b.index} (form ${b.form}) swiped by touch from column ${b.startX} to ${b.startX + dx} (try ${tries + 1})`);
        return st;
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  throw new Failure('no brick moved to another column when swiped by touch');
}

// A file of the game's data folder as IndexedDB holds it: its text, first bytes and
// the time it was written, or null.
async function storedFile(page, name) {
  return read(page, (path) => new Promise((done) => {
    const open = indexedDB.open('/save');
    open.onerror = () => done(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(null); return; }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
      get.onsuccess = () => {
        db.close();
        const e = get.result;
        done(e && e.contents ? { text: new TextDecoder().decode(e.contents), head: Array.from(e.contents.slice(0, 4), (b) => b & 255),
          written: new Date(e.timestamp).getTime() } : null);
      };
      get.onerror = () => { db.close(); done(null); };
    };
  }), `/save/tessalune/${name}`);
}

// A PNG of one colour (8-bit RGB), for pictures whose pixels the test can find again.
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xFFFFFFFF;
  for (const b of buf) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}
function solidPng(width, height, [r, g, b]) {
  const chunk = (type, data) => {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, 'ascii');
    data.copy(out, 8);
    out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 2, 0, 0, 0], 8);
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array.from({ length: width }, () => [r, g, b]).flat())]);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(Buffer.concat(Array(height).fill(row)))), chunk('IEND', Buffer.alloc(0))]);
}

// A cross-promotion catalogue server of another origin: /cors/ answers with the
// CORS header that lets the game's page read it, /plain/ without. It counts requests.
const promoColours = { icon1: [230, 40, 200], icon2: [40, 200, 230], poster: [250, 200, 30] };
const promoPictures = Object.fromEntries(Object.entries(promoColours).map(([k, c]) => [k, solidPng(k === 'poster' ? 90 : 64, k === 'poster' ? 120 : 64, c)]));
const promoRequests = new Map();
let promoBase = '';
const catalogue = (kind) => JSON.stringify({
  banners: [{ img: `${promoBase}${kind}/icon1.png`, url: 'https://games.example/one' }, { img: `${promoBase}${kind}/icon2.png?raw=1`, url: 'https://games.example/two' }],
  popups: [{ img: `${promoBase}${kind}/poster.png`, url: 'https://games.example/poster' }],
});
const promoServer = createServer((req, res) => {
  const path = new URL(req.url, 'http://x').pathname;
  promoRequests.set(path, (promoRequests.get(path) || 0) + 1);
  const m = /^\/(cors|plain)\/(promo\.json|icon1\.png|icon2\.png|poster\.png)$/.exec(path);
  if (!m) { res.writeHead(404); res.end(); return; }
  const headers = { 'Content-Type': m[2].endsWith('.json') ? 'application/json' : 'image/png', 'Cache-Control': 'no-store' };
  if (m[1] === 'cors') headers['Access-Control-Allow-Origin'] = base.replace(/\/$/, '');
  res.writeHead(200, headers);
  res.end(m[2] === 'promo.json' ? catalogue(m[1]) : promoPictures[m[2].replace('.png', '')]);
});
await new Promise((resolve) => promoServer.listen(0, '127.0.0.1', resolve));
promoBase = `http://127.0.0.1:${promoServer.address().port}/`;

// The average colour of a few CSS pixels around a point of the page.
async function colourAt(page, at) {
  const { width, height, channels, px } = decodePng(await shot(page, { x: at.x - 3, y: at.y - 3, width: 6, height: 6 }));
  const sum = [0, 0, 0];
  for (let i = 0; i < width * height; ++i) for (let k = 0; k < 3; ++k) sum[k] += px[i * channels + k];
  return sum.map((v) => Math.round(v / (width * height)));
}

// --- the run -----------------------------------------------------------------------
const profile = await mkdtemp(join(tmpdir(), 'tessalune-chromium-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-default-browser-check', '--mute-audio',
  '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  // A phone browser's rule for sound: none until the page has been touched. (Chromium's
  // "user-gesture-required" holds Web Audio back in cross-origin frames only.)
  '--autoplay-policy=document-user-activation-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
let browser;
let code = 1;
const pageErrors = [];
let probing404 = false;  // a missing package asked for on purpose
let probingCors = false;  // a catalogue server without CORS, on purpose
const consoleLines = [];
const unexpected = [];  // the game's warnings, not listed as expected
try {
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile,
    protocolTimeout: 120000, timeout: 60000 });
  const page = await browser.newPage();
  page.on('pageerror', (e) => pageErrors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error' && !(probing404 && /status of 404/.test(m.text())) &&
      !(probingCors && /CORS policy|net::ERR_FAILED/.test(m.text()))) pageErrors.push(m.text());
    // The game's own warnings and errors, on any page of the run.
    if (/^(warning|error): /.test(m.text()) && !expectedWarnings.some((re) => re.test(m.text())))
      unexpected.push(`${page.url().replace(base, '/')}: ${m.text()}`);
    consoleLines.push(`${m.type()}: ${m.text()}`);
    if (consoleLines.length > 40) consoleLines.shift();
  });
  // A phone: 360x640 CSS pixels at 2 device pixels each, touch.
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const url = `${base}?seed=21`;

  // What the first load moves over the wire (compressed bytes).
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  let wireBytes = 0;
  cdp.on('Network.loadingFinished', (e) => { wireBytes += e.encodedDataLength; });
  const first = await loadAndSeeLobby(page, url);
  const firstLoadBytes = wireBytes;
  // What the first frame waited for: the requests made before it was drawn, in the
  // page's own clock (the packages fetched after it are in the count above).
  const framedBytes = await read(page, () => {
    const shown = window.Module.tlFirstFrameMs;
    let bytes = 0;
    for (const e of [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')])
      if (e.startTime <= shown) bytes += e.transferSize;
    return bytes;
  });
  log(`first load: ${(framedBytes / 1e6).toFixed(2)} MB before the first frame, ` +
    `${(firstLoadBytes / 1e6).toFixed(2)} MB by the drawn lobby`);
  check(framedBytes > 0, 'requests timed before the first frame (else the count is broken)');
  check(framedBytes <= 3e6, `the first frame within 3 MB over the wire (it needed ${(framedBytes / 1e6).toFixed(2)} MB)`);
  // The looks' pictures follow in the background, each in its own package, and the
  // lobby's music with the pictures only games show ("later").
  const looks = await waitFor('every look\'s package after the first frame', 60, async () => {
    const states = await read(page, () => window.Module.tlLookStates && window.Module.tlLookStates());
    const arts = Object.keys(states || {});
    return arts.length === 6 && arts.includes('later') && arts.every((a) => states[a] === 'in') ? arts : null;
  });
  log(`looks fetched in the background: ${looks.join(', ')}`);
  // Nothing has touched the page yet: its sound waits, suspended.
  const audioBefore = await read(page, () => [window.Module.SDL2?.audioContext?.state || 'none', navigator.userActivation.hasBeenActive]);
  check(audioBefore[0] === 'suspended' && !audioBefore[1],
    `before the first tap the sound is ${audioBefore[0]} (the page ${audioBefore[1] ? 'was' : 'was not'} touched), expected suspended`);
  const canvasPixels = await read(page, () => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  check(canvasPixels[0] === 720 && canvasPixels[1] === 1280, `canvas has ${canvasPixels.join('x')} pixels, expected 720x1280 (2x of 360x640)`);
  const game = await openMode(page, first.state);
  // Browsers keep sound off until the player touches the page: the tap turned it on.
  const audioAfter = await waitFor('the sound to run after the first tap', 10, () =>
    read(page, () => window.Module.SDL2?.audioContext?.state === 'running' ? 'running' : ''));
  log(`sound: ${audioBefore[0]} before the first tap, ${audioAfter} after it`);
  const warnedFirst = await gameWarnings(page);
  check(warnedFirst.length === 0, `the first start warned:\n  ${warnedFirst.join('\n  ')}`);
  log(`${mode} open: score ${game.score}, best ${game.best}, ${game.tray.length} piece(s)`);
  const scored = await dragUntilScored(page, game);
  log(`a drag scored: score ${scored.score}, best ${scored.best}`);
  check(scored.best >= scored.score, `best ${scored.best} is below the score ${scored.score}`);

  // The player leaves mid-game: the page is hidden (as when the tab is switched or
  // closed). The game pauses and saves at once; wait until that is in IndexedDB.
  await read(page, () => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitFor('the save to be stored after the page was hidden', 20, () =>
    read(page, () => window.Module.tlSavesStored() && window.Module.tlSyncCount > 0));

  await page.reload({ waitUntil: 'load', timeout: 60000 });
  const again = await loadAndSeeLobby(page, url);
  const reopened = await openMode(page, again.state);
  check(reopened.best === scored.best, `after a reload the best is ${reopened.best}, expected ${scored.best}`);
  log(`after a reload the best is kept: ${reopened.best}`);
  const warned = await gameWarnings(page);
  check(warned.length === 0, `the game warned:\n  ${warned.join('\n  ')}`);

  // Other phones, other languages: every text filled, no missing table, no band.
  for (const [lang, w, h] of [['en', 390, 844], ['ar', 412, 915], ['jp', 390, 844]]) {
    await page.setViewport({ width: w, height: h, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const seen = await loadAndSeeLobby(page, `${base}?seed=21&lang=${lang}`);
    check(seen.state.lang === lang, `?lang=${lang} shows ${seen.state.lang}`);
    let texts = checkTexts(seen.state, `${lang} lobby`);
    const game = await openModeByName(page, seen.state, 'Hexa');
    await new Promise((r) => setTimeout(r, 1500));  // the scene's fade
    texts += checkTexts(await state(page), `${lang} Hexa`);
    await checkNoBand(page, `${lang} Hexa at ${w}x${h}`);
    const missing = (await read(page, () => window.Module.tlWarnings)).filter((l) => /missing/.test(l));
    check(missing.length === 0, `${lang}: ${missing.join('; ')}`);
    const warnedHere = await gameWarnings(page);
    check(warnedHere.length === 0, `${lang}: the game warned:\n  ${warnedHere.join('\n  ')}`);
    log(`${lang} at ${w}x${h}: ${texts} texts filled, no band, ${game.scene} open`);
  }

  // A package that does not come is asked for again and says so; the game goes on.
  // (The browser reports each 404 until the next page load.)
  probing404 = true;
  check(await read(page, () => window.Module.tlLookIn('nosuch')) === 0, 'a missing look counts as in');
  await waitFor('a failed package fetch to be retried', 10, async () =>
    consoleLines.filter((l) => /nosuch could not be fetched \(HTTP 404\); trying again/.test(l)).length >= 2 &&
    (await read(page, () => window.Module.tlLookStates().nosuch)) !== 'in');
  check(/^(Lobby|Hexa)$/.test((await state(page))?.scene || ''), 'the game stopped while a package failed');
  log('a failed package fetch is retried and logged');

  // Every mode opens by touch from the lobby.
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const modes = [];
  for (const name of ['FlowerBlocks', 'Glitter', 'Hexa', 'FlowerHexa', 'BricksFall']) {
    const seen = await loadAndSeeLobby(page, `${base}?seed=21`);
    probing404 = false;
    const opened = await openModeByName(page, seen.state, name);
    if (name === 'BricksFall') {
      await new Promise((r) => setTimeout(r, 1500));  // the scene's fade
      await swipeBrick(page);
    }
    void opened;
    modes.push(name);
  }
  log(`every mode opened by touch: ${modes.join(', ')}`);

  // A daily deal played to its end by the game's own player: the continue offer comes,
  // taking it plays the pretend ad network's stand-in video, and the end screen shows.
  const adLines = [];
  const onAd = (m) => { if (/pretend ad network/.test(m.text())) adLines.push(m.text()); };
  page.on('console', onAd);
  const day = new Date().toISOString().slice(0, 10);
  await page.goto(`${base}?scene=Hexa&seed=21&daily=${day}&autoplay=1&verbose=1`, { waitUntil: 'load', timeout: 60000 });
  const dailyArgs = await waitFor('the game to start', 60, () => read(page, () => window.Module?.tlFirstFrameMs !== undefined && window.Module.arguments));
  check(dailyArgs.join(' ').includes(`--daily ${day}`), `?daily= did not reach the game: ${dailyArgs.join(' ')}`);
  const daily0 = Date.now();
  await waitFor('the continue offer in the daily game', 60, async () => (await state(page))?.screens?.continue === true);
  await waitFor('the pretend ad network to show its video', 30, () => adLines.some((l) => /showing/.test(l)));
  const ended = await waitFor('the daily game\'s end screen', 90, async () => {
    const st = await state(page);
    return st && st.screens && st.screens.end === true ? st : null;
  });
  check(ended.scene === 'Hexa' && ended.gameOver, `the end screen shows outside a finished Hexa game (${ended.scene})`);
  page.off('console', onAd);
  // The finished daily game is saved, and the save reaches the browser's IndexedDB.
  const stored = await waitFor('daily.json in IndexedDB', 15, () => read(page, () => new Promise((done) => {
    const open = indexedDB.open('/save');
    open.onerror = () => done(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(null); return; }
      const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => { db.close(); const k = keys.result.map(String); done(k.some((x) => x.endsWith('/daily.json')) ? k : null); };
      keys.onerror = () => { db.close(); done(null); };
    };
  })));
  log(`saves in IndexedDB: ${stored.filter((k) => /\.json$/.test(k)).map((k) => k.split('/').pop()).join(', ')}`);
  log(`daily ${day}: continue offered, ${adLines.join(' / ')}, end screen at score ${ended.score} after ${((Date.now() - daily0) / 1000).toFixed(1)} s`);

  // The game's player goes on (it restarts from the end screen); each finished game
  // counts toward the rate prompt, and the count is saved. Then the player (by touch:
  // the game's own player takes no fingers) comes back to the lobby from a game, and
  // after three finished games the rate prompt asks; it is declined by touch, and the
  // answer is kept.
  let ends = 1;
  let endShown = true;
  await waitFor('two more finished games', 150, async () => {
    const st = await state(page);
    const shown = !!st?.screens?.end;
    if (shown && !endShown) log(`finished game ${++ends}: score ${st.score}`);
    endShown = shown;
    return ends >= 3;
  });
  const counted = await waitFor('three finished games counted in ratedata.txt', 15, async () => {
    const f = await storedFile(page, 'ratedata.txt');
    return f && JSON.parse(f.text).m_counter >= 3 ? f.text : null;
  });
  await page.goto(`${base}?scene=Hexa&seed=21`, { waitUntil: 'load', timeout: 60000 });
  // (The page builds the lobby first, then enters the game as its card would.)
  await waitFor('the Hexa game', 40, async () => (await state(page))?.scene === 'Hexa');
  await waitFor('the lobby after tapping home in a game', 40, async () => {
    const st = await state(page);
    if (st?.scene === 'Lobby') return true;
    const home = st?.scene === 'Hexa' && st.buttons.find((b) => b.name === 'home');
    if (home) {
      const at = await toPage(page, home);
      await page.touchscreen.tap(at.x, at.y);
      await new Promise((r) => setTimeout(r, 500));
    }
    return false;
  });
  const asked = await waitFor('the rate prompt in the lobby', 15, async () => {
    const st = await state(page);
    return st && st.scene === 'Lobby' && st.ratePrompt ? st : null;
  });
  const rateTexts = ['rate_title', 'rate_body', 'rate_yes', 'rate_no'].map((id) => asked.texts.find((t) => t.id === id));
  check(rateTexts.every((t) => t && t.text && !t.text.includes('??')), `the rate prompt's texts: ${JSON.stringify(asked.texts)}`);
  checkTexts(asked, 'the lobby with the rate prompt');
  if (process.env.TL_SHOTS) await writeFile(join(process.env.TL_SHOTS, 'rate_prompt.png'), await shot(page, await canvasClip(page)));
  await waitFor('the rate prompt to close after "no" is tapped', 15, async () => {
    const st = await state(page);
    if (!st.ratePrompt) return true;
    const no = st.buttons.find((b) => b.name === 'no');
    if (no) {
      const at = await toPage(page, no);
      await page.touchscreen.tap(at.x, at.y);
      await new Promise((r) => setTimeout(r, 400));
    }
    return false;
  });
  const rateFile = await waitFor('ratedata.txt with the answer in IndexedDB', 15, async () => {
    const f = await storedFile(page, 'ratedata.txt');
    return f && JSON.parse(f.text).m_stopRateGame === true ? f : null;
  });
  log(`rate prompt after ${ends} finished games (${counted}) on return to the lobby: "${rateTexts[0].text}" declined by touch; ratedata.txt ${rateFile.text}`);

  // A cross-promotion catalogue from a server of another origin that allows the page
  // (CORS): its banner is drawn, the catalogue is written once, and a second visit
  // with the same catalogue fetches no picture again and leaves the file as it was.
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const promoFile = 'crosspromo.txt';
  const promoUrl = (kind) => `${base}?seed=21&promo-url=${encodeURIComponent(`${promoBase}${kind}/promo.json`)}`;
  const cataloguePath = '/save/tessalune/crosspromo.txt';
  const bannerDrawn = async () => waitFor('the banner with both icons, at rest', 30, async () => {
    const a = await state(page);
    await new Promise((r) => setTimeout(r, 300));
    const b = await state(page);
    const icons = b?.promo?.banner ? b.promo.icons : [];
    const still = icons.length === 2 && a.promo.icons.length === 2 && icons.every((ic, i) => Math.abs(ic.y - a.promo.icons[i].y) < 0.5);
    return still && icons[0].url === 'https://games.example/one' && icons[1].url === 'https://games.example/two' ? b : null;
  });
  // A first start writes the empty catalogue too; the earlier visits have made it.
  const writesExpected = (await storedFile(page, promoFile)) ? 1 : 2;
  await loadAndSeeLobby(page, promoUrl('cors'));
  const withBanner = await bannerDrawn();
  for (const [i, name] of [[0, 'icon1'], [1, 'icon2']]) {
    const icon = withBanner.promo.icons[i];
    check(icon.y > withBanner.window[1] * 0.85 && icon.w > 20, `${name} is not along the bottom edge: ${JSON.stringify(icon)}`);
    const seen = await colourAt(page, await toPage(page, icon));
    const want = promoColours[name];
    check(seen.every((v, k) => Math.abs(v - want[k]) < 24), `${name} drawn as ${seen}, its picture is ${want}`);
  }
  if (process.env.TL_SHOTS) await writeFile(join(process.env.TL_SHOTS, 'promo_banner.png'), await shot(page, await canvasClip(page)));
  const firstWrite = await waitFor(`${promoFile} with the catalogue in IndexedDB`, 15, async () => {
    const f = await storedFile(page, promoFile);
    return f && f.text === catalogue('cors') ? f : null;
  });
  await waitFor('the download to end', 15, async () => (await state(page)).promo.downloading === false);
  await new Promise((r) => setTimeout(r, 1000));  // frames go on: nothing more is written
  const writes = await read(page, (path) => window.Module.tlWrites[path] || 0, cataloguePath);
  check(writes === writesExpected, `${promoFile} was written ${writes} times in one visit, expected ${writesExpected}`);
  const pictures = ['icon1.png', 'icon2.png', 'poster.png'].map((f) => promoRequests.get(`/cors/${f}`) || 0);
  check(pictures.every((n) => n === 1), `pictures fetched ${pictures.join(', ')} times`);
  for (const f of ['icon1.png', 'icon2.png', 'poster.png'])
    check((await storedFile(page, `crosspromo/${f}`))?.head.join() === '137,80,78,71', `crosspromo/${f} is not a PNG in IndexedDB`);

  await loadAndSeeLobby(page, promoUrl('cors'));
  await waitFor('the catalogue asked for again', 15, () => promoRequests.get('/cors/promo.json') >= 2);
  await waitFor('the second download to end', 15, async () => (await state(page)).promo.downloading === false);
  await bannerDrawn();  // from the cache
  await new Promise((r) => setTimeout(r, 1000));
  const rewrites = await read(page, (path) => window.Module.tlWrites[path] || 0, cataloguePath);
  const kept = await storedFile(page, promoFile);
  check(rewrites === 0 && kept.written === firstWrite.written, `the same catalogue was written again (${rewrites} writes)`);
  check(['icon1.png', 'icon2.png', 'poster.png'].every((f) => promoRequests.get(`/cors/${f}`) === 1), 'a cached picture was fetched again');
  log(`catalogue over CORS: banner drawn (icons ${withBanner.promo.icons.map((i) => `${i.w}x${i.h} at ${i.x},${i.y}`).join('; ')}), ${promoFile} written once, the second visit fetched no picture and wrote nothing`);

  // A server that does not allow the page: the game says the catalogue failed and
  // goes on, with the banner of the catalogue it has.
  probingCors = true;
  expectedWarnings.push(/^warning: cross promo : Json Load Failed: request failed \(network, timeout or CORS\)$/);
  await loadAndSeeLobby(page, promoUrl('plain'));
  await waitFor('the failed catalogue in the log', 15, async () =>
    (await read(page, () => window.Module.tlWarnings)).some((w) => /^warning: cross promo : Json Load Failed/.test(w)));
  check(promoRequests.get('/plain/promo.json') >= 1, 'the catalogue without CORS was never asked for');
  const goesOn = await bannerDrawn();
  await new Promise((r) => setTimeout(r, 500));
  const later = await state(page);
  check(later.frame > goesOn.frame && later.scene === 'Lobby', 'the game stopped after the catalogue failed');
  check((await storedFile(page, promoFile)).written === firstWrite.written, `${promoFile} changed after a failed download`);
  const warnedCors = await gameWarnings(page);
  check(warnedCors.length === 0, `the game warned:\n  ${warnedCors.join('\n  ')}`);
  expectedWarnings.pop();
  log('catalogue without CORS: the failure logged, the game goes on with the banner it had');

  // An address in the page's URL that is not http or https never reaches the game.
  const shellLines = [];
  const onShell = (m) => { if (/^tessalune: /.test(m.text())) shellLines.push(m.text()); };
  page.on('console', onShell);
  await loadAndSeeLobby(page, `${base}?seed=21&promo-url=${encodeURIComponent('javascript:alert(1)')}`);
  page.off('console', onShell);
  probingCors = false;
  const hostileArgs = await read(page, () => window.Module.arguments);
  check(!hostileArgs.includes('--promo-url'), `a javascript: address reached the game: ${hostileArgs.join(' ')}`);
  check(shellLines.some((l) => /promo-url is not an http or https address/.test(l)), `no word about the refused promo-url: ${shellLines.join('; ')}`);
  log('a javascript: promo-url is refused by the page');

  // Installed and offline: the worker has cached the game; a reload with no network
  // still starts it.
  const manifest = await read(page, async () => (await fetch('manifest.webmanifest')).json());
  check(manifest.icons && manifest.icons.length >= 2 && manifest.orientation === 'portrait', 'the manifest lacks icons or orientation');
  await waitFor('the service worker to control the page', 30, () =>
    read(page, async () => { await navigator.serviceWorker.ready; return !!navigator.serviceWorker.controller || (location.reload(), false); }).catch(() => false));
  await page.setOfflineMode(true);
  const offline = await loadAndSeeLobby(page, `${base}?seed=21`);
  await page.setOfflineMode(false);
  log(`offline reload: lobby drawn, first frame ${offline.firstFrame.toFixed(0)} ms`);

  check(pageErrors.length === 0, `the page reported errors:\n  ${pageErrors.join('\n  ')}`);
  check(unexpected.length === 0, `the game warned:\n  ${unexpected.join('\n  ')}`);
  console.log(`PASS: first frame ${first.firstFrame.toFixed(0)} ms, first load ${(framedBytes / 1e6).toFixed(2)} MB, reloaded ${again.firstFrame.toFixed(0)} ms, in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  code = 0;
} catch (e) {
  console.error(`FAIL: ${e instanceof Failure ? e.message : e.stack || e}`);
  if (pageErrors.length) console.error(`page errors:\n  ${pageErrors.join('\n  ')}`);
  if (consoleLines.length) console.error(`the page's last console lines:\n  ${consoleLines.join('\n  ')}`);
} finally {
  if (browser) await browser.close().catch(() => {});
  server.close();
  promoServer.close();
  await rm(profile, { recursive: true, force: true }).catch(() => {});
}
process.exit(code);
