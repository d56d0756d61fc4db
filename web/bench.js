// node web/bench.js BUILD_DIR: the web build's figures, as a table.
// - transfer size: each file gzipped (as served), and the total a first visit downloads;
// - navigation to the first drawn menu frame on 127.0.0.1, unthrottled and at 4x CPU throttling
//   (median of RUNS fresh profiles, default 3);
// - a run's frame work time p50/p99 (the game's frame alone) and frame interval p50/p99 (a touch phone, 10 s of running
//   with a tap every second), and a 4 ms page timer's ticks a second and gaps over 20 ms: the
//   page's thread stays free between frames (no busy loop).
'use strict';
const fs = require('fs'), path = require('path'), zlib = require('zlib');
const b = require('./test/browser.js');

const dir = path.resolve(process.argv[2] || 'build-web');
const runs = Number(process.env.RUNS || 3);
const rows = [];
const row = (what, value, unit) => rows.push([what, value, unit]);
const pct = (xs, p) => { const s = [...xs].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(p / 100 * s.length))]; };
const median = (xs) => pct(xs, 50);

function sizes() {
  const files = ['index.html', 'page.js', 'tavrune.js', 'tavrune.wasm', 'tavrune.data', 'manifest.webmanifest',
                 'sw.js', 'icon-192.png', 'icon-512.png'];
  let total = 0;
  for (const f of files) {
    const raw = fs.readFileSync(path.join(dir, f));
    const gz = f.endsWith('.png') ? raw.length : zlib.gzipSync(raw, { level: 9 }).length;
    total += gz;
    if (['tavrune.wasm', 'tavrune.data', 'tavrune.js'].includes(f))
      row(`${f} gzip (raw)`, `${(gz / 1048576).toFixed(2)} (${(raw.length / 1048576).toFixed(2)})`, 'MiB');
  }
  row('whole game gzip (target < 4 MB)', (total / 1e6).toFixed(2), 'MB');
}

// Milliseconds from navigation to the end of the first frame the game drew.
async function firstFrame(server, throttle) {
  const browser = await b.launch();
  try {
    const page = await b.phonePage(browser);
    await page.evaluateOnNewDocument(() => {
      window.__first = 0;
      const hook = () => {
        if (!window.Module) return setTimeout(hook, 0);
        Module.onFrame = () => { if (!window.__first) window.__first = performance.now(); };
      };
      hook();
    });
    const cdp = await page.createCDPSession();
    if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    await page.goto(server.url);
    await b.waitFor(page, 'the first frame', () => window.__first > 0, null, 120000);
    return await page.evaluate(() => window.__first);
  } finally {
    await browser.close();
  }
}

async function running() {
  const server = await b.startServer(dir);
  const browser = await b.launch();
  try {
    const page = await b.phonePage(browser);
    await page.evaluateOnNewDocument(() => {
      window.__work = []; window.__gaps = [];
      window.__timer = { ticks: 0, over20: 0, last: 0, on: false };
      setInterval(() => {
        const t = performance.now(), g = window.__timer;
        if (g.on) { g.ticks++; if (g.last && t - g.last > 20) g.over20++; }
        g.last = t;
      }, 4);
      const hook = () => {
        if (!window.Module) return setTimeout(hook, 0);
        let last = 0;
        Module.onFrame = (work) => {
          const t = performance.now();
          if (window.__measure) { window.__work.push(work); if (last) window.__gaps.push(t - last); }
          last = t;
        };
      };
      hook();
    });
    await page.goto(server.url);
    await b.waitScene(page, 'Menu', 'UI_Menu');
    await b.tapButton(page, 'PlayButton');
    await b.waitScene(page, 'Scene_N', 'UI_HUD');
    await page.evaluate(() => { window.__measure = true; window.__timer.on = true; window.__timer.last = 0; window.__t0 = performance.now(); });
    let deaths = 0;
    for (let i = 0; i < 10; i++) {
      await b.tap(page, 500, 180, 60);
      await b.sleep(940);
      const s = await b.state(page);
      if (s.objects.UI_Revive) { deaths++; await b.tapButton(page, 'SkipButton'); await b.waitScene(page, 'Menu', 'UI_Menu');
                                 await b.tapButton(page, 'PlayButton'); await b.waitScene(page, 'Scene_N', 'UI_HUD'); }
    }
    const m = await page.evaluate(() => ({ work: window.__work, gaps: window.__gaps, timer: window.__timer,
                                          secs: (performance.now() - window.__t0) / 1000 }));
    row('run frame work p50 / p99', `${median(m.work).toFixed(1)} / ${pct(m.work, 99).toFixed(1)}`, 'ms');
    row('run frame interval p50 / p99', `${median(m.gaps).toFixed(1)} / ${pct(m.gaps, 99).toFixed(1)}`, 'ms');
    row('frames a second in the run', (m.work.length / m.secs).toFixed(1), '/s');
    row('4 ms page timer: ticks a second, gaps > 20 ms', `${(m.timer.ticks / m.secs).toFixed(0)}, ${m.timer.over20}`, '');
    row('deaths in the 10 s (restarted)', String(deaths), '');
  } finally {
    await browser.close();
    await server.close();
  }
}

(async () => {
  sizes();
  // One server, its gzipped files made once, as a real server keeps them.
  const server = await b.startServer(dir);
  await firstFrame(server, 1);
  for (const throttle of [1, 4]) {
    const times = [];
    for (let i = 0; i < runs; i++) times.push(await firstFrame(server, throttle));
    row(`navigation to the first menu frame, CPU x${throttle} (median of ${runs})`, median(times).toFixed(0), 'ms');
  }
  await server.close();
  await running();
  const w = Math.max(...rows.map((r) => r[0].length));
  for (const [what, value, unit] of rows) console.log(`${what.padEnd(w)}  ${String(value).padStart(14)} ${unit}`);
})().catch((e) => { console.error(e); process.exit(1); });
