// SPDX-License-Identifier: MIT
// A static file server for the browser build's folder, on 127.0.0.1 only: scripts/web
// --serve and the browser tests use it. Browsers treat 127.0.0.1 as a secure origin, so
// the service worker and device motion work as they would over HTTPS.
//   node tests/web/serve.js DIR [PORT]    (PORT 0: any free port; prints the address)
// The browser tests also serve as ordinary static hosts do (`caching`): 'no-cache' (the
// default: always revalidate), 'none' (no cache headers at all), 'last-modified' (only a
// Last-Modified, which browsers turn into a heuristic freshness), or 'max-age=N'; with
// `gzip`, every file but the pictures goes gzip-compressed to a browser that takes it, as a
// host that compresses does.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

function cacheHeaders(caching, st) {
  if (caching === 'none') return {};
  if (caching === 'last-modified') return { 'Last-Modified': st.mtime.toUTCString() };
  if (/^max-age=\d+$/.test(caching)) return { 'Cache-Control': caching };
  return { 'Cache-Control': 'no-cache' };
}

function serve(root, port, host = '127.0.0.1', caching = 'no-cache', gzip = false) {
  root = path.resolve(root);
  const packed = new Map();  // file -> its gzip bytes, made once
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    // Only files under the folder: a ".." in the request cannot leave it.
    const file = path.resolve(root, '.' + path.posix.normalize(name));
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404).end();
        return;
      }
      const type = TYPES[path.extname(file)] || 'application/octet-stream';
      if (gzip && !type.startsWith('image/') && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        if (!packed.has(file)) packed.set(file, zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
        const body = packed.get(file);
        res.writeHead(200, {
          'Content-Type': type, 'Content-Encoding': 'gzip', 'Content-Length': body.length,
          Vary: 'Accept-Encoding', ...cacheHeaders(caching, st),
        });
        return res.end(req.method === 'HEAD' ? undefined : body);
      }
      res.writeHead(200, {
        'Content-Type': type,
        'Content-Length': st.size,
        ...cacheHeaders(caching, st),
      });
      if (req.method === 'HEAD') return res.end();
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const [dir, port = '8080'] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node serve.js DIR [PORT]');
    process.exit(2);
  }
  serve(dir, Number(port)).then((server) => {
    console.log(`Serving ${path.resolve(dir)} at http://127.0.0.1:${server.address().port}/`);
  }, (err) => {
    console.error(`serve: ${err.message}`);
    process.exit(1);
  });
}
