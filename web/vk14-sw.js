// The page's offline copy: after one visit the program and the issue come
// from this cache, so the magazine opens without a network. Each build has
// its own cache (named after a hash of its files, written in below by the
// build); a new build fills its cache beside the old one, and takes over
// when the page asks it to (or when no page of the old one is open), then
// drops the old cache whole.
'use strict';
/* build: the lines up to the marker are written by the build */
var BUILD = 'dev';
var CORE = ['./', 'index.html', 'vk14-page.css', 'vk14-page.js', 'vk14-controls.js', 'vk14-audio.js', 'vk14-mirror.js', 'vk14.js', 'vk14.wasm',
  'VK%2314.DAT', 'files.json', 'manifest.webmanifest'];
var LATER = [];
/* end of build lines */
var CACHE = 'vk14-' + BUILD;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(CORE.map(function (url) { return new Request(url, {cache: 'no-cache'}); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('vk14-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }).then(function () {
    // The music, which the page fetches only when it first plays: kept too,
    // after the rest, so that every module plays offline.
    return caches.open(CACHE).then(function (cache) {
      return Promise.all(LATER.map(function (url) {
        return cache.match(url).then(function (hit) {
          return hit || cache.add(new Request(url, {cache: 'no-cache'})).catch(function () {});
        });
      }));
    });
  }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page itself with any query (?NOANIM ...) is the one page.
  var key = request.mode === 'navigate' ? new Request('index.html') : request;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key, {ignoreSearch: request.mode === 'navigate'}).then(function (hit) {
      if (hit) return hit;
      return fetch(request).then(function (response) {
        // A module fetched before this cache had it: kept from now on.
        if (response.ok && LATER.some(function (u) { return url.pathname.endsWith('/' + u); })) {
          cache.put(request, response.clone());
        }
        return response;
      });
    });
  }));
});
