// The order the page fetches art packs in, on a made-up network that hands out one chunk per tick,
// so which pack is read when is exact.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const {FivecasesPackQueue, fivecasesPacksFor} = require('../../web/pack_queue.js');

const CHUNKS = 4;
const names = ['shared', 'case1', 'case2', 'case3'];
const packs = names.map((name) => ({name, file: name + '.bin', size: CHUNKS}));
// Byte i of a pack's file: its number in the list times 16, plus i.
const whole = (name) => Array.from({length: CHUNKS}, (_, i) => names.indexOf(name) * 16 + i);

// reads: every chunk sent, as "file@index"; onChunk(file, index) runs after each one; failing: a
// file whose second chunk fails; ranges false: a server that always sends whole files.
function network({onChunk = () => {}, failing, ranges = true} = {}) {
  const reads = [];
  const download = async (file, from, sink, signal) => {
    if (from > 0 && !ranges) {
      sink.restart();
      from = 0;
    }
    for (let i = from; i < CHUNKS; ++i) {
      await new Promise((r) => setImmediate(r));
      if (signal && signal.aborted) throw new DOMException('stopped', 'AbortError');
      if (file === failing && i === 1) throw new Error(file + ': connection lost');
      reads.push(file + '@' + i);
      sink.chunk(Uint8Array.of(names.indexOf(file.replace('.bin', '')) * 16 + i));
      onChunk(file, i);
    }
  };
  return {reads, download};
}

function queueOn(net) {
  const arrived = [];
  const queue = new FivecasesPackQueue(packs, net.download, (pack, bytes) => arrived.push({name: pack.name, bytes: [...bytes]}));
  return {queue, arrived};
}

test('left alone, the packs come one after the other in site order, each whole and once', async () => {
  const net = network();
  const {queue, arrived} = queueOn(net);
  await queue.run();
  assert.deepEqual(arrived.map((a) => a.name), names);
  for (const a of arrived) assert.deepEqual(a.bytes, whole(a.name));
  assert.equal(net.reads.length, names.length * CHUNKS);
  assert.ok(['shared', 'case3', 'somethingElse'].every((n) => queue.isIn(n)));
});

test('a case wanted while another is on the way comes first; the other stops and goes on from where it was', async (t) => {
  for (const ranges of [true, false]) {
    await t.test(ranges ? 'a server that sends parts' : 'a server that sends only whole files', async () => {
      let queue;
      const seen = [];
      const net = network({
        ranges,
        onChunk: (file, i) => {
          if (file === 'case1.bin' && i === 1) queue.want(['shared', 'case3']);
          if (file === 'case3.bin') seen.push(queue.fraction(['shared', 'case3']));
        },
      });
      const made = queueOn(net);
      queue = made.queue;
      await queue.run();
      assert.deepEqual(made.arrived.map((a) => a.name), ['shared', 'case3', 'case1', 'case2']);
      for (const a of made.arrived) assert.deepEqual(a.bytes, whole(a.name));
      const again = ranges ? ['case1.bin@2', 'case1.bin@3'] : ['case1.bin@0', 'case1.bin@1', 'case1.bin@2', 'case1.bin@3'];
      assert.deepEqual(net.reads.slice(4), ['case1.bin@0', 'case1.bin@1', 'case3.bin@0', 'case3.bin@1', 'case3.bin@2',
        'case3.bin@3', ...again, 'case2.bin@0', 'case2.bin@1', 'case2.bin@2', 'case2.bin@3']);
      assert.deepEqual(seen, [5 / 8, 6 / 8, 7 / 8, 1]);
    });
  }
});

test('wanting a pack that is not on the way yet moves it to the front, and wanting it again changes nothing', async () => {
  const net = network();
  const {queue, arrived} = queueOn(net);
  queue.want(['case2', 'no-such-pack']);
  assert.equal(queue.isIn('case2'), false);
  assert.equal(queue.fraction(['case2', 'no-such-pack']), 0);
  const running = queue.run();
  queue.want(['case2']);
  await running;
  assert.deepEqual(arrived.map((a) => a.name), ['case2', 'shared', 'case1', 'case3']);
  assert.equal(net.reads.length, names.length * CHUNKS, 'nothing fetched twice');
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
