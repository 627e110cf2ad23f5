// Shared by the browser test and the measurement: the local service serving the built page, and
// Debian's Chromium (headless, WebGL 2 on its software rasteriser) with a phone's touch screen.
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

async function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required'],
  });
}

// A phone-sized portrait page with a touch screen.
async function phonePage(browser, size = { width: 540, height: 960 }) {
  const context = await browser.newContext({ viewport: size, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  const page = await context.newPage();
  return { context, page };
}

module.exports = { root, startServer, launch, phonePage };
