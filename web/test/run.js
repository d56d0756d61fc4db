// node web/test/run.js BUILD_DIR: the browser tests of the web build, in headless chromium on
// 127.0.0.1. Each test gets a fresh browser profile. Ends with "web: N passed, N failed".
// TAVRUNE_NATIVE names the native program for the comparison of the two builds (default
// build/tavrune beside this checkout).
'use strict';
const fs = require('fs'), os = require('os'), path = require('path'), cp = require('child_process');
const b = require('./browser.js');

const dir = path.resolve(process.argv[2] || 'build-web');
const only = process.argv[3];
const native = process.env.TAVRUNE_NATIVE || path.join(__dirname, '..', '..', 'build', 'tavrune');
const tests = [];
const test = (name, fn) => tests.push({ name, fn });
function expect(cond, what) { if (!cond) throw new Error(what); }
function equal(actual, wanted, what) {
  if (JSON.stringify(actual) !== JSON.stringify(wanted))
    throw new Error(`${what}: got ${JSON.stringify(actual)}, wanted ${JSON.stringify(wanted)}`);
}

// One browser and one server for the test; both closed whatever happens.
async function withPhone(fn, { serveDir = dir, beforeLoad } = {}) {
  const server = await b.startServer(serveDir);
  const browser = await b.launch();
  try {
    const page = await b.phonePage(browser);
    if (beforeLoad) await beforeLoad(page);
    return await fn({ page, server, browser });
  } finally {
    await browser.close();
    await server.close();
  }
}

const height = (s) => s.character.position[1];

// Starts a run from the menu by touching Play, and returns the first state in it.
async function startRun(page) {
  await b.waitScene(page, 'Menu', 'UI_Menu');
  await b.tapButton(page, 'PlayButton');
  await b.waitScene(page, 'Scene_N', 'UI_HUD');
  return b.state(page);
}

test('a touch phone plays a run: Play, a jump, a death, End run, and the best score and coins after a reload', async () => {
  await withPhone(async ({ page, server }) => {
    await page.goto(server.url);
    const menu = (await b.waitScene(page, 'Menu', 'UI_Menu'), await b.state(page));
    equal([menu.bestScore, menu.numParties], [0, 0], 'a new phone starts with no best score and no runs');
    await startRun(page);
    // Let the character land on the first ground, then a tap jumps: its height rises.
    await b.sleep(800);
    const before = await b.state(page);
    const box = await page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return [r.width, r.height]; });
    await b.tap(page, box[0] * 0.6, box[1] * 0.5, 60);
    let top = height(before);
    for (let i = 0; i < 20; i++) { await b.sleep(50); top = Math.max(top, height(await b.state(page))); }
    expect(top > height(before) + 0.5, `a tap jumps: the height went from ${height(before)} to at most ${top}`);
    // No more touches: the runner meets a spike or a pit, and the revive offer comes.
    await b.waitFor(page, 'the revive offer', () => (window.tavruneDumpState().objects.UI_Revive || 0) === 1, null, 60000);
    const dead = await b.state(page);
    equal([dead.PlayerSpeed, dead.timeScale], [0, 0], 'a death stops the run');
    expect(dead.Score > 0, 'the run scored');
    await b.tapButton(page, 'SkipButton');
    await b.waitScene(page, 'Menu', 'UI_Menu');
    const after = await b.state(page);
    equal([after.bestScore, after.numParties], [dead.Score, 1], 'ending the run keeps its score as the best');
    await b.waitFor(page, 'the save stored', () => !window.tavruneStorage().pending && window.tavruneStorage().syncs > 0);
    const files = await page.evaluate(() => FS.readdir('/libsdl/Tavrune/Tavrune').filter((n) => n[0] !== '.').sort());
    expect(files.includes('tavrune.qsv') && files.includes('leaderboard.db') && files.includes('replays'),
           'the save, the leaderboards and the recordings are in the stored folder: ' + files.join(' '));
    const replays = () => page.evaluate(() => FS.readdir('/libsdl/Tavrune/Tavrune/replays').filter((n) => n[0] !== '.').sort());
    const open = await replays();
    equal([open.length, /^session-\d+\.replay\.tmp$/.test(open[0])], [1, true],
          'the session is recorded up to the end of the run: ' + open.join(' '));
    await page.reload();
    await b.waitScene(page, 'Menu', 'UI_Menu');
    const after_reload = await replays();
    equal(after_reload.filter((n) => n.startsWith('run-')), ['run-000001.replay'],
          'the page\'s session, never exited, is kept as a finished recording after the reload: ' + after_reload.join(' '));
    const reloaded = await b.state(page);
    equal([reloaded.bestScore, reloaded.totalCoins, reloaded.numParties],
          [after.bestScore, after.totalCoins, after.numParties], 'the menu after a reload shows the stored progress');
    expect(!(await page.evaluate(() => window.tavruneNotice())), 'no storage notice on a browser that stores');
  });
});

