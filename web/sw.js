// Keeps this build in the phone so that the game starts with no network. The cache is named
// by the build's version; a new build is a new worker, which fetches its files, takes over and
// drops the old cache, and the page reloads into it.
const VERSION = 'tavrune-@VERSION@';
const FILES = ['./', 'index.html', 'page.js', 'tavrune.js', 'tavrune.wasm', 'tavrune.data',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(VERSION)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('tavrune-') && k !== VERSION)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's query (a scripted session) does not make it another file.
  event.respondWith(caches.open(VERSION)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
