// The page's side of the browser backend (platform/web/page.cpp): the
// picture's pixels, the keys, the full screen, the files kept in the
// browser's storage, screen.bmp offered as a download, and the text screen
// the page shows once the program has ended. Where the picture goes on the
// stage and the pointer over it are view.js's (BrimsettView). Emscripten
// puts this file in front of its own script; Module, FS, IDBFS and ENV are
// emscripten's.
//
// What is the program's own the page says, so that every program's page
// shares this file: its title, the files kept across visits (saved.js),
// in #page the sentence data-storage-refused says when the browser keeps
// none of them and data-takes-tab="yes" when Tab moves the program's own
// keyboard focus, and the button in #ending that starts the program again.

var BrimsettPage = (() => {
  const WIDTH = 640;
  const HEIGHT = 480;
  const PLAY_FOLDER = '/play';             // the program's current directory, the data files in it
  const SAVED_FOLDER = '/saved';           // kept in IndexedDB
  const SCREEN_SHOT = 'screen.bmp';

  const page = document.getElementById('page');
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const loading = document.getElementById('loading');
  const note = document.getElementById('note');
  const ending = document.getElementById('ending');
  const textScreen = document.getElementById('text-screen');
  const context = BrimsettView.pictureContext;  // the program's 640 × 480 pixels

  let sleeper = null;         // resolves the program's wait for the page
  let frameAsked = false;
  let framesPut = 0;
  let output = '';            // what the program printed
  let shotUrl = null;         // the last screen.bmp offered

  function wake() {
    if (sleeper === null) return;
    const resume = sleeper;
    sleeper = null;
    resume();
  }

  // ---- The picture ---------------------------------------------------------------

  // Puts count rectangles of the program's picture at pixels on the canvas:
  // rects holds each as four 32-bit words, x, y, width and height. Only
  // their pixels are copied.
  function putRects(pixels, rects, count) {
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, WIDTH * HEIGHT * 4);
    const picture = new ImageData(bytes, WIDTH, HEIGHT);
    for (let i = 0; i < count; i++) {
      const [x, y, width, height] = HEAP32.subarray((rects >> 2) + i * 4, (rects >> 2) + i * 4 + 4);
      context.putImageData(picture, 0, 0, x, y, width, height);
      BrimsettView.present(pixels, x, y, width, height);
    }
    if (framesPut++ === 0) {
      loading.hidden = true;
      canvas.hidden = false;
      canvas.focus();
    }
  }

  function requestFrame() {
    if (frameAsked) return;
    frameAsked = true;
    requestAnimationFrame(() => {
      frameAsked = false;
      Module._page_animation_frame();
      wake();
    });
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
  }

  // ---- Files -------------------------------------------------------------------------

  function sayOnce(text) {
    if (!note.hidden) return;
    note.textContent = text;
    note.hidden = false;
  }

  // The kept files' saves are saved.js's (BrimsettSaved), which says so when
  // the browser refuses its storage.
  function refuseStorage() {
    const sentence = page.dataset.storageRefused;
    if (sentence) sayOnce(sentence);
  }

  function offerScreenShot() {
    const bytes = FS.readFile(PLAY_FOLDER + '/' + SCREEN_SHOT);
    if (shotUrl !== null) URL.revokeObjectURL(shotUrl);
    shotUrl = URL.createObjectURL(new Blob([bytes], {type: 'image/bmp'}));
    const link = document.createElement('a');
    link.href = shotUrl;
    link.download = SCREEN_SHOT;
    link.click();
  }

  // The program's files are its own C library's. It writes a kept file and
  // screen.bmp under other names and renames each over its file once
  // complete: the page watches those renames.
  function watchFiles() {
    const rename = FS.rename;
    FS.rename = function(oldPath, newPath) {
      rename.apply(this, arguments);
      const path = FS.lookupPath(newPath).path;
      for (const name of BrimsettSaved.kept())
        if (path === PLAY_FOLDER + '/' + name) BrimsettSaved.keep(name);
      if (path === PLAY_FOLDER + '/' + SCREEN_SHOT) offerScreenShot();
    };
  }

  // Before the program starts: the saved folder read back from IndexedDB.
  // Without IndexedDB at all the folder stays in memory (IDBFS would stop
  // the program).
  function loadSaved() {
    FS.mkdir(SAVED_FOLDER);
    if (typeof indexedDB === 'undefined') {
      BrimsettSaved.refuse();
      return;
    }
    FS.mount(IDBFS, {}, SAVED_FOLDER);
    addRunDependency('saved');
    FS.syncfs(true, (error) => {
      if (error) BrimsettSaved.refuse();
      removeRunDependency('saved');
    });
  }

  function startProgram() {
    FS.chdir(PLAY_FOLDER);
    for (const name of BrimsettSaved.kept()) {
      if (FS.analyzePath(SAVED_FOLDER + '/' + name).exists)
        FS.writeFile(name, FS.readFile(SAVED_FOLDER + '/' + name));
    }
    watchFiles();
    BrimsettView.start();
    ccall('main', 'number', [], [], {async: true}).then(end);
  }

  // ---- The end -----------------------------------------------------------------------

  function showPicture(shown) {
    if (!shown) canvas.hidden = true;
  }

  // The program has ended: its text screen in place of the picture.
  function end(status) {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    loading.hidden = true;
    canvas.hidden = true;
    stage.hidden = true;
    document.getElementById('fullscreen').hidden = true;  // nothing left to show in full
    // The box and its words only when there is something to put in it.
    const printed = output.trim() !== '';
    for (const part of ending.querySelectorAll('.printed')) part.hidden = !printed;
    textScreen.textContent = output;
    ending.hidden = false;
    ending.querySelector('button').focus();
    page.dataset.exitStatus = status;
  }

  BrimsettSaved.whenRefused(refuseStorage);
  BrimsettSaved.whenChanged(wake);  // the program shows another tab's kept file
  Module.print = (line) => {
    output += line + '\n';
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(loadSaved);
  // The toolkit's resources, brimsett.dat, lie in the play folder, where the
  // page's data puts them, for a program that names no folder of its own.
  // The C library reads its environment before the program starts.
  Module.preRun.push(() => {
    if (ENV.BRIMSETT_DATA_DIR === undefined) ENV.BRIMSETT_DATA_DIR = PLAY_FOLDER;
  });
  Module.onRuntimeInitialized = startProgram;
  // Before the first frame, a program's page (page.html.in) first looks for
  // a file of its own that did not come, and names it.
  function stopped(what) {
    const sentence = `${document.title} ${framesPut === 0 ? 'could not start' : 'stopped'}: ${what}`;
    if (framesPut === 0 && window.BrimsettStart) {
      BrimsettStart.explain(sentence);
      return;
    }
    loading.textContent = sentence;
    loading.hidden = false;
    canvas.hidden = true;
  }
  Module.onAbort = stopped;
  // An error no one catches before the first frame (the program failing as
  // it starts) ends the loading with what it says, instead of loading for
  // ever; the site's files that can't be had are the loader's to say.
  window.addEventListener('error', (event) => {
    if (framesPut === 0) stopped(event.error ? event.error.message : event.message);
  });

  // The program's keys are the program's wherever the page's focus is
  // while the picture is shown (after a click on the header, the focus is
  // the page's body), but in a field that takes text, and for Enter and
  // Space on a button, which press it.
  function keyIsPrograms(key) {
    if (canvas.hidden) return false;
    const focus = document.activeElement;
    if (focus === null) return true;
    if (focus.closest('input, textarea, select, [contenteditable]:not([contenteditable="false"])'))
      return false;
    return !((key === 'Enter' || key === ' ') && focus.closest('button, a[href], summary'));
  }

  // A program that moves its keyboard focus with Tab (text fields, check
  // boxes) takes Tab and Shift+Tab whenever it takes the other keys, so
  // that moving between its fields never sends the browser's focus off the
  // picture; the browser's own keys (F6, Ctrl+L) still leave the page.
  function tabIsPrograms() {
    return page.dataset.takesTab === 'yes';
  }

  // The full-screen button is offered only where an element can go full
  // screen: not on a phone whose browser gives full screen to videos only,
  // nor in a frame that may not.
  function offerFullscreen() {
    const button = document.getElementById('fullscreen');
    button.hidden = !(document.fullscreenEnabled === true && typeof stage.requestFullscreen === 'function');
  }

  offerFullscreen();
  // The keys go back to the game after the button, as after a click on it.
  document.getElementById('fullscreen').addEventListener('click', () => {
    toggleFullscreen();
    canvas.focus();
  });
  ending.querySelector('button').addEventListener('click', () => location.reload());

  return {
    waitForHost: () => new Promise((resolve) => {
      sleeper = resolve;
    }),
    wake,
    requestFrame,
    putRects,
    showPicture,
    toggleFullscreen,
    keyIsPrograms,
    tabIsPrograms,
    end,
    framesPut: () => framesPut,
    // True while a kept file is on its way into IndexedDB.
    saving: () => BrimsettSaved.saving(),
  };
})();
