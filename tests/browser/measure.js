// Measures the browser build in Debian's headless Chromium on a touch screen, on both of its
// software back ends (Mesa's llvmpipe through ANGLE's GL first, then SwiftShader): time from
// navigation to the first drawn frame, frame times while the demo bot plays (the time between
// animation frames, the share of them in each display step, and the page thread's own work in
// each), the memory the page holds and the download size. Each back end runs
//   - "before": the build of an earlier commit (SKY_BEFORE, a folder with its index.* files), served
//     by the game's own server as it was then, when given;
//   - "static": this build from a plain static host (Python's), first visit (with the reload
//     under the service worker) and the visit after (from its cache);
//   - "server": this build from the game's own server;
//   - "dense": this build at 390 x 844 with a device pixel ratio of 3, from the static host (and
//     the earlier build there too), the 3D scene at the resolution the page chooses;
//   - "s=S": dense again with the scene at the share S of the resolution (SCENES, from the server);
//   - "floor": the browser's own cost of a canvas that size, the game aside (floor/index.html):
//     cleared only, one plain full-screen pass, and the scene's upscale with each filter, with the
//     CPU time the browser's GPU process spends a frame (where the software rasteriser works).
// Every browser process is pinned to CORES (default 0,1) after launch (SwiftShader places its
// threads on the first cores whatever the browser was started under). Prints one JSON line per run
// and a table. Run by `bash scripts/web bench`.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const b = require('./browser.js');

const frames = Number(process.env.FRAMES || 600);
const cores = process.env.CORES || '0,1';
const site = path.join(b.root, 'build', 'web', 'site');
const floorPage = path.join(__dirname, 'floor');
const before = process.env.SKY_BEFORE || '';
// SCENES=1,0.5 adds dense runs with the 3D scene at those shares of the resolution (?scene=S).
const scenes = (process.env.SCENES || '').split(',').filter((x) => x);
// BACKENDS=llvmpipe measures on that back end alone; RUNS=before@3,dense keeps only those runs (a name, or a name at a pixel ratio).
const only = (process.env.RUNS || '').split(',').filter((x) => x);

function stats(values) {
  const v = [...values].sort((x, y) => x - y);
  const n = v.length;
  if (!n) return { n: 0 };
  const median = n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  const p99 = v[Math.min(n - 1, Math.ceil(n * 0.99) - 1)];
  return { n, median: +median.toFixed(2), p99: +p99.toFixed(2) };
}
// Shares of the intervals at one display step (16.7 ms), two, and more.
function steps(values) {
  const share = (f) => +((100 * values.filter(f).length) / Math.max(1, values.length)).toFixed(0);
  return { '1': share((x) => x < 25), '2': share((x) => x >= 25 && x < 41.7), '3+': share((x) => x >= 41.7) };
}

function rssMb(pid) {
  try {
    const m = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
    return m ? Number(m[1]) / 1024 : 0;
  } catch (e) {
    return 0;
  }
}

// What a browser downloads: the files the service worker keeps, raw, gzip -9 and as served
// (the build's brotli copies where it made them, else gzip).
function downloadSize(dir) {
  let raw = 0, gz = 0, served = 0;
  const walk = (d) => {
    for (const f of fs.readdirSync(d, { withFileTypes: true })) {
      const p = path.join(d, f.name);
      if (f.isDirectory()) walk(p);
      else if (!/\.(br|gz|txt)$/.test(f.name)) {
        const bytes = fs.readFileSync(p);
        raw += bytes.length;
        const g = zlib.gzipSync(bytes, { level: 9 }).length;
        gz += g;
        served += fs.existsSync(p + '.br') ? fs.statSync(p + '.br').size : fs.existsSync(p + '.gz') ? fs.statSync(p + '.gz').size : bytes.length;
      }
    }
  };
  walk(dir);
  return { rawMB: +(raw / 1e6).toFixed(2), gzipMB: +(gz / 1e6).toFixed(2), servedMB: +(served / 1e6).toFixed(2) };
}

async function pin(browser) {
  const processes = (await (await browser.newBrowserCDPSession()).send('SystemInfo.getProcessInfo')).processInfo;
  for (const p of processes) {
    try {
      execFileSync('taskset', ['-a', '-p', '-c', cores, String(p.id)], { stdio: 'ignore' });
    } catch (e) {}
  }
  return processes;
}

async function play(browser, url, size, dpr, visits, scene) {
  const { context, page } = await b.phonePage(browser, size, dpr);
  const console_ = [];
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') console_.push(m.type() + ': ' + m.text()); });
  page.on('pageerror', (e) => console_.push('page error: ' + e.message));
  const firstFrames = [];
  for (let v = 0; v < visits; v++) {
    const started = Date.now();
    if (v === 0) await page.goto(url + '?autoplay&services=local&seed=1' + (scene ? `&scene=${scene}` : ''));
    else await page.reload();
    await page.waitForFunction(() => window.Module && Module.skyPage && Module.skyPage.firstFrameMs > 0, null, { timeout: 60000 });
    await pin(browser);
    firstFrames.push(Date.now() - started);
  }
  await page.waitForFunction((n) => JSON.parse(UTF8ToString(Module._skyFrames())).intervals.length >= n, frames,
                             { timeout: 300000, polling: 1000 });
  const f = JSON.parse(await page.evaluate(() => UTF8ToString(Module._skyFrames())));
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const canvas = await page.evaluate(() => `${Module.canvas.width}x${Module.canvas.height}`);
  const rss = {};
  for (const p of await pin(browser)) rss[p.type] = +((rss[p.type] || 0) + rssMb(p.id)).toFixed(0);
  await context.close();
  const intervals = f.intervals.slice(0, frames);
  return {
    canvas,
    firstFrameMs: firstFrames,
    interval: { ...stats(intervals), steps: steps(intervals) },
    work: stats(f.work.slice(0, frames)),
    memory: { heapTopMB: +(f.heapTop / 1048576).toFixed(0), jsHeapMB: +(metrics.JSHeapUsedSize / 1048576).toFixed(1), rssMB: rss },
    console: console_.slice(0, 10),
  };
}

