// The counter example, built with emcmake against an installed brimsett,
// in headless Chromium: its own page (brimsett_add_web_page) carries the
// title it was given and the toolkit's resources, the program draws its
// window, and keys pressed on the page reach the program, Tab among them;
// a page without one of its files, or opened from a file, says so.
//
// usage: node counter.mjs FOLDER   (FOLDER holds counter.html and the rest)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

import {launchChromium, serve} from './browser.mjs';

const WAIT_MS = 20000;
const folder = path.resolve(process.argv[2] ?? '');
if (!fs.existsSync(path.join(folder, 'counter.html'))) {
  console.error(`counter.mjs: no counter.html in ${folder}`);
  process.exit(2);
}

// The program's picture as a page holds it (view.js), once it has stopped
// changing.
const pictureOf = (page) => page.evaluate(() => {
  const canvas = BrimsettView.picture();
  return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data).join();
});
async function settledPicture(page) {
  let last = await pictureOf(page);
  for (const end = Date.now() + WAIT_MS; Date.now() < end;) {
    await new Promise((resolve) => setTimeout(resolve, 300));
    const now = await pictureOf(page);
    if (now === last) return now;
    last = now;
  }
  throw new Error('the picture never settles');
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'counter-page-'));
const server = await serve(folder);
const browser = await launchChromium(work);
const failures = [];
const check = (holds, what) => {
  if (!holds) failures.push(what);
};
try {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url + 'counter.html');
  await page.waitForFunction(() => window.BrimsettPage && BrimsettPage.framesPut() > 0, {timeout: WAIT_MS});
  check(await page.title() === 'Counter', `the page's title is "${await page.title()}", not "Counter"`);
  check(await page.$eval('h1', (h) => h.textContent) === 'Counter', 'the heading is not "Counter"');

  const settled = () => settledPicture(page);
  const first = await settled();
  const colours = new Set(first.split(',').filter((_, i) => i % 4 !== 3).join().match(/\d+,\d+,\d+/g));
  check(colours.size > 2, `the first frame shows ${colours.size} colours: no window drawn on the desktop`);

  // Tab gives the step field the keys, which its caret shows, and is the
  // counter's alone (TAB_MOVES_FOCUS): the browser's focus stays on the
  // picture, there and back with Shift+Tab. A digit typed goes into the
  // field, and Enter there adds the step to the number.
  check((await page.$eval('#keys', (p) => p.textContent)).includes('F6'),
        "the page's header does not say how to leave the page by the keyboard");
  const focusIsThePicture = () => page.evaluate(() => document.activeElement?.id === 'screen');
  await page.focus('#screen');
  await page.keyboard.press('Tab');
  const focused = await settled();
  check(focused !== first, 'Tab changed nothing on the screen: no key reached the program');
  check(await focusIsThePicture(), "Tab took the browser's focus off the picture");
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  const back = await settled();
  check(back !== focused, 'Shift+Tab changed nothing on the screen');
  check(await focusIsThePicture(), "Shift+Tab took the browser's focus off the picture");
  await page.keyboard.press('Tab');
  check(await settled() === focused, 'Tab after Shift+Tab does not give the step field the keys again');
  await page.keyboard.type('2');
  const typed = await settled();
  check(typed !== focused, 'a digit typed into the step field changed nothing on the screen');
  await page.keyboard.press('Enter');
  check(await settled() !== typed, 'Enter in the step field changed nothing on the screen');
  check(errors.length === 0, `the page threw: ${errors.join('; ')}`);
  await page.close();

  // On a phone the Keyboard button puts the focus in the page's own input,
  // whose keyboard types into the program: Tab moves the program's focus to
  // the step field, a digit goes in, Backspace (as a key, and as a screen
  // keyboard deletes, from the input's text) takes it out again, and Enter
  // adds the step.
  const phone = await browser.newPage();
  phone.on('pageerror', (error) => errors.push(error.message));
  await phone.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
  await phone.goto(server.url + 'counter.html');
  await phone.waitForFunction(() => window.BrimsettPage && BrimsettPage.framesPut() > 0, {timeout: WAIT_MS});
  const phoneSettled = () => settledPicture(phone);
  // A program's windows may lie anywhere: the phone starts with the whole screen in view.
  const wholeInView = await phone.evaluate(() => {
    const stage = document.getElementById('stage').getBoundingClientRect();
    const box = BrimsettView.pictureBox();
    return box.left >= stage.left - 1 && box.top >= stage.top - 1 &&
      box.left + box.width <= stage.right + 1 && box.top + box.height <= stage.bottom + 1;
  });
  check(wholeInView, "the phone's view does not start with the whole screen");
  check(await phone.$eval('#touch', (p) => p.textContent.includes('Keyboard')),
        "the phone's page does not say what its Keyboard button does");
  check(await phone.$eval('#keyboard', (b) => !b.hidden), 'the phone is offered no Keyboard button');
  const untouched = await phoneSettled();
  await phone.tap('#keyboard');
  check(await phone.evaluate(() => document.activeElement?.id === 'typing'),
        "the Keyboard button did not put the focus in the page's input");
  await phone.keyboard.press('Tab');
  const inField = await phoneSettled();
  check(inField !== untouched, "Tab from the phone's keyboard did not reach the program");
  await phone.keyboard.sendCharacter('5');
  const five = await phoneSettled();
  check(five !== inField, "a digit from the phone's keyboard did not reach the program");
  await phone.keyboard.sendCharacter('6');
  await phoneSettled();
  await phone.keyboard.press('Backspace');
  check(await phoneSettled() === five, "Backspace from the phone's keyboard did not take the 6 out");
  await phone.evaluate(() => {
    const input = document.getElementById('typing');
    input.value = '';
    input.dispatchEvent(new InputEvent('input', {inputType: 'deleteContentBackward'}));
  });
  check(await phoneSettled() === inField, "a screen keyboard's delete did not take the 5 out");
  await phone.keyboard.press('Enter');
  check(await phoneSettled() !== inField, "Enter from the phone's keyboard did not add the step");
  check(errors.length === 0, `the phone's page threw: ${errors.join('; ')}`);
  await phone.close();

  // A file of the page that the server does not have is named in place of
  // the loading line, and so is a page opened from a file.
  const stopsWith = async (url, sentence) => {
    const broken = await browser.newPage();
    try {
      await broken.goto(url);
      await broken.waitForFunction((expected) => document.getElementById('loading').textContent === expected,
                                   {timeout: WAIT_MS}, sentence);
    } catch {
      const shown = await broken.$eval('#loading', (p) => p.textContent).catch(() => '(nothing)');
      check(false, `${url} says "${shown}", not "${sentence}"`);
    }
    await broken.close();
  };
  for (const name of ['counter.js', 'counter.wasm', 'counter.data']) {
    const copy = fs.mkdtempSync(path.join(work, 'without-'));
    fs.cpSync(folder, copy, {recursive: true});
    fs.rmSync(path.join(copy, name));
    const partial = await serve(copy);
    await stopsWith(partial.url + 'counter.html',
                    `Counter can't start: ${name} is missing from the server (404 Not Found); ` +
                    'put every file of the page beside it and reload.');
    partial.close();
  }
  await stopsWith(pathToFileURL(path.join(folder, 'counter.html')).href,
                  "Counter can't run from a file opened in the browser: serve its folder over HTTP, " +
                  `for example with python3 -m http.server --directory '${folder}/', then open ` +
                  'http://localhost:8000/counter.html.');
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, {recursive: true, force: true});
}
if (failures.length) {
  for (const failure of failures) console.error(`counter.mjs: ${failure}`);
  process.exit(1);
}
console.log('counter.mjs: the counter runs in the browser');
