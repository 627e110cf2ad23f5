// The page as a phone player meets it, in Debian's headless Chromium: served by a plain static host
// (Python's file server, no isolation headers) it starts and plays; its manifest and icons are
// installable; after one visit it starts with the host gone, and a new build on the host replaces
// the old cache on the next visit. Two tabs of one browser never both play: the second waits with
// a message, starts by itself once the first closes or takes over when asked, and nothing either
// wrote is lost, closing in both orders. The back button acts as Escape; the page's own button
// keeps clear of the game's controls on small phones; the canvas draws at the full pixel ratio;
// the sound's context follows the page's visibility and the sound setting; a cancelled touch logs
// nothing; a phone held sideways is asked to turn back; a page that cannot start says why. Any console error fails it. Run by `bash scripts/web test`.
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const b = require('./browser.js');
const { state, widgets, until, firstFrame, tapControl, clearOfControls } = require('./page_api.js');

const site = path.join(b.root, 'build', 'web', 'site');
const errors = [];
function watch(page, label) {
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`${label}: ${m.text()}`); });
  page.on('pageerror', (e) => errors.push(`${label}: page error: ${e.message}`));
}
const notice = (page) => page.evaluate(() => {
  const n = document.getElementById('notice');
  return n.hidden ? '' : n.innerText;
});
const booted = (page) => page.evaluate(() => !!(window.Module && Module.skyPage && Module.skyPage.booted));
// Every write asked for has reached IndexedDB.
const stored = (page) => page.waitForFunction(() => !Module.skyPage.syncing && !Module.skyPage.again, null, { timeout: 10000 });

// The settings popup's toggle of that name, and back to the menu; returns the stored value after.
async function toggleSetting(page, control, key) {
  const before = (await state(page)).prefs[key];
  await tapControl(page, 'SettingsBtn', 'the menu');
  await page.waitForTimeout(700);
  await tapControl(page, control, 'the settings');
  const after = (await until(page, `${key} to change`, (s) => s.prefs[key] !== before, 5000)).prefs[key];
  await tapControl(page, 'CloseBtn', 'the settings');
  await page.waitForTimeout(500);
  await stored(page);
  return after;
}

