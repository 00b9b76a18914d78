// Fetches the art packs that come after the first frame, one at a time, in the order site.json
// lists them. The screen the player is on may want some of them now (want()): those move to the
// front of the queue, and a pack already on the way that is not wanted is stopped, so the whole
// connection serves what the player waits for; it goes on later from the byte it stopped at
// (a server that cannot send part of a file sends it again whole).
'use strict';

class FivecasesPackQueue {
  // packs: site.json's entries, in fetch order. download(file, from, sink, signal) fetches the file
  // from byte `from` on, handing each chunk to sink.chunk(bytes), calling sink.restart() if the
  // server sends the whole file instead, and stopping with an AbortError when signal is aborted.
  // arrived(pack, bytes) takes each pack as it is in.
  constructor(packs, download, arrived) {
    this.download = download;
    this.arrived = arrived;
    this.waiting = packs.slice();
    this.sizes = new Map(packs.map((p) => [p.name, p.size]));
    this.parts = new Map(packs.map((p) => [p.name, []]));
    this.received = new Map(packs.map((p) => [p.name, 0]));
    this.done = new Set();
    this.wanted = [];
    this.current = null;  // {pack, stop: AbortController}
  }

  // Runs the queue to its end; rejects with the first download that fails.
  async run() {
    while (this.waiting.length > 0) await this.fetchPack(this.waiting.shift());
  }

  // The packs the player's screen needs, most urgent first; replaces what was wanted before.
  want(names) {
    this.wanted = names.filter((n) => this.sizes.has(n));
    const isWanted = (p) => this.wanted.includes(p.name);
    const wanted = this.waiting.filter(isWanted);
    wanted.sort((a, b) => this.wanted.indexOf(a.name) - this.wanted.indexOf(b.name));
    this.waiting = wanted.concat(this.waiting.filter((p) => !isWanted(p)));
    if (wanted.length > 0 && this.current && !isWanted(this.current.pack)) {
      // Back in line right behind the wanted ones.
      this.waiting.splice(wanted.length, 0, this.current.pack);
      this.current.stop.abort();
      this.current = null;
    }
  }

  isIn(name) {
    return this.done.has(name) || !this.sizes.has(name);
  }

  // How much of these packs is in, 0 … 1 (1 for none).
  fraction(names) {
    const known = names.filter((n) => this.sizes.has(n));
    const total = known.reduce((n, name) => n + this.sizes.get(name), 0);
    const received = known.reduce((n, name) => n + Math.min(this.received.get(name), this.sizes.get(name)), 0);
    return total === 0 ? 1 : received / total;
  }

  async fetchPack(pack) {
    const stop = new AbortController();
    this.current = {pack, stop};
    const parts = this.parts.get(pack.name);
    const sink = {
      chunk: (bytes) => {
        parts.push(bytes);
        this.received.set(pack.name, this.received.get(pack.name) + bytes.length);
      },
      restart: () => {
        parts.length = 0;
        this.received.set(pack.name, 0);
      },
    };
    try {
      await this.download(pack.file, this.received.get(pack.name), sink, stop.signal);
    } catch (e) {
      if (stop.signal.aborted) return;  // stopped for a wanted pack; it is back in the queue
      throw e;
    } finally {
      if (this.current && this.current.stop === stop) this.current = null;
    }
    const bytes = new Uint8Array(this.received.get(pack.name));
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    this.parts.set(pack.name, []);
    this.done.add(pack.name);
    this.arrived(pack, bytes);
  }
}

// Which packs a screen needs before it may be touched: a case's level select and stages need that
// case's pack, and every stage and finale shares the "shared" pack. The main menu and the map need
// only what came before the first frame.
function fivecasesPacksFor(screen, shownCase) {
  if (screen === '' || screen === 'HelloWorld' || screen === 'Map_Screen') return [];
  if (screen === 'LevelScene') return shownCase > 0 ? ['shared', 'case' + shownCase] : [];
  const stage = /^LevelScene(\d+)(_\d+)?$/.exec(screen);
  if (stage) return ['shared', 'case' + stage[1]];
  return ['shared'];
}

if (typeof module !== 'undefined') module.exports = {FivecasesPackQueue, fivecasesPacksFor};
