// The data package the page carries (tarvolin.data): the play folder's data
// files in one gzip stream, so that a server that compresses nothing still
// sends little, unpacked by the page's loader (site/loader.js) into the
// program's file system. The same files make the same package, byte for
// byte: the files go in by name, and gzip's header carries no time.
//
// Once decompressed: a 4-byte little-endian length, that many bytes of
// JSON listing one entry for each file, then each file's bytes in that
// order. An entry is [path, size] for a file kept as it is, or
// [path, size, text, bitmaps] for a BDF font split in two: its text with
// each row of a glyph's BITMAP written as the number of bytes in the row
// (text bytes), then those rows' bytes (bitmaps bytes). The hexadecimal
// rows are most of a font and compress far better as bytes; the loader
// writes them out again as they were.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

// The font's [text, bitmaps], or null when writing it out again would not
// give the same bytes (rows not in even upper-case hexadecimal of 1 to 9 bytes).
function splitFont(bytes) {
  const lines = bytes.toString('latin1').split('\n');
  const bitmaps = [];
  let inBitmap = false;
  for (let i = 0; i < lines.length; ++i) {
    if (lines[i] === 'ENDCHAR') inBitmap = false;
    if (inBitmap) {
      if (!/^([0-9A-F]{2}){1,9}$/.test(lines[i])) return null;
      bitmaps.push(Buffer.from(lines[i], 'hex'));
      lines[i] = String(lines[i].length / 2);
    }
    if (lines[i] === 'BITMAP') inBitmap = true;
  }
  return [Buffer.from(lines.join('\n'), 'latin1'), Buffer.concat(bitmaps)];
}

// The font written out again from its two parts.
export function joinFont(text, bitmaps) {
  const lines = text.toString('latin1').split('\n');
  let at = 0;
  let inBitmap = false;
  for (let i = 0; i < lines.length; ++i) {
    if (lines[i] === 'ENDCHAR') inBitmap = false;
    if (inBitmap) {
      const size = Number(lines[i]);
      lines[i] = bitmaps.subarray(at, at + size).toString('hex').toUpperCase();
      at += size;
    }
    if (lines[i] === 'BITMAP') inBitmap = true;
  }
  return Buffer.from(lines.join('\n'), 'latin1');
}

// files: [path in the program's file system, bytes], in the package's order.
export function packFiles(files) {
  const entries = [];
  const parts = [];
  for (const [name, bytes] of files) {
    const font = name.endsWith('.bdf') ? splitFont(bytes) : null;
    if (font && joinFont(...font).equals(bytes)) {
      entries.push([name, bytes.length, font[0].length, font[1].length]);
      parts.push(...font);
    } else {
      entries.push([name, bytes.length]);
      parts.push(bytes);
    }
  }
  const index = Buffer.from(JSON.stringify(entries));
  const length = Buffer.alloc(4);
  length.writeUInt32LE(index.length);
  return zlib.gzipSync(Buffer.concat([length, index, ...parts]), {level: 9, memLevel: 9});
}

export function unpackFiles(packed) {
  const bytes = zlib.gunzipSync(packed);
  const length = bytes.readUInt32LE(0);
  let at = 4 + length;
  const take = (size) => bytes.subarray(at, (at += size));
  return JSON.parse(bytes.subarray(4, at).toString()).map(([name, size, text, bitmaps]) =>
    [name, text === undefined ? take(size) : joinFont(take(text), take(bitmaps))]);
}

// Every file under each of the entries of folder (files or folders), by
// name, as [mount + its path under folder, bytes].
export function readFiles(folder, entries, mount) {
  const files = [];
  const add = (relative) => {
    const full = path.join(folder, relative);
    if (fs.statSync(full).isDirectory()) {
      for (const name of fs.readdirSync(full).sort()) add(path.posix.join(relative, name));
    } else {
      files.push([path.posix.join(mount, relative), fs.readFileSync(full)]);
    }
  };
  for (const entry of [...entries].sort()) add(entry);
  return files;
}
