// The page's start, before the game's module loads: shared memory for the game's threads, one tab
// at a time on the stored progress, and a message on screen whenever the game cannot start.
//
// Isolation: the game's threads need SharedArrayBuffer, which a browser gives only to a page that
// is cross-origin isolated. The game's own server sends the headers; any other host gets them from
// the service worker (sw.js), which answers every file of the page with them: on a first visit the
// page installs it and loads once more under it.
//
// One tab: the tab that plays holds the Web Lock "skydisc-play" for as long as it plays. Another
// tab asks for it, shows why it waits, and starts by itself once the lock is free (the first tab
// closed); "PLAY HERE" asks the playing tab over a BroadcastChannel to store everything and let go.
// The tab that let go stops and writes nothing more, so whatever either tab wrote is in storage
// when the next one reads it back.
'use strict';
(function () {
  const LOCK = 'skydisc-play';
  const channel = 'BroadcastChannel' in self ? new BroadcastChannel('skydisc') : null;
  const reloadKey = 'skydisc-isolation-reload';

  // The message over the page, with at most one button; null text hides it.
  function notice(text, button, onPress) {
    const box = document.getElementById('notice');
    const splash = document.getElementById('loading');
    if (!text) {
      box.hidden = true;
      if (splash) splash.hidden = false;
      return;
    }
    if (splash) splash.hidden = true;
    box.querySelector('p').textContent = text;
    const b = box.querySelector('button');
    b.hidden = !button;
    b.textContent = button || '';
    b.onclick = onPress || null;
    box.hidden = false;
  }

  // Resolves once the worker runs; fails when its install does (a file of the page is missing).
  function installed(registration) {
    return new Promise((resolve, reject) => {
      if (registration.active) return resolve();
      const worker = registration.installing || registration.waiting;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'activated') resolve();
        else if (worker.state === 'redundant')
          reject(new Error('the host did not give every file of the page (the service worker could not keep them)'));
      });
    });
  }

  // Resolves true once shared memory is there; false (with the reason on screen) when it cannot be.
  async function isolate() {
    if (self.crossOriginIsolated) return true;
    if (!('serviceWorker' in navigator) || !self.isSecureContext) {
      notice('Skydisc cannot start here: this page must be opened over https (or from this computer) ' +
             'so that the browser lets the game run its threads.');
      return false;
    }
    const registration = await navigator.serviceWorker.register('sw.js');
    await installed(registration);
    // Loaded once more under the worker, whose answers carry the headers; once only, so a browser
    // that will not isolate the page gets the message, not a loop of reloads.
    if (sessionStorage.getItem(reloadKey) !== '1') {
      sessionStorage.setItem(reloadKey, '1');
      location.reload();
      return new Promise(() => {});
    }
    notice('Skydisc cannot start in this browser: it does not let the game share memory with its threads ' +
           '(SharedArrayBuffer). A current Chrome, Firefox or Safari can play it.');
    return false;
  }

  // Holds the lock while this tab plays; resolves once it is held.
  let release = null;
  function holdPlay() {
    if (!navigator.locks) return Promise.resolve();
    let granted = false;
    return new Promise((held) => {
      const take = (lock) => {
        if (!lock) return null;
        granted = true;
        held();
        return new Promise((r) => { release = r; });
      };
      navigator.locks.request(LOCK, { ifAvailable: true }, take).then(() => {
        if (granted) return;  // held, and since let go
        // Another tab plays: wait for the lock, which comes once that tab closes or lets go.
        notice('Skydisc is open in another tab. Play here, and that tab stops after storing its progress.',
               'PLAY HERE', () => {
                 notice('Waiting for the other tab to store its progress…');
                 if (channel) channel.postMessage({ kind: 'take-over' });
               });
        navigator.locks.request(LOCK, (lock) => {
          notice(null);
          return take(lock);
        });
      });
    });
  }

  // Another tab asked to play: stop the game, store everything, then let go of the lock.
  if (channel)
    channel.onmessage = (e) => {
      if (!e.data || e.data.kind !== 'take-over' || !release) return;
      const done = () => {
        const r = release;
        release = null;
        notice('Skydisc went on in another tab. Your progress went with it.', 'PLAY HERE', () => location.reload());
        r();
      };
      const page = self.Module && Module.skyPage;
      if (page && page.booted) page.handOver(done);
      else done();
    };

  function loadModule() {
    const template = document.getElementById('module-script');
    const script = document.createElement('script');
    script.src = template.content.querySelector('script').getAttribute('src');
    script.onerror = () => startFailed('its files could not be loaded (' + script.src + ')');
    document.body.appendChild(script);
  }

  function startFailed(why) {
    notice('Skydisc could not start: ' + String(why).replace(/[.\s]+$/, '') + '.', 'TRY AGAIN', () => location.reload());
  }
  self.skyStartFailed = startFailed;
  self.skyNotice = notice;

  // The worker also keeps the page for offline starts; registered after the first frame when the
  // page is isolated already, so it does not compete with the start for the network.
  self.skyRegisterWorker = () => {
    if ('serviceWorker' in navigator && self.isSecureContext)
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('skydisc: no offline copy: ' + e));
  };

  (async () => {
    try {
      if (!(await isolate())) return;
      sessionStorage.removeItem(reloadKey);
      await holdPlay();
      loadModule();
    } catch (e) {
      startFailed(String(e && e.message ? e.message : e));
    }
  })();
  // A start that hangs (storage that never answers, a stalled download) is said, not left behind
  // the splash; the first frame takes the message away if it comes after all.
  setTimeout(() => {
    const page = self.Module && Module.skyPage;
    if ((page && page.booted) || !document.getElementById('notice').hidden) return;
    self.skySlowStart = true;
    notice('Skydisc is taking long to start. It may still come; or try once more.', 'TRY AGAIN', () => location.reload());
  }, 30000);
})();