async function staticHostAndOffline(browser) {
  const version = fs.readFileSync(path.join(site, 'version.txt'), 'utf8').trim();
  let host = await b.startStaticHost();
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  watch(page, 'static host');
  const started = Date.now();
  await page.goto(host.url + '?services=offline&seed=3');
  await firstFrame(page, 30000);
  console.log(`static host: first frame ${Date.now() - started} ms after navigation (with the one reload under the service worker)`);
  assert(await page.evaluate(() => crossOriginIsolated), 'the page is not cross-origin isolated on the static host');
  await until(page, 'the menu', (s) => s.booted, 10000);
  await page.waitForTimeout(500);
  await tapControl(page, 'PlayBtn', 'the menu');
  await until(page, 'play to start on the static host', (s) => s.started && !s.gameOver && s.canAim, 20000);

  // What an install needs: the manifest's fields and icons of the sizes it names, a title, a
  // favicon and a theme colour.
  const m = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  assert.strictEqual(m.name, 'Skydisc');
  assert.strictEqual(m.short_name, 'Skydisc');
  assert.strictEqual(m.display, 'fullscreen');
  assert.strictEqual(m.orientation, 'portrait');
  assert.match(m.theme_color, /^#[0-9a-f]{6}$/);
  assert.match(m.background_color, /^#[0-9a-f]{6}$/);
  const icons = await page.evaluate(async (list) => Promise.all(list.map(async (i) => {
    const img = new Image();
    img.src = i.src;
    await img.decode();
    return { ...i, got: `${img.naturalWidth}x${img.naturalHeight}` };
  })), m.icons);
  for (const size of ['192x192', '512x512'])
    assert(icons.some((i) => i.sizes === size && i.got === size && /any/.test(i.purpose)), `no ${size} icon: ${JSON.stringify(icons)}`);
  assert(icons.some((i) => /maskable/.test(i.purpose) && i.got === i.sizes), `no maskable icon: ${JSON.stringify(icons)}`);
  const head = await page.evaluate(() => ({
    title: document.title,
    manifest: !!document.querySelector('link[rel=manifest]'),
    favicon: (() => { const l = document.querySelector('link[rel=icon]'); return l ? l.href : ''; })(),
    theme: (document.querySelector('meta[name=theme-color]') || {}).content,
  }));
  assert.strictEqual(head.title, 'Skydisc');
  assert(head.manifest && head.theme === m.theme_color, JSON.stringify(head));
  assert.strictEqual((await page.evaluate(async (u) => (await fetch(u)).status, head.favicon)), 200, 'no favicon');

  // The page's files in the build's cache; then the host is gone and the page still starts.
  await page.evaluate(() => navigator.serviceWorker.ready);
  assert.deepStrictEqual(await page.evaluate(() => caches.keys()), ['skydisc-' + version]);
  await host.stop();
  await page.reload();
  await firstFrame(page, 30000);
  await until(page, 'the menu with the host gone', (s) => s.booted, 10000);
  await page.waitForTimeout(500);
  assert((await widgets(page)).some((w) => w.button && w.text === 'PLAY'), 'no PLAY control offline');
  console.log('offline: the page started from its cache with the host stopped');

  // A new build on the host (another version, another page): the next visit installs it and
  // drops the old cache; the visit after that runs it.
  const next = fs.mkdtempSync(path.join(os.tmpdir(), 'skydisc-next-'));
  fs.cpSync(site, next, { recursive: true });
  const sw = path.join(next, 'sw.js');
  fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace('skydisc-' + version, 'skydisc-' + version + 'next'));
  fs.writeFileSync(path.join(next, 'index.html'),
                   fs.readFileSync(path.join(next, 'index.html'), 'utf8').replace('<head>', '<head><meta name="skydisc-build" content="next">'));
  for (const f of ['sw.js.gz', 'sw.js.br', 'index.html.gz', 'index.html.br']) fs.rmSync(path.join(next, f), { force: true });
  host = await b.startStaticHost({ dir: next, port: host.port });
  try {
    await page.reload();
    await firstFrame(page, 30000);
    const end = Date.now() + 20000;
    while (JSON.stringify(await page.evaluate(() => caches.keys())) !== JSON.stringify(['skydisc-' + version + 'next'])) {
      assert(Date.now() < end, 'the new build\'s cache never replaced the old: ' + JSON.stringify(await page.evaluate(() => caches.keys())));
      await page.waitForTimeout(200);
    }
    await page.reload();
    await firstFrame(page, 30000);
    assert(await page.evaluate(() => !!document.querySelector('meta[name=skydisc-build]')), 'the new build did not replace the old');
    console.log('update: the new build replaced the old cache on the next visit');
  } finally {
    await host.stop();
    fs.rmSync(next, { recursive: true, force: true });
    await context.close();
  }
}

async function twoTabs(browser, url) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true, isMobile: true });
  const open = async (label) => {
    const page = await context.newPage();
    watch(page, label);
    await page.goto(url + '?services=offline&seed=5');
    return page;
  };
  const playing = async (page, what) => {
    await firstFrame(page, 30000);
    await until(page, what, (s) => s.booted, 10000);
    await page.waitForTimeout(600);
  };
  // Order one: the first tab closes first and the waiting tab starts by itself.
  const one = await open('tab 1');
  await playing(one, 'tab 1');
  const sound = await toggleSetting(one, 'SoundBtn', 'SOUNDSTATUS');
  const two = await open('tab 2');
  await two.waitForFunction(() => !document.getElementById('notice').hidden, null, { timeout: 20000 });
  assert.match(await notice(two), /open in another tab/);
  assert(!(await booted(two)), 'the second tab plays beside the first');
  await one.close();
  await playing(two, 'tab 2 once tab 1 closed');
  assert.strictEqual((await state(two)).prefs.SOUNDSTATUS, sound, 'tab 2 lost what tab 1 stored');
  const vibrate = await toggleSetting(two, 'VibrateBtn', 'VIBRATESTATUS');
  await two.close();
  const three = await open('tab 3');
  await playing(three, 'tab 3');
  let prefs = (await state(three)).prefs;
  assert.deepStrictEqual([prefs.SOUNDSTATUS, prefs.VIBRATESTATUS], [sound, vibrate], 'a tab lost what the ones before stored');

  // Order two: a later tab takes over, then closes first; the one it took over from plays again.
  const four = await open('tab 4');
  await four.waitForFunction(() => !document.getElementById('notice').hidden, null, { timeout: 20000 });
  await four.click('#notice button');
  await playing(four, 'tab 4 after taking over');
  assert.match(await notice(three), /went on in another tab/);
  const frame = (await state(three)).frame;
  await three.waitForTimeout(500);
  assert.strictEqual((await state(three)).frame, frame, 'the tab that handed over runs on');
  assert.deepStrictEqual((await state(four)).prefs, (await state(three)).prefs, 'the take-over lost progress');
  const soundAgain = await toggleSetting(four, 'SoundBtn', 'SOUNDSTATUS');
  await four.close();
  await three.click('#notice button');  // PLAY HERE: the page loads again with what is stored
  await playing(three, 'tab 3 again');
  prefs = (await state(three)).prefs;
  assert.deepStrictEqual([prefs.SOUNDSTATUS, prefs.VIBRATESTATUS], [soundAgain, vibrate], 'tab 3 came back without tab 4\'s change');
  console.log('two tabs: one plays at a time, and nothing either stored was lost, closing in both orders');
  await context.close();
}

