// Starts the game: downloads the program and the art the main menu and the map need with a
// progress bar, writes that art into the game's file system, and runs the game; after its first
// frame the other packs come in the background, the shared one first, then case by case (see
// web/pack_queue.js). A screen that needs a pack not in yet holds touches behind a bar showing
// that pack's progress. site.json (written by web/make_site.py) lists every file. When everything
// is here the service worker is registered, and it keeps a copy of the whole site, so later
// visits, online or not, download nothing.
'use strict';

(async function startFivecases() {
  const fill = document.getElementById('loading-fill');
  const note = document.getElementById('loading-note');
  const fail = (message) => { note.textContent = message; console.error('fivecases: ' + message); };

  let site;
  try {
    site = await (await fetch('site.json')).json();
  } catch (e) {
    return fail('Cannot load the game: ' + e.message);
  }

  // Fetches a file from byte `from` on into sink (see web/pack_queue.js), in uncompressed bytes
  // (the sizes site.json gives), whatever the transfer encoding.
  async function download(file, from, sink, signal) {
    const response = await fetch(file, {signal, headers: from > 0 ? {Range: 'bytes=' + from + '-'} : {}});
    if (!response.ok) throw new Error(file + ': ' + response.status);
    if (from > 0 && response.status !== 206) sink.restart();
    if (!response.body || !response.body.getReader) {
      sink.chunk(new Uint8Array(await response.arrayBuffer()));
      return;
    }
    const reader = response.body.getReader();
    for (;;) {
      const {done, value} = await reader.read();
      if (done) return;
      sink.chunk(value);
    }
  }

  async function downloadWhole(file, onBytes) {
    const parts = [];
    let length = 0;
    const sink = {chunk: (part) => { parts.push(part); length += part.length; onBytes(part.length); }, restart() {}};
    await download(file, 0, sink, undefined);
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const part of parts) { bytes.set(part, at); at += part.length; }
    return bytes;
  }

  function writePack(FS, pack, bytes) {
    for (const file of pack.files) {
      const folder = file.path.substring(0, file.path.lastIndexOf('/'));
      FS.mkdirTree(folder);
      FS.writeFile(file.path, bytes.subarray(file.offset, file.offset + file.size));
    }
  }

  const startPacks = site.packs.filter((p) => p.start);
  const laterPacks = site.packs.filter((p) => !p.start);
  const total = site.program.wasm.size + site.program.js.size + startPacks.reduce((n, p) => n + p.size, 0);
  let received = 0;
  const progress = (n) => {
    received += n;
    fill.style.width = Math.min(100, Math.round((received / total) * 100)) + '%';
  };

  let wasmBinary, startBytes, store, programText;
  try {
    [wasmBinary, programText, startBytes, store] = await Promise.all([
      downloadWhole(site.program.wasm.file, progress),
      downloadWhole(site.program.js.file, progress).then((b) => new TextDecoder().decode(b)),
      Promise.all(startPacks.map((p) => downloadWhole(p.file, progress))),
      openFivecasesStore(),
    ]);
  } catch (e) {
    return fail('Cannot load the game: ' + e.message);
  }
  note.textContent = 'Starting…';

  window.fivecasesPacksInMs = {};  // when each pack was in, since the page was asked for
  startPacks.forEach((p) => { window.fivecasesPacksInMs[p.name] = performance.now(); });
  const queue = new FivecasesPackQueue(laterPacks, download, (pack, bytes) => {
    writePack(Module.FS, pack, bytes);
    window.fivecasesPacksInMs[pack.name] = performance.now();
  });
  let allIn = laterPacks.length === 0;

  // Touches wait on a screen whose pictures are not all in yet, so no stage opens with its art
  // still on the way; the player sees how far the packs it waits for are.
  function holdTouchesUntilLoaded() {
    if (allIn) return fivecasesPage.showWaiting(null);
    const screen = Module.UTF8ToString(Module._fivecases_screen());
    const needs = fivecasesPacksFor(screen, Module._fivecases_shown_case());
    queue.want(needs);
    const caseNeeded = needs.find((n) => n.startsWith('case'));
    fivecasesPage.showWaiting(needs.every((n) => queue.isIn(n)) ? null : queue.fraction(needs),
      caseNeeded ? Number(caseNeeded.slice(4)) : 0);
    setTimeout(holdTouchesUntilLoaded, 100);
  }

  async function loadTheRest() {
    try {
      await queue.run();
      allIn = true;
      window.fivecasesFullyLoadedMs = performance.now();
      if ('serviceWorker' in navigator && window.isSecureContext) {
        navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline copy:', e.message));
      }
    } catch (e) {
      fail('Part of the game did not load (' + e.message + '); reload to try again.');
      document.getElementById('loading').classList.remove('hidden');
    }
  }

  const log = (text) => {
    console.log(text);
    if (text === 'window ready' && window.fivecasesFirstFrameMs === undefined) {
      window.fivecasesFirstFrameMs = performance.now();  // since the page was asked for
      document.getElementById('loading').classList.add('hidden');
      fivecasesPage.trapBackButton(Module);
      holdTouchesUntilLoaded();
      loadTheRest();
    }
  };

  window.Module = {
    canvas: document.getElementById('canvas'),
    wasmBinary: wasmBinary.buffer,
    fivecasesStore: store,
    print: log,
    printErr: log,
    onGameEnded: () => fivecasesPage.gameEnded(),
    preRun: [() => startPacks.forEach((p, i) => writePack(Module.FS, p, startBytes[i]))],
  };
  const script = document.createElement('script');
  script.textContent = programText;
  document.body.appendChild(script);
})();
