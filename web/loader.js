// Starts the game: downloads the program and the art the main menu needs with a progress bar,
// writes that art into the game's file system, and runs the game; after its first frame the rest
// of the art comes in the background. site.json (written by web/make_site.py) lists every file.
// When everything is here the service worker is registered, and it keeps a copy of the whole site,
// so later visits, online or not, download nothing.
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

  // Downloads one file as bytes, reporting progress in uncompressed bytes (the sizes site.json
  // gives), whatever the transfer encoding.
  async function download(file, onBytes) {
    const response = await fetch(file);
    if (!response.ok) throw new Error(file + ': ' + response.status);
    if (!response.body || !response.body.getReader) {
      const bytes = new Uint8Array(await response.arrayBuffer());
      onBytes(bytes.length);
      return bytes;
    }
    const reader = response.body.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      parts.push(value);
      length += value.length;
      onBytes(value.length);
    }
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
      download(site.program.wasm.file, progress),
      download(site.program.js.file, progress).then((b) => new TextDecoder().decode(b)),
      Promise.all(startPacks.map((p) => download(p.file, progress))),
      openFivecasesStore(),
    ]);
  } catch (e) {
    return fail('Cannot load the game: ' + e.message);
  }
  note.textContent = 'Starting…';

  let laterDone = laterPacks.length === 0;
  let laterReceived = 0;
  const laterTotal = laterPacks.reduce((n, p) => n + p.size, 0);

  // Touches wait on every screen past the main menu until the rest of the art is in, so no stage
  // opens with its pictures still on the way; the player sees how far it is.
  function holdTouchesUntilLoaded() {
    if (laterDone) return fivecasesPage.showWaiting(null);
    const screen = Module.UTF8ToString(Module._fivecases_screen());
    fivecasesPage.showWaiting(screen === 'HelloWorld' ? null : laterReceived / laterTotal);
    setTimeout(holdTouchesUntilLoaded, 150);
  }

  async function loadTheRest() {
    try {
      for (const pack of laterPacks) {
        const bytes = await download(pack.file, (n) => { laterReceived += n; });
        writePack(Module.FS, pack, bytes);
      }
      laterDone = true;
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