// CPU milliseconds each kind of browser process has used so far (all of its threads).
const clockTicks = Number(execFileSync('getconf', ['CLK_TCK']).toString()) || 100;  // a second in /proc's units
function cpuMs(processes) {
  const used = {};
  for (const p of processes) {
    try {
      const f = fs.readFileSync(`/proc/${p.id}/stat`, 'utf8').split(') ')[1].split(' ');
      used[p.type] = (used[p.type] || 0) + ((Number(f[11]) + Number(f[12])) * 1000) / clockTicks;
    } catch (e) {}
  }
  return used;
}

async function floor(browser, url, size, dpr, pass) {
  const { context, page } = await b.phonePage(browser, size, dpr);
  await page.goto(url + 'index.html?pass=' + pass);
  const processes = await pin(browser);
  await page.waitForTimeout(1000);
  await page.evaluate(() => { window.intervals = []; });
  const before = cpuMs(processes);
  await page.waitForTimeout(4000);
  const intervals = await page.evaluate(() => window.intervals.slice());
  const after = cpuMs(processes);
  const canvas = await page.evaluate(() => `${document.getElementById('c').width}x${document.getElementById('c').height}`);
  await context.close();
  return { canvas, interval: { ...stats(intervals), steps: steps(intervals) },
           gpuProcessMsPerFrame: +(((after.GPU || 0) - (before.GPU || 0)) / Math.max(1, intervals.length)).toFixed(1) };
}

async function main() {
  const server = await b.startServer({ webRoot: site });
  const oldServer = before ? await b.startServer({ webRoot: before }) : null;
  const rows = [], floors = [];
  try {
    for (const backend of (process.env.BACKENDS || 'llvmpipe,swiftshader').split(',')) {
      const runs = [];
      const dense = { width: 390, height: 844 };
      if (oldServer) {
        runs.push({ name: 'before', url: oldServer.url, size: { width: 540, height: 960 }, dpr: 1, visits: 1 });
        runs.push({ name: 'before', url: oldServer.url, size: dense, dpr: 3, visits: 1 });
      }
      runs.push({ name: 'static', host: true, size: { width: 540, height: 960 }, dpr: 1, visits: 2 });
      runs.push({ name: 'server', url: server.url, size: { width: 540, height: 960 }, dpr: 1, visits: 1 });
      runs.push({ name: 'dense', host: true, size: dense, dpr: 3, visits: 1 });
      for (const scale of scenes) runs.push({ name: `s=${scale}`, url: server.url, size: dense, dpr: 3, visits: 1, scene: scale });
      for (const pass of ['none', 'plain', 'linear', 'nearest']) runs.push({ name: 'floor', pass, size: dense, dpr: 3 });
      for (const run of runs.filter((r) => !only.length || only.includes(r.name) || only.includes(`${r.name}@${r.dpr}`))) {
        // A fresh browser (no service worker, no cache) and, for the static runs, a fresh host.
        const browser = await b.launch(backend);
        await pin(browser);
        const host = run.host || run.pass ? await b.startStaticHost(run.pass ? { dir: floorPage, probe: 'index.html' } : { dir: site }) : null;
        try {
          const size = `${run.size.width}x${run.size.height}@${run.dpr}`;
          if (run.pass) {
            const row = { backend, pass: run.pass, size, ...(await floor(browser, host.url, run.size, run.dpr, run.pass)) };
            console.log(JSON.stringify(row));
            floors.push(row);
            continue;
          }
          const r = await play(browser, host ? host.url : run.url, run.size, run.dpr, run.visits, run.scene);
          const row = { backend, build: run.name, size, ...r };
          console.log(JSON.stringify(row));
          rows.push(row);
        } finally {
          await browser.close();
          if (host) await host.stop();
        }
      }
    }
  } finally {
    server.stop();
    if (oldServer) oldServer.stop();
  }
  console.log(JSON.stringify({ download: downloadSize(site), before: before ? downloadSize(before) : null }));
  console.log('back end    build   size         canvas     first frame(s) ms  interval median / p99 ms  steps 1/2/3+ %  work median / p99 ms');
  for (const r of rows)
    console.log([r.backend.padEnd(11), r.build.padEnd(7), r.size.padEnd(12), r.canvas.padEnd(10), r.firstFrameMs.join(', ').padEnd(18),
                 `${r.interval.median} / ${r.interval.p99}`.padEnd(25),
                 `${r.interval.steps['1']}/${r.interval.steps['2']}/${r.interval.steps['3+']}`.padEnd(15),
                 `${r.work.median} / ${r.work.p99}`].join(' '));
  if (floors.length) console.log('back end    canvas floor    size         canvas     interval median / p99 ms  GPU process CPU ms a frame');
  for (const r of floors)
    console.log([r.backend.padEnd(11), r.pass.padEnd(15), r.size.padEnd(12), r.canvas.padEnd(10),
                 `${r.interval.median} / ${r.interval.p99}`.padEnd(25), String(r.gpuProcessMsPerFrame)].join(' '));
}

b.runMain(main);
