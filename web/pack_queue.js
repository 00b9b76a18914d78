// Fetches the art packs that come after the first frame, one at a time, in the order site.json
// lists them. The screen the player is on may want some of them now (want()): those move to the
// front of the queue, and a pack already on the way that is not wanted stops being read until the
// wanted ones are in, so the connection serves what the player waits for.
'use strict';

class FivecasesPackQueue {
  // packs: site.json's entries, in fetch order. download(file, onBytes, beforeRead) returns the
  // file's bytes, calling onBytes(n) as they come and awaiting beforeRead() before each read.
  // arrived(pack, bytes) takes each pack as it is in.
  constructor(packs, download, arrived) {
    this.download = download;
    this.arrived = arrived;
    this.waiting = packs.slice();
    this.sizes = new Map(packs.map((p) => [p.name, p.size]));
    this.received = new Map(packs.map((p) => [p.name, 0]));
    this.done = new Set();
    this.wanted = [];
    this.whenAllIn = null;
  }

  // Runs the queue to its end; rejects with the first download that fails.
  async run() {
    while (this.waiting.length > 0) await this.fetchPack(this.waiting.shift());
  }

  // The packs the player's screen needs, most urgent first; replaces what was wanted before.
  want(names) {
    this.wanted = names.filter((n) => this.sizes.has(n));
    const wanted = this.waiting.filter((p) => this.wanted.includes(p.name));
    wanted.sort((a, b) => this.wanted.indexOf(a.name) - this.wanted.indexOf(b.name));
    this.waiting = wanted.concat(this.waiting.filter((p) => !this.wanted.includes(p.name)));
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
    const beforeRead = () => (this.wanted.includes(pack.name) ? null : this.fetchWanted());
    const bytes = await this.download(pack.file, (n) => this.received.set(pack.name, this.received.get(pack.name) + n),
      beforeRead);
    this.done.add(pack.name);
    this.arrived(pack, bytes);
  }

  // The wanted packs still waiting, one after the other; the caller's own download holds still
  // meanwhile.
  async fetchWanted() {
    for (;;) {
      const next = this.waiting.find((p) => this.wanted.includes(p.name));
      if (!next) return;
      this.waiting.splice(this.waiting.indexOf(next), 1);
      await this.fetchPack(next);
    }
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
