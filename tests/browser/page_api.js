// What the browser tests read of the running game (through the module's exported calls) and how
// they wait for it.
'use strict';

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
async function firstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => window.Module && Module.skyPage && Module.skyPage.firstFrameMs > 0, null, { timeout });
}
// Taps the reachable control of that object name (canvas CSS pixels to the page's).
async function tapControl(page, name, what) {
  const w = (await widgets(page)).find((x) => x.button && x.reachable && x.control === name);
  if (!w) throw new Error(`no ${name} control on ${what}`);
  const r = await page.evaluate(() => { const b = Module.canvas.getBoundingClientRect(); return { left: b.left, top: b.top }; });
  await page.touchscreen.tap(r.left + w.x, r.top + w.y);
}

// The page's button clear of every control on screen (canvas CSS pixels to the page's).
async function clearOfControls(page, where) {
  const box = await page.evaluate(() => {
    const e = document.getElementById('fullscreen');
    if (getComputedStyle(e).display === 'none') return null;
    const r = e.getBoundingClientRect(), c = Module.canvas.getBoundingClientRect();
    return { l: r.left - c.left, t: r.top - c.top, r: r.right - c.left, b: r.bottom - c.top };
  });
  if (!box) return;
  for (const w of await widgets(page)) {
    if (!w.button) continue;
    const apart = box.r <= w.x - w.w / 2 || box.l >= w.x + w.w / 2 || box.b <= w.y - w.h / 2 || box.t >= w.y + w.h / 2;
    if (!apart) throw new Error(`the full-screen button lies on ${w.control} ${where}`);
  }
}

module.exports = { state, widgets, until, firstFrame, tapControl, clearOfControls };
