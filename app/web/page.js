// The page's side of the browser front end (run before the game's module starts): the address's
// parameters, the data folder kept in IndexedDB, vibration and full screen. web_main.cpp calls
// these through Module.skyPage.
Module.skyPage = {
  // ?autoplay, ?seed=S and ?services=offline|local|default as the command line's words; the
  // values are checked by the same parser as the command line's. Without ?services the page's
  // own server answers the probe and the time (skydisc --serve-local).
  arguments: function () {
    var q = new URLSearchParams(globalThis.location.search);
    var words = ['--data-dir', '/data', '--assets-dir', '/assets'];
    if (q.has('autoplay')) words.push('--autoplay');
    if (q.get('seed')) words.push('--seed', q.get('seed'));
    words.push('--services', q.get('services') || 'local');
    // Anti-aliasing costs a phone-class renderer most: off unless the address asks (?msaa=4).
    words.push('--msaa', q.get('msaa') || '0');
    return words.join('\n');
  },

  // Copies of the data folder: read back from IndexedDB before the game boots, written after each
  // commit. A write asked for while one is under way runs once it ends (never two at once).
  syncing: false,
  again: false,
  synced: 0,
  mountStorage: function (dir, done) {
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    FS.syncfs(true, function (err) {
      if (err) console.warn('skydisc: saved progress could not be read back: ' + err);
      done();
    });
  },
  syncStorage: function () {
    var page = Module.skyPage;
    if (page.syncing) {
      page.again = true;
      return;
    }
    page.syncing = true;
    FS.syncfs(false, function (err) {
      page.syncing = false;
      if (err) console.warn('skydisc: progress could not be stored in the browser: ' + err);
      else page.synced++;
      if (page.again) {
        page.again = false;
        page.syncStorage();
      }
    });
  },

  vibrate: function (ms) {
    if (navigator.vibrate) navigator.vibrate(ms);
  },
  toggleFullscreen: function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(function () {});
  },
  firstFrameMs: 0,
  firstFrame: function (ms) {
    Module.skyPage.firstFrameMs = ms;
    var loading = document.getElementById('loading');
    if (loading) loading.remove();
  },
};