test('Back pauses a run and Back again resumes it; a hidden page pauses it until resume', async () => {
  await withPhone(async ({ page, server, browser }) => {
    await page.goto(server.url);
    await startRun(page);
    await b.sleep(300);
    await page.goBack();
    await b.waitFor(page, 'the pause menu after Back', () => (window.tavruneDumpState().objects.UI_PauseMenu || 0) === 1);
    expect(page.url().startsWith(server.url), 'Back stays on the game');
    const x1 = (await b.state(page)).character.position[0];
    await b.sleep(400);
    equal((await b.state(page)).character.position[0], x1, 'nothing moves while paused');
    await page.goBack();
    await b.waitFor(page, 'the pause menu gone after the second Back', () => !window.tavruneDumpState().objects.UI_PauseMenu);
    await b.waitFor(page, 'the run going on', (x) => window.tavruneDumpState().character.position[0] !== x, x1);
    // Another tab in front hides the game's page.
    const other = await browser.newPage();
    await other.bringToFront();
    await b.sleep(300);
    const hidden = await page.evaluate(() => document.visibilityState);
    equal(hidden, 'hidden', 'the game page is hidden behind another tab');
    await page.bringToFront();
    await b.waitFor(page, 'the game page visible again', () => document.visibilityState === 'visible');
    const s = await b.state(page);
    equal(s.objects.UI_PauseMenu, 1, 'hiding the page paused the run');
    const x2 = s.character.position[0];
    await b.sleep(400);
    equal((await b.state(page)).character.position[0], x2, 'it stays paused when the page comes back');
    await b.tapButton(page, 'ResumeButton');
    await b.waitFor(page, 'the pause menu gone after resume', () => !window.tavruneDumpState().objects.UI_PauseMenu);
    await b.waitFor(page, 'the run going on after resume', (x) => window.tavruneDumpState().character.position[0] !== x, x2);
  });
});

test('after the first load the game starts with the network cut', async () => {
  await withPhone(async ({ page, server }) => {
    await page.goto(server.url);
    await b.waitScene(page, 'Menu', 'UI_Menu');
    await b.waitFor(page, 'the service worker in charge', () => navigator.serviceWorker.controller !== null);
    await page.evaluate(() => navigator.serviceWorker.ready);
    server.offline = true;
    await page.reload();
    await b.waitScene(page, 'Menu', 'UI_Menu');
    await startRun(page);
    const reached = await page.evaluate(() => fetch('version.txt?' + Date.now(), { cache: 'no-store' }).then(() => true, () => false));
    expect(!reached, 'the network is cut: a file the worker does not keep cannot be fetched');
  });
});

