// The page around the game: what a phone's browser needs (no gestures of its own, full screen
// and landscape, audio after a gesture, Back and hiding as the phone's back and focus loss),
// the save folder in IndexedDB, the loading bar, and the functions the browser tests read.
(function () {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const params = new URLSearchParams(location.search);
  // ?args=--headless --frames 300 ...&input=<script>: a scripted session, as on the command line.
  const scripted = params.has('args');

  function problem(text) {
    const p = $('problem');
    p.textContent = text;
    p.style.display = 'flex';
    $('loading').style.display = 'none';
  }
  // A notice over the game, which goes on under it; each thing is said once.
  const said = new Set();
  let hide = 0;
  function notice(text) {
    if (said.has(text)) return;
    said.add(text);
    const n = $('notice');
    n.textContent = [...said].join(' ');
    n.style.display = 'block';
    clearTimeout(hide);
    hide = setTimeout(() => { n.style.display = 'none'; }, 10000);
  }
  window.tavruneNotice = () => ($('notice').style.display === 'block' ? $('notice').textContent : '');

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    problem('This browser cannot run Tavrune: it has no WebAssembly. Try a current Chrome, Firefox or Safari.');
    return;
  }
  // Without WebGL (missing, turned off or blocked) the game draws in software, slower: the
  // game says so when it opens its window, and the page passes it on. A window that cannot be
  // opened at all stops here.
  const slow = 'This browser has no WebGL (turned off or missing), so the game draws in software and may run '
             + 'slowly: turn on hardware acceleration or try another browser.';
  const noWindow = 'This browser cannot draw Tavrune. Turn on hardware acceleration (WebGL) or try another browser.';
  if (!window.WebGLRenderingContext) {  // too old to know WebGL: the game's code needs the name
    problem(noWindow);
    return;
  }

  // The save, scores and recordings live under SDL's per-user folder, /libsdl/Tavrune/Tavrune,
  // an IndexedDB folder: read in before the game starts, written back right after every frame
  // that changed a file in it, and when the page is hidden or goes away.
  const SAVED = '/libsdl';
  const storage = { ready: false, broken: false, dirty: false, syncing: false, again: false, syncs: 0 };
  window.tavruneStorage = () => ({ ready: storage.ready, broken: storage.broken,
                                   pending: storage.dirty || storage.syncing, syncs: storage.syncs });
  const lost = 'Your progress cannot be stored in this browser (private browsing, or no space left): '
             + 'it is kept only until the page closes.';
  function sync() {
    if (storage.broken || !storage.ready) return;
    if (storage.syncing) { storage.again = true; return; }
    storage.dirty = false;
    storage.syncing = true;
    try {
      FS.syncfs(false, (err) => {
        storage.syncing = false;
        if (err) { storage.broken = true; notice(lost); console.error('tavrune: storing failed:', err); return; }
        storage.syncs++;
        if (storage.again || storage.dirty) { storage.again = false; sync(); }
      });
    } catch (e) {
      storage.syncing = false; storage.broken = true; notice(lost); console.error('tavrune: storing failed:', e);
    }
  }
  const touched = (path) => { if (String(path).startsWith(SAVED + '/')) storage.dirty = true; };

  const lines = [];
  const Module = window.Module = {
    canvas: $('canvas'),
    arguments: scripted ? params.get('args').split(' ').filter((a) => a) : [],
    print: (t) => { lines.push(t); console.log(t); },
    printErr: (t) => {
      console.error(t);
      if (/^tavrune: no accelerated renderer/.test(t)) notice(slow);
      if (/^tavrune: cannot open the window/.test(t)) problem(noWindow);
    },
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) $('bar').firstElementChild.style.width = (100 * m[1] / m[2]).toFixed(1) + '%';
      if (text) $('status').textContent = text.replace(/\(.*\)/, '').trim() || 'Loading…';
    },
    onAbort: (what) => problem('Tavrune stopped: ' + what + '. Reload the page to play again.'),
    preRun: [function () {
      // Every change to a file goes through these; each marks the stored folder as changed.
      const watch = (name, paths) => {
        const original = FS[name];
        FS[name] = function () {
          const result = original.apply(this, arguments);
          for (const p of paths(arguments, result)) touched(p);
          return result;
        };
      };
      const writing = (flags) => (typeof flags === 'string' ? /[wa+]/.test(flags) : (flags & 3) !== 0);
      watch('open', (a, stream) => (writing(a[1]) && stream ? [stream.path] : []));
      watch('write', (a) => [a[0].path]);
      watch('rename', (a) => [FS.lookupPath(a[1]).path]);
      watch('unlink', (a) => [a[0]]);
      watch('rmdir', (a) => [a[0]]);
      watch('mkdir', (a) => [a[0]]);
      watch('ftruncate', (a) => [FS.getStream(a[0]) ? FS.getStream(a[0]).path : '']);
      if (scripted && params.has('input')) FS.writeFile('/input.txt', params.get('input'));
      FS.mkdir(SAVED);
      let mounted = false;
      try {
        if (!window.indexedDB) throw new Error('no IndexedDB');
        FS.mount(IDBFS, {}, SAVED);
        mounted = true;
      } catch (e) {
        storage.broken = true; notice(lost); console.error('tavrune: no stored progress:', e);
      }
      if (!mounted) return;
      addRunDependency('saved');
      let done = false;
      const finish = (err) => {
        if (done) return;
        done = true;
        if (err) { storage.broken = true; notice(lost); console.error('tavrune: cannot read stored progress:', err); }
        else storage.ready = true;
        removeRunDependency('saved');
      };
      try { FS.syncfs(true, finish); } catch (e) { finish(e); }
      // A store that never answers (a stuck private mode) must not keep the game from starting.
      setTimeout(() => finish(new Error('IndexedDB did not answer')), 5000);
    }],
    postMainLoop: () => { if (storage.dirty) sync(); },
    onGameStarted: () => {
      $('loading').style.display = 'none';
      window.tavruneStarted = performance.now();
    },
  };
  if (scripted) Module.postRun = [() => { $('loading').style.display = 'none'; window.tavruneScriptedDone = true; }];

  // The --dump-state report: the scripted session's, or the game's as it is now.
  window.tavruneDumpState = () => {
    if (scripted) {
      const from = lines.lastIndexOf('{');
      return from < 0 ? null : JSON.parse(lines.slice(from).join('\n'));
    }
    return window.tavruneStarted ? JSON.parse(Module.ccall('tavrune_dump_state', 'string', [], [])) : null;
  };
  // The text the object at that path shows ("UI_Leaderboard/Title"), or null.
  window.tavruneText = (path) =>
    (window.tavruneStarted ? JSON.parse(Module.ccall('tavrune_text', 'string', ['string'], [path])) : null);
  // Where the clickable button of that name is, in the game's reference pixels (1280x720), or null.
  window.tavruneButton = (name) =>
    (window.tavruneStarted ? JSON.parse(Module.ccall('tavrune_button', 'string', ['string'], [name])) : null);

  // Hidden is the phone's focus loss: the game pauses. Going away stores everything first.
  document.addEventListener('visibilitychange', () => {
    if (Module._tavrune_page_visible && window.tavruneStarted) Module._tavrune_page_visible(document.hidden ? 0 : 1);
    if (document.hidden) sync();
  });
  window.addEventListener('pagehide', () => {
    if (Module._tavrune_page_visible && window.tavruneStarted && !document.hidden) Module._tavrune_page_visible(0);
    sync();
  });

  // The browser's Back button is the phone's back key: the page keeps one entry of its own on
  // the history to be taken back from.
  if (!scripted) {
    history.pushState({ tavrune: true }, '');
    window.addEventListener('popstate', () => {
      if (Module._tavrune_back && window.tavruneStarted) Module._tavrune_back();
      history.pushState({ tavrune: true }, '');
    });
  }

  // Audio may start only in a gesture; phones do not count touchstart (which SDL uses) as one.
  const resumeAudio = () => {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  };
  for (const ev of ['touchstart', 'touchend', 'pointerup', 'keydown'])
    document.addEventListener(ev, resumeAudio, { passive: true, capture: true });

  // The first touch asks for full screen and landscape, where the browser allows it.
  document.addEventListener('touchend', function first() {
    document.removeEventListener('touchend', first, true);
    const root = document.documentElement;
    if (!root.requestFullscreen || document.fullscreenElement) return;
    root.requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null)
      .catch(() => {});
  }, { passive: true, capture: true });
  // No long-press menu, double-tap zoom or pinch on the page.
  for (const ev of ['contextmenu', 'gesturestart', 'dblclick', 'selectstart'])
    document.addEventListener(ev, (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => { if (e.touches.length > 1) e.preventDefault(); }, { passive: false });

  if ('serviceWorker' in navigator && !scripted) {
    const hadWorker = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      // A new build took over: start it instead of this one (after storing what changed).
      if (!hadWorker) return;
      sync();
      location.reload();
    });
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('tavrune: no offline copy:', e));
  }

  const script = document.createElement('script');
  script.src = 'tavrune.js';
  script.onerror = () => problem('Tavrune could not be loaded. Check the connection and reload the page.');
  document.body.appendChild(script);
})();