async function phoneShapes(browser, url) {
  for (const size of [{ width: 375, height: 667 }, { width: 320, height: 568 }]) {
    const { context, page } = await b.phonePage(browser, size, 2);
    watch(page, `${size.width}x${size.height}`);
    await page.goto(url + '?services=offline&seed=9');
    await firstFrame(page, 30000);
    await until(page, 'the menu', (s) => s.booted, 10000);
    await page.waitForTimeout(600);
    const where = `at ${size.width} x ${size.height}`;
    assert.strictEqual(await page.evaluate(() => Module.canvas.width), size.width * 2, 'the canvas is not at the pixel ratio');
    await clearOfControls(page, 'on the menu ' + where);
    await tapControl(page, 'SettingsBtn', 'the menu');
    await page.waitForTimeout(700);
    await clearOfControls(page, 'on the settings ' + where);
    // Back closes the popup, and the page stays.
    await page.goBack();
    await page.waitForFunction(() => !JSON.parse(UTF8ToString(Module._skyWidgets())).some((w) => w.control === 'CloseBtn'),
                               null, { timeout: 5000 });
    await tapControl(page, 'PlayBtn', 'the menu');
    const inPlay = await until(page, 'play', (s) => s.started && !s.gameOver && s.canAim, 20000);
    await clearOfControls(page, 'in play ' + where);
    // A press the browser cancels: nothing logged (the aim itself is the game's to drop).
    const cdp = await context.newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: size.width / 2, y: size.height * 0.8 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: size.width / 2 + 20, y: size.height * 0.8 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
    // Back in play pauses it, as Escape does, and back again (no touch between) goes on; the game
    // is the same page, never loaded again.
    const loadedAt = await page.evaluate(() => Module.skyPage.firstFrameMs);
    await page.goBack();
    await until(page, 'the pause on back', (s) => s.paused, 5000);
    await page.goBack();
    await until(page, 'play to go on after a second back', (s) => !s.paused, 5000);
    assert.strictEqual(await page.evaluate(() => Module.skyPage.firstFrameMs), loadedAt, 'back left the game');
    assert(inPlay.frame > 0);
    await context.close();
  }
  console.log('phones: the page\'s button clear of the controls, back as Escape, a cancelled touch silent');
}

async function soundAndSharpness(browser, url) {
  const { context, page } = await b.phonePage(browser, { width: 390, height: 844 }, 3);
  watch(page, 'sound');
  await page.goto(url + '?services=offline&seed=11');
  await firstFrame(page, 30000);
  await until(page, 'the menu', (s) => s.booted, 10000);
  assert.deepStrictEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [1170, 2532],
                         'a 3x screen is not drawn at its pixel ratio');
  await page.waitForTimeout(600);
  await tapControl(page, 'SettingsBtn', 'the menu');  // the first touch opens the sound
  const audio = () => page.evaluate(() => { const c = Module.skyPage.audioContext(); return c ? c.state : 'none'; });
  await page.waitForFunction(() => Module.skyPage.audioContext() && Module.skyPage.audioContext().state === 'running', null, { timeout: 5000 });
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForFunction(() => Module.skyPage.audioContext().state === 'suspended', null, { timeout: 5000 });
  await setHidden(false);
  await page.waitForFunction(() => Module.skyPage.audioContext().state === 'running', null, { timeout: 5000 });
  await page.waitForTimeout(700);
  await tapControl(page, 'SoundBtn', 'the settings');  // sound off
  await page.waitForFunction(() => Module.skyPage.audioContext().state === 'suspended', null, { timeout: 5000 });
  await tapControl(page, 'SoundBtn', 'the settings');  // and on again
  await page.waitForFunction(() => Module.skyPage.audioContext().state === 'running', null, { timeout: 5000 });
  console.log(`sound: follows the page's visibility and the setting (${await audio()}); drawn at 3x`);
  await context.close();
}

