// What the browser tests and benchmarks share: the build served on 127.0.0.1 (with a switch
// that cuts the network), Debian's chromium driven headless as a touch phone, real touches
// through the browser's input, and the page's own report of the game.
'use strict';
const fs = require('fs'), os = require('os'), path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../serve.js');

const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Serves DIR; `offline = true` drops every request as a dead network would.
async function startServer(dir) {
  const state = { offline: false, requests: 0 };
  const server = serve(dir, (req) => {
    state.requests++;
    if (!state.offline) return false;
    req.socket.destroy();
    return true;
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  state.url = `http://127.0.0.1:${server.address().port}/`;
  state.close = () => new Promise((r) => { server.closeAllConnections && server.closeAllConnections(); server.close(r); });
  return state;
}

// A fresh browser with its own empty profile (no saves, no service worker).
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrune-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile, timeout: 60000,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-gpu-sandbox',
           '--autoplay-policy=no-user-gesture-required', '--no-first-run'],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); fs.rmSync(profile, { recursive: true, force: true }); };
  return browser;
}

// A landscape phone: 800x360 CSS pixels at pixel ratio 2, touch screen.
async function phonePage(browser, { width = 800, height = 360 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  page.log = [];
  page.on('console', (m) => page.log.push(m.type() + ': ' + m.text()));
  page.on('pageerror', (e) => page.log.push('pageerror: ' + e.message));
  return page;
}

async function waitFor(page, what, fn, arg, timeout = 30000) {
  try {
    return await page.waitForFunction(fn, { timeout, polling: 50 }, arg);
  } catch (e) {
    throw new Error(`timed out waiting for ${what}; page said:\n  ` + page.log.slice(-15).join('\n  '));
  }
}

const state = (page) => page.evaluate(() => window.tavruneDumpState());
// The game started and shows this scene (and, if named, this root object).
const waitScene = (page, scene, object, timeout) => waitFor(page, `scene ${scene} ${object || ''}`, (a) => {
  const s = window.tavruneStarted && window.tavruneDumpState();
  return s && s.scene === a.scene && (!a.object || (s.objects && s.objects[a.object] > 0));
}, { scene, object }, timeout);

// The centre of a button, in page pixels: the game's reference area (1280x720) fitted into the
// canvas as the game fits it.
async function buttonAt(page, name) {
  return page.evaluate((n) => {
    const r = window.tavruneButton(n);
    if (!r) return null;
    const c = Module.canvas.getBoundingClientRect();
    const scale = Math.min(c.width / 1280, c.height / 720);
    const ox = Math.max(0, Math.round((c.width - 1280 * scale) / 2)), oy = Math.max(0, Math.round((c.height - 720 * scale) / 2));
    return { x: c.left + ox + (r.x + r.width / 2) * scale, y: c.top + oy + (r.y + r.height / 2) * scale };
  }, name);
}

// A finger down and up through the browser's touch input (the DevTools protocol), as a phone.
async function tap(page, x, y, holdMs = 80) {
  const cdp = page._tavruneCdp || (page._tavruneCdp = await page.createCDPSession());
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await sleep(holdMs);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function tapButton(page, name) {
  let at = null;
  await waitFor(page, `button ${name}`, (n) => {
    return window.tavruneButton(n) !== null;
  }, name);
  at = await buttonAt(page, name);
  await tap(page, at.x, at.y);
}

module.exports = { startServer, launch, phonePage, waitFor, waitScene, state, buttonAt, tap, tapButton, sleep };
