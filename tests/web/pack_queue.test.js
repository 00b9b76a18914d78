// The order the page fetches art packs in, on a made-up network that hands out one chunk per tick,
// so which pack is read when is exact.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const {FivecasesPackQueue, fivecasesPacksFor} = require('../../web/pack_queue.js');

const CHUNKS = 4;
const packs = ['shared', 'case1', 'case2', 'case3'].map((name) => ({name, file: name + '.bin', size: CHUNKS}));

// reads: every chunk read, by file; onChunk(file, index) runs after each one; failing: a file
// whose second chunk fails.
function network({onChunk = () => {}, failing} = {}) {
  const reads = [];
  const download = async (file, onBytes, beforeRead) => {
    const bytes = [];
    for (let i = 0; i < CHUNKS; ++i) {
      await beforeRead();
      await new Promise((r) => setImmediate(r));
      if (file === failing && i === 1) throw new Error(file + ': connection lost');
      reads.push(file);
      bytes.push(file + '#' + i);
      onBytes(1);
      onChunk(file, i);
    }
    return bytes;
  };
  return {reads, download};
}

function queueOn(net) {
  const arrived = [];
  const queue = new FivecasesPackQueue(packs, net.download, (pack, bytes) => arrived.push({name: pack.name, bytes}));
  return {queue, arrived};
}

test('left alone, the packs come one after the other in site order, each whole and once', async () => {
  const net = network();
  const {queue, arrived} = queueOn(net);
  await queue.run();
  assert.deepEqual(arrived.map((a) => a.name), ['shared', 'case1', 'case2', 'case3']);
  assert.deepEqual(arrived[1].bytes, ['case1.bin#0', 'case1.bin#1', 'case1.bin#2', 'case1.bin#3']);
  assert.deepEqual(net.reads, packs.flatMap((p) => Array(CHUNKS).fill(p.file)));
  assert.ok(['shared', 'case3', 'somethingElse'].every((n) => queue.isIn(n)));
});

test('a case wanted while another is on the way is read first; the other holds and then ends', async () => {
  let queue;
  const seen = [];
  const net = network({
    onChunk: (file, i) => {
      if (file === 'case1.bin' && i === 1) queue.want(['shared', 'case3']);
      if (file === 'case3.bin') seen.push(queue.fraction(['shared', 'case3']));
    },
  });
  const made = queueOn(net);
  queue = made.queue;
  const running = queue.run();
  await running;
  assert.deepEqual(made.arrived.map((a) => a.name), ['shared', 'case3', 'case1', 'case2']);
  // case 1 read two chunks, then not one until case 3 was whole.
  assert.deepEqual(net.reads.slice(4, 10), ['case1.bin', 'case1.bin', 'case3.bin', 'case3.bin', 'case3.bin', 'case3.bin']);
  assert.deepEqual(made.arrived[2].bytes, ['case1.bin#0', 'case1.bin#1', 'case1.bin#2', 'case1.bin#3']);
  assert.deepEqual(seen, [5 / 8, 6 / 8, 7 / 8, 1]);
});

test('wanting a pack that is not on the way yet moves it to the front', async () => {
  const net = network();
  const {queue, arrived} = queueOn(net);
  queue.want(['case2', 'no-such-pack']);
  assert.equal(queue.isIn('case2'), false);
  assert.equal(queue.fraction(['case2', 'no-such-pack']), 0);
  await queue.run();
  assert.deepEqual(arrived.map((a) => a.name), ['case2', 'shared', 'case1', 'case3']);
  assert.equal(queue.fraction(['case2']), 1);
});

test('a pack that fails to download stops the queue with its error', async () => {
  const {queue, arrived} = queueOn(network({failing: 'case1.bin'}));
  await assert.rejects(queue.run(), /case1.bin: connection lost/);
  assert.deepEqual(arrived.map((a) => a.name), ['shared']);
  assert.equal(queue.isIn('case1'), false);
});

test('the menu and the map need nothing more; a case\'s level select, stages and the finales do', () => {
  const table = [
    ['HelloWorld', 0, []],
    ['Map_Screen', 0, []],
    ['', 0, []],  // between two screens
    ['LevelScene', 0, []],
    ['LevelScene', 3, ['shared', 'case3']],
    ['LevelScene1', 0, ['shared', 'case1']],
    ['LevelScene4_2', 0, ['shared', 'case4']],
    ['Laboratory', 0, ['shared']],
    ['Puzzle_5', 0, ['shared']],
  ];
  for (const [screen, shownCase, packs] of table) {
    assert.deepEqual(fivecasesPacksFor(screen, shownCase), packs, `${screen} showing case ${shownCase}`);
  }
});
