// The files of the play folder that the page keeps in the browser's storage
// (the game's record), shared by every tab of the site: the page's side of
// lock_dos_file and unlock_dos_file (platform/web/page_files.cpp) and of
// the renames that complete a file. Emscripten puts this file in front of
// its own script, beside glue.js; FS is emscripten's.
//
// A kept file lives in IndexedDB as IDBFS keeps the saved folder (the
// database "/saved", the store "FILE_DATA", the key "/saved/NAME", a value
// of timestamp, mode and contents), so that the page reads it back at start
// through IDBFS as before. The program saves it like this:
//  1. lock: the page takes the file's Web Lock, which every tab takes to
//     save it, opens a read-write transaction and reads the stored file into
//     the play folder, so that the program enters its score into the list
//     as it stands now, whichever tab wrote it;
//  2. the program writes the new file under another name and renames it
//     over the file: the page puts it in the same transaction, so that no
//     tab's save, not even one without the lock, comes between the read and
//     the write;
//  3. unlock: the page waits for the transaction to complete, gives the
//     lock up and tells the other tabs, which show the new file at once.
// The transaction stays open while the program works because the program
// runs on from the read's own promise, before the browser returns to its
// event loop; should it have closed all the same, the new file goes in a
// transaction of its own, still under the lock.

