// The page's loader: it checks that the browser can run the game, takes the
// program (tarvolin.wasm) and the data package (tarvolin.data) whose
// downloads index.html started at once, shows the bytes as they come in,
// starts the script (tarvolin.js) with both handed to it, and once the game
// has all it needs keeps the site for offline play (service-worker.js).
// Whatever stops the load is said in one sentence in place of the bar.
//
// It runs from the page's head, before the page's body is read, so that
// the package is unpacked and the program compiled while the rest of the
// page comes; what it shows and the script wait for the body.
//
// The data package is the play folder's files in one gzip stream, unpacked
// here into the program's file system; tools/data_package.mjs, which makes
// it, describes its layout.
(() => {
  const body = new Promise((resolve) => {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', resolve);
    else resolve();
  });
  const element = (id) => document.getElementById(id);

  // The sizes of the files counted by the bar, written in as the site is laid out.
  const SIZES = {};

  // What each file is to a player, and the verb it takes.
  const WHAT = {
    'tarvolin.js': ["the game's script", 'is'],
    'tarvolin.wasm': ["the game's program", 'is'],
    'tarvolin.data': ["the game's pictures and font", 'are'],
  };
  const named = (name) => `${WHAT[name][0]}, ${name},`;

  // The first failure is the one said: what follows from it says less.
  let failed = false;
  function say(sentence) {
    if (failed) return;
    failed = true;
    body.then(() => {
      const loading = element('loading');
      loading.textContent = sentence;
      loading.classList.add('failed');
    });
  }

  // A failure of one of the site's files, said as a sentence that names it.
  class SiteFileError extends Error {}
  const missing = (name, response) => new SiteFileError(
    response.status === 404 || response.status === 410
      ? `Tarvolin can't start: ${named(name)} ${WHAT[name][1]} missing from the server ` +
        `(${response.status} ${response.statusText || 'Not Found'}); put every file of the site ` +
        'beside this page and reload.'
      : `Tarvolin can't start: the server would not send ${WHAT[name][0]}, ${name} ` +
        `(${response.status} ${response.statusText}); reload later, or tell the site's owner.`);
  const unreachable = (name) => new SiteFileError(
    `Tarvolin can't start: ${named(name)} could not be downloaded (the connection ` +
    'failed or something blocked it); check the network and reload.');
  const damaged = (name) => new SiteFileError(
    `Tarvolin can't start: ${named(name)} ${WHAT[name][1]} damaged or from another version of the ` +
    'site; publish every file of one build again and reload.');

  function fail(error) {
    if (error instanceof SiteFileError) say(error.message);
    else say(`Tarvolin can't start: ${error.message}`);
  }

  // ---- What the browser must offer ------------------------------------------------

  if (location.protocol === 'file:') {
    const folder = decodeURIComponent(location.pathname.replace(/[^/]*$/, ''));
    say("Tarvolin can't run from a file opened in the browser: serve its folder over HTTP, " +
        `for example with python3 -m http.server --directory '${folder}', ` +
        'then open http://localhost:8000/.');
    return;
  }
  const lacking = [];
  if (typeof WebAssembly !== 'object') lacking.push('WebAssembly');
  const probe = document.createElement('canvas');
  if (!probe.getContext || !probe.getContext('2d')) lacking.push('a 2D canvas');
  if (typeof DecompressionStream !== 'function' || typeof ReadableStream !== 'function')
    lacking.push('streams that decompress');
  if (lacking.length) {
    say(`Tarvolin needs ${lacking.join(' and ')}, which this browser does not offer.`);
    return;
  }

  // ---- The downloads and the bar ------------------------------------------------------

  const total = Object.values(SIZES).reduce((sum, size) => sum + size, 0);
  let loaded = 0;
  // Thousands apart with commas; toLocaleString would load the browser's
  // locale data in the middle of the load.
  const kilobytes = (bytes) => String(Math.round(bytes / 1000)).replace(/\B(?=(\d{3})+$)/g, ',');

  function showProgress() {
    const bar = element('progress');
    const counted = element('progress-bytes');
    if (failed || !bar || !counted) return;
    bar.hidden = false;
    counted.hidden = false;
    bar.max = total;
    bar.value = Math.min(loaded, total);
    counted.textContent = `${kilobytes(loaded)} KB of ${kilobytes(total)} KB`;
  }

  // The body of a response passed on as it comes, each piece counted; a
  // download cut short is said as such, not as what it makes of the rest.
  const cut = {};
  function counting(body, name) {
    const reader = body.getReader();
    return new ReadableStream({
      async pull(controller) {
        let piece;
        try {
          piece = await reader.read();
        } catch {
          cut[name] = unreachable(name);
          controller.error(cut[name]);
          return;
        }
        if (piece.done) {
          controller.close();
          return;
        }
        loaded += piece.value.byteLength;
        showProgress();
        controller.enqueue(piece.value);
      },
      cancel: (reason) => reader.cancel(reason),
    });
  }

  // The same request as index.html's preload, so that its download is used.
  async function download(name) {
    let response;
    try {
      response = await fetch(name, {credentials: 'same-origin'});
    } catch {
      throw unreachable(name);
    }
    if (!response.ok) throw missing(name, response);
    return counting(response.body, name);
  }

  // The program compiled as it downloads, before the script that runs it has come.
  const program = download('tarvolin.wasm').then((body) => WebAssembly.compileStreaming(
    new Response(body, {headers: {'Content-Type': 'application/wasm'}})).catch(() => {
    throw cut['tarvolin.wasm'] ?? damaged('tarvolin.wasm');
  }));
  const data = download('tarvolin.data').then(unpack);
  program.catch(fail);
  data.catch(fail);
  let compiled;
  const programReady = new Promise((resolve) => {
    compiled = resolve;
  });
  body.then(showProgress);

  async function unpack(body) {
    let bytes;
    try {
      bytes = new Uint8Array(
        await new Response(body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer());
    } catch {
      throw cut['tarvolin.data'] ?? damaged('tarvolin.data');
    }
    const view = new DataView(bytes.buffer);
    let files;
    try {
      const length = view.getUint32(0, true);
      const entries = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + length)));
      let at = 4 + length;
      const take = (size) => bytes.subarray(at, (at += size));
      files = entries.map(([path, size, text, bitmaps]) =>
        [path, text === undefined ? take(size) : joinFont(take(text), take(bitmaps), size)]);
      if (at !== bytes.length) throw new Error('sizes disagree');
    } catch {
      throw damaged('tarvolin.data');
    }
    return files;
  }

  // A font the package split in two, written out again: in its text each row
  // of a glyph's BITMAP is the number of bytes in the row, which come in
  // order from bitmaps and are written in upper-case hexadecimal.
  const encoded = (word) => new TextEncoder().encode(word);
  const BITMAP = encoded('BITMAP');
  const ENDCHAR = encoded('ENDCHAR');
  const HEX = encoded('0123456789ABCDEF');
  const NEWLINE = 10;
  function same(text, start, end, word) {
    if (end - start !== word.length) return false;
    for (let i = 0; i < word.length; ++i)
      if (text[start + i] !== word[i]) return false;
    return true;
  }

  function joinFont(text, bitmaps, size) {
    const font = new Uint8Array(size);
    let written = 0;
    let taken = 0;
    let inBitmap = false;
    for (let start = 0; start < text.length;) {
      const first = text[start];
      // A row: one digit, then the end of the line.
      if (inBitmap && first > 0x30 && first <= 0x39 && text[start + 1] === NEWLINE) {
        for (let count = first - 0x30; count > 0; --count) {
          const byte = bitmaps[taken++];
          font[written++] = HEX[byte >> 4];
          font[written++] = HEX[byte & 15];
        }
        font[written++] = NEWLINE;
        start += 2;
        continue;
      }
      let end = text.indexOf(NEWLINE, start);
      if (end < 0) end = text.length;
      inBitmap = inBitmap ? !same(text, start, end, ENDCHAR) : same(text, start, end, BITMAP);
      for (let at = start; at < end; ++at) font[written++] = text[at];
      if (end < text.length) font[written++] = NEWLINE;
      start = end + 1;
    }
    if (written !== size || taken !== bitmaps.length) throw new Error('the font does not add up');
    return font;
  }

  // ---- The script, and what it is handed ------------------------------------------------

  // The program, compiled, with what the script gives it.
  function instantiateWasm(imports, receive) {
    program
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => {
        receive(instance, module);
        compiled();
      }, () => {
        throw damaged('tarvolin.wasm');
      }))
      .catch(fail);
    return {};
  }

  // Before the program starts: the data files in its file system.
  function placeData() {
    addRunDependency('tarvolin.data');
    data.then((files) => {
      const made = new Set();
      for (const [path, bytes] of files) {
        const folder = path.replace(/\/[^/]*$/, '');
        if (!made.has(folder)) FS.mkdirTree(folder);
        made.add(folder);
        FS.writeFile(path, bytes);
      }
      removeRunDependency('tarvolin.data');
    }, fail);
  }

  window.Module = {instantiateWasm, preRun: [placeData]};

  // A script that did not come is missing (the server answers 404), blocked
  // (the server sends it, the browser refused it), or out of reach.
  function scriptFailed() {
    fetch('tarvolin.js', {method: 'HEAD', cache: 'no-store'}).then((response) => {
      if (!response.ok) throw missing('tarvolin.js', response);
      throw new SiteFileError(
        "Tarvolin can't start: this browser blocked the game's script, tarvolin.js (an " +
        'extension or a filter may stop it); allow it for this site and reload.');
    }, () => {
      throw unreachable('tarvolin.js');
    }).catch(fail);
  }

  // The script finds the page's elements as it starts.
  body.then(() => {
    const script = document.createElement('script');
    script.src = 'tarvolin.js';
    script.addEventListener('error', scriptFailed);
    document.body.appendChild(script);
  });

  // ---- Offline ------------------------------------------------------------------------

  // Once the page has all it needs, the service worker keeps the same files
  // (taken from the browser's cache, not downloaded again). Browsers offer
  // it only on HTTPS and on this machine's own address.
  Promise.all([programReady, data, new Promise((resolve) => window.addEventListener('load', resolve))])
    .then(() => {
      if ('serviceWorker' in navigator && window.isSecureContext)
        navigator.serviceWorker.register('service-worker.js').catch(() => {});
    }, () => {});
})();
