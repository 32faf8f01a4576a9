// The browser build played in headless Chromium, as a person plays it: real
// mouse, touch and key events through the DevTools protocol, the page's
// clock fixed before its scripts run so that the deal is known. Every check
// reads the canvas and compares it with what the program on the test double
// shows for the same clock and files (play_plan, tests/packaging), through
// the colour cube's DAC levels.
//
// usage: node run.mjs SITE PLAY_PLAN PLAY_FOLDER
//   SITE         the site folder (build/web/site)
//   PLAY_PLAN    the play_plan program of a native build
//   PLAY_FOLDER  that build's play folder, the same data files the site packs
// With WEB_TEST_ONLY set, only the cases whose names it matches (a regular
// expression) run.
//
// The browser is Chromium from PATH, or the one TARVOLIN_CHROMIUM names.
import {spawnSync} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {packFiles, readFiles, unpackFiles} from '../../platform/web/tools/data_package.mjs';
import {countBytes, launchChromium, serve, serveCompressed} from './browser.mjs';

const [site, playPlan, playFolder] = process.argv.slice(2).map((name) => path.resolve(name));
if (process.argv.length !== 5) {
  console.error('usage: node run.mjs SITE PLAY_PLAN PLAY_FOLDER');
  process.exit(2);
}

const WIDTH = 640;
const HEIGHT = 480;
const CLOCK = 1700000000;             // seconds since 1970, the deal's seed
const SCREEN_SHOT_SIZE = 308118;      // the headers, 216 colours, 640 × 480 bytes
const WAIT_MS = 10000;                // for anything the page should do at once
const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true};

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvolin-web-'));

// ---- What the program on the test double shows ---------------------------------------

// Runs play_plan in a folder of links to the play folder's data, less the
// files left out and with the given record.txt, and returns its plan, its
// first screen and its standard output.
function plan({record = null, without = [], clock = CLOCK} = {}) {
  const folder = fs.mkdtempSync(path.join(work, 'plan-'));
  for (const entry of fs.readdirSync(playFolder)) {
    if (['tarvolin', 'record.txt', 'screen.bmp'].includes(entry)) continue;
    fs.symlinkSync(path.join(playFolder, entry), path.join(folder, entry));
  }
  for (const file of without) {  // a data file missing: its folder copied without it
    const [directory, name] = file.split('/');
    fs.unlinkSync(path.join(folder, directory));
    fs.mkdirSync(path.join(folder, directory));
    for (const entry of fs.readdirSync(path.join(playFolder, directory)))
      if (entry !== name)
        fs.symlinkSync(path.join(playFolder, directory, entry), path.join(folder, directory, entry));
  }
  if (record !== null) fs.writeFileSync(path.join(folder, 'record.txt'), record);
  const run = spawnSync(playPlan, [String(clock), 'first.bmp'], {cwd: folder, encoding: 'utf8'});
  if (run.error) throw run.error;
  const lines = run.stdout.split('\n').filter((line) => line).map((line) => line.split(' '));
  const numbers = (key) => lines.find((line) => line[0] === key).slice(1).map(Number);
  const shot = path.join(folder, 'first.bmp');
  return {
    status: run.status,
    output: run.stdout,
    numbers,
    all: (key) => lines.filter((line) => line[0] === key).map((line) => line.slice(1).map(Number)),
    screen: fs.existsSync(shot) ? bmpColours(fs.readFileSync(shot)) : null,
  };
}

// A colour index as the page shows it: the colour cube's register values,
// 60 − 12 × level for red, green and blue, on the 8-bit scale.
function dacColour(index) {
  const level = (value) => (value * 259 + 33) >> 6;
  const i = Math.floor(index / 36), j = Math.floor(index / 6) % 6, k = index % 6;
  return [level(60 - 12 * i), level(60 - 12 * j), level(60 - 12 * k)];
}

// The RGB of each pixel of a 640 × 480 8-bit BMP, top row first.
function bmpColours(bytes) {
  if (bytes.length !== SCREEN_SHOT_SIZE || bytes.toString('latin1', 0, 2) !== 'BM')
    throw new Error(`not a 640 × 480 screen shot: ${bytes.length} bytes`);
  const pixels = bytes.readUInt32LE(10);
  const colours = new Uint8Array(WIDTH * HEIGHT * 3);
  for (let y = 0; y < HEIGHT; ++y)
    for (let x = 0; x < WIDTH; ++x)
      colours.set(dacColour(bytes[pixels + (HEIGHT - 1 - y) * WIDTH + x]), (y * WIDTH + x) * 3);
  return colours;
}

// ---- The browser ------------------------------------------------------------------------

// The page's own clock starts at the given second, so that the program's
// calendar time, and so the deal, is known; it runs on from there.
function fixClock(clock) {
  const start = Date.now();
  const realNow = Date.now.bind(Date);
  Date.now = () => clock * 1000 + (realNow() - start);
}

// Opens the game in a page of context; returns helpers that speak in screen
// pixels. Every console error and uncaught exception is a failure, but for
// console errors that allowed matches: the browser's own word on a file a
// case keeps from the page.
async function openGame(context, url, {clock = CLOCK, touch = false, before = null, load = true,
                                       viewport = {width: 1280, height: 800},
                                       allowed = null} = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() !== 'error') return;
    const text = `${message.text()} ${message.location()?.url ?? ''}`;
    if (!allowed || !allowed.test(text)) errors.push(`console: ${text}`);
  });
  page.on('pageerror', (error) => errors.push(`page: ${error.message}`));
  await page.setViewport({...viewport, hasTouch: touch});
  await page.evaluateOnNewDocument(fixClock, clock);
  if (before) await page.evaluateOnNewDocument(before);
  const game = {
    page,
    errors,
    async load() {
      await page.goto(url);
    },
    async firstFrame() {
      await page.waitForFunction(() => window.BrimsettPage && BrimsettPage.framesPut() > 0, {timeout: WAIT_MS});
    },
    async reload() {
      await page.reload();
      await game.firstFrame();
    },
    // The client position of the middle of screen pixel (x, y).
    async at(x, y) {
      const box = await page.evaluate(() => BrimsettView.pictureBox());
      return [box.left + (x + 0.5) * box.width / WIDTH, box.top + (y + 0.5) * box.height / HEIGHT];
    },
    async click(x, y) {
      await page.mouse.click(...await game.at(x, y), {delay: 50});
    },
    async drag(x1, y1, x2, y2) {
      await page.mouse.move(...await game.at(x1, y1));
      await page.mouse.down();
      await page.mouse.move(...await game.at((x1 + x2) / 2, (y1 + y2) / 2));
      await page.mouse.move(...await game.at(x2, y2));
      await page.mouse.up();
    },
    async touchDrag(x1, y1, x2, y2) {
      await page.touchscreen.touchStart(...await game.at(x1, y1));
      await page.touchscreen.touchMove(...await game.at((x1 + x2) / 2, (y1 + y2) / 2));
      await page.touchscreen.touchMove(...await game.at(x2, y2));
      await page.touchscreen.touchEnd();
    },
    // The program's picture, 640 × 480, as the page holds it.
    async canvas() {
      const data = await page.evaluate(() => {
        const picture = BrimsettView.picture();
        return Array.from(picture.getContext('2d').getImageData(0, 0, picture.width, picture.height).data);
      });
      const colours = new Uint8Array(WIDTH * HEIGHT * 3);
      for (let i = 0; i < WIDTH * HEIGHT; ++i) colours.set(data.slice(i * 4, i * 4 + 3), i * 3);
      return colours;
    },
    // Waits until check(canvas) gives no complaint; returns the last one.
    async until(check) {
      const end = Date.now() + WAIT_MS;
      let complaint;
      do {
        complaint = check(await game.canvas());
        if (!complaint) return null;
        await new Promise((resolve) => setTimeout(resolve, 100));
      } while (Date.now() < end);
      return complaint;
    },
    // Fingers on the screen at once, moved together: each step holds the
    // client position of every finger; the first puts them down, the last
    // is where they lift.
    async fingers(steps) {
      const session = await page.createCDPSession();
      const points = (step) => step.map(([x, y], id) => ({x, y, id}));
      await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: points(steps[0])});
      for (const step of steps.slice(1))
        await session.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: points(step)});
      await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      await session.detach();
    },
    // Two fingers side by side moved by (dx, dy) CSS pixels from around (x, y).
    async pan(x, y, dx, dy) {
      const steps = [];
      for (let i = 0; i <= 8; ++i)
        steps.push([[x - 30 + dx * i / 8, y + dy * i / 8], [x + 30 + dx * i / 8, y + dy * i / 8]]);
      await game.fingers(steps);
    },
    // From now on the buttons of every pointer report the page sends the
    // game are kept, to be read with reported().
    async watchReports() {
      await page.evaluate(() => {
        window.reported = [];
        const report = Module._page_pointer_event;
        Module._page_pointer_event = (...event) => {
          window.reported.push(event[2]);
          report(...event);
        };
      });
    },
    async reported() {
      return page.evaluate(() => JSON.stringify(window.reported));
    },
    // Where the stage and the whole picture lie, CSS pixels of the client area.
    async boxes() {
      return page.evaluate(() => {
        const stage = document.getElementById('stage').getBoundingClientRect();
        return {stage: {left: stage.left, top: stage.top, right: stage.right, bottom: stage.bottom},
                picture: BrimsettView.pictureBox()};
      });
    },
    // Whether the middle of screen pixel (x, y) is on the stage, in view.
    async inView(x, y) {
      const [cx, cy] = await game.at(x, y);
      const {stage} = await game.boxes();
      return cx >= stage.left && cx < stage.right && cy >= stage.top && cy < stage.bottom;
    },
    // The shown canvas's pixels, as the device shows them, and its place.
    async shown() {
      return page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const box = canvas.getBoundingClientRect();
        const stage = document.getElementById('stage').getBoundingClientRect();
        return {
          width: canvas.width, height: canvas.height, cssWidth: box.width, cssHeight: box.height,
          stageWidth: Math.round(stage.width * devicePixelRatio), stageHeight: Math.round(stage.height * devicePixelRatio),
          data: Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data),
        };
      });
    },
    async record() {
      return page.evaluate(() => new TextDecoder().decode(FS.readFile('/play/record.txt')));
    },
  };
  if (load) await game.load();
  return game;
}

