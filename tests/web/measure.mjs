// Measures the web build in a headless Chromium (scripts/web.sh measure): what a first
// visit moves over the wire (by file), the time to the first frame and to the first
// accepted tap on a throttled phone (10 Mbit/s, 40 ms, 4x slower CPU, CDP's emulation),
// and frame times in a game at 1x, 2x and 3x pixel density (software rendering here, no
// phone GPU). It reports; it asserts nothing.
//
// The taps: a player who taps the first mode's card the moment the game shows, then
// every 200 ms. The page itself watches for the first frame (on every animation frame,
// it looks for the time the game stores when its first picture is presented) and hands
// back the card's place in the same call, so the first tap follows at once; the lag is
// reported. A tap's time is when the page received its touchstart. The first tap taken
// ends the intro (a tap during it does nothing else); the first that sets off a mode
// starts the cover (the state's toScene); then the mode opens behind the cover.
//   node measure.mjs <site folder>
import { createServer } from 'node:http';
import { readFile, mkdtemp, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import puppeteer from 'puppeteer-core';

const site = process.argv[2];
if (!site) throw new Error('usage: node measure.mjs <site folder>');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png' };
const server = createServer(async (req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
  const file = join(site, path === '/' ? 'index.html' : path);
  try {
    const zipped = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && (await stat(file + '.gz').catch(() => null));
    const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
    if (zipped) headers['Content-Encoding'] = 'gzip';
    const body = await readFile(zipped ? file + '.gz' : file);
    res.writeHead(200, headers);
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-default-browser-check', '--mute-audio',
  '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

const state = (page) => page.evaluate(() => {
  const m = window.Module;
  if (!m || !m.ccall || m.tlFirstFrameMs === undefined) return null;
  return JSON.parse(m.ccall('tessalune_state', 'string', [], []));
});
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function fresh(fn) {
  const profile = await mkdtemp(join(tmpdir(), 'tessalune-measure-'));
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
    userDataDir: profile, protocolTimeout: 180000 });
  try {
    return await fn(await browser.newPage());
  } finally {
    await browser.close().catch(() => {});
    await rm(profile, { recursive: true, force: true }).catch(() => {});
  }
}

// A first visit on a throttled phone.
const first = await fresh(async (page) => {
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40,
    downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8 });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  let bytes = 0;
  let framed = -1;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  // When each touch reached the page (the event's own time, on the page's clock).
  await page.evaluateOnNewDocument(() => {
    window.tlTouches = [];
    window.addEventListener('touchstart', (e) => window.tlTouches.push(e.timeStamp), { capture: true, passive: true });
  });
  await page.goto(`${base}?seed=21`, { waitUntil: 'domcontentloaded', timeout: 120000 });
  // Resolves in the first animation frame that finds the first picture presented, with
  // what the taps need: the card's place in CSS pixels.
  const shown = await page.evaluate(() => new Promise((resolve) => {
    const look = () => {
      const m = window.Module;
      if (!m || !m.ccall || m.tlFirstFrameMs === undefined) {
        requestAnimationFrame(look);
        return;
      }
      const seen = performance.now();
      const s = JSON.parse(m.ccall('tessalune_state', 'string', [], []));
      const card = s.buttons.find((b) => b.name === 'FlowerBlocks') || s.buttons[0];
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      resolve({ seen, firstFrame: m.tlFirstFrameMs, intro: s.intro,
        x: r.left + (card.x * r.width) / c.width, y: r.top + (card.y * r.height) / c.height });
    };
    look();
  }));
  framed = bytes;
  const firstFrame = shown.firstFrame;
  // What the first frame waited for: the requests made before it was drawn, by file, in
  // the page's own clock (the packages fetched after it are not counted; the count
  // above, taken when the first frame was seen, may hold some of them).
  const byFile = await page.evaluate(() => {
    const out = {};
    const shown = window.Module.tlFirstFrameMs;
    for (const e of [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]) {
      if (e.startTime > shown) continue;
      const name = new URL(e.name).pathname.replace(/^\//, '') || 'index.html';
      out[name] = (out[name] || 0) + e.transferSize;
    }
    return out;
  });
  let taken = -1;
  let accepted = -1;
  let opened = -1;
  let tapsTo = 0;
  const introAtFirstFrame = shown.intro;
  const touches = () => page.evaluate(() => window.tlTouches.slice());
  const started = Date.now();
  for (let i = 0; i < 100 && accepted < 0; ++i) {
    await page.touchscreen.tap(shown.x, shown.y);
    await sleep(Math.max(0, started + 200 * (i + 1) - Date.now()));
    const s = await state(page);
    const arrived = await touches();
    const last = arrived.length ? arrived[arrived.length - 1] : -1;
    if (taken < 0 && (!s.intro || s.toScene || s.scene !== 'Lobby')) taken = last;
    if (s.toScene || s.scene !== 'Lobby') {
      accepted = last;
      tapsTo = arrived.length;
    }
  }
  const firstTouch = (await touches())[0];
  for (let w = 0; w < 200 && opened < 0 && accepted >= 0; ++w) {
    if ((await state(page)).scene !== 'Lobby') opened = await page.evaluate(() => performance.now());
    else await sleep(50);
  }
  return { framedBytes: framed, byFile, firstFrame, seen: shown.seen, firstTouch, introAtFirstFrame, taken, accepted,
    tapsTo, opened };
});
const mb = (b) => (b / 1e6).toFixed(2);
const files = Object.entries(first.byFile).sort((a, b) => b[1] - a[1]).map(([f, b]) => `${f} ${mb(b)}`).join(', ');
const framedBytes = Object.values(first.byFile).reduce((a, b) => a + b, 0);
console.log(`first visit at 10 Mbit/s, 4x CPU: ${mb(framedBytes)} MB before the first frame (${files}); ` +
  `${mb(first.framedBytes)} MB by the first read of the state; first frame at ${(first.firstFrame / 1000).toFixed(2)} s`);
const sec = (ms) => (ms / 1000).toFixed(2);
console.log(`the first frame seen by the page at ${sec(first.seen)} s (${(first.seen - first.firstFrame).toFixed(0)} ms ` +
  `after it was presented), the first tap reached it at ${sec(first.firstTouch)} s`);
console.log(`taps every 200 ms from then on: first taken at ${sec(first.taken)} s` +
  `${first.introAtFirstFrame ? ' (it ends the intro)' : ''}, first that sets off the mode at ` +
  `${sec(first.accepted)} s (tap ${first.tapsTo}), the mode open at ${sec(first.opened)} s`);

// Frame times in a game, by pixel density.
for (const dpr of [1, 2, 3]) {
  const t = await fresh(async (page) => {
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: dpr, isMobile: true, hasTouch: true });
    // How long the game's own step takes in each animation frame (the rest of a frame
    // is the browser's drawing: software rendering here).
    await page.evaluateOnNewDocument(() => {
      window.tlStepMs = [];
      const raf = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (f) => raf((t) => {
        const a = performance.now();
        f(t);
        if (window.tlStepMs.length < 1000) window.tlStepMs.push(performance.now() - a);
      });
    });
    await page.goto(`${base}?seed=21&scene=Hexa`, { waitUntil: 'load', timeout: 120000 });
    while (!(await state(page))) await sleep(100);
    await sleep(2000);
    await page.evaluate(() => { window.tlStepMs = []; });
    const frames = await page.evaluate(() => new Promise((resolve) => {
      const times = [];
      let last = performance.now();
      const step = (now) => {
        times.push(now - last);
        last = now;
        if (times.length < 180) requestAnimationFrame(step);
        else resolve(times.slice(1).sort((a, b) => a - b));
      };
      requestAnimationFrame(step);
    }));
    const steps = (await page.evaluate(() => window.tlStepMs)).sort((a, b) => a - b);
    return { frames, steps };
  });
  const at = (v, q) => v[Math.min(v.length - 1, Math.floor(q * v.length))].toFixed(1);
  console.log(`frame times at ${dpr}x (${390 * dpr}x${844 * dpr} pixels): median ${at(t.frames, 0.5)} ms, ` +
    `95% ${at(t.frames, 0.95)} ms, worst ${at(t.frames, 1)} ms; the game's step median ${at(t.steps, 0.5)} ms, ` +
    `95% ${at(t.steps, 0.95)} ms`);
}
server.close();
