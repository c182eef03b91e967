// SPDX-License-Identifier: MIT
// Decodes PNGs into RGBA pixels, top row first: the screenshots the browser hands back
// (8-bit RGB or RGBA) and the maps the game exports (a palette or greyscale of 1 to 8 bits
// too); never interlaced.
'use strict';
const zlib = require('zlib');

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

function decodePng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let pos = 8;
  let width = 0;
  let height = 0;
  let depth = 8;
  let colour = 2;
  let palette = null;
  let alphas = Buffer.alloc(0);
  const data = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const type = buffer.toString('ascii', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      colour = body[9];
      const known = { 0: [1, 2, 4, 8], 2: [8], 3: [1, 2, 4, 8], 6: [8] }[colour];
      if (!known || !known.includes(depth) || body[12] !== 0) {
        throw new Error(`unsupported PNG (depth ${depth}, colour type ${colour})`);
      }
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'tRNS') {
      alphas = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    pos += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 6: 4 }[colour];
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = Math.ceil((width * channels * depth) / 8);
  const bpp = Math.max(1, (channels * depth) >> 3);  // the byte to the left, for the filters
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? line[i - bpp] : 0;
      const b = prev[i];
      const c = i >= bpp ? prev[i - bpp] : 0;
      if (filter === 1) line[i] = (line[i] + a) & 255;
      else if (filter === 2) line[i] = (line[i] + b) & 255;
      else if (filter === 3) line[i] = (line[i] + ((a + b) >> 1)) & 255;
      else if (filter === 4) line[i] = (line[i] + paeth(a, b, c)) & 255;
    }
    // A sample of fewer than 8 bits, from the left of its byte.
    const sample = (x) => (line[(x * depth) >> 3] >> (8 - depth - ((x * depth) & 7))) & ((1 << depth) - 1);
    for (let x = 0; x < width; x++) {
      const o = (y * width + x) * 4;
      if (colour === 3) {
        const index = depth === 8 ? line[x] : sample(x);
        palette.copy(out, o, index * 3, index * 3 + 3);
        out[o + 3] = index < alphas.length ? alphas[index] : 255;
      } else if (colour === 0) {
        const grey = depth === 8 ? line[x] : Math.round((sample(x) * 255) / ((1 << depth) - 1));
        out[o] = out[o + 1] = out[o + 2] = grey;
        out[o + 3] = 255;
      } else {
        out[o] = line[x * channels];
        out[o + 1] = line[x * channels + 1];
        out[o + 2] = line[x * channels + 2];
        out[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
      }
    }
    prev = line;
  }
  return { width, height, rgba: out };
}

module.exports = { decodePng };