// ---- What a canvas must show ------------------------------------------------------------

function differentPixels(canvas, expected, [left, top, width, height] = [0, 0, WIDTH, HEIGHT]) {
  const wrong = [];
  for (let y = top; y < top + height; ++y)
    for (let x = left; x < left + width; ++x) {
      const at = (y * WIDTH + x) * 3;
      if (canvas[at] !== expected[at] || canvas[at + 1] !== expected[at + 1] ||
          canvas[at + 2] !== expected[at + 2])
        wrong.push(`(${x}, ${y}) shows ${canvas.slice(at, at + 3).join(',')}, ` +
                   `not ${expected.slice(at, at + 3).join(',')}`);
    }
  return wrong.length ? `${wrong.length} pixels differ, first ${wrong[0]}` : null;
}

// The squares whose middles don't show the board the plan gives after that
// many moves, but for the one whose middle the pointer covers.
function wrongSquares(canvas, thePlan, moves, pointer = [-1, -1]) {
  const middle = new Map(thePlan.all('picture').map(([code, index]) => [code, index]));
  const wrong = [];
  for (const [after, x, y, code] of thePlan.all('cell')) {
    if (after !== moves || (x === pointer[0] && y === pointer[1])) continue;
    const want = dacColour(middle.get(code));
    const at = (y * WIDTH + x) * 3;
    if (want.some((value, i) => canvas[at + i] !== value)) wrong.push(`(${x}, ${y}) is not ${code}`);
  }
  return wrong.length ? `${wrong.length} squares differ: ${wrong.join('; ')}` : null;
}

// ---- The site as a server sends it --------------------------------------------------------

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Until the page's service worker is active and answers the page's requests.
async function serviceWorkerKeeps(page) {
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration?.active?.state === 'activated' && navigator.serviceWorker.controller !== null;
  }, {timeout: WAIT_MS, polling: 100});
}

// The names of the site's caches, as the page sees them.
const cacheNames = (page) => page.evaluate(() => caches.keys());

// A copy of the site, laid out again from a copy of the page's files that
// changed sets apart: a new version of the site as a publisher would put it
// on the server.
function publishAgain(folder, changed) {
  const page = fs.mkdtempSync(path.join(work, 'page-'));
  const sources = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../platform/web');
  for (const name of fs.readdirSync(path.join(sources, 'site')))
    fs.copyFileSync(path.join(sources, 'site', name), path.join(page, name));
  changed(page);
  const run = spawnSync(process.execPath, [path.join(sources, 'tools/lay_out_site.mjs'), folder, page,
                                           playFolder, path.join(playFolder, '../packaging/icons'),
                                           path.join(sources, '../../docs/screenshot.png')],
                        {encoding: 'utf8'});
  if (run.status !== 0) throw new Error(`the site could not be laid out again: ${run.stderr}`);
}

// The data files that the program's file system in page does not hold as
// the play folder does, or null.
async function filesNotWhole(page) {
  const digest = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
  const expected = readFiles(playFolder, ['brimsett.dat', 'cell', 'help', 'next.bmp'], '/play')
    .map(([name, bytes]) => [name, digest(bytes)]);
  const found = await page.evaluate(async (names) => {
    const hex = (buffer) => [...new Uint8Array(buffer)].map((byte) => byte.toString(16).padStart(2, '0')).join('');
    return Promise.all(names.map(async (name) => (FS.analyzePath(name).exists
      ? hex(await crypto.subtle.digest('SHA-256', FS.readFile(name))) : 'missing')));
  }, expected.map(([name]) => name));
  const wrong = expected.filter(([, sum], i) => found[i] !== sum).map(([name]) => name);
  return wrong.length ? `${wrong.length} data files differ: ${wrong.join(', ')}` : null;
}

// Whether the browser would install the page of game, and what the page
// tells a link's preview: a complaint, or null.
async function installs(game) {
  await game.firstFrame();
  await serviceWorkerKeeps(game.page);
  const session = await game.page.createCDPSession();
  const {errors} = await session.send('Page.getAppManifest');
  if (errors.length) return `the manifest: ${errors.map((error) => error.message).join('; ')}`;
  const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length)
    return `not installable: ${installabilityErrors.map((error) => error.errorId).join(', ')}`;
  const shown = await game.page.evaluate(async () => {
    const size = async (address) => {
      const response = await fetch(address);
      if (!response.ok) return `${address}: ${response.status}`;
      const picture = await createImageBitmap(await response.blob());
      return `${picture.width}x${picture.height}`;
    };
    const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    const icons = await Promise.all(manifest.icons.map(async (icon) =>
      [icon.sizes, await size(new URL(icon.src, document.baseURI))]));
    return {
      icons,
      favicon: await size(document.querySelector('link[rel=icon]').href),
      description: document.querySelector('meta[name=description]')?.content ?? '',
      preview: await size(new URL(document.querySelector('meta[property="og:image"]').content,
                               document.baseURI)),
    };
  });
  const wrong = shown.icons.filter(([sizes, size]) => sizes !== size);
  if (wrong.length) return `icons of other sizes than they say: ${JSON.stringify(wrong)}`;
  if (shown.favicon !== '32x32') return `the favicon: ${shown.favicon}`;
  if (shown.preview !== '640x480') return `the preview: ${shown.preview}`;
  return /puzzle game/.test(shown.description) ? null : `the description: "${shown.description}"`;
}