test('a new build replaces the cached one', async () => {
  // A copy of the build whose version is then changed, as a new build would change it.
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrune-web-'));
  try {
    for (const f of fs.readdirSync(dir)) if (fs.statSync(path.join(dir, f)).isFile()) fs.copyFileSync(path.join(dir, f), path.join(copy, f));
    const old = fs.readFileSync(path.join(copy, 'version.txt'), 'utf8').trim();
    await withPhone(async ({ page, server }) => {
      await page.goto(server.url);
      await b.waitScene(page, 'Menu', 'UI_Menu');
      await b.waitFor(page, 'the service worker in charge', () => navigator.serviceWorker.controller !== null);
      equal(await page.evaluate(() => window.tavruneBuild), old, 'the first load is the first build');
      const fresh = 'f'.repeat(old.length);
      for (const f of ['index.html', 'sw.js']) {
        const file = path.join(copy, f);
        fs.writeFileSync(file, fs.readFileSync(file, 'utf8').split(old).join(fresh));
      }
      // The cached page starts first; the new worker takes over and the page reloads into it.
      await page.reload();
      await b.waitFor(page, 'the new build', (v) => window.tavruneBuild === v && window.tavruneStarted, fresh, 60000);
      await b.waitScene(page, 'Menu', 'UI_Menu');
      const caches = await page.evaluate(() => caches.keys());
      equal(caches, ['tavrune-' + fresh], 'only the new build is kept');
    }, { serveDir: copy });
  } finally {
    fs.rmSync(copy, { recursive: true, force: true });
  }
});

// Storage that cannot be used: the notice, and a game that still plays.
for (const [what, breakIt] of [
  ['no IndexedDB at all', () => { Object.defineProperty(window, 'indexedDB', { get: () => undefined }); }],
  ['IndexedDB that refuses to open', () => {
    const open = IDBFactory.prototype.open;
    IDBFactory.prototype.open = function () {
      const req = open.call(this, '__tavrune_refused__' + Math.random());
      const fail = {};
      setTimeout(() => { if (fail.onerror) fail.onerror({ target: { error: new DOMException('refused', 'QuotaExceededError') } }); }, 0);
      return new Proxy(req, { set: (t, k, v) => { if (k === 'onerror') fail.onerror = v; else if (k !== 'onsuccess' && k !== 'onupgradeneeded') t[k] = v; return true; },
                              get: (t, k) => (typeof t[k] === 'function' ? t[k].bind(t) : t[k]) });
    };
  }],
]) {
  test(`storage unavailable (${what}): one notice and a playable game`, async () => {
    await withPhone(async ({ page, server }) => {
      await page.goto(server.url);
      await b.waitScene(page, 'Menu', 'UI_Menu');
      const text = await page.evaluate(() => window.tavruneNotice());
      expect(/cannot be stored/.test(text), 'the notice says the progress cannot be stored: ' + JSON.stringify(text));
      expect((await page.evaluate(() => window.tavruneStorage())).broken, 'the page knows storage is off');
      await startRun(page);
      const t = await b.state(page);
      await b.sleep(500);
      expect((await b.state(page)).character.position[0] !== t.character.position[0], 'the run goes on');
    }, { beforeLoad: (page) => page.evaluateOnNewDocument(breakIt) });
  });
}

test('a desktop browser: a mouse click on Play starts a run and the space bar jumps', async () => {
  const server = await b.startServer(dir);
  const browser = await b.launch();
  try {
    const page = await browser.newPage();
    page.log = [];
    page.on('console', (m) => page.log.push(m.type() + ': ' + m.text()));
    await page.setViewport({ width: 1280, height: 720 });
    await page.goto(server.url);
    await b.waitScene(page, 'Menu', 'UI_Menu');
    const at = await b.buttonAt(page, 'PlayButton');
    await page.mouse.click(at.x, at.y);
    await b.waitScene(page, 'Scene_N', 'UI_HUD');
    await b.sleep(800);
    const before = height(await b.state(page));
    await page.keyboard.down('Space');
    await b.sleep(60);
    await page.keyboard.up('Space');
    let top = before;
    for (let i = 0; i < 20; i++) { await b.sleep(50); top = Math.max(top, height(await b.state(page))); }
    expect(top > before + 0.5, `the space bar jumps: the height went from ${before} to at most ${top}`);
  } finally {
    await browser.close();
    await server.close();
  }
});