var BrimsettSaved = (() => {
  const DATABASE = '/saved';
  const STORE = 'FILE_DATA';
  const VERSION = 21;               // IDBFS's
  const PLAY_FOLDER = '/play';
  const SAVED_FOLDER = '/saved';
  // The play folder's files kept: the page names them, separated by spaces,
  // in its element #page's data-kept-files (the game's: "record.txt").
  const KEPT = (document.getElementById('page').dataset.keptFiles ?? '').split(/\s+/).filter(Boolean);
  const CHANNEL = 'brimsett-saved'; // the tabs' broadcasts: {name, contents, timestamp}

  let database = null;      // an open connection, or null
  let refused = false;      // the browser refused its storage
  let onRefused = () => {};
  const held = new Map();   // lock handle -> {name, release, transaction, completed, written}
  let nextHandle = 1;
  let saving = 0;           // saves not yet completed
  const changed = [];       // names other tabs changed, for the program to take
  let onChanged = () => {};
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL) : null;

  function request(operation) {
    return new Promise((resolve, reject) => {
      operation.onsuccess = () => resolve(operation.result);
      operation.onerror = (event) => {
        event.preventDefault();
        reject(operation.error);
      };
    });
  }

  // The connection, opened (and the database made, as IDBFS makes it) when
  // there is none. The browser closes it when the site's data is cleared;
  // the next save then opens a new one, and IDBFS is made to as well.
  function forget(connection) {
    if (database === connection) database = null;
    if (typeof IDBFS === 'object' && IDBFS.dbs[DATABASE] === connection) delete IDBFS.dbs[DATABASE];
  }

  async function connect() {
    if (database !== null) return database;
    const opening = indexedDB.open(DATABASE, VERSION);
    opening.onupgradeneeded = () => {
      const store = opening.result.objectStoreNames.contains(STORE)
        ? opening.transaction.objectStore(STORE) : opening.result.createObjectStore(STORE);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', {unique: false});
    };
    const connection = await request(opening);
    connection.onclose = () => forget(connection);
    connection.onversionchange = () => {
      connection.close();
      forget(connection);
    };
    database = connection;
    return connection;
  }

  // A read-write transaction on the store; a connection the browser closed
  // under the page is opened anew once.
  async function transaction() {
    for (let attempt = 0; ; ++attempt) {
      const connection = await connect();
      try {
        return connection.transaction(STORE, 'readwrite');
      } catch (error) {
        forget(connection);
        if (attempt > 0) throw error;
      }
    }
  }

  function completion(tx) {
    return new Promise((resolve) => {
      tx.oncomplete = () => resolve(true);
      tx.onabort = () => resolve(false);
    });
  }

  function refuse() {
    if (refused) return;
    refused = true;
    onRefused();
  }

  function keptName(dosPath) {
    return KEPT.includes(dosPath) ? dosPath : null;
  }

  // The play folder's copy and the saved folder's both hold the stored file,
  // the saved one with its timestamp, as IDBFS would have left them.
  function putInFolders(name, value) {
    FS.writeFile(PLAY_FOLDER + '/' + name, value.contents);
    const saved = SAVED_FOLDER + '/' + name;
    FS.writeFile(saved, value.contents);
    FS.utime(saved, value.timestamp.getTime(), value.timestamp.getTime());
  }

  // Step 1. The handle, or -1 when the page can't take part (no storage):
  // the program then saves without it.
  async function lock(dosPath) {
    const name = keptName(dosPath);
    const handle = nextHandle++;
    const entry = {name, release: () => {}, transaction: null, completed: null, written: null};
    if (navigator.locks) {
      const holding = new Promise((resolve) => {
        entry.release = resolve;
      });
      await new Promise((granted) => {
        navigator.locks.request(CHANNEL + ':' + dosPath, () => {
          granted();
          return holding;
        }).catch(() => granted());
      });
    }
    held.set(handle, entry);
    if (name === null || refused) return handle;
    try {
      const tx = await transaction();
      entry.completed = completion(tx);
      const stored = await request(tx.objectStore(STORE).get(SAVED_FOLDER + '/' + name));
      entry.transaction = tx;
      if (stored && stored.contents) putInFolders(name, stored);
    } catch (error) {
      entry.transaction = null;  // the file goes in a transaction of its own
    }
    return handle;
  }

  // Step 2: the program renamed a complete file over dosPath.
  function keep(dosPath) {
    const name = keptName(dosPath);
    if (name === null) return;
    const value = {
      timestamp: new Date(),
      mode: FS.stat(PLAY_FOLDER + '/' + name).mode,
      contents: FS.readFile(PLAY_FOLDER + '/' + name),
    };
    putInFolders(name, value);
    const entry = [...held.values()].find((each) => each.name === name);
    if (entry === undefined) {
      store(name, value);
      return;
    }
    entry.written = value;
    if (entry.transaction !== null) {
      try {
        entry.transaction.objectStore(STORE).put(value, SAVED_FOLDER + '/' + name);
        return;
      } catch (error) {
        entry.transaction = null;  // closed after all: stored at unlock
      }
    }
  }

  // A file stored in a transaction of its own; true when it completed.
  async function storeNow(name, value) {
    try {
      const tx = await transaction();
      const completed = completion(tx);
      tx.objectStore(STORE).put(value, SAVED_FOLDER + '/' + name);
      return await completed;
    } catch (error) {
      return false;
    }
  }

  async function store(name, value) {
    ++saving;
    try {
      if (await storeNow(name, value)) tell(name, value);
      else refuse();
    } finally {
      --saving;
    }
  }

  function tell(name, value) {
    if (channel !== null) channel.postMessage({name, contents: value.contents, timestamp: value.timestamp});
  }

  // Step 3.
  async function unlock(handle) {
    const entry = held.get(handle);
    if (entry === undefined) return;
    held.delete(handle);
    ++saving;
    try {
      let stored = entry.written === null;
      if (entry.completed !== null) {
        const completed = await entry.completed;
        stored = completed && (stored || entry.transaction !== null);
      }
      if (!stored && entry.written !== null) stored = await storeNow(entry.name, entry.written);
      if (entry.written !== null) {
        if (stored) tell(entry.name, entry.written);
        else refuse();
      }
    } finally {
      entry.release();
      --saving;
    }
  }

  // Another tab stored a file: it is put in the folders, and the program is
  // told in its main flow.
  if (channel !== null) {
    channel.onmessage = (event) => {
      const {name, contents, timestamp} = event.data || {};
      if (keptName(name) === null || !(contents instanceof Uint8Array) || !(timestamp instanceof Date)) return;
      putInFolders(name, {contents, timestamp});
      if (!changed.includes(name)) changed.push(name);
      onChanged();
    };
  }

  return {
    lock,
    unlock,
    keep,
    // The names of the files kept.
    kept: () => KEPT,
    // The next name another tab changed, or null.
    takeChanged: () => changed.shift() ?? null,
    whenChanged: (callback) => {
      onChanged = callback;
    },
    whenRefused: (callback) => {
      onRefused = callback;
    },
    refuse,
    refused: () => refused,
    saving: () => saving > 0,
  };
})();
