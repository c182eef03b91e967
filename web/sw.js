// SPDX-License-Identifier: MIT
// The offline copy: every file of the game is stored at the first visit, and later visits
// start from the store, with or without a network. scripts/web writes the file list and a
// version made from the files' contents. A new build's worker fetches every file past the
// browser's HTTP cache: a host that sends only Last-Modified, or a max-age, would otherwise
// hand it the files of the build before, and store them under the new version.
'use strict';
var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'tiltwick-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (file) {
      return new Request(file, { cache: 'reload' });
    }));
  }).then(function () { return self.skipWaiting(); }));
});

// The old copy goes once the new one is whole. A page already running keeps what it loaded
// (it fetches nothing after its start) and is told a new version is ready (page.js).
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('tiltwick-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The stored copy first: the files only change with a new build, which comes with a new
// service worker. A page opened with a query (?tilt=inverted) is the same page.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});

// The page asks which build this worker stores, to tell a player what runs.
self.addEventListener('message', function (event) {
  if (event.data === 'version' && event.source) {
    event.source.postMessage({ version: VERSION });
  }
});
