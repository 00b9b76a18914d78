// The game's key-value store on IndexedDB. openFivecasesStore() reads every stored value before the
// game starts; the game then reads from memory and hands each write to put(), which commits it in
// its own transaction at once. A browser that refuses IndexedDB (private browsing, storage turned
// off) gets a store in memory whose `problem` says why; the game logs that once.
'use strict';

function openFivecasesStore() {
  const store = {
    values: new Map(),
    problem: '',
    db: null,
    writeFailed: false,
    dump() {
      let text = '';
      for (const [key, value] of this.values) text += key + '\t' + value + '\n';
      return text;
    },
    put(key, value) {
      this.values.set(key, value);
      if (!this.db) return;
      try {
        const tx = this.db.transaction('values', 'readwrite', {durability: 'strict'});
        tx.objectStore('values').put(value, key);
        tx.onerror = () => this.reportWriteFailure(tx.error);
        if (tx.commit) tx.commit();
      } catch (e) {
        this.reportWriteFailure(e);
      }
    },
    reportWriteFailure(error) {
      if (this.writeFailed) return;
      this.writeFailed = true;
      console.warn('store: a write did not reach IndexedDB:', error && error.message);
    },
  };
  const inMemory = (why) => { store.problem = why; store.db = null; return store; };

  return new Promise((resolve) => {
    let request;
    try {
      if (!self.indexedDB) return resolve(inMemory('no IndexedDB'));
      request = indexedDB.open('fivecases', 1);
    } catch (e) {
      return resolve(inMemory(e.message || 'IndexedDB refused'));
    }
    // Some private modes never answer instead of failing.
    const timer = setTimeout(() => resolve(inMemory('IndexedDB did not answer')), 4000);
    request.onupgradeneeded = () => request.result.createObjectStore('values');
    request.onerror = () => { clearTimeout(timer); resolve(inMemory((request.error && request.error.message) || 'IndexedDB refused')); };
    request.onsuccess = () => {
      const db = request.result;
      try {
        const tx = db.transaction('values', 'readonly');
        const values = tx.objectStore('values');
        const keys = values.getAllKeys();
        const all = values.getAll();
        tx.oncomplete = () => {
          clearTimeout(timer);
          keys.result.forEach((key, i) => {
            if (typeof key === 'string' && Number.isInteger(all.result[i])) store.values.set(key, all.result[i]);
          });
          store.db = db;
          resolve(store);
        };
        tx.onerror = () => { clearTimeout(timer); resolve(inMemory('IndexedDB cannot be read')); };
      } catch (e) {
        clearTimeout(timer);
        resolve(inMemory(e.message || 'IndexedDB cannot be read'));
      }
    };
  });
}
