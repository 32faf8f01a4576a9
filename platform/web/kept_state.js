// The state a program keeps over a reload or a discarded tab
// (platform/kept_state.h), for the browser backend's kept_state.cpp.
// Emscripten puts this file in front of its own script, beside glue.js.
//
// It lives in the page's localStorage, not in IndexedDB with the record:
// localStorage writes at once, so what the program kept is there when the
// call returns, and a tab discarded or reloaded right after a move has it;
// a write to IndexedDB finishes only later, and a reload in between loses
// it. It holds a few hundred bytes, far inside what any browser allows.
//
// One site folder is one program: the key names the folder the page is in,
// so that two programs served from one site keep their states apart. Tabs
// of one program share it, as they share the record: the next load brings
// back what the tab that changed it last kept.

var BrimsettKeptState = (() => {
  const key = 'brimsett kept state ' + new URL('.', location.href).pathname;

  // Each byte is one character of code 0 to 255, so that a kept text reads
  // as itself in the browser's tools.
  function keep(bytes) {
    try {
      if (bytes.length === 0) {
        localStorage.removeItem(key);
      } else {
        localStorage.setItem(key, String.fromCharCode.apply(null, bytes));
      }
    } catch (refused) {
      // No storage for this page (refused, or full): nothing is kept. The
      // page tells of refused storage with the record; the game goes on.
    }
  }

  // The kept bytes, or null when nothing usable is kept: a character beyond
  // 255 was not put there by keep.
  function read() {
    let text = null;
    try {
      text = localStorage.getItem(key);
    } catch (refused) {
      return null;
    }
    if (text === null) return null;
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) {
      const code = text.charCodeAt(i);
      if (code > 255) return null;
      bytes[i] = code;
    }
    return bytes;
  }

  return {keep, read};
})();
