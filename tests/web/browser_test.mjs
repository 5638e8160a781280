// The web build played in a headless Chromium (scripts/web.sh test):
//   node browser_test.mjs <site folder>
// loads the page on a phone-sized, touch, high-density screen, sees the lobby drawn
// (pixels, not a blank canvas), taps a mode card, drags a piece until the score goes
// up, hides the page (the game pauses and saves), reloads and finds the best kept;
// then as a player on other phones and in other languages: every mode opened by
// touch, every text filled (no "??", no missing table) in en, ar and jp, no band
// above the game at 390x844 and 412x915, and a reload without network still starts
// the game. The files are served
// pre-compressed, as web.sh serve sends them, and the first load's bytes are counted.
// Every wait has a time limit and every failure says what was expected.
import { createServer } from 'node:http';
import { readFile, mkdtemp, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { inflateSync } from 'node:zlib';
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
  const shot = await page.screenshot({ type: 'png', captureBeyondViewport: false, clip: await canvasClip(page) });
  const { width, height, channels, px } = decodePng(Buffer.from(shot));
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
  return page.evaluate(() => {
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
  return page.evaluate(() => {
    const m = window.Module;
    if (!m || !m.ccall || m.tlFirstFrameMs === undefined) return null;
    return JSON.parse(m.ccall('tessalune_state', 'string', [], []));
  });
}

// Game window pixels (top-left origin) to page CSS pixels.
async function toPage(page, p) {
  return page.evaluate((x, y) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.left + (x * r.width) / c.width, y: r.top + (y * r.height) / c.height };
  }, p.x, p.y);
}

async function loadAndSeeLobby(page, url) {
  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
  const firstFrame = await waitFor('the first frame', 60, () =>
    page.evaluate(() => (window.Module && window.Module.tlFirstFrameMs) || 0));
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
  const taught = await page.evaluate(() => JSON.parse(window.Module.ccall('tessalune_tutorial_cells', 'string', [], [])));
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
  const shot = await page.screenshot({ type: 'png', clip: { x: clip.x, y: clip.y, width: clip.width, height: 24 } });
  const { width, height, channels, px } = decodePng(Buffer.from(shot));
  let dark = 0;
  for (let i = 0; i < width * height; ++i) {
    const o = i * channels;
    if (px[o] < 16 && px[o + 1] < 16 && px[o + 2] < 16) ++dark;
  }
  const share = dark / (width * height);
  check(clip.width > 0 && clip.y <= 0.5 && share < 0.2, `${where}: a band above the game (canvas top ${clip.y}, ${(share * 100).toFixed(0)}% black)`);
  const size = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
  check(Math.abs(clip.width - size[0]) < 1 && Math.abs(clip.height - size[1]) < 1,
    `${where}: the canvas is ${clip.width}x${clip.height}, the page ${size.join('x')}`);
}