// A phone turned sideways is asked to turn back, with play paused under the message, and goes on
// once upright; a desktop's 16:9 window (no touch) keeps the game. The 3x phone in play is drawn
// with its text at the full ratio and the scene at the page's own resolution (screenshots kept).
async function sideways(browser, url) {
  const out = path.join(b.root, 'build', 'browser-test');
  fs.mkdirSync(out, { recursive: true });
  const { context, page } = await b.phonePage(browser, { width: 390, height: 844 }, 3);
  watch(page, 'sideways');
  await page.goto(url + '?services=offline&seed=13');
  await firstFrame(page, 30000);
  await until(page, 'the menu', (s) => s.booted, 10000);
  await page.waitForTimeout(600);
  await tapControl(page, 'PlayBtn', 'the menu');
  await until(page, 'play', (s) => s.started && !s.gameOver && s.canAim, 20000);
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(out, 'play_390x844_3x.png') });
  const turn = () => page.evaluate(() => {
    const t = document.getElementById('turn');
    const p = t.querySelector('p');
    return { shown: getComputedStyle(t).display !== 'none', text: t.innerText, px: parseFloat(getComputedStyle(p).fontSize) };
  });
  assert(!(await turn()).shown, 'the turn message shows on an upright phone');
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display !== 'none', null, { timeout: 5000 });
  const asked = await turn();
  assert.match(asked.text, /Turn your phone upright to play/);
  assert(asked.px >= 11, `the turn message is ${asked.px} px tall`);
  await until(page, 'play to pause under the message', (s) => s.background, 5000);
  await page.screenshot({ path: path.join(out, 'sideways_844x390.png') });
  await page.setViewportSize({ width: 390, height: 844 });
  await until(page, 'play to come back upright', (s) => !s.background, 5000);
  assert(!(await turn()).shown, 'the turn message stays after turning back');
  // ?scene= names the scene's resolution only from 0.1 to 1; anything else leaves it to the page.
  const sceneFor = (q) => page.evaluate((search) => {
    history.replaceState(history.state, '', location.pathname + search);
    return Module.skyPage.sceneScale();
  }, q);
  for (const [q, want] of [['?scene=0.5', 0.5], ['?scene=1', 1], ['?scene=7', 0], ['?scene=0', 0], ['?scene=abc', 0], ['', 0]])
    assert.strictEqual(await sceneFor(q), want, `the scene's scale for "${q}"`);
  await context.close();
  // A desktop window at 16:9: no touch, the full-bleed game.
  const desk = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const deskPage = await desk.newPage();
  watch(deskPage, 'desktop 16:9');
  await deskPage.goto(url + '?services=offline&seed=13');
  await firstFrame(deskPage, 30000);
  await until(deskPage, 'the menu at 16:9', (s) => s.booted && !s.background, 10000);
  assert(await deskPage.evaluate(() => getComputedStyle(document.getElementById('turn')).display === 'none'),
         'a desktop window at 16:9 is asked to turn');
  await desk.close();
  console.log(`sideways: "${asked.text.split('\n')[0]}" at ${asked.px} px, play paused under it; 16:9 desktop plays`);
}

// A page that cannot start says why on screen: a host missing the module's .wasm, both through
// the service worker (a plain host: its install fails) and on the game's server (the module
// aborts). These pages' console errors are the expected ones and are not counted.
async function startFailures(browser) {
  const broken = fs.mkdtempSync(path.join(os.tmpdir(), 'skydisc-broken-'));
  fs.cpSync(site, broken, { recursive: true });
  for (const f of ['index.wasm', 'index.wasm.br', 'index.wasm.gz']) fs.rmSync(path.join(broken, f), { force: true });
  const host = await b.startStaticHost({ dir: broken });
  const server = await b.startServer({ webRoot: broken });
  try {
    for (const [label, url] of [['a static host', host.url], ['the game\'s server', server.url]]) {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(url + '?services=offline');
      await page.waitForFunction(() => !document.getElementById('notice').hidden, null, { timeout: 20000 });
      const text = await notice(page);
      assert.match(text, /could not start/, `${label}: ${text}`);
      assert(await page.evaluate(() => !document.getElementById('notice').querySelector('button').hidden), 'no way on');
      console.log(`start failure on ${label}: "${text.split('\n')[0]}"`);
      await context.close();
    }
  } finally {
    await host.stop();
    server.stop();
    fs.rmSync(broken, { recursive: true, force: true });
  }
}

async function main() {
  const server = await b.startServer();
  const browser = await b.launch();
  try {
    await staticHostAndOffline(browser);
    await twoTabs(browser, server.url);
    await phoneShapes(browser, server.url);
    await soundAndSharpness(browser, server.url);
    await sideways(browser, server.url);
    await startFailures(browser);
  } finally {
    await browser.close();
    server.stop();
  }
  assert.deepStrictEqual(errors, [], 'console errors');
  console.log('app test passed');
}

b.runMain(main);
