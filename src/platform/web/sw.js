// The service worker: after the first visit the game starts without a network. Its
// build fills in the version (a hash of the site's files) and the file list; a new
// build is a new worker, which fetches the new files and drops the old cache.
'use strict';
const VERSION = '__VERSION__';
const FILES = __FILES__;
const CACHE = 'tessalune-' + VERSION;

self.addEventListener('install', (event) => {
  // Straight from the network: the browser's HTTP cache may hold the last build.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('tessalune-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  const url = new URL(req.url);
  // Only the game's own files: a catalogue or a store on another origin goes by.
  if (req.method !== 'GET' || url.origin !== self.location.origin) return;
  // The page with any query (?lang=jp) is the one page.
  const key = req.mode === 'navigate' ? './' : req;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreSearch: req.mode === 'navigate' }))
    .then((hit) => hit || fetch(req)));
});
