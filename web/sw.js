// The offline copy: every file of the game is stored at the first visit, and later visits
// start from the store, with or without a network. scripts/web writes the file list and a
// version made from the files' contents, so a new build replaces the old copy whole.
'use strict';
var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'tiltwick-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES);
  }).then(function () { return self.skipWaiting(); }));
});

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
