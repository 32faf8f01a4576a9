// Keeps the site for offline play: every file of one version of the site in
// a cache named for their contents, answered from there before the network.
// A newly published site has a new list below, so the browser, which checks
// this file on each visit, installs the new version beside the old one,
// then drops the old: the visit that finds it plays the version it has, the
// next one plays the new.

// Written in as the site is laid out: a name made from the files' contents,
// and each file's SHA-256 in the form of subresource integrity.
const VERSION = '';
const FILES = {};

const CACHE_PREFIX = 'tarvolin-';
const CACHE = CACHE_PREFIX + VERSION;
const PAGE = new URL('./', self.location).pathname;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(Object.entries(FILES).map(async ([name, integrity]) => {
      // The copy the browser holds from the page's own load when it is this
      // version's, else a new one from the server.
      let response = await fetch(name, {cache: 'force-cache', integrity}).catch(() => null);
      if (!response || !response.ok) response = await fetch(name, {cache: 'reload', integrity});
      if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
      await cache.put(name, response);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The page, however its address is written.
  const page = request.mode === 'navigate' && (url.pathname === PAGE || url.pathname === PAGE + 'index.html');
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(page ? 'index.html' : request, {ignoreSearch: page});
    return kept || fetch(request);
  })());
});
