// Plays the browser build in Debian's headless Chromium on a phone-sized touch screen: the menu
// draws, PLAY is tapped, passes are thrown by pressing, dragging and releasing until a point is
// decided, and after a reload the stored progress is the same. Any console error fails it.
// Screenshots go to build/browser-test/. Run by `bash scripts/web test`.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const b = require('./browser.js');

const out = path.join(b.root, 'build', 'browser-test');

async function state(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._skyState())));
}
async function widgets(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._skyWidgets())));
}
async function until(page, what, test, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const s = await state(page);
    if (test(s)) return s;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what + ': ' + JSON.stringify({ ...s, prefs: undefined }));
    await page.waitForTimeout(100);
  }
}
async function firstFrame(page) {
  await page.waitForFunction(() => window.Module && Module.skyPage && Module.skyPage.firstFrameMs > 0, null, { timeout: 60000 });
}

// How many distinct colours (4 bits a channel) a screenshot holds, decoded by the page itself.
async function colourCount(page) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 7) seen.add(((d[i] >> 4) << 8) | ((d[i + 1] >> 4) << 4) | (d[i + 2] >> 4));
    return seen.size;
  }, png);
}

// One finger: down, a sideways drag in steps, up (the DevTools protocol's touch events).
async function swipe(cdp, page, from, dx) {
  const at = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(from.x, from.y) });
  for (let i = 1; i <= 8; i++) {
    await page.waitForTimeout(16);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(from.x + (dx * i) / 8, from.y) });
  }
  await page.waitForTimeout(16);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const server = await b.startServer();
  const browser = await b.launch();
  const errors = [];
  try {
    const { page } = await b.phonePage(browser);
    page.on('console', (m) => {
      if (m.type() === 'error') errors.push(m.text());
    });
    page.on('pageerror', (e) => errors.push('page error: ' + e.message));
    const cdp = await page.context().newCDPSession(page);

    await page.goto(server.url + '?services=local&seed=7');
    await firstFrame(page);
    await until(page, 'the menu', (s) => s.booted, 10000);
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(out, 'menu.png') });
    const colours = await colourCount(page);
    assert(colours > 40, `the menu looks blank (${colours} colours)`);
    const texts = await widgets(page);
    const play = texts.find((w) => w.button && w.text === 'PLAY');
    assert(play, 'no PLAY control on the menu: ' + texts.map((w) => w.text).join(', '));
    assert(texts.some((w) => w.text === 'SKYDISC'), 'no title on the menu');
    const rect = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });

    await page.touchscreen.tap(rect.left + play.x, rect.top + play.y);
    await until(page, 'play to start', (s) => s.started && !s.gameOver, 20000);
    await page.screenshot({ path: path.join(out, 'play.png') });

    // Press on the field where the thrower's pass starts, bend it sideways, release; until the
    // first point of the match is decided either way.
    const field = { x: rect.left + rect.width / 2, y: rect.top + rect.height * ((1920 - 760) / 1920) };
    const bends = [60, -60, 120, -120, 0, 180, -180];
    let throws = 0;
    const end = Date.now() + 150000;
    for (;;) {
      const s = await state(page);
      if (s.player + s.opponent > 0) break;
      assert(Date.now() < end, `no point decided after ${throws} throws`);
      if (!s.canAim) {
        await page.waitForTimeout(100);
        continue;
      }
      await swipe(cdp, page, field, bends[throws % bends.length]);
      throws++;
      if (throws === 1) await page.screenshot({ path: path.join(out, 'throw.png') });
      await page.waitForTimeout(400);
    }
    const decided = await state(page);
    console.log(`point decided after ${throws} throws: ${decided.player}-${decided.opponent}`);
    await page.screenshot({ path: path.join(out, 'point.png') });

    // Hiding the page (another tab, the phone locked) pauses the game and copies the data folder
    // to the browser's storage; showing it again resumes play.
    const syncedBefore = await page.evaluate(() => Module.skyPage.synced);
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    const hiddenAt = await until(page, 'the pause on hiding', (s) => s.background, 5000);
    await page.waitForTimeout(500);
    assert.strictEqual((await state(page)).frame, hiddenAt.frame, 'the game ran on while the page was hidden');
    await page.waitForFunction((n) => Module.skyPage.synced > n, syncedBefore, { timeout: 10000 });
    await setHidden(false);
    await until(page, 'play to resume', (s) => !s.background && s.frame > hiddenAt.frame, 5000);

    // Progress is in the browser's storage once the copy after the last commit has finished.
    await page.waitForTimeout(1500);
    await page.waitForFunction(() => !Module.skyPage.syncing && !Module.skyPage.again, null, { timeout: 20000 });
    const synced = await page.evaluate(() => Module.skyPage.synced);
    assert(synced > 0, 'the data folder was never copied to the browser storage');
    const before = (await state(page)).prefs;
    assert(Object.keys(before).length > 0, 'no progress stored');

    await page.reload();
    await firstFrame(page);
    const after = (await until(page, 'the reloaded game', (s) => s.booted, 10000)).prefs;
    assert.deepStrictEqual(after, before, 'the progress changed across a reload');
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(out, 'reloaded.png') });
    console.log(`progress kept across the reload (${Object.keys(after).length} keys, levelscompleted ${after.levelscompleted})`);
  } finally {
    await browser.close();
    server.stop();
  }
  assert.deepStrictEqual(errors, [], 'console errors');
  console.log('browser test passed');
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