// ---- Games played to their end -------------------------------------------------------

// Plays the plan's game on the page to its end (raising the game window
// first, unless told not to).
async function playToTheEnd(game, thePlan, raise = true) {
  if (raise) await game.click(...thePlan.numbers('raise'));
  for (const drag of thePlan.all('drag')) await game.drag(...drag);
  await game.page.mouse.move(...await game.at(WIDTH - 1, HEIGHT - 1));
}

// The record as the browser stores it, read from IndexedDB as IDBFS keeps
// it, once it holds what is expected, or as it stands when it does not
// within the time allowed.
async function storedRecord(game, expected) {
  const end = Date.now() + WAIT_MS;
  let stored;
  do {
    await new Promise((resolve) => setTimeout(resolve, 100));
    stored = await game.page.evaluate(() => new Promise((resolve, reject) => {
      const opening = indexedDB.open('/saved');
      opening.onerror = () => reject(opening.error);
      opening.onsuccess = () => {
        const connection = opening.result;
        if (!connection.objectStoreNames.contains('FILE_DATA')) {
          connection.close();
          return resolve('');
        }
        const reading = connection.transaction('FILE_DATA').objectStore('FILE_DATA').get('/saved/record.txt');
        reading.onsuccess = () => {
          connection.close();
          resolve(reading.result ? new TextDecoder().decode(reading.result.contents) : '');
        };
        reading.onerror = () => reject(reading.error);
      };
    }));
  } while (stored !== expected && Date.now() < end);
  return stored;
}

// The record file of the scores, best first, ten lines.
function recordOf(scores) {
  const ten = [...scores].sort((a, b) => b - a).concat(Array(10).fill(0)).slice(0, 10);
  return ten.map((score) => `${score}\n`).join('');
}

// The picture (RGB, 640 × 480) as a stage must show it at width × height
// device pixels from whole scale: every pixel a square of scale × scale,
// that smoothed bilinearly to the exact size, sampling at each shown
// pixel's middle ("sharp bilinear"). At width 640 × scale, the squares.
function sharpBilinear(picture, width, height, scale) {
  // For each shown column (or row): the two pixels it mixes and the weight
  // of the second.
  const taps = (size, pixels) => {
    const enlarged = pixels * scale;
    return Array.from({length: size}, (_, j) => {
      const at = Math.min(Math.max((j + 0.5) * enlarged / size - 0.5, 0), enlarged - 1);
      const first = Math.floor(at);
      const second = Math.min(first + 1, enlarged - 1);
      return [Math.floor(first / scale), Math.floor(second / scale), at - first];
    });
  };
  const across = taps(width, WIDTH);
  const down = taps(height, HEIGHT);
  const shown = new Float64Array(width * height * 3);
  for (let i = 0; i < height; ++i) {
    const [top, bottom, v] = down[i];
    for (let j = 0; j < width; ++j) {
      const [left, right, u] = across[j];
      for (let c = 0; c < 3; ++c) {
        const p = (x, y) => picture[(y * WIDTH + x) * 3 + c];
        shown[(i * width + j) * 3 + c] = (1 - v) * ((1 - u) * p(left, top) + u * p(right, top)) +
                                         v * ((1 - u) * p(left, bottom) + u * p(right, bottom));
      }
    }
  }
  return shown;
}

// How far the shown canvas (RGBA) is from the expected picture (RGB): the
// largest difference of a colour level, and where.
function farthest(shown, expected) {
  let most = {difference: 0, at: null};
  for (let i = 0; i < shown.width * shown.height; ++i)
    for (let c = 0; c < 3; ++c) {
      const difference = Math.abs(shown.data[i * 4 + c] - expected[i * 3 + c]);
      if (difference > most.difference)
        most = {difference, at: `(${i % shown.width}, ${Math.floor(i / shown.width)})`};
    }
  return most;
}

// ---- The cases ------------------------------------------------------------------------

const base = plan();
if (base.status !== 0) throw new Error(`play_plan failed: ${base.output}`);
const [firstDrag] = base.all('drag');