// The game's own warnings that a healthy run may print; any other fails the test.
const expectedWarnings = [/^$/];
async function gameWarnings(page) {
  const all = await page.evaluate(() => (window.Module && window.Module.tlWarnings) || []);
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

// --- the run -----------------------------------------------------------------------
const profile = await mkdtemp(join(tmpdir(), 'tessalune-chromium-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-default-browser-check', '--mute-audio',
  '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
let browser;
let code = 1;
const pageErrors = [];
let probing404 = false;  // a missing package asked for on purpose
const consoleLines = [];
try {
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile,
    protocolTimeout: 120000, timeout: 60000 });
  const page = await browser.newPage();
  page.on('pageerror', (e) => pageErrors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error' && !(probing404 && /status of 404/.test(m.text()))) pageErrors.push(m.text());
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
  log(`first load: ${(firstLoadBytes / 1e6).toFixed(2)} MB over the wire`);
  // The looks' pictures follow in the background, each in its own package, and the
  // lobby's music with the pictures only games show ("later").
  const looks = await waitFor('every look\'s package after the first frame', 60, async () => {
    const states = await page.evaluate(() => window.Module.tlLookStates && window.Module.tlLookStates());
    const arts = Object.keys(states || {});
    return arts.length === 6 && arts.includes('later') && arts.every((a) => states[a] === 'in') ? arts : null;
  });
  log(`looks fetched in the background: ${looks.join(', ')}`);
  const audioBefore = await page.evaluate(() => window.Module.SDL2?.audioContext?.state || 'none');
  const canvasPixels = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  check(canvasPixels[0] === 720 && canvasPixels[1] === 1280, `canvas has ${canvasPixels.join('x')} pixels, expected 720x1280 (2x of 360x640)`);
  const game = await openMode(page, first.state);
  // Browsers keep sound off until the player touches the page: the tap turned it on.
  const audioAfter = await waitFor('the sound to run after the first tap', 10, () =>
    page.evaluate(() => window.Module.SDL2?.audioContext?.state === 'running' ? 'running' : ''));
  log(`sound: ${audioBefore} before the first tap, ${audioAfter} after it`);
  log(`${mode} open: score ${game.score}, best ${game.best}, ${game.tray.length} piece(s)`);
  const scored = await dragUntilScored(page, game);
  log(`a drag scored: score ${scored.score}, best ${scored.best}`);
  check(scored.best >= scored.score, `best ${scored.best} is below the score ${scored.score}`);

  // The player leaves mid-game: the page is hidden (as when the tab is switched or
  // closed). The game pauses and saves at once; wait until that is in IndexedDB.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitFor('the save to be stored after the page was hidden', 20, () =>
    page.evaluate(() => window.Module.tlSavesStored() && window.Module.tlSyncCount > 0));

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
    const missing = (await page.evaluate(() => window.Module.tlWarnings)).filter((l) => /missing/.test(l));
    check(missing.length === 0, `${lang}: ${missing.join('; ')}`);
    const warnedHere = await gameWarnings(page);
    check(warnedHere.length === 0, `${lang}: the game warned:\n  ${warnedHere.join('\n  ')}`);
    log(`${lang} at ${w}x${h}: ${texts} texts filled, no band, ${game.scene} open`);
  }

  // A package that does not come is asked for again and says so; the game goes on.
  // (The browser reports each 404 until the next page load.)
  probing404 = true;
  check(await page.evaluate(() => window.Module.tlLookIn('nosuch')) === 0, 'a missing look counts as in');
  await waitFor('a failed package fetch to be retried', 10, async () =>
    consoleLines.filter((l) => /nosuch could not be fetched \(HTTP 404\); trying again/.test(l)).length >= 2 &&
    (await page.evaluate(() => window.Module.tlLookStates().nosuch)) !== 'in');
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
  const dailyArgs = await waitFor('the game to start', 60, () => page.evaluate(() => window.Module?.tlFirstFrameMs !== undefined && window.Module.arguments));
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
  const stored = await waitFor('daily.json in IndexedDB', 15, () => page.evaluate(() => new Promise((done) => {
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

  // Installed and offline: the worker has cached the game; a reload with no network
  // still starts it.
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  check(manifest.icons && manifest.icons.length >= 2 && manifest.orientation === 'portrait', 'the manifest lacks icons or orientation');
  await waitFor('the service worker to control the page', 30, () =>
    page.evaluate(async () => { await navigator.serviceWorker.ready; return !!navigator.serviceWorker.controller || (location.reload(), false); }).catch(() => false));
  await page.setOfflineMode(true);
  const offline = await loadAndSeeLobby(page, `${base}?seed=21`);
  await page.setOfflineMode(false);
  log(`offline reload: lobby drawn, first frame ${offline.firstFrame.toFixed(0)} ms`);

  check(pageErrors.length === 0, `the page reported errors:\n  ${pageErrors.join('\n  ')}`);
  console.log(`PASS: first frame ${first.firstFrame.toFixed(0)} ms, first load ${(firstLoadBytes / 1e6).toFixed(2)} MB, reloaded ${again.firstFrame.toFixed(0)} ms, in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  code = 0;
} catch (e) {
  console.error(`FAIL: ${e instanceof Failure ? e.message : e.stack || e}`);
  if (pageErrors.length) console.error(`page errors:\n  ${pageErrors.join('\n  ')}`);
  if (consoleLines.length) console.error(`the page's last console lines:\n  ${consoleLines.join('\n  ')}`);
} finally {
  if (browser) await browser.close().catch(() => {});
  server.close();
  await rm(profile, { recursive: true, force: true }).catch(() => {});
}
process.exit(code);