// What the page shows instead of the game, or over it.
for (const [what, viewport, beforeLoad, shown, plays] of [
  ['a phone held upright', { width: 360, height: 800 }, null, ['turn', 'Turn your phone'], true],
  ['a browser without WebAssembly', { width: 800, height: 360 }, () => { delete window.WebAssembly; },
   ['problem', 'This browser cannot run Tavrune: it has no WebAssembly. Try a current Chrome, Firefox or Safari.'], false],
  ['a browser that knows no WebGL', { width: 800, height: 360 }, () => { delete window.WebGLRenderingContext; },
   ['problem', 'This browser cannot draw Tavrune. Turn on hardware acceleration (WebGL) or try another browser.'], false],
  ['a browser with WebGL turned off', { width: 800, height: 360 }, () => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return /webgl/.test(kind) ? null : get.call(this, kind, ...rest); };
  }, ['notice', 'This browser has no WebGL (turned off or missing), so the game draws in software and may run slowly: turn on hardware acceleration or try another browser.'], true],
]) {
  test(`the page on ${what} shows "${shown[1]}"${plays ? ' and the game' : ''}`, async () => {
    await withPhone(async ({ page, server }) => {
      if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
      await page.setViewport({ ...viewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      await page.goto(server.url);
      await b.waitFor(page, `#${shown[0]} shown`, (id) => getComputedStyle(document.getElementById(id)).display !== 'none', shown[0]);
      equal(await page.$eval('#' + shown[0], (e) => e.innerText.trim()), shown[1], 'the text');
      if (plays) {
        await b.waitScene(page, 'Menu', 'UI_Menu');
        if (viewport.width > viewport.height) await startRun(page);
      } else {
        await b.sleep(1000);
        equal(await page.evaluate(() => !!window.tavruneStarted), false, 'no game starts');
      }
    });
  });
}

test('the web build plays the same game as the native one (the --dump-state of one scripted session)', async () => {
  expect(fs.existsSync(native), `no native program at ${native} (TAVRUNE_NATIVE)`);
  // From the menu: Play, then taps of several lengths in the run.
  const script = '5 click PlayButton\n40 down\n41 up\n70 down\n85 up\n120 down\n121 up\n160 down\n190 up\n';
  const args = ['--headless', '--frames', '240', '--seed', '7', '--dump-state'];
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrune-native-'));
  let nativeState;
  try {
    fs.writeFileSync(path.join(scratch, 'input.txt'), script);
    const out = cp.execFileSync(native, [...args, '--input', path.join(scratch, 'input.txt'), '--data-dir', path.join(scratch, 'data')],
                                { encoding: 'utf8', timeout: 60000 });
    nativeState = JSON.parse(out.slice(out.indexOf('{')));
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  await withPhone(async ({ page, server }) => {
    const query = new URLSearchParams({ args: [...args, '--input', '/input.txt', '--data-dir', '/scratch'].join(' '), input: script });
    await page.goto(server.url + '?' + query.toString());
    await b.waitFor(page, 'the scripted session', () => window.tavruneScriptedDone === true, null, 60000);
    const web = await page.evaluate(() => window.tavruneDumpState());
    equal(web.scene, nativeState.scene, 'the scene');
    equal(web.frames, nativeState.frames, 'the frames');
    expect(nativeState.scene === 'Scene_N' && nativeState.Score > 0, 'the session is in a run');
    for (const key of Object.keys(nativeState)) equal(web[key], nativeState[key], `"${key}"`);
  });
});

// The online boards from a phone: the score service on 127.0.0.1 over a PostgreSQL cluster of
// its own (scripts/boards), playing the page's recordings with the web build's node program
// (and the native game's with the native program), and answering the page's origin only.
const boardsProgram = process.env.TAVRUNE_BOARDS || path.join(path.dirname(native), 'tavrune-boards');
const boardsScript = path.join(__dirname, '..', '..', 'scripts', 'boards');
const stored = '/libsdl/Tavrune/Tavrune';

async function withBoards(origin, fn) {
  expect(fs.existsSync(boardsProgram), `no score service at ${boardsProgram} (TAVRUNE_BOARDS)`);
  // Outside a folder closed to others: the cluster's owner must reach it.
  const root = path.join(os.tmpdir(), `tavrune-web-boards-${process.pid}-${Date.now()}`);
  const conninfo = cp.execFileSync(boardsScript, ['db-start', path.join(root, 'db')], { encoding: 'utf8', timeout: 120000 }).trim();
  fs.mkdirSync(path.join(root, 'work'), { recursive: true });
  const port = await new Promise((resolve) => {
    const probe = require('net').createServer().listen(0, '127.0.0.1', () => {
      const p = probe.address().port;
      probe.close(() => resolve(p));
    });
  });
  let child = null;
  const service = {
    address: `http://127.0.0.1:${port}`,
    sql: (query) => cp.execFileSync('psql', [conninfo, '-tAc', query], { encoding: 'utf8' }).trim(),
    async start() {
      fs.rmSync(path.join(root, 'port'), { force: true });
      child = cp.spawn(boardsProgram, ['--db', conninfo, '--port', String(port), '--port-file', path.join(root, 'port'),
                                       '--game', native, '--game', path.join(dir, 'tavrune-node'), '--allow-origin', origin,
                                       '--work-dir', path.join(root, 'work'), '--verifiers', '2'],
                       { stdio: ['ignore', 'ignore', fs.openSync(path.join(root, 'service.log'), 'a')] });
      const end = Date.now() + 60000;
      while (!fs.existsSync(path.join(root, 'port'))) {
        expect(child.exitCode === null, 'the service stopped: ' + fs.readFileSync(path.join(root, 'service.log'), 'utf8'));
        expect(Date.now() < end, 'the service did not start within 60 s');
        await b.sleep(50);
      }
    },
    async stop() {
      if (!child || child.exitCode !== null) return;
      const exited = new Promise((r) => child.once('exit', r));
      child.kill('SIGTERM');
      await exited;
    },
    async board() {
      const r = await fetch(`${service.address}/v1/boards/normal?top=10`);
      return (await r.json()).entries.map((e) => [e.rank, e.name, e.score, e.player]);
    },
  };
  try {
    await service.start();
    const health = await (await fetch(`${service.address}/v1/health`)).json();
    equal(health.fingerprints.map((f) => f.startsWith('web-')).sort(), [false, true], 'the service plays both builds');
    return await fn(service);
  } finally {
    await service.stop();
    try { cp.execFileSync(boardsScript, ['db-stop', path.join(root, 'db')], { timeout: 120000 }); } catch (e) { /* already down */ }
    fs.rmSync(root, { recursive: true, force: true });
  }
}

// A run with no touches: Play, the runner meets the first obstacle, End run. Its score.
async function playToTheEnd(page) {
  await startRun(page);
  await b.waitFor(page, 'the revive offer', () => (window.tavruneDumpState().objects.UI_Revive || 0) === 1, null, 60000);
  const score = (await b.state(page)).Score;
  await b.tapButton(page, 'SkipButton');
  await b.waitScene(page, 'Menu', 'UI_Menu');
  return score;
}

const queued = (page) => page.evaluate((d) => {
  try { return FS.readdir(d + '/boards-queue').filter((n) => n.endsWith('.json')).length; } catch (e) { return 0; }
}, stored);
const synced = (page) => b.waitFor(page, 'the stored folder written back', () => !window.tavruneStorage().pending);

// The menu's leaderboard screen, opened and closed again: its title and first normal row.
async function leaderboardScreen(page) {
  await b.tapButton(page, 'MoreButton');
  await b.tapButton(page, 'LeaderboardButton');
  await b.waitFor(page, 'the boards shown', () => /\S/.test(window.tavruneText('UI_Leaderboard/Normal/Row0') || ''), null, 30000);
  const shown = await page.evaluate(() => [window.tavruneText('UI_Leaderboard/Title'), window.tavruneText('UI_Leaderboard/Normal/Row0')]);
  await b.tapButton(page, 'CloseButton');
  await b.tapButton(page, 'BackButton');
  await b.waitScene(page, 'Menu', 'UI_Menu');
  return shown;
}
const squeezed = (row) => row.replace(/\s+/g, ' ');

test('a phone in online mode: its run ranks on the service, and a run played while the service is down arrives once when it is back', async () => {
  await withPhone(async ({ page, server }) => {
    await withBoards(new URL(server.url).origin, async (service) => {
      await page.goto(server.url);
      await b.waitScene(page, 'Menu', 'UI_Menu');
      await page.evaluate((d, address) => FS.writeFile(d + '/settings.json', JSON.stringify(
        { gameServicesMode: 'online', boardsAddress: address, profileName: 'Ada' })), stored, service.address);
      await synced(page);
      await page.reload();
      await b.waitScene(page, 'Menu', 'UI_Menu');

      const first = await playToTheEnd(page);
      expect(first > 0, 'the run scored');
      await b.waitFor(page, 'the score sent', () => FS.readdir('/libsdl/Tavrune/Tavrune').includes('boards-queue'), null, 30000);
      const end = Date.now() + 60000;
      let board = [];
      while (board.length === 0 && Date.now() < end) { await b.sleep(200); board = await service.board(); }
      // The player is the page's key: the public key of the stored private one, by node's own Ed25519.
      const keyHex = (await page.evaluate((d) => FS.readFile(d + '/boards-player.key', { encoding: 'utf8' }), stored)).trim();
      const der = Buffer.concat([Buffer.from('302e020100300506032b657004220420', 'hex'), Buffer.from(keyHex, 'hex')]);
      const x = require('crypto').createPublicKey(require('crypto').createPrivateKey({ key: der, format: 'der', type: 'pkcs8' }))
        .export({ format: 'jwk' }).x;
      const player = Buffer.from(x, 'base64url').toString('hex');
      equal(board, [[1, 'Ada', first, player]], 'the run on the service\'s board, ranked first, under the page\'s player');
      await b.waitFor(page, 'the queue empty', () => FS.readdir('/libsdl/Tavrune/Tavrune/boards-queue')
        .filter((n) => n.endsWith('.json')).length === 0);
      const online = await leaderboardScreen(page);
      equal([online[0], squeezed(online[1]).startsWith(`1. Ada ${first} `)], ['Online leaderboards', true],
            'the leaderboard screen shows the online boards: ' + JSON.stringify(online));

      // The service goes away: the next run waits in the stored queue, across a reload.
      await service.stop();
      const offline = await leaderboardScreen(page);
      equal([offline[0], squeezed(offline[1]).startsWith(`1. Ada ${first} `)], ['Leaderboards (offline)', true],
            'with the service away, the screen shows the local boards, marked: ' + JSON.stringify(offline));
      const second = await playToTheEnd(page);
      await b.waitFor(page, 'the run queued', (d) => FS.readdir(d + '/boards-queue').some((n) => n.endsWith('.json')), stored, 30000);
      equal(await queued(page), 1, 'one run waits');
      await synced(page);
      await page.reload();
      await b.waitScene(page, 'Menu', 'UI_Menu');
      equal(await queued(page), 1, 'the waiting run is still there after the reload');
      await service.start();
      await b.waitFor(page, 'the queue sent', (d) => FS.readdir(d + '/boards-queue').filter((n) => n.endsWith('.json')).length === 0,
                      stored, 60000);
      equal(service.sql('SELECT count(*), count(DISTINCT submission_id), max(score) FROM scores'), `2|2|${Math.max(first, second)}`,
            'both runs are stored, once each');
      equal((await service.board()).map((e) => e.slice(0, 3)), [[1, 'Ada', Math.max(first, second)]], 'the board');
    });
  });
});

(async () => {
  let passed = 0, failed = 0;
  for (const t of tests) {
    if (only && !t.name.includes(only)) continue;
    const start = Date.now();
    try {
      await t.fn();
      passed++;
      console.log(`ok   ${t.name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${t.name}\n     ${String(e.stack || e).split('\n').join('\n     ')}`);
    }
  }
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
