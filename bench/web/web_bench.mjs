// The browser build measured in headless Chromium, each figure beside its
// peer or limit in the same run, printed as rows of the benchmark table
// (bench/figure_table.h): navigation to the first frame beside a page that
// draws one canvas frame, the bytes each kind of server sends, the first
// frame on an emulated fast 3G link, the renderer's processor time while
// idle, and pointer event to frame.
//
// usage: node web_bench.mjs SITE [DESKTOP_START_MS]
//   SITE              the site folder (build/web/site)
//   DESKTOP_START_MS  the desktop game's start to its first frame, measured
//                     earlier in the same run, to stand beside the page's
//
// The browser tools are the browser tests' (tests/web/package.json).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {countBytes, launchChromium, PredefinedNetworkConditions, serve, serveCompressed}
  from '../../tests/web/browser.mjs';

const site = path.resolve(process.argv[2] || '');
const desktopStart = Number(process.argv[3] || NaN);
if (!fs.existsSync(path.join(site, 'tarvolin.wasm'))) {
  console.error('usage: node web_bench.mjs SITE [DESKTOP_START_MS]');
  process.exit(2);
}

const LOADS = 7;
const SLOW_LOADS = 3;
const FAST_3G = PredefinedNetworkConditions['Fast 3G'];
const IDLE_MS = 10000;
const POINTER_MOVES = 60;

const progress = (text) => process.stderr.write(`web bench: ${text}\n`);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function row(name, measured, against, peer, ratio, target = '', met = '') {
  const shown = ratio >= 0.01 || ratio === 0 ? ratio.toFixed(2) : ratio.toPrecision(2);
  console.log(`| ${name} | ${measured} | ${against} | ${peer} | ${shown} | ${target} | ${met} |`);
}
const ms = (value) => `${value.toFixed(value < 10 ? 2 : 0)} ms`;
const kb = (bytes) => `${(bytes / 1000).toFixed(0)} KB`;
const percent = (value) => `${value.toFixed(value < 1 ? 3 : 1)} %`;
const met = (ok) => (ok ? 'yes' : '**no**');

// Every putImageData on a canvas, in the page's time (from its navigation).
function notePuts() {
  window.puts = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    window.puts.push(performance.now());
    return put.apply(this, args);
  };
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvolin-web-bench-'));
const server = await serve(site);
const compressing = await serveCompressed(site);
const peers = await serve(path.dirname(new URL(import.meta.url).pathname));
const browser = await launchChromium(work);

// Navigation to the first canvas put of url, in a new browser context so
// with nothing cached, over the given emulated link; then, when wanted,
// until the service worker keeps the site.
async function load(url, {link = null, untilKept = false} = {}) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({width: 1280, height: 800});
    await page.evaluateOnNewDocument(notePuts);
    if (link) await page.emulateNetworkConditions(link);
    await page.goto(url, {waitUntil: 'domcontentloaded'});
    await page.waitForFunction(() => window.puts.length > 0, {polling: 10, timeout: 60000});
    const first = await page.evaluate(() => window.puts[0]);
    if (untilKept) {
      await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration())
        ?.active?.state === 'activated', {polling: 100, timeout: 20000});
      await sleep(500);
    }
    return first;
  } finally {
    await context.close();
  }
}

