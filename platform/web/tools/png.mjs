// The site's icons from the desktop icon (packaging/make_icons): read as
// 8-bit RGBA PNG, enlarged by whole numbers (each pixel a block, as the game
// shows its pictures), placed on a ground where an icon must be opaque, and
// written compressed.
import zlib from 'node:zlib';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

const CRC_TABLE = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// {width, height, pixels: 4 bytes a pixel, rows top first} from a PNG of
// colour type 6, 8 bits a sample, not interlaced, every row of filter 0:
// what make_icons writes.
export function readPng(file) {
  if (!file.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG file');
  let at = 8;
  let header = null;
  const data = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') header = body;
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const width = header.readUInt32BE(0);
  const height = header.readUInt32BE(4);
  if (header[8] !== 8 || header[9] !== 6 || header[12] !== 0)
    throw new Error('not an 8-bit RGBA PNG without interlace');
  const rows = zlib.inflateSync(Buffer.concat(data));
  const pixels = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const row = y * (width * 4 + 1);
    if (rows[row] !== 0) throw new Error('a row with a filter');
    rows.copy(pixels, y * width * 4, row + 1, row + 1 + width * 4);
  }
  return {width, height, pixels};
}

export function writePng({width, height, pixels}) {
  const chunk = (type, body) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(body.length);
    const typed = Buffer.concat([Buffer.from(type, 'latin1'), body]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(typed));
    return Buffer.concat([length, typed, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc(height * (width * 4 + 1));
  for (let y = 0; y < height; ++y)
    pixels.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([SIGNATURE, chunk('IHDR', header),
                        chunk('IDAT', zlib.deflateSync(rows, {level: 9})), chunk('IEND', Buffer.alloc(0))]);
}

// picture enlarged scale times, in the middle of a square of side size,
// over ground (an RGB colour, opaque) or clear where ground is null.
export function placeIcon(picture, scale, size, ground = null) {
  const pixels = Buffer.alloc(size * size * 4);
  if (ground)
    for (let i = 0; i < size * size; ++i) pixels.set([...ground, 255], i * 4);
  const left = (size - picture.width * scale) >> 1;
  const top = (size - picture.height * scale) >> 1;
  for (let y = 0; y < picture.height * scale; ++y)
    for (let x = 0; x < picture.width * scale; ++x) {
      const from = (Math.floor(y / scale) * picture.width + Math.floor(x / scale)) * 4;
      const to = ((top + y) * size + left + x) * 4;
      if (!ground) {
        picture.pixels.copy(pixels, to, from, from + 4);
        continue;
      }
      const alpha = picture.pixels[from + 3] / 255;
      for (let k = 0; k < 3; ++k)
        pixels[to + k] = Math.round(picture.pixels[from + k] * alpha + ground[k] * (1 - alpha));
    }
  return {width: size, height: size, pixels};
}
