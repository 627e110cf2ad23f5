// The page's service worker (written into the site by stage_site.py, which fills in the build's
// version and its files). It keeps the page's files in a cache named after the build, so the game
// starts with the network off after one visit, and a new build (a new worker, byte for byte)
// replaces the old cache on the next visit. Every answer it gives carries the cross-origin
// isolation headers, so the game's threads get shared memory from a host that sends none.
'use strict';
const CACHE = 'skydisc-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's HTTP cache: the files of this build, not a stale copy of the last one.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith('skydisc-') && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

function isolated(response, url) {
  if (!response || response.type === 'opaque' || response.status === 0) return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  // Streaming compilation needs the type, which some plain hosts do not know for .wasm.
  if (url.pathname.endsWith('.wasm')) headers.set('Content-Type', 'application/wasm');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const page = request.mode === 'navigate' &&
               (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html');
  const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  // The page itself by navigation, whatever its query; the other files by name. Anything else
  // (the local service's probe and time, which must say whether the network is there) goes out.
  const key = page ? './' : name && name !== '' && FILES.includes(name) ? name : null;
  if (!key && request.mode !== 'navigate') return;
  event.respondWith((async () => {
    if (key) {
      const hit = await (await caches.open(CACHE)).match(key);
      if (hit) return isolated(hit, url);
    }
    return isolated(await fetch(request), url);
  })());
});
