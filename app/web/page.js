// The page's side of the browser front end (run before the game's module starts): the address's
// parameters, the data folder kept in IndexedDB, vibration and full screen, the hand-over to
// another tab, the sound's context, and the phone's back button. web_main.cpp calls these through
// Module.skyPage; start.js (the page's start) calls handOver.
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

  // ?scene=S (0.1 to 1) draws the 3D scene at that share of the canvas's resolution; without it
  // (0) the game chooses by the screen.
  sceneScale: function () {
    var q = new URLSearchParams(globalThis.location.search);
    if (!q.has('scene')) return 0;
    var s = Number(q.get('scene'));
    if (s >= 0.1 && s <= 1) return s;
    console.warn('skydisc: ?scene= takes a share of the resolution from 0.1 to 1, not "' + q.get('scene').slice(0, 20) + '"');
    return 0;
  },

  // Copies of the data folder: read back from IndexedDB before the game boots, written after each
  // commit. A write asked for while one is under way runs once it ends (never two at once).
  syncing: false,
  again: false,
  synced: 0,
  handedOver: false,  // another tab plays now: nothing more is written
  flushed: [],        // called once the writes asked for so far have finished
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
    if (page.handedOver) return;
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
      } else {
        var waiting = page.flushed;
        page.flushed = [];
        waiting.forEach(function (f) { f(); });
      }
    });
  },
  // Another tab takes over: the game pauses (which stores where it stands) and stops, the data
  // folder is written out one last time, and then nothing more.
  handOver: function (done) {
    var page = Module.skyPage;
    Module._skyHandOver();
    page.flushed.push(function () {
      page.handedOver = true;
      page.followAudio();
      done();
    });
    page.syncStorage();
  },

  vibrate: function (ms) {
    if (navigator.vibrate) navigator.vibrate(ms);
  },

  // The sound plays while the page shows, the game's sound setting is on and this tab plays. A
  // browser may keep the context suspended until a gesture (Safari until a touch ends), so every
  // gesture resumes it until it runs.
  soundOn: true,
  audioContext: function () {
    return typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx : null;
  },
  followAudio: function () {
    var page = Module.skyPage, ctx = page.audioContext();
    if (!ctx) return;
    var want = page.soundOn && !document.hidden && !page.handedOver;
    if (want && ctx.state !== 'running') ctx.resume().catch(function () {});
    else if (!want && ctx.state === 'running') ctx.suspend().catch(function () {});
  },
  setSoundOn: function (on) {
    Module.skyPage.soundOn = !!on;
    Module.skyPage.followAudio();
  },

  // The phone's back gesture and button: the game keeps a history entry of its own on top of the
  // page's, so going back lands on an entry of the page (a popstate) instead of leaving, and acts
  // as Escape. The entry is pushed again at once, and once more on the next touch: Chrome skips an
  // entry pushed without a touch since, so the one pushed after a touch is the one that holds.
  backArmed: false,
  backNeedsTouch: true,
  pushBack: function () {
    var page = Module.skyPage;
    if (!page.booted || page.handedOver) return;
    page.backArmed = true;
    history.pushState({ skydisc: 'game' }, '');
  },
  armBack: function () {
    var page = Module.skyPage;
    if (!page.backNeedsTouch) return;
    page.backNeedsTouch = false;
    page.pushBack();
  },
  onPopState: function () {
    var page = Module.skyPage;
    if (!page.backArmed || !page.booted || page.handedOver) return;
    Module._skyBack();
    page.backNeedsTouch = true;
    page.pushBack();
  },
  booted: false,
  firstFrameMs: 0,
  firstFrame: function (ms) {
    var page = Module.skyPage;
    page.firstFrameMs = ms;
    page.booted = true;
    var loading = document.getElementById('loading');
    if (loading) loading.remove();
    if (self.skySlowStart && self.skyNotice) self.skyNotice(null);
    // Coming back to the game's own entry (a reload) keeps it; otherwise it waits for a touch.
    page.backArmed = !!(history.state && history.state.skydisc === 'game');
    page.backNeedsTouch = !page.backArmed;
    window.addEventListener('popstate', page.onPopState);
    ['pointerdown', 'touchend', 'pointerup', 'keydown'].forEach(function (type) {
      document.addEventListener(type, function () {
        page.followAudio();
        page.armBack();
      }, { capture: true, passive: true });
    });
    document.addEventListener('visibilitychange', page.followAudio);
    // The game pauses while the page asks for the phone to be turned upright (shell.html's #turn).
    var turn = document.getElementById('turn');
    var followTurn = function () { Module._skySetTurned(turn && getComputedStyle(turn).display !== 'none' ? 1 : 0); };
    window.addEventListener('resize', followTurn);
    followTurn();
    // Asked once the game plays, so the browser keeps the progress under storage pressure.
    if (navigator.storage && navigator.storage.persist)
      navigator.storage.persist().then(function (kept) { page.persisted = kept; }).catch(function () {});
    if (self.skyRegisterWorker) self.skyRegisterWorker();
  },
  // The game could not start: why, on screen (start.js's message).
  failed: function (why) {
    if (self.skyStartFailed) self.skyStartFailed(why);
  },
};

// Anything that stops the module before its first frame is shown, not left behind the splash.
Module.onAbort = function (what) {
  if (!Module.skyPage.booted) Module.skyPage.failed(String(what || 'the game stopped while loading'));
};
