// Keeps a copy of the whole site (the page, the program and every art pack) so the game opens and
// plays offline, and a second visit downloads nothing. Each build has its own cache; an older
// build's cache is dropped once this one is in place.
'use strict';
const VERSION = 'fivecases-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(VERSION).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('fivecases-') && n !== VERSION).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The cached copy first; what is not cached yet comes from the network and is kept. A new build
// brings a new sw.js, which the browser checks for by itself, and with it a new cache.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.match(request, {ignoreSearch: true}).then((cached) => cached || fetch(request).then((response) => {
    if (response.status === 200) {  // a part of a file (206) is no copy of it
      const copy = response.clone();
      caches.open(VERSION).then((cache) => cache.put(request, copy));
    }
    return response;
  })));
});
