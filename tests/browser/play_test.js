// Plays the browser build in Debian's headless Chromium on a phone-sized touch screen, all by
// touch: the menu draws, PLAY is tapped, a whole match is played by pressing, dragging and
// releasing (aimed as the careful bot would aim), each result screen's controls are tapped back
// to the menu, the roster and the clothes shop are opened, a shirt is bought and worn, a second
// match is thrown away to MATCH LOST and the menu, the page is hidden and shown, and after a reload the stored progress is the same. Any console error
// fails it. Screenshots go to build/browser-test/. Run by `bash scripts/web test`.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const b = require('./browser.js');
const { state, widgets, until, firstFrame, clearOfControls } = require('./page_api.js');

const out = path.join(b.root, 'build', 'browser-test');
const kLookFrames = 48;  // steps of play (60 a second) between the disc in hand and the press

// The stored keys whose values differ, as "key a -> b".
function changes(a, b) {
  return [...new Set([...Object.keys(a), ...Object.keys(b)])]
    .filter((k) => JSON.stringify(a[k]) !== JSON.stringify(b[k]))
    .map((k) => `${k} ${JSON.stringify(a[k])} -> ${JSON.stringify(b[k])}`);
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
    const fresh = (await state(page)).prefs;
    const rect = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });

    // The reference screen (1080 x 1920, y up) to the page's CSS pixels.
    const scale = rect.width / 1080;
    const toPage = (x, y) => ({ x: rect.left + x * scale, y: rect.top + rect.height - y * scale });
    const tapAt = (p) => page.touchscreen.tap(p.x, p.y);

    await tapAt({ x: rect.left + play.x, y: rect.top + play.y });
    await until(page, 'play to start', (s) => s.started && !s.gameOver, 20000);
    await page.screenshot({ path: path.join(out, 'play.png') });

    // A whole match by touch: each pass pressed where the careful bot would press, dragged as far
    // as it would bend it (the page tells) or the other way (`aim` says how far), and released;
    // each result screen's controls tapped as a player would once the screen has come in, until
    // the menu is back.
    const results = [
      { title: 'TOURNAMENT REWARD', name: 'unlock_panel', taps: ['ClaimBtn', 'MenuBtn'], settle: 3500 },
      { title: 'BEST PRIZE', name: 'prize_cards', taps: ['open1', 'ContinueBtn'], settle: 1000 },
      { title: 'PICK 3 CHESTS', name: 'chest_boxes', taps: ['Box_0', 'Box_4', 'Box_8', 'NoThanksBtn'], settle: 1000 },
      { title: 'MATCH WON!', name: 'match_won', taps: ['ContinueBtn', 'NextMatch'], settle: 2500 },
      { title: 'MATCH LOST', name: 'match_lost', taps: ['MenuBtn'], settle: 1500 },
      { title: 'POINT WON!', name: 'point_won', taps: ['ContinueBtn', 'nextbtn'], settle: 1000 },
      { title: 'POINT LOST', name: 'point_lost', taps: ['nextbtn'], settle: 1000 },
    ];
    const shots = {};  // pictures taken per screen, over both matches
    const playMatch = async (label, aim) => {
      const seen = [];
      let visit = null, throws = 0, adverts = 0, score = null, lookFrom = null;
      const end = Date.now() + 240000;
      for (;;) {
        assert(Date.now() < end, `the ${label} match did not come back to the menu: ${throws} throws, screens ${seen.join(' ')}; ` +
                                   `shown: ${(await widgets(page)).map((w) => w.text || w.control).join(', ')}`);
        const s = await state(page);
        if (Math.max(s.player, s.opponent) >= 3) score = { player: s.player, opponent: s.opponent };  // decided
        if (s.advert) {
          // An advert between points: watched to its end, then closed by its control.
          if (s.advert.secondsLeft > 0) await page.waitForTimeout(300);
          else {
            await tapAt(toPage(s.advert.closeX, s.advert.closeY));
            adverts++;
            await page.waitForTimeout(500);
          }
          continue;
        }
        const ws = await widgets(page);
        const screen = results.find((r) => ws.some((w) => w.text === r.title));
        if (!screen) {
          visit = null;
          if (score && ws.some((w) => w.button && w.text === 'PLAY')) break;  // the menu again
          // A player looks at the field a moment before pressing (about 0.8 s of play): the aim is
          // read then, as the careful bot reads it after its own pause.
          const ready = s.canAim && s.aim;
          if (!ready) lookFrom = null;
          else if (lookFrom === null) lookFrom = s.frame;
          if (!ready || s.frame - lookFrom < kLookFrames) await page.waitForTimeout(40);
          else {
            lookFrom = null;
            const drag = aim(s.aim.drag);
            const from = toPage(Math.min(Math.max(540 - drag / 2, 60), 1020), s.aim.y);
            await swipe(cdp, page, from, drag * scale);
            throws++;
            if (throws === 1) {
              await page.screenshot({ path: path.join(out, `throw_${label}.png`) });
              await clearOfControls(page, 'in play');
            }
            await page.waitForTimeout(150);
          }
          continue;
        }
        if (!visit || visit.screen !== screen) {
          visit = { screen, since: Date.now(), tapped: new Set(), shot: false };
          seen.push(screen.name);
        }
        if (Date.now() - visit.since < screen.settle) {
          await page.waitForTimeout(150);
          continue;
        }
        if (!visit.shot) {
          visit.shot = true;
          await clearOfControls(page, 'on ' + screen.name);
          const n = (shots[screen.name] = (shots[screen.name] || 0) + 1);
          await page.screenshot({ path: path.join(out, `${screen.name}${n > 1 ? '_' + n : ''}.png`) });
        }
        const control = screen.taps.map((c) => !visit.tapped.has(c) && ws.find((w) => w.button && w.reachable && w.control === c)).find(Boolean);
        if (control) {
          // What the picks opened, before the way on is taken.
          if (visit.tapped.size > 0 && control.control === screen.taps[screen.taps.length - 1])
            await page.screenshot({ path: path.join(out, `${screen.name}_opened.png`) });
          visit.tapped.add(control.control);
          await tapAt({ x: rect.left + control.x, y: rect.top + control.y });
          await page.waitForTimeout(900);
        } else await page.waitForTimeout(200);
      }
      console.log(`${label} match decided ${score.player}-${score.opponent} after ${throws} throws, ${adverts} adverts; ` +
                  `screens: ${seen.join(' ')}`);
      assert(score.player === 3 || score.opponent === 3, 'the match ended without three points for a side');
      return { won: score.player === 3, seen };
    };
    const expectScreens = ({ won, seen }) => {
      for (const name of won ? ['point_won', 'match_won', 'chest_boxes', 'prize_cards'] : ['point_lost', 'match_lost'])
        assert(seen.includes(name), `no ${name} screen after a ${won ? 'won' : 'lost'} match: ${seen.join(' ')}`);
    };

    // Aimed as the careful bot aims, but from outside the page, after the pause a player takes to
    // look. The hint expects a shuffler to keep going, so a throw timed badly against a turn can
    // still lose a field: a lost match walks the lost route, and another is played, up to three,
    // for the won route, which one of them must walk.
    let first = null;
    for (let attempt = 1; attempt <= 3 && !(first && first.won); attempt++) {
      if (attempt > 1) {
        const again = (await widgets(page)).find((w) => w.button && w.reachable && w.text === 'PLAY');
        assert(again, 'no PLAY control on the menu after a lost match');
        await tapAt({ x: rect.left + again.x, y: rect.top + again.y });
        await until(page, 'another match to start', (s) => s.started && !s.gameOver, 20000);
      }
      first = await playMatch(attempt === 1 ? 'aimed' : `aimed_${attempt}`, (drag) => drag);
      expectScreens(first);
    }
    assert(first.won, 'none of three aimed matches was won: the won route was not walked');
    const decided = await state(page);
    await page.waitForTimeout(800);
    await page.screenshot({ path: path.join(out, 'menu_after_match.png') });
    // The result is on the ladder and in the wallet: the counters the match moved.
    const moved = changes(fresh, decided.prefs);
    console.log('the match moved ' + moved.join(', '));
    assert(moved.length > 0, 'the finished match left the stored progress as it was');

    // The store from the menu: the roster and back, then the clothes shop, where a shirt is bought
    // with the shop balance and worn, and back.
    const tapControl = async (name, what) => {
      const w = (await widgets(page)).find((x) => x.button && x.reachable && x.control === name);
      assert(w, `no ${name} control on ${what}`);
      await tapAt({ x: rect.left + w.x, y: rect.top + w.y });
    };
    const screenWith = async (text, file) => {
      const end = Date.now() + 10000;
      while (!(await widgets(page)).some((w) => w.text === text)) {
        assert(Date.now() < end, `no "${text}" on screen`);
        await page.waitForTimeout(150);
      }
      await page.waitForTimeout(900);
      await page.screenshot({ path: path.join(out, file) });
      await clearOfControls(page, 'on ' + file);
    };
    await tapControl('CharactersBtn', 'the menu');
    await screenWith('CHARACTERS', 'roster.png');
    await tapControl('CloseBtn', 'the roster');
    await screenWith('PLAY', 'menu_after_roster.png');
    await tapControl('ClothesBtn', 'the menu');
    await screenWith('CLOTHES', 'clothes_shop.png');
    const beforeBuy = (await state(page)).prefs;
    assert.notStrictEqual(beforeBuy.Bought1Shirt, 1, 'the second shirt is owned before it was bought');
    await tapControl('Item_1', 'the clothes shop');
    const bought = (await until(page, 'the shirt bought', (s) => s.prefs.Bought1Shirt === 1, 5000)).prefs;
    await screenWith('BOUGHT! TAP IT AGAIN TO EQUIP', 'clothes_bought.png');
    await tapControl('Item_1', 'the clothes shop');
    await until(page, 'the shirt worn', (s) => s.prefs.SelectedShirt === 1, 5000);
    await page.waitForTimeout(600);
    await page.screenshot({ path: path.join(out, 'clothes_worn.png') });
    const spent = Object.keys(bought).filter((k) => typeof bought[k] === 'number' && bought[k] < beforeBuy[k]);
    assert(spent.length > 0, 'buying the shirt took nothing from the wallet');
    console.log(`shirt bought (${spent.map((k) => `${k} ${beforeBuy[k]} -> ${bought[k]}`).join(', ')}) and worn`);
    await tapControl('CloseBtn', 'the clothes shop');
    await screenWith('PLAY', 'menu_after_store.png');

    // A second match thrown the wrong way round each time, into the opponents' hands: the lost
    // points, MATCH LOST and back to the menu.
    const playAgain = (await widgets(page)).find((w) => w.button && w.text === 'PLAY');
    assert(playAgain, 'no PLAY control on the menu after the store');
    await tapAt({ x: rect.left + playAgain.x, y: rect.top + playAgain.y });
    await until(page, 'the second match to start', (s) => s.started && !s.gameOver, 20000);
    const second = await playMatch('thrown_wide', (drag) => (Math.abs(drag) < 40 ? 420 : -drag));
    assert(!second.won, 'the match thrown the wrong way was won');
    expectScreens(second);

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
    // (That is the match's counters, the wallet and the shirt, all stored after they moved.)
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(out, 'reloaded.png') });
    console.log(`progress kept across the reload (${Object.keys(after).length} keys, levelscompleted ${after.levelscompleted})`);
  } finally {
    await browser.close();
    server.stop();
  }
  assert.deepStrictEqual(errors, [], 'console errors');
  console.log('browser test passed');
}

b.runMain(main);
