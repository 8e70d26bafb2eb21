// The service worker: keeps the game's files, so the game starts without a network after the
// first visit. Each build stamps its own version below; a browser that fetches a changed worker
// installs it with a fresh cache, and the next start uses the new files (the page open at that
// moment goes on with the ones it loaded).
'use strict';

const VERSION = '@KAVRO_BUILD@';
const CACHE = 'kavro-' + VERSION;
const FILES = ['./', 'index.html', 'kavro.js', 'kavro.wasm', 'kavro.data', 'manifest.webmanifest',
               'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  // Through the browser's HTTP cache: the files the page is loading right now are not fetched
  // twice (the server answers "not modified"), those of a new version are.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('kavro-') && k !== CACHE)
                                                      .map((k) => caches.delete(k))))
                      .then(() => self.clients.claim()));
});

// The game's own files come from the cache (the query string, which only picks a level, aside);
// anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, {ignoreSearch: true})
                                                          .then((hit) => hit || fetch(request))));
});