try {
  console.log('| **The game in headless Chromium, served from 127.0.0.1** | | | | | | |');

  // ---- Navigation to the first frame, each load of the game beside one of
  // the page that draws one frame, in turn.
  progress(`${LOADS} loads to the first frame, each beside the one-frame page`);
  const firsts = [];
  const peerFirsts = [];
  for (let i = 0; i < LOADS; ++i) {
    firsts.push(await load(server.url));
    peerFirsts.push(await load(peers.url + 'one-frame.html'));
  }
  const first = median(firsts);
  const peerFirst = median(peerFirsts);
  row(`navigation to the first frame on the canvas (median of ${LOADS} loads)`, ms(first),
      'a page that draws one canvas frame', ms(peerFirst), first / peerFirst, '≤ 2',
      met(first <= 2 * peerFirst));
  row(`navigation to the first frame on the canvas (median of ${LOADS} loads)`, ms(first),
      'the target', '500 ms', first / 500, '≤ 1', met(first <= 500));
  if (!Number.isNaN(desktopStart))
    row('navigation to the first frame on the canvas', ms(first),
        'the desktop game\'s start to its first frame, above', ms(desktopStart), first / desktopStart);

  // ---- The bytes each server sends, counted on the wire (headers and all),
  // to the first frame and until the service worker keeps the site.
  const sites = [['a static server that compresses nothing', server.url, 600000],
                 ['scripts/web\'s server', compressing.url, 350000]];
  for (const [what, url, limit] of sites) {
    progress(`the bytes ${what} sends`);
    const counter = await countBytes(url);
    await load(counter.url, {untilKept: true});
    const sent = counter.bytes();
    counter.close();
    row(`bytes sent by ${what}, the service worker's copies among them`, kb(sent), 'the target',
        kb(limit), sent / limit, '≤ 1', met(sent <= limit));
  }
  const plain = fs.readdirSync(site).filter((name) => name !== 'preview.png')
    .reduce((sum, name) => sum + fs.statSync(path.join(site, name)).size, 0);
  row('the site\'s files but the preview image, as they lie', kb(plain), 'the target of a server that compresses nothing',
      kb(600000), plain / 600000);

  // ---- The first frame on an emulated fast 3G link (DevTools' figures:
  // 180 KB/s down, 562.5 ms of latency), beside the one-frame page on it.
  const link = `fast 3G (${FAST_3G.download / 1000} KB/s, ${FAST_3G.latency} ms)`;
  progress(`${SLOW_LOADS} loads from each server on ${link}`);
  const slowPeer = [];
  for (let i = 0; i < SLOW_LOADS; ++i) slowPeer.push(await load(peers.url + 'one-frame.html', {link: FAST_3G}));
  for (const [what, url] of sites) {
    const slow = [];
    for (let i = 0; i < SLOW_LOADS; ++i) slow.push(await load(url, {link: FAST_3G}));
    row(`navigation to the first frame on ${link} from ${what} (median of ${SLOW_LOADS})`,
        ms(median(slow)), 'the one-frame page on the same link', ms(median(slowPeer)),
        median(slow) / median(slowPeer));
  }

  // ---- The processor time of the page's renderer (the main thread's tasks,
  // as Chromium counts them for the page) while idle, beside a page that
  // redraws its canvas at every animation frame.
  const idleShare = async (url, ready) => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 1280, height: 800});
    await page.evaluateOnNewDocument(notePuts);
    await page.goto(url);
    await page.waitForFunction(ready, {timeout: 20000});
    await sleep(1000);
    const session = await page.createCDPSession();
    await session.send('Performance.enable');
    const taskTime = async () => (await session.send('Performance.getMetrics'))
      .metrics.find((metric) => metric.name === 'TaskDuration').value;
    const before = await taskTime();
    await sleep(IDLE_MS);
    const share = (await taskTime() - before) / (IDLE_MS / 1000) * 100;
    await context.close();
    return share;
  };
  progress(`the game idle for ${IDLE_MS / 1000} s`);
  const idle = await idleShare(server.url, () => window.puts.length > 0);
  progress(`the redrawing page for ${IDLE_MS / 1000} s`);
  const redrawing = await idleShare(peers.url + 'redraw.html', () => window.puts.length > 0);
  row(`renderer processor while idle for ${IDLE_MS / 1000} s, the game`, percent(idle), 'one core',
      '100 %', idle / 100, '< 0.01', met(idle < 1));
  row(`renderer processor while idle for ${IDLE_MS / 1000} s, the game`, percent(idle),
      'a page that redraws its canvas at every animation frame', percent(redrawing),
      redrawing > 0 ? idle / redrawing : 0);

  // ---- From a pointer event to the canvas put that shows the pointer there.
  progress(`${POINTER_MOVES} pointer moves`);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 1280, height: 800});
  await page.evaluateOnNewDocument(notePuts);
  await page.evaluateOnNewDocument(() => {
    window.moves = [];
    // When the event happened, and when the page got it: Chromium holds
    // pointer moves back to the start of the next frame.
    document.addEventListener('pointermove',
                              (event) => window.moves.push([event.timeStamp, performance.now()]), true);
  });
  await page.goto(server.url);
  await page.waitForFunction(() => window.puts.length > 0, {timeout: 20000});
  const box = await page.$eval('#screen', (canvas) => {
    const r = canvas.getBoundingClientRect();
    return {left: r.left, top: r.top, scale: r.width / canvas.width};
  });
  for (let i = 0; i < POINTER_MOVES; ++i) {
    const x = 200 + (i % 2) * 40 + i;
    await page.mouse.move(box.left + x * box.scale, box.top + 300 * box.scale);
    await sleep(50);
  }
  const frame = await page.evaluate(() => new Promise((resolve) => {
    const stamps = [];
    const next = (time) => {
      stamps.push(time);
      if (stamps.length < 61) requestAnimationFrame(next);
      else resolve((stamps[60] - stamps[0]) / 60);
    };
    requestAnimationFrame(next);
  }));
  const {moves, puts} = await page.evaluate(() => ({moves: window.moves, puts: window.puts}));
  await context.close();
  const delays = (which) => moves.map((move) => puts.find((put) => put >= move[1]) - move[which])
    .filter((delay) => !Number.isNaN(delay));
  const frameText = `one frame (${(1000 / frame).toFixed(0)} Hz)`;
  for (const [which, what] of [[1, 'the page getting a pointer event'],
                               [0, 'a pointer event happening']]) {
    const shown = delays(which);
    const typical = median(shown);
    const worst = Math.max(...shown);
    const count = `${shown.length} of ${moves.length} moves`;
    row(`${what} to the canvas put that shows it, median (${count})`, ms(typical), frameText,
        ms(frame), typical / frame, which === 1 ? '≤ 1' : '', which === 1 ? met(typical <= frame) : '');
    row(`${what} to the canvas put that shows it, worst (${count})`, ms(worst), frameText,
        ms(frame), worst / frame, which === 1 ? '≤ 1' : '', which === 1 ? met(worst <= frame) : '');
  }
} finally {
  await browser.close();
  server.close();
  compressing.close();
  peers.close();
  fs.rmSync(work, {recursive: true, force: true});
}
