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
//
// The browser is Chromium from PATH, or the one TARVOLIN_CHROMIUM names.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {launchChromium, serve} from './browser.mjs';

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
// pixels. Every console error and uncaught exception is a failure.
async function openGame(context, url, {clock = CLOCK, touch = false, before = null, load = true,
                                       viewport = {width: 1280, height: 800}} = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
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
      const box = await page.$eval('#screen', (canvas) => {
        const r = canvas.getBoundingClientRect();
        return {left: r.left, top: r.top, scale: r.width / canvas.width};
      });
      return [box.left + (x + 0.5) * box.scale, box.top + (y + 0.5) * box.scale];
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
    async canvas() {
      const data = await page.$eval('#screen', (canvas) =>
        Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data));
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

  ['the Window menu hides the Help window and shows it again', async ({newGame}) => {
    const game = await newGame();
    await game.firstFrame();
    const helpWindow = base.numbers('help-window');
    // The game window in front, as choosing from its menu leaves it.
    await game.click(...base.numbers('raise'));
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

  ['the picture takes the largest whole scale in device pixels, or fills a small screen',
   async ({newGame}) => {
     // [viewport, the device pixels a picture pixel takes, or 'fills' the stage]
     const screens = [
       [{width: 1280, height: 800, deviceScaleFactor: 1}, 1],
       [{width: 1440, height: 900, deviceScaleFactor: 2}, 3],
       [{width: 1920, height: 1080, deviceScaleFactor: 1}, 2],
       [{width: 390, height: 844, deviceScaleFactor: 3, isMobile: true}, 'fills'],
       [{width: 844, height: 390, deviceScaleFactor: 3, isMobile: true}, 'fills'],
       [{width: 500, height: 400, deviceScaleFactor: 1}, 'fills'],
     ];
     for (const [viewport, expected] of screens) {
       const game = await newGame({viewport});
       await game.firstFrame();
       const shown = await game.page.evaluate(() => {
         const canvas = document.getElementById('screen').getBoundingClientRect();
         const stage = document.getElementById('stage');
         const fills = Math.abs(canvas.width - stage.clientWidth) <= 1 ||
                       Math.abs(canvas.height - stage.clientHeight) <= 1;
         return {scale: canvas.width * devicePixelRatio / 640, fills};
       });
       const right = typeof expected === 'number' ? Math.abs(shown.scale - expected) < 1e-6
                                                  : shown.fills;
       if (!right) {
         return `at ${viewport.width} x ${viewport.height} and density ${viewport.deviceScaleFactor} ` +
                `the picture is at ${shown.scale} device pixels a pixel${shown.fills ? ', filling' : ''}`;
       }
       await game.page.close();
     }
     return null;
   }],
  ['the full-screen button, F11 and Alt+Enter switch the picture to full screen and back',
   async ({newGame}) => {
     const game = await newGame();
     await game.firstFrame();
     const fullscreen = () => game.page.evaluate(() => document.fullscreenElement?.id ?? 'none');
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
     }
     return null;
   }],

  ['F1 offers screen.bmp as a download, the screen the canvas shows', async ({newGame, context}) => {
    const downloads = fs.mkdtempSync(path.join(work, 'downloads-'));
    const game = await newGame();
    const session = await game.page.createCDPSession();
    await session.send('Browser.setDownloadBehavior',
                       {behavior: 'allow', downloadPath: downloads, browserContextId: context.id});
    await game.firstFrame();
    await game.page.focus('#screen');
    await game.page.keyboard.press('F1');
    const file = path.join(downloads, 'screen.bmp');
    const end = Date.now() + WAIT_MS;
    while (!(fs.existsSync(file) && fs.statSync(file).size === SCREEN_SHOT_SIZE) && Date.now() < end)
      await new Promise((resolve) => setTimeout(resolve, 100));
    if (!fs.existsSync(file)) return `no screen.bmp among the downloads: ${fs.readdirSync(downloads)}`;
    if (fs.statSync(file).size !== SCREEN_SHOT_SIZE)
      return `screen.bmp holds ${fs.statSync(file).size} bytes, not ${SCREEN_SHOT_SIZE}`;
    return differentPixels(await game.canvas(), bmpColours(fs.readFileSync(file)));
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
      if (!request.url().endsWith('/tarvolin.js')) return request.continue();
      // The site as it would be built without the file: its data package
      // lists every file but this one.
      const script = fs.readFileSync(path.join(site, 'tarvolin.js'), 'utf8')
        .replace(/\{"filename":"\/play\/cell\/red\.bmp"[^}]*\},?/, '').replace(',]', ']');
      return request.respond({status: 200, contentType: 'text/javascript', body: script});
    });
    await game.load();
    await game.page.waitForSelector('#ending:not([hidden])', {timeout: WAIT_MS});
    const text = await game.page.$eval('#text-screen', (screen) => screen.textContent);
    return text === missing.output ? null : `the text screen shows "${text}", not "${missing.output}"`;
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
];

// ---- Running them ------------------------------------------------------------------------

const server = await serve(site);
const browser = await launchChromium(work);
let failed = 0;
try {
  for (const [name, run] of cases) {
    const context = await browser.createBrowserContext();
    const games = [];
    const newGame = async ({context: where = context, ...options} = {}) => {
      const game = await openGame(where, server.url, options);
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
