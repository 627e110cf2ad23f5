// Shared by the browser tests and the measurement: the local service serving the built page, a
// plain static file server (Python's, which sends no special headers), and Debian's Chromium
// (headless, WebGL 2 on a software rasteriser) with a phone's touch screen.
'use strict';
const { spawn } = require('child_process');
const net = require('net');
const path = require('path');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '..', '..');

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    });
    s.on('error', reject);
  });
}

// skydisc --serve-local PORT --web-root build/web/site, up once it answers.
async function startServer(options = {}) {
  const bin = options.bin || process.env.SKYDISC_BIN || path.join(root, 'build', 'main', 'skydisc');
  const webRoot = options.webRoot || process.env.SKYDISC_WEB_ROOT || path.join(root, 'build', 'web', 'site');
  const port = await freePort();
  const proc = spawn(bin, ['--serve-local', String(port), '--web-root', webRoot], { stdio: ['ignore', 'inherit', 'inherit'] });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    try {
      const res = await fetch(url + 'time.php');
      if (res.ok) return { url, stop: () => proc.kill('SIGTERM') };
    } catch (e) {}
    await new Promise((r) => setTimeout(r, 100));
  }
  proc.kill('SIGKILL');
  throw new Error('the local service did not start');
}

// `python3 -m http.server` over a folder (the built site by default), up once it answers. A given
// port lets a test bring a host back at the same origin (the same service worker and storage);
// the host is up once its probe file (the site's version.txt) answers.
async function startStaticHost(options = {}) {
  const dir = options.dir || process.env.SKYDISC_WEB_ROOT || path.join(root, 'build', 'web', 'site');
  const port = options.port || (await freePort());
  const proc = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir],
                     { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    try {
      if ((await fetch(url + (options.probe || 'version.txt'))).ok) {
        const stopped = new Promise((r) => proc.once('exit', r));
        return { url, port, stop: () => { proc.kill('SIGTERM'); return stopped; } };
      }
    } catch (e) {}
    await new Promise((r) => setTimeout(r, 100));
  }
  proc.kill('SIGKILL');
  throw new Error('the static host did not start');
}

// WebGL 2 on SwiftShader (Chromium's own rasteriser), or on Mesa's llvmpipe through ANGLE's GL
// back end (which needs the GPU block list ignored to offer WebGL at all).
const backends = {
  swiftshader: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  llvmpipe: ['--use-angle=gl-egl', '--ignore-gpu-blocklist'],
};

async function launch(backend = 'swiftshader') {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--headless=new', '--no-sandbox', ...backends[backend], '--autoplay-policy=no-user-gesture-required'],
  });
}

// A phone-sized portrait page with a touch screen.
async function phonePage(browser, size = { width: 540, height: 960 }, deviceScaleFactor = 1) {
  const context = await browser.newContext({ viewport: size, hasTouch: true, isMobile: true, deviceScaleFactor });
  const page = await context.newPage();
  return { context, page };
}

// Runs a test's or a measurement's main: a failure prints its stack and ends the process with 1.
function runMain(main) {
  main().catch((e) => {
    console.error(e.stack || String(e));
    process.exit(1);
  });
}

module.exports = { root, startServer, startStaticHost, launch, backends, phonePage, runMain };
