// Measures the browser build in Debian's headless Chromium at 540 x 960 on a touch screen: time
// from navigation to the first drawn frame, frame times while the demo bot plays (the time
// between animation frames, and the page thread's own work in each), the memory the page holds
// and the download size. Prints one JSON line. Run by `bash scripts/web bench` (pinned to two cores).
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const b = require('./browser.js');

const frames = Number(process.env.FRAMES || 600);
const [width, height] = (process.env.SIZE || '540x960').split('x').map(Number);

function stats(values) {
  const v = [...values].sort((x, y) => x - y);
  const n = v.length;
  if (!n) return { n: 0 };
  const median = n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  const p99 = v[Math.min(n - 1, Math.ceil(n * 0.99) - 1)];
  return { n, median: +median.toFixed(2), p99: +p99.toFixed(2) };
}

function rssMb(pid) {
  try {
    const m = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
    return m ? Number(m[1]) / 1024 : 0;
  } catch (e) {
    return 0;
  }
}

function downloadSize(dir) {
  let raw = 0, gz = 0;
  for (const f of fs.readdirSync(dir)) {
    if (!/^index\.(html|js|wasm|data|worker\.js)$/.test(f)) continue;
    const bytes = fs.readFileSync(path.join(dir, f));
    raw += bytes.length;
    gz += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return { rawMB: +(raw / 1e6).toFixed(2), gzipMB: +(gz / 1e6).toFixed(2) };
}

async function main() {
  const server = await b.startServer();
  const browser = await b.launch();
  try {
    const { page } = await b.phonePage(browser, { width, height });
    const console_ = [];
    page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') console_.push(m.type() + ': ' + m.text()); });
    page.on('pageerror', (e) => console_.push('page error: ' + e.message));
    await page.goto(server.url + '?autoplay&services=local&seed=1');
    await page.waitForFunction(() => window.Module && Module.skyPage && Module.skyPage.firstFrameMs > 0, null, { timeout: 60000 });
    const firstFrameMs = await page.evaluate(() => Module.skyPage.firstFrameMs);
    await page.waitForFunction((n) => JSON.parse(UTF8ToString(Module._skyFrames())).intervals.length >= n, frames,
                               { timeout: 300000, polling: 1000 });
    const f = JSON.parse(await page.evaluate(() => UTF8ToString(Module._skyFrames())));
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const wasmMB = await page.evaluate(() => (Module.HEAP8 || wasmMemory).buffer.byteLength / 1048576).catch(() => 0);
    const processes = (await (await browser.newBrowserCDPSession()).send('SystemInfo.getProcessInfo')).processInfo;
    const rss = {};
    for (const p of processes) rss[p.type] = +((rss[p.type] || 0) + rssMb(p.id)).toFixed(0);
    console.log(JSON.stringify({
      size: `${width}x${height}`,
      firstFrameMs: Math.round(firstFrameMs),
      interval: stats(f.intervals.slice(0, frames)),
      work: stats(f.work.slice(0, frames)),
      memory: { heapTopMB: +(f.heapTop / 1048576).toFixed(0), wasmMemoryMB: wasmMB,
                jsHeapMB: +(metrics.JSHeapUsedSize / 1048576).toFixed(1), rssMB: rss },
      download: downloadSize(path.join(b.root, 'build', 'web')),
      console: console_.slice(0, 10),
    }));
  } finally {
    await browser.close();
    server.stop();
  }
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