const cases = [
  ['the first frame shows the deal of the clock, pixel for pixel', async ({newGame}) => {
    const game = await newGame();
    await game.firstFrame();
    const complaint = differentPixels(await game.canvas(), base.screen);
    if (complaint) return complaint;
    await game.click(...base.numbers('raise'));
    await game.page.mouse.move(...await game.at(WIDTH - 1, HEIGHT - 1));
    return game.until((canvas) => wrongSquares(canvas, base, 0));
  }],

  ['while nothing happens the page asks for no animation frame and sets no timer',
   async ({newGame}) => {
     const game = await newGame({before: () => {
       window.scheduled = 0;
       for (const name of ['requestAnimationFrame', 'setTimeout', 'setInterval']) {
         const original = window[name].bind(window);
         window[name] = (...args) => {
           ++window.scheduled;
           return original(...args);
         };
       }
     }});
     await game.firstFrame();
     await new Promise((resolve) => setTimeout(resolve, 500));
     const before = await game.page.evaluate(() => window.scheduled);
     await new Promise((resolve) => setTimeout(resolve, 1500));
     const after = await game.page.evaluate(() => window.scheduled);
     if (after !== before) return `${after - before} frames or timers asked for in 1.5 s of idling`;
     // A move asks for one frame, and the page is quiet again after it.
     await game.page.mouse.move(...await game.at(300, 300));
     await new Promise((resolve) => setTimeout(resolve, 500));
     const moved = await game.page.evaluate(() => window.scheduled);
     if (moved === after) return 'a pointer move asked for no frame';
     if (moved - after > 2) return `a pointer move asked for ${moved - after} frames or timers`;
     return null;
   }],

  ['a qualifying drag with the mouse takes its corners away and the cells above fall',
   async ({newGame}) => {
     const game = await newGame();
     await game.firstFrame();
     await game.click(...base.numbers('raise'));
     await game.drag(...firstDrag);
     await game.page.mouse.move(...await game.at(WIDTH - 1, HEIGHT - 1));
     return game.until((canvas) => wrongSquares(canvas, base, 1));
   }],

  ['the same drag with a finger', async ({newGame}) => {
    const game = await newGame({touch: true});
    await game.firstFrame();
    const [x, y] = base.numbers('raise');
    await game.page.touchscreen.tap(...await game.at(x, y));
    await game.touchDrag(...firstDrag);
    // The game's pointer stays where the finger lifted, over that square.
    return game.until((canvas) => wrongSquares(canvas, base, 1, firstDrag.slice(2)));
  }],

  ['a phone plays a whole game by finger, close up, and pans to what lies beyond the view',
   async ({newGame}) => {
     const game = await newGame({viewport: PHONE, touch: true});
     await game.firstFrame();
     const header = await game.page.$eval('header', (element) => element.innerText);
     if (/\bF1\b|\bkeys?\b/i.test(header)) return `the header speaks of keys on a phone: "${header}"`;
     // The game's cells (20 pixels) under the finger.
     const cell = async () => (await game.boxes()).picture.width / WIDTH * 20;
     if (await cell() < 28) return `the cells are ${await cell()} CSS pixels`;
     const [x, y] = base.numbers('raise');
     await game.page.touchscreen.tap(...await game.at(x, y));
     // Each move as the plan has it; the last ends the game, its banner
     // over the board, and shows in the record.
     const drags = base.all('drag');
     for (const [move, [x1, y1, x2, y2]] of drags.entries()) {
       if (!await game.inView(x1, y1) || !await game.inView(x2, y2))
         return `the drag from (${x1}, ${y1}) to (${x2}, ${y2}) is not all in view`;
       await game.touchDrag(x1, y1, x2, y2);
       if (move === drags.length - 1) break;
       const played = await game.until((canvas) => wrongSquares(canvas, base, move + 1, [x2, y2]));
       if (played) return `after move ${move + 1}: ${played}`;
     }
     const score = base.all('end')[0][1];
     const end = Date.now() + WAIT_MS;
     // (Between a save's writing and its renaming there is no record.txt.)
     const stored = () => game.record().catch(() => '');
     while ((await stored()).split('\n')[0] !== String(score) && Date.now() < end)
       await new Promise((resolve) => setTimeout(resolve, 100));
     if ((await stored()).split('\n')[0] !== String(score)) return `the record does not begin with ${score}`;
     // The Record window lies beyond the view's right edge: two fingers
     // bring it in, and take the view back to the menu bar.
     const record = [450, 40];
     if (await game.inView(...record)) return 'the Record window is in view from the start';
     await game.watchReports();
     await game.pan(300, 500, -250, 0);
     if (!await game.inView(...record)) return 'two fingers did not bring the Record window into view';
     if (await game.reported() !== '[]') return `moving the view sent the game ${await game.reported()}`;
     if (await cell() < 28) return `after the move the cells are ${await cell()} CSS pixels`;
     const file = base.numbers('file');
     if (await game.inView(...file)) return 'the File menu is still in view';
     await game.pan(100, 500, 250, 0);
     if (!await game.inView(...file)) return 'two fingers did not bring the File menu back';
     await game.page.touchscreen.tap(...await game.at(...file));
     await game.page.touchscreen.tap(...await game.at(...base.numbers('retry')));
     return game.until((canvas) => wrongSquares(canvas, base, 0));
   }],

  ['on a phone a pinch zooms about the fingers and a double tap switches the whole screen and a close-up',
   async ({newGame}) => {
     for (const viewport of [PHONE, {...PHONE, width: PHONE.height, height: PHONE.width}]) {
       const game = await newGame({viewport, touch: true});
       await game.firstFrame();
       const where = `at ${viewport.width} x ${viewport.height}`;
       const {stage, picture: close} = await game.boxes();
       if (close.width / WIDTH * 20 < 28) return `${where} the cells are ${close.width / WIDTH * 20} CSS pixels`;
       // A double tap on the board: the whole screen, filling the stage's
       // width or height. The first tap is the game's, a press and a
       // release on that cell; the second is not.
       const [cx, cy] = await game.at(64, 127);
       await game.page.touchscreen.tap(cx, cy);
       await game.page.touchscreen.tap(cx, cy);
       await game.watchReports();
       const whole = (await game.boxes()).picture;
       const [stageWidth, stageHeight] = [stage.right - stage.left, stage.bottom - stage.top];
       const fills = whole.width <= stageWidth + 1 && whole.height <= stageHeight + 1 &&
                     (whole.width >= 0.9 * stageWidth || whole.height >= 0.9 * stageHeight);
       if (!fills || whole.width >= close.width) return `${where} a double tap shows ${JSON.stringify(whole)}`;
       // And again, on the same cell: close up, the cell in view.
       const [wx, wy] = await game.at(64, 127);
       await game.page.touchscreen.tap(wx, wy);
       await game.page.touchscreen.tap(wx, wy);
       const again = (await game.boxes()).picture;
       if (Math.abs(again.width - close.width) > 1) return `${where} the close-up is ${again.width} wide, not ${close.width}`;
       if (!await game.inView(64, 127)) return `${where} the close-up lost the tapped cell`;
       // Two fingers spread apart: larger, the point between them kept there.
       const [px, py] = [(stage.left + stage.right) / 2, (stage.top + stage.bottom) / 2];
       const held = (await game.page.evaluate((x, y) => {
         const box = BrimsettView.pictureBox();
         return [(x - box.left) / box.width, (y - box.top) / box.height];
       }, px, py));
       const steps = [];
       for (let i = 0; i <= 8; ++i) steps.push([[px - 40 - 5 * i, py], [px + 40 + 5 * i, py]]);
       await game.fingers(steps);
       const pinched = (await game.boxes()).picture;
       if (pinched.width < again.width * 1.3) return `${where} the pinch made the picture ${pinched.width} wide from ${again.width}`;
       const heldX = pinched.left + held[0] * pinched.width;
       if (Math.abs(heldX - px) > 3) return `${where} the point between the fingers moved from ${px} to ${heldX}`;
       // Of all that only the second double tap's first tap reached the
       // game, a press and a release.
       const reported = await game.reported();
       if (reported !== '[1,0]') return `${where} the game was sent the buttons ${reported}`;
       await game.page.close();
     }
     return null;
   }],

  ['the Window menu hides the Help window and shows it again', async ({newGame}) => {
    const game = await newGame();
    await game.firstFrame();
    const helpWindow = base.numbers('help-window');
    // The game window in front, as choosing from its menu leaves it, and
    // painted so before the picture is taken.
    await game.click(...base.numbers('raise'));
    await game.page.mouse.move(...await game.at(WIDTH - 1, HEIGHT - 1));
    const raised = await game.until((canvas) => wrongSquares(canvas, base, 0));
    if (raised) return `the game window raised: ${raised}`;
    const shown = await game.canvas();
    const choose = async (item) => {
      await game.click(...base.numbers('window'));
      await game.click(...base.numbers('help'));
      await game.click(...base.numbers(item));
    };
    await choose('hide-help');
    const hidden = await game.until((canvas) =>
      differentPixels(canvas, shown, helpWindow) ? null : 'the Help window is still there');
    if (hidden) return hidden;
    await choose('show-help');
    return game.until((canvas) => differentPixels(canvas, shown, helpWindow));
  }],

  ['an arrow key nudges the pointer, and the next mouse move puts it back under the browser\'s',
   async ({newGame}) => {
     const game = await newGame();
     await game.firstFrame();
     const settled = () => new Promise((resolve) => setTimeout(resolve, 300));
     const pointerAt = async (x) => {
       await game.page.mouse.move(...await game.at(x, 300));
       await settled();
       return game.canvas();
     };
     const at320 = await pointerAt(320);
     const at302 = await pointerAt(302);
     await pointerAt(300);
     // Whether the browser may still act on each key, seen after the game's handler.
     await game.page.evaluate(() => {
       window.keptFromBrowser = {};
       window.addEventListener('keydown', (event) => {
         window.keptFromBrowser[event.key] = event.defaultPrevented;
       });
     });
     await game.page.keyboard.press('ArrowRight');
     await game.page.keyboard.press('ArrowRight');
     const nudged = await game.until((canvas) => differentPixels(canvas, at302));
     if (nudged) return `after two nudges: ${nudged}`;
     await game.page.mouse.move(...await game.at(320, 300));
     const back = await game.until((canvas) => differentPixels(canvas, at320));
     if (back) return `after the move: ${back}`;
     await game.page.keyboard.press('F1');
     await game.page.keyboard.press('Tab');
     const kept = await game.page.evaluate(() => window.keptFromBrowser);
     if (!kept.ArrowRight || !kept.F1) return `the browser may still act on the game's keys: ${JSON.stringify(kept)}`;
     if (kept.Tab) return 'Tab is kept from the browser, which moves the focus with it';
     return null;
   }],

  ['the picture fills the stage, sharp: whole scales where they fill it, sharp bilinear elsewhere',
   async ({newGame}) => {
     // [viewport (a stage height in place of the window's: the window made
     // to give the stage that many CSS pixels), the whole scale that fills
     // it, or null for the exact fit, sharp bilinear]
     const screens = [
       [{width: 1280, height: 800, deviceScaleFactor: 1}, null],
       [{width: 1366, height: 768, deviceScaleFactor: 1}, null],
       [{width: 1440, height: 900, deviceScaleFactor: 1}, null],
       [{width: 1440, height: 900, deviceScaleFactor: 2}, null],
       [{width: 500, height: 400, deviceScaleFactor: 1}, null],
       // A whole scale that fills 90 % of the stage's height stays.
       [{width: 1920, height: 1080, deviceScaleFactor: 1}, 2],
       // Exact fits.
       [{width: 1280, stage: 960, deviceScaleFactor: 1}, 2],
       [{width: 1920, stage: 1440, deviceScaleFactor: 1}, 3],
       [{width: 800, stage: 480, deviceScaleFactor: 1}, 1],
     ];
     for (const [screen, whole] of screens) {
       const {stage: stageHeight, ...viewport} = screen;
       if (stageHeight !== undefined) viewport.height = 2 * stageHeight;
       let game = await newGame({viewport});
       await game.firstFrame();
       if (stageHeight !== undefined) {
         const {stage} = await game.boxes();
         await game.page.setViewport({...viewport, height: Math.round(viewport.height + stageHeight - (stage.bottom - stage.top))});
         await game.reload();
       }
       const shown = await game.shown();
       const where = `at ${screen.width} x ${screen.height ?? `a stage of ${stageHeight}`}, density ${screen.deviceScaleFactor}`;
       const size = `${shown.width} x ${shown.height} of a stage of ${shown.stageWidth} x ${shown.stageHeight}`;
       if (shown.width > shown.stageWidth || shown.height > shown.stageHeight)
         return `${where} the picture runs off the stage: ${size}`;
       if (10 * shown.width < 9 * shown.stageWidth && 10 * shown.height < 9 * shown.stageHeight)
         return `${where} the picture fills less than 90 % of the stage: ${size}`;
       if (Math.abs(shown.cssWidth * viewport.deviceScaleFactor - shown.width) > 0.01)
         return `${where} the canvas is not shown a device pixel to a pixel: ${shown.cssWidth} CSS pixels for ${shown.width}`;
       const scale = whole ?? Math.max(1, Math.ceil(shown.width / WIDTH));
       if (whole !== null && shown.width !== WIDTH * whole)
         return `${where} the picture is not at the whole scale ${whole}: ${size}`;
       // The backend weighs in 256ths: a level or so from the exact mix.
       const most = farthest(shown, sharpBilinear(base.screen, shown.width, shown.height, scale));
       const allowed = whole === null ? 2 : 0;
       if (most.difference > allowed) {
         return `${where} the picture (${size}) is not the first screen enlarged ${scale} times ` +
                `and smoothed to size: a level off by ${most.difference} at ${most.at}`;
       }
       await game.page.close();
     }
     return null;
   }],
  ['the full-screen button, F11 and Alt+Enter switch the picture to full screen and back, larger',
   async ({newGame}) => {
     const game = await newGame();
     await game.firstFrame();
     const fullscreen = () => game.page.evaluate(() => document.fullscreenElement?.id ?? 'none');
     const windowed = (await game.boxes()).picture;
     const steps = [
       ['the button', () => game.page.click('#fullscreen'), 'stage'],
       // The keys are the game's again at once.
       ['F11', () => game.page.keyboard.press('F11'), 'none'],
       ['Alt+Enter', async () => {
         await game.page.keyboard.down('Alt');
         await game.page.keyboard.press('Enter');
         await game.page.keyboard.up('Alt');
       }, 'stage'],
     ];
     await game.page.focus('#screen');
     for (const [what, press, expected] of steps) {
       await press();
       await game.page.waitForFunction((id) => (document.fullscreenElement?.id ?? 'none') === id,
                                       {timeout: WAIT_MS}, expected).catch(() => {});
       if (await fullscreen() !== expected) return `after ${what} the full screen is ${await fullscreen()}`;
       // Without the header the stage is higher, and the picture with it.
       const grown = expected === 'stage';
       await game.page.waitForFunction((height, grown) => BrimsettView.pictureBox().height > height === grown,
                                       {timeout: WAIT_MS}, windowed.height + 20, grown).catch(() => {});
       const {picture} = await game.boxes();
       const larger = picture.height > windowed.height + 20;
       if (larger !== grown)
         return `after ${what} the picture is ${picture.width} x ${picture.height}, from ${windowed.width} x ${windowed.height}`;
     }
     return null;
   }],

  ['the full-screen button is offered only where an element can go full screen', async ({newGame}) => {
    const game = await newGame({before: () => {
      // A phone's browser that gives full screen to videos only.
      delete Element.prototype.requestFullscreen;
      Object.defineProperty(Document.prototype, 'fullscreenEnabled', {get: () => false});
    }});
    await game.firstFrame();
    const offered = await game.page.$eval('#fullscreen', (button) => button.offsetParent !== null);
    return offered ? 'the button is there' : null;
  }],

  ['F1 offers screen.bmp as a download, the screen the canvas shows', async ({newGame, context}) => {
    const downloads = fs.mkdtempSync(path.join(work, 'downloads-'));
    const game = await newGame();
    const session = await game.page.createCDPSession();
    await session.send('Browser.setDownloadBehavior',
                       {behavior: 'allow', downloadPath: downloads, browserContextId: context.id});
    await game.firstFrame();
    // A click beside the picture leaves the focus with the page's body.
    await game.page.click('h1');
    const focus = await game.page.evaluate(() => document.activeElement.tagName);
    if (focus !== 'BODY') return `the click on the header left the focus with ${focus}`;
    await game.page.keyboard.press('F1');
    const file = path.join(downloads, 'screen.bmp');
    const end = Date.now() + WAIT_MS;
    while (!(fs.existsSync(file) && fs.statSync(file).size === SCREEN_SHOT_SIZE) && Date.now() < end)
      await new Promise((resolve) => setTimeout(resolve, 100));
    if (!fs.existsSync(file)) return `no screen.bmp among the downloads: ${fs.readdirSync(downloads)}`;
    if (fs.statSync(file).size !== SCREEN_SHOT_SIZE)
      return `screen.bmp holds ${fs.statSync(file).size} bytes, not ${SCREEN_SHOT_SIZE}`;
    const shot = differentPixels(await game.canvas(), bmpColours(fs.readFileSync(file)));
    if (shot) return shot;
    // A field that takes text keeps its keys.
    const field = await game.page.evaluate(() => {
      const input = document.createElement('input');
      document.querySelector('header').append(input);
      input.focus();
      input.addEventListener('keydown', (event) => {
        window.keptFromField = event.defaultPrevented;
      }, {once: true});
      return true;
    });
    await game.page.keyboard.press('ArrowLeft');
    await game.page.keyboard.type('ab');
    const typed = await game.page.evaluate(() => ({value: document.querySelector('header input').value,
                                                   kept: window.keptFromField}));
    if (!field || typed.value !== 'ab' || typed.kept !== false)
      return `a text field lost its keys to the game: ${JSON.stringify(typed)}`;
    return null;
  }],

  ['a game played to its end puts its score in the record, kept over a reload and a new browser',
   async ({newGame}) => {
     const game = await newGame();
     await game.firstFrame();
     await game.click(...base.numbers('raise'));
     for (const drag of base.all('drag')) {
       await game.drag(...drag);
     }
     const score = base.all('end')[0][1];
     const end = Date.now() + WAIT_MS;
     let record = '';
     while (Date.now() < end) {
       record = await game.record().catch(() => '');
       if (record.split('\n')[0] === String(score)) break;
       await new Promise((resolve) => setTimeout(resolve, 100));
     }
     if (record.split('\n')[0] !== String(score))
       return `record.txt begins "${record.split('\n')[0]}", not the score ${score}`;
     // A reload before the write to IndexedDB is done would keep the old record.
     await game.page.waitForFunction(() => !BrimsettPage.saving(), {timeout: WAIT_MS});
     await game.reload();
     const kept = plan({record});
     const afterReload = differentPixels(await game.canvas(), kept.screen);
     if (afterReload) return `after a reload: ${afterReload}`;
     // The next day: the same profile in a browser started anew.
     const profile = fs.mkdtempSync(path.join(work, 'profile-'));
     let browser = await launchChromium(work, profile);
     let again = await newGame({context: browser.defaultBrowserContext()});
     await again.firstFrame();
     await again.page.evaluate(async (text) => {
       FS.writeFile('/saved/record.txt', text);
       await new Promise((resolve, reject) => FS.syncfs(false, (error) => error ? reject(error) : resolve()));
     }, record);
     await browser.close();
     browser = await launchChromium(work, profile);
     try {
       again = await newGame({context: browser.defaultBrowserContext()});
       await again.firstFrame();
       const afterRestart = differentPixels(await again.canvas(), kept.screen);
       return afterRestart ? `after the browser started again: ${afterRestart}` : null;
     } finally {
       await browser.close();
     }
   }],

  ['a reload after three moves shows the same board and score', async ({newGame}) => {
    const game = await newGame();
    await game.firstFrame();
    await game.click(...base.numbers('raise'));
    for (const drag of base.all('drag').slice(0, 3)) await game.drag(...drag);
    await game.page.mouse.move(...await game.at(WIDTH - 1, HEIGHT - 1));
    const played = await game.until((canvas) => wrongSquares(canvas, base, 3));
    if (played) return `before the reload: ${played}`;
    const before = await game.canvas();
    // The page's clock starts again at the same second, so a new deal would
    // be the first board again.
    await game.reload();
    await game.click(...base.numbers('raise'));
    await game.page.mouse.move(...await game.at(WIDTH - 1, HEIGHT - 1));
    const after = await game.until((canvas) => differentPixels(canvas, before));
    return after ? `after the reload: ${after}` : null;
  }],

  ['a kept game that was damaged is ignored, and the reload deals as the first load did',
   async ({newGame}) => {
     const game = await newGame();
     await game.firstFrame();
     const damages = [
       ['a character no byte makes', (kept) => kept + '\u4e00'],
       ['a score beyond any game', (kept) => kept.replace(/^score .*$/m, 'score 99999')],
       ['no game at all', () => '{"score": 10}'],
     ];
     for (const [what, damage] of damages) {
       // What the first deal kept, or the new deal after the last damage.
       const kept = await game.page.evaluate(() => Object.entries(localStorage));
       if (kept.length !== 1) return `${kept.length} states kept before the reload, not 1`;
       const [key, text] = kept[0];
       await game.page.evaluate((key, text) => localStorage.setItem(key, text), key, damage(text));
       await game.reload();
       const complaint = differentPixels(await game.canvas(), base.screen);
       if (complaint) return `with ${what}: ${complaint}`;
     }
     return null;
   }],

  ['a browser that refuses localStorage plays on and keeps no game, saying nothing of it',
   async ({newGame}) => {
     const game = await newGame({before: () => Object.defineProperty(window, 'localStorage', {
       get: () => { throw new DOMException('The page may not use localStorage.', 'SecurityError'); },
     })});
     await game.firstFrame();
     await game.click(...base.numbers('raise'));
     await game.drag(...firstDrag);
     await game.page.mouse.move(...await game.at(WIDTH - 1, HEIGHT - 1));
     const played = await game.until((canvas) => wrongSquares(canvas, base, 1));
     if (played) return played;
     const note = await game.page.$eval('#note', (element) => element.hidden ? '' : element.textContent);
     if (note) return `the page says "${note}"`;
     await game.reload();
     return differentPixels(await game.canvas(), base.screen);
   }],

  ['two tabs end their games at once: both scores are stored, and each tab shows both',
   async ({newGame}) => {
     const otherClock = CLOCK + 3600;
     const other = plan({clock: otherClock});
     // A tab the browser does not show gets no animation frames: each is
     // brought to the front to be played and looked at, as a person does.
     const first = await newGame();
     await first.firstFrame();
     // The second tab deals its own board, not the game the first one keeps.
     const second = await newGame({clock: otherClock, before: () => localStorage.clear()});
     await second.firstFrame();
     const scoreOf = (thePlan) => thePlan.all('end')[0][1];
     // Each game up to its last move, then both last moves together, so
     // that the two saves meet.
     for (const [game, thePlan] of [[first, base], [second, other]]) {
       await game.page.bringToFront();
       await game.click(...thePlan.numbers('raise'));
       for (const drag of thePlan.all('drag').slice(0, -1)) await game.drag(...drag);
     }
     await Promise.all([[first, base], [second, other]].map(([game, thePlan]) =>
       game.drag(...thePlan.all('drag').at(-1))));
     const record = recordOf([scoreOf(base), scoreOf(other)]);
     const stored = await storedRecord(first, record);
     if (stored !== record) return `the record stored holds ${JSON.stringify(stored)}, not ${JSON.stringify(record)}`;
     // Whichever tab saved first shows the other's score without a save of
     // its own.
     const expected = plan({record});
     for (const [which, game] of [['first', first], ['second', second]]) {
       await game.page.bringToFront();
       await game.page.mouse.move(...await game.at(WIDTH - 1, HEIGHT - 1));
       const shown = await game.until((canvas) =>
         differentPixels(canvas, expected.screen, expected.numbers('record-window')));
       if (shown) return `the ${which} tab's Record window: ${shown}`;
     }
     await first.page.bringToFront();
     await first.reload();
     const afterReload = differentPixels(await first.canvas(), expected.screen);
     return afterReload ? `after a reload: ${afterReload}` : null;
   }],

  ['a tab that missed the other tab\'s news still enters its score into the record as stored',
   async ({newGame}) => {
     const otherClock = CLOCK + 3600;
     const other = plan({clock: otherClock});
     const first = await newGame();
     await first.firstFrame();
     // Its own board, and deaf to the other tabs (a message the browser lost).
     const second = await newGame({clock: otherClock, before: () => {
       localStorage.clear();
       const Channel = window.BroadcastChannel;
       window.BroadcastChannel = class extends Channel {
         set onmessage(handler) {}
       };
     }});
     await second.firstFrame();
     const scoreOf = (thePlan) => thePlan.all('end')[0][1];
     await first.page.bringToFront();
     await playToTheEnd(first, base);
     await storedRecord(first, recordOf([scoreOf(base)]));
     await second.page.bringToFront();
     await playToTheEnd(second, other);
     const record = recordOf([scoreOf(base), scoreOf(other)]);
     const stored = await storedRecord(second, record);
     if (stored !== record) return `the record stored holds ${JSON.stringify(stored)}, not ${JSON.stringify(record)}`;
     const expected = plan({record});
     return second.until((canvas) =>
       differentPixels(canvas, expected.screen, expected.numbers('record-window')));
   }],

  ['site data cleared while the page is open: the next game is stored, and the page says nothing',
   async ({newGame}) => {
     const game = await newGame();
     await game.firstFrame();
     const score = base.all('end')[0][1];
     await playToTheEnd(game, base);
     await storedRecord(game, recordOf([score]));
     const session = await game.page.createCDPSession();
     await session.send('Storage.clearDataForOrigin',
                        {origin: new URL(server.url).origin, storageTypes: 'all'});
     // The same deal again: the score enters the list a second time.
     await game.click(...base.numbers('file'));
     await game.click(...base.numbers('retry'));
     await playToTheEnd(game, base, false);
     const record = recordOf([score, score]);
     const stored = await storedRecord(game, record);
     if (stored !== record) return `the record stored holds ${JSON.stringify(stored)}, not ${JSON.stringify(record)}`;
     await game.page.waitForFunction(() => !BrimsettPage.saving(), {timeout: WAIT_MS});
     const note = await game.page.$eval('#note', (element) => element.hidden ? '' : element.textContent);
     if (note) return `the page says "${note}"`;
     await game.reload();
     return differentPixels(await game.canvas(), plan({record}).screen);
   }],

  ['Exit shows the text screen, and New game starts again', async ({newGame}) => {
    const game = await newGame();
    await game.firstFrame();
    await game.click(...base.numbers('file'));
    await game.click(...base.numbers('exit'));
    await game.page.waitForSelector('#ending:not([hidden])', {timeout: WAIT_MS});
    const ending = await game.page.evaluate(() => ({
      canvas: !document.getElementById('screen').hidden,
      text: document.getElementById('text-screen').textContent,
      status: document.getElementById('page').dataset.exitStatus,
    }));
    if (ending.canvas) return 'the canvas is still shown';
    if (ending.text !== '' || ending.status !== '0')
      return `the end shows "${ending.text}" and status ${ending.status}, not nothing and 0`;
    // Nothing was printed: no box, no words about one.
    const said = await game.page.$eval('#ending p', (line) => line.innerText);
    if (said !== 'Tarvolin has ended.') return `the end says "${said}"`;
    if (await game.page.$eval('#text-screen', (box) => box.offsetParent !== null)) return 'an empty box is shown';
    await Promise.all([game.page.waitForNavigation(), game.page.click('#new-game')]);
    await game.firstFrame();
    return null;
  }],

  ['a data file missing from the site ends with the line the program prints', async ({newGame}) => {
    const missing = plan({without: ['cell/red.bmp']});
    if (missing.status !== 1 || !missing.output.startsWith("can't read "))
      return `the program on the test double printed "${missing.output}" and ended ${missing.status}`;
    const game = await newGame({load: false});
    await game.page.setRequestInterception(true);
    game.page.on('request', async (request) => {
      if (!request.url().endsWith('/tarvolin.data')) return request.continue();
      // The site as it would be built without the file: its data package
      // holds every file but this one.
      const files = unpackFiles(fs.readFileSync(path.join(site, 'tarvolin.data')))
        .filter(([name]) => name !== '/play/cell/red.bmp');
      return request.respond({status: 200, contentType: 'application/octet-stream',
                              body: packFiles(files)});
    });
    await game.load();
    await game.page.waitForSelector('#ending:not([hidden])', {timeout: WAIT_MS});
    const text = await game.page.$eval('#text-screen', (screen) => screen.textContent);
    if (text !== missing.output) return `the text screen shows "${text}", not "${missing.output}"`;
    const said = await game.page.$eval('#ending p', (line) => line.innerText);
    return said === 'Tarvolin has ended. What it printed:' ? null : `the end says "${said}"`;
  }],

  ['a record that is not numbers reads as the program on the test double reads it',
   async ({newGame}) => {
     const junk = 'seven\n12abc\n-4\n\n99999999\n';
     const game = await newGame();
     await game.firstFrame();
     await game.page.evaluate(async (text) => {
       FS.writeFile('/saved/record.txt', text);
       await new Promise((resolve, reject) => FS.syncfs(false, (error) => error ? reject(error) : resolve()));
     }, junk);
     await game.reload();
     return differentPixels(await game.canvas(), plan({record: junk}).screen);
   }],

  ['a browser that refuses storage plays on and says once that scores are not kept',
   async ({newGame}) => {
     const game = await newGame({
       before: () => Object.defineProperty(window, 'indexedDB', {get: () => undefined}),
     });
     await game.firstFrame();
     const note = await game.page.$eval('#note', (element) => element.hidden ? '' : element.textContent);
     if (!/not be kept/.test(note)) return `the page says "${note}"`;
     await game.click(...base.numbers('raise'));
     await game.drag(...firstDrag);
     await game.page.mouse.move(...await game.at(WIDTH - 1, HEIGHT - 1));
     return game.until((canvas) => wrongSquares(canvas, base, 1));
   }],

  ['a browser without WebAssembly is told what is missing', async ({newGame}) => {
    const game = await newGame({before: () => delete window.WebAssembly});
    await game.page.waitForFunction(
      () => /needs WebAssembly/.test(document.getElementById('loading').textContent), {timeout: WAIT_MS});
    return null;
  }],

  ['a server that compresses nothing sends at most 600 KB, scripts/web\'s own at most 350 KB, ' +
   'and the program has every data file whole', async ({newGame}) => {
    const compressing = await serveCompressed(site);
    const complaints = [];
    try {
      for (const [what, url, limit] of [['a server that compresses nothing', server.url, 600000],
                                        ['scripts/web\'s server', compressing.url, 350000]]) {
        const counter = await countBytes(url);
        try {
          const game = await newGame({url: counter.url});
          await game.firstFrame();
          if (counter.bytes() > limit) {
            complaints.push(`${what} sent ${counter.bytes()} bytes to the first frame`);
            continue;
          }
          // What the service worker keeps comes from the browser's cache, not again.
          await serviceWorkerKeeps(game.page);
          await sleep(500);
          if (counter.bytes() > limit)
            complaints.push(`${what} sent ${counter.bytes()} bytes with the service worker's`);
          const wrong = await filesNotWhole(game.page);
          if (wrong) complaints.push(`from ${what}: ${wrong}`);
        } finally {
          counter.close();
        }
      }
    } finally {
      compressing.close();
    }
    return complaints.length ? complaints.join('; ') : null;
  }],

  ['on a slow link a bar shows the bytes loaded, growing until the game starts', async ({newGame}) => {
    const game = await newGame({load: false});
    const session = await game.page.createCDPSession();
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions',
                       {offline: false, latency: 40, downloadThroughput: 300000, uploadThroughput: 300000});
    const loaded = game.load();
    const seen = [];
    const end = Date.now() + 3 * WAIT_MS;
    while (Date.now() < end) {
      const state = await game.page.evaluate(() => {
        const bar = document.getElementById('progress');
        return {started: Boolean(window.BrimsettPage && BrimsettPage.framesPut() > 0),
                shown: bar && !bar.hidden && !document.getElementById('loading').hidden,
                value: bar?.value, max: bar?.max,
                text: document.getElementById('progress-bytes')?.textContent};
      }).catch(() => null);  // between documents
      if (state?.started) break;
      if (state?.shown) seen.push(state);
      await sleep(50);
    }
    await loaded;
    await game.firstFrame();
    const values = [...new Set(seen.map((state) => state.value))];
    const max = seen.at(-1)?.max;
    if (values.length < 3) return `the bar showed ${values.length} values: ${values.join(', ')}`;
    if (values.some((value, i) => i > 0 && value < values[i - 1])) return `the bar went back: ${values}`;
    if (values[0] > max / 2) return `the bar began at ${values[0]} of ${max}`;
    const text = seen.at(-1).text;
    if (!/^[\d,]+ KB of [\d,]+ KB$/.test(text)) return `beside the bar: "${text}"`;
    // The program and the data on their way alongside the script, not after it.
    const late = await game.page.evaluate(() => {
      const timing = (name) => performance.getEntriesByType('resource')
        .find((entry) => entry.name.endsWith(`/${name}`));
      const script = timing('tarvolin.js');
      return ['tarvolin.wasm', 'tarvolin.data']
        .filter((name) => !(timing(name)?.startTime < script.responseEnd));
    });
    if (late.length) return `${late.join(' and ')} began downloading after the script had come`;
    return await game.page.$eval('#loading', (loading) => loading.hidden) ? null
      : 'the bar stays once the game has started';
  }],

  ['each file the page cannot have is named in one sentence that says what to do',
   async ({newGame}) => {
     const answer = (file, how) => (page) => {
       page.on('request', (request) => {
         if (!request.url().endsWith(`/${file}`)) return request.continue();
         if (how === 'blocked') return request.abort('blockedbyclient');
         if (how === 'damaged') return request.respond({status: 200, body: 'half a file'});
         return request.respond({status: 404, contentType: 'text/html', body: 'Not found'});
       });
     };
     const again = "put every file of the site beside this page and reload.";
     const table = [
       ['tarvolin.js missing', answer('tarvolin.js', 404),
        `Tarvolin can't start: the game's script, tarvolin.js, is missing from the server (404 Not Found); ${again}`],
       ['tarvolin.js blocked', answer('tarvolin.js', 'blocked'),
        "Tarvolin can't start: the game's script, tarvolin.js, could not be downloaded (the connection " +
        'failed or something blocked it); check the network and reload.'],
       ['tarvolin.wasm missing', answer('tarvolin.wasm', 404),
        `Tarvolin can't start: the game's program, tarvolin.wasm, is missing from the server (404 Not Found); ${again}`],
       ['tarvolin.data missing', answer('tarvolin.data', 404),
        "Tarvolin can't start: the game's pictures and font, tarvolin.data, are missing from the server " +
        `(404 Not Found); ${again}`],
       ['tarvolin.wasm damaged', answer('tarvolin.wasm', 'damaged'),
        "Tarvolin can't start: the game's program, tarvolin.wasm, is damaged or from another version " +
        'of the site; publish every file of one build again and reload.'],
       ['tarvolin.data damaged', answer('tarvolin.data', 'damaged'),
        "Tarvolin can't start: the game's pictures and font, tarvolin.data, are damaged or from " +
        'another version of the site; publish every file of one build again and reload.'],
       ['loader.js missing', answer('loader.js', 404),
        `Tarvolin can't start: its loader, loader.js, did not load (missing from the server, or blocked); ${again}`],
     ];
     for (const [what, arrange, sentence] of table) {
       const game = await newGame({load: false, allowed: /Failed to load resource/});
       await game.page.setRequestInterception(true);
       arrange(game.page);
       await game.load();
       const said = await game.page.waitForFunction(
         (text) => document.getElementById('loading').textContent === text, {timeout: WAIT_MS}, sentence)
         .then(() => null, async () => game.page.$eval('#loading', (loading) => loading.textContent.trim()));
       if (said !== null) return `with ${what} the page says "${said}"`;
       await game.page.close();
     }
     // JavaScript off: the noscript text alone.
     const off = await newGame({load: false});
     await off.page.setJavaScriptEnabled(false);
     await off.load();
     const shown = (await off.page.$eval('#stage', (stage) => stage.innerText)).trim();
     if (shown !== 'Tarvolin runs in JavaScript, which this browser has turned off: turn it on for this ' +
                  'site and reload.')
       return `with JavaScript off the page says "${shown}"`;
     // Opened as a file: the command that serves the folder.
     const opened = await newGame({load: false, allowed: /file:\/\//});
     await opened.page.goto(`file://${site}/index.html`);
     const fromFile = await opened.page.$eval('#loading', (loading) => loading.textContent);
     const expected = "Tarvolin can't run from a file opened in the browser: serve its folder over HTTP, " +
       `for example with python3 -m http.server --directory '${site}/', then open http://localhost:8000/.`;
     return fromFile === expected ? null : `opened as a file the page says "${fromFile}"`;
   }],

  ['offline a reload plays from the kept site, and a site published anew replaces it',
   async ({newGame}) => {
     const folder = fs.mkdtempSync(path.join(work, 'published-'));
     fs.cpSync(site, folder, {recursive: true});
     const published = await serve(folder);
     try {
       const game = await newGame({url: published.url});
       await game.firstFrame();
       await serviceWorkerKeeps(game.page);
       const first = await cacheNames(game.page);
       published.offline = true;
       await game.reload();
       const offline = differentPixels(await game.canvas(), base.screen);
       if (offline) return `offline: ${offline}`;

       // A new version: the visit that finds it installs it in place of the old.
       publishAgain(folder, (page) => {
         const index = path.join(page, 'index.html');
         fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
           .replace('<title>Tarvolin</title>', '<title>Tarvolin</title><meta name="version" content="2">'));
       });
       published.offline = false;
       await game.reload();
       // The new version's cache in place of the old one.
       const replaced = await game.page.waitForFunction(async (old) => {
         const names = await caches.keys();
         return names.length === 1 && names[0] !== old[0];
       }, {timeout: WAIT_MS, polling: 100}, first).then(() => null, () => cacheNames(game.page));
       if (replaced) return `the caches were ${first} and are ${replaced.join(', ')}`;
       await serviceWorkerKeeps(game.page);
       published.offline = true;
       await game.reload();
       const version = await game.page.$eval('meta[name=version]', (meta) => meta.content).catch(() => 'none');
       if (version !== '2') return 'offline after the new version, the old page is shown';
       const shown = differentPixels(await game.canvas(), base.screen);
       if (shown) return `offline after the new version: ${shown}`;
       await game.click(...base.numbers('raise'));
       await game.drag(...firstDrag);
       await game.page.mouse.move(...await game.at(WIDTH - 1, HEIGHT - 1));
       const played = await game.until((canvas) => wrongSquares(canvas, base, 1));
       return played ? `offline, after a drag: ${played}` : null;
     } finally {
       published.close();
     }
   }],

  ['the page installs with its icons, and names itself, its icon and its preview to a link',
   async ({newGame}) => {
     // A browser context of its own is private, where no browser installs:
     // a browser of its own, with a new profile.
     const browser = await launchChromium(work);
     try {
       return await installs(await newGame({context: browser.defaultBrowserContext()}));
     } finally {
       await browser.close();
     }
   }],


  ['scripts/web says what its options do, and a port in use in one line', async () => {
    const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
    const help = spawnSync(path.join(root, 'scripts/web'), ['--help'], {encoding: 'utf8'});
    if (help.status !== 0 || !/--host 0\.0\.0\.0 serves every device/.test(help.stdout.replace(/\s+/g, ' ')))
      return `scripts/web --help ended ${help.status}, saying "${help.stdout}${help.stderr}"`;
    const taken = await serve(site);
    const port = new URL(taken.url).port;
    try {
      const busy = spawnSync('python3', [path.join(root, 'scripts/site-server'), '--port', port, site],
                             {encoding: 'utf8', timeout: WAIT_MS});
      const expected = `scripts/web: port ${port} on 127.0.0.1 is taken by another program: stop it, ` +
                       'or choose another port with --port.\n';
      return busy.status === 1 && busy.stderr === expected && busy.stdout === '' ? null
        : `on a port in use the server ended ${busy.status}, saying "${busy.stdout}${busy.stderr}"`;
    } finally {
      taken.close();
    }
  }],
];

// ---- Running them ------------------------------------------------------------------------

const server = await serve(site);
const browser = await launchChromium(work);
let failed = 0;
try {
  const only = new RegExp(process.env.WEB_TEST_ONLY ?? '');
  for (const [name, run] of cases.filter(([name]) => only.test(name))) {
    const context = await browser.createBrowserContext();
    const games = [];
    const newGame = async ({context: where = context, url = server.url, ...options} = {}) => {
      const game = await openGame(where, url, options);
      games.push(game);
      return game;
    };
    let complaint;
    try {
      complaint = await run({newGame, context});
    } catch (error) {
      complaint = error.stack || String(error);
    }
    const errors = games.flatMap((game) => game.errors);
    if (!complaint && errors.length) complaint = `errors in the browser: ${errors.join('; ')}`;
    await context.close();
    if (complaint) {
      ++failed;
      console.log(`web-test: FAILED: ${name}: ${complaint}`);
    } else {
      console.log(`web-test: ${name}`);
    }
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, {recursive: true, force: true});
}
process.exit(failed ? 1 : 0);
