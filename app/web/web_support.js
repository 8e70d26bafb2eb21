// The browser side of the game, run before the program starts (--pre-js): the saves kept in
// IndexedDB, the first touch that lets sound play, and the page's visibility.
//
// Saves: the preference store's folder lives in memory while the game runs. Before the program
// starts, the files last stored are read from IndexedDB into it (a run dependency holds main()
// back until then). After a frame in which SQLite synced a file, the program asks for the folder
// to be stored again: one IndexedDB transaction holding every file of the folder, read in one go
// so the copy is consistent. Requests coalesce (a short quiet time, at most a second), never two
// transactions are in flight, and a hidden or closed page stores at once. A write counts as stored
// only once the transaction holding it has completed: `stored` reaches the write's number then.
'use strict';

Module['kavroSaves'] = (function () {
  const kDatabase = 'kavro';
  const kTable = 'folders';
  const kQuietMs = 250;
  const kLongestWaitMs = 1000;
  const kRetryMs = 2000;
  const saves = {
    folder: '/save',
    written: 0,     // SQLite syncs seen so far
    stored: 0,      // the latest of them that a completed transaction holds
    inFlight: false,
    flushWanted: false,
    failures: 0,
    lastError: '',
    firstPendingAt: 0,
    timer: 0,
    db: null,
  };

  function openDatabase() {
    return new Promise(function (resolve, reject) {
      if (typeof indexedDB === 'undefined') return reject(new Error('no IndexedDB in this browser'));
      const request = indexedDB.open(kDatabase, 1);
      request.onupgradeneeded = function () { request.result.createObjectStore(kTable); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  }

  function readFolder() {
    const files = {};
    for (const name of FS.readdir(saves.folder)) {
      if (name === '.' || name === '..') continue;
      const path = saves.folder + '/' + name;
      if (FS.isFile(FS.stat(path).mode)) files[name] = FS.readFile(path);
    }
    return files;
  }

  function store() {
    saves.timer = 0;
    if (saves.inFlight || saves.stored >= saves.written || !saves.db) return;
    const number = saves.written;
    const files = readFolder();
    saves.inFlight = true;
    saves.flushWanted = false;
    saves.firstPendingAt = 0;
    let transaction;
    try {
      transaction = saves.db.transaction(kTable, 'readwrite');
      transaction.objectStore(kTable).put(files, saves.folder);
    } catch (e) {
      finished(number, e);
      return;
    }
    transaction.oncomplete = function () { finished(number, null); };
    transaction.onabort = transaction.onerror = function () {
      finished(number, transaction.error || new Error('the transaction was aborted'));
    };
  }

  function finished(number, error) {
    saves.inFlight = false;
    if (error) {
      saves.failures++;
      saves.lastError = String(error && error.message || error);
      console.warn('[SaveSync] storing the saves failed: ' + saves.lastError);
      schedule(kRetryMs);
      return;
    }
    saves.stored = number;
    if (saves.written > saves.stored) schedule(saves.flushWanted ? 0 : kQuietMs);
  }

  function schedule(delay) {
    if (saves.timer) clearTimeout(saves.timer);
    saves.timer = setTimeout(store, delay);
  }

  // The program's word that SQLite has synced `count` times in all.
  saves.request = function (count) {
    if (count <= saves.written) return;
    saves.written = count;
    const now = Date.now();
    if (!saves.firstPendingAt) saves.firstPendingAt = now;
    const waited = now - saves.firstPendingAt;
    schedule(Math.max(0, Math.min(kQuietMs, kLongestWaitMs - waited)));
  };

  // Stores now (the page is being hidden or closed); an in-flight store is followed at once.
  saves.flush = function () {
    if (saves.timer) clearTimeout(saves.timer);
    saves.timer = 0;
    saves.flushWanted = saves.inFlight;
    store();
  };

  saves.state = function () {
    return { written: saves.written, stored: saves.stored, inFlight: saves.inFlight,
             failures: saves.failures, lastError: saves.lastError };
  };

  saves.load = function () {
    FS.mkdirTree(saves.folder);
    addRunDependency('kavro-saves');
    openDatabase().then(function (db) {
      saves.db = db;
      return new Promise(function (resolve, reject) {
        const request = db.transaction(kTable, 'readonly').objectStore(kTable).get(saves.folder);
        request.onsuccess = function () { resolve(request.result); };
        request.onerror = function () { reject(request.error); };
      });
    }).then(function (files) {
      for (const name in files || {}) FS.writeFile(saves.folder + '/' + name, files[name]);
    }).catch(function (e) {
      saves.lastError = String(e && e.message || e);
      console.warn('[SaveSync] the stored saves cannot be read: ' + saves.lastError);
    }).finally(function () {
      removeRunDependency('kavro-saves');
    });
  };

  return saves;
})();

// A measuring run (?measure) keeps nothing: its folder is never loaded or stored.
if (!/[?&]measure\b/.test(location.search)) {
  Module['preRun'] = (Module['preRun'] || []).concat([function () { Module['kavroSaves'].load(); }]);
}

// Browsers let a page make sound only after the player has touched it. SDL resumes its audio
// context on that touch too; the game's own listener is here so the first tap, the one that
// starts the level, is the one that starts the sound whichever order the listeners run in.
Module['kavroAudio'] = {
  touched: false,
  state: function () {
    const context = Module['SDL2'] && Module['SDL2'].audioContext;
    return context ? context.state : 'none';
  },
};
// SDL's audio code hands its new context to this helper of later Emscripten releases, which this
// one lacks. Sound waits for the first touch on every browser, also on those that would let it
// play before: a context made earlier is held until that touch, a later one starts at once.
function autoResumeAudioContext(context) {
  if (!Module['kavroAudio'].touched || document.hidden) context.suspend();
  else if (context.state === 'suspended') context.resume();
}
(function () {
  const events = ['touchend', 'pointerup', 'mousedown', 'keydown'];
  function firstTouch() {
    Module['kavroAudio'].touched = true;
    const context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (context && context.state === 'suspended' && !document.hidden) context.resume();
    for (const e of events) document.removeEventListener(e, firstTouch, true);
  }
  for (const e of events) document.addEventListener(e, firstTouch, true);
})();

// Hidden: the game pauses, sound stops and the saves are stored; shown again: both go on.
(function () {
  function hidden(isHidden) {
    if (Module['_kavro_web_visibility']) Module['_kavro_web_visibility'](isHidden ? 1 : 0);
    const context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (context) {
      if (isHidden && context.state === 'running') context.suspend();
      else if (!isHidden && context.state === 'suspended' && Module['kavroAudio'].touched) {
        context.resume();
      }
    }
    if (isHidden) Module['kavroSaves'].flush();
  }
  document.addEventListener('visibilitychange', function () { hidden(document.hidden); });
  window.addEventListener('pagehide', function () { hidden(true); });
  window.addEventListener('pageshow', function (e) { if (e.persisted) hidden(false); });
})();

// A browser may clear storage it was not asked to keep. The game asks; when the browser says no,
// the player is told once (the page remembers that it told).
Module['onRuntimeInitialized'] = function () {
  if (/[?&]measure\b/.test(location.search)) return;
  if (!navigator.storage || !navigator.storage.persist) return;
  navigator.storage.persisted().then(function (already) {
    return already || navigator.storage.persist();
  }).then(function (granted) {
    Module['kavroSaves'].persistent = granted;
    const told = 'kavro.persistRefusedTold';
    if (granted || localStorage.getItem(told)) return;
    localStorage.setItem(told, '1');
    Module.ccall('kavro_web_notice', null, ['string'],
                 ['This browser may clear your progress: it did not agree to keep the game\'s storage.']);
  }).catch(function (e) { console.warn('[SaveSync] persistent storage: ' + e); });
};
