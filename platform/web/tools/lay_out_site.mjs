// Lays out the static site around the script and the program the link
// wrote into it: the page's own files, the data package, the icons and the
// preview image, then the sizes the loader shows and the list of files the
// service worker keeps, each with its SHA-256. Nothing here depends on
// where the sources or the build lie, so the same sources make the same
// site, byte for byte, wherever they are built.
//
// usage: node lay_out_site.mjs SITE PAGE PLAY_FOLDER ICON_FOLDER PREVIEW
//   SITE         the site folder, holding tarvolin.js and tarvolin.wasm
//   PAGE         the page's own files (platform/web/site), copied as they are
//   PLAY_FOLDER  a native build's play folder, whose data files are packed
//   ICON_FOLDER  the desktop icons (make_icons): hicolor/NxN/apps/tarvolin.png
//   PREVIEW      the picture shown beside a link to the page
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

import {packFiles, readFiles} from './data_package.mjs';
import {placeIcon, readPng, writePng} from './png.mjs';

if (process.argv.length !== 7) {
  console.error('usage: node lay_out_site.mjs SITE PAGE PLAY_FOLDER ICON_FOLDER PREVIEW');
  process.exit(2);
}
const [site, page, playFolder, iconFolder, preview] = process.argv.slice(2);

// The play folder's data files; never a record or a screen shot left there.
const DATA = ['brimsett.dat', 'cell', 'help', 'next.bmp'];
const GROUND = [0x1b, 0x1d, 0x22];  // the page's background (style.css)
const UNKEPT = ['service-worker.js', 'preview.png'];

const written = new Map();  // name in the site → bytes
const write = (name, bytes) => written.set(name, Buffer.from(bytes));

for (const name of fs.readdirSync(page).sort())
  write(name, fs.readFileSync(path.join(page, name)));
write('tarvolin.data', packFiles(readFiles(playFolder, DATA, '/play')));

const icon = (size) => readPng(fs.readFileSync(
  path.join(iconFolder, 'hicolor', `${size}x${size}`, 'apps', 'tarvolin.png')));
const largest = icon(64);
write('icon-32.png', writePng(icon(32)));
write('icon-192.png', writePng(placeIcon(largest, 3, 192)));
write('icon-512.png', writePng(placeIcon(largest, 8, 512)));
// A launcher may cut a maskable icon to a circle of 80 % of its side: the
// whole board piece lies inside it, on the page's ground.
write('icon-maskable-512.png', writePng(placeIcon(largest, 4, 512, GROUND)));
write('preview.png', fs.readFileSync(preview));

// Replaces the line that begins with start in the named file's text.
function fillIn(name, start, line) {
  const text = written.get(name).toString();
  const at = text.indexOf(start);
  if (at < 0) throw new Error(`${name} has no line "${start}"`);
  const end = text.indexOf('\n', at);
  write(name, text.slice(0, at) + line + text.slice(end));
}

const linked = (name) => fs.readFileSync(path.join(site, name));
const sizes = {'tarvolin.wasm': linked('tarvolin.wasm').length,
               'tarvolin.data': written.get('tarvolin.data').length};
fillIn('loader.js', '  const SIZES = ', `  const SIZES = ${JSON.stringify(sizes)};`);

const kept = {};
for (const name of [...written.keys(), 'tarvolin.js', 'tarvolin.wasm'].sort()) {
  if (UNKEPT.includes(name)) continue;
  const bytes = written.get(name) ?? linked(name);
  kept[name] = `sha256-${crypto.createHash('sha256').update(bytes).digest('base64')}`;
}
const version = crypto.createHash('sha256').update(JSON.stringify(kept)).digest('hex').slice(0, 16);
fillIn('service-worker.js', 'const VERSION = ', `const VERSION = '${version}';`);
fillIn('service-worker.js', 'const FILES = ', `const FILES = ${JSON.stringify(kept)};`);

// Each file whole or not at all, and untouched when it is the same.
for (const [name, bytes] of written) {
  const file = path.join(site, name);
  if (fs.existsSync(file) && fs.readFileSync(file).equals(bytes)) continue;
  fs.writeFileSync(`${file}.new`, bytes);
  fs.renameSync(`${file}.new`, file);
}
