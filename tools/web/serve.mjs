// Serves the browser build's folder over HTTP, compressed where the browser accepts gzip.
//   node tools/web/serve.mjs SITE_DIR [--host ADDR] [--port N]
// Listens on 127.0.0.1 unless told otherwise; port 0 (the default) takes any free port. Prints
// "serving SITE_DIR at http://ADDR:PORT/" once it listens. The test imports startServer(); the
// server it returns counts the body bytes it has sent in `bytesSent`.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.txt': 'text/plain',
};
const kCompressed = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.txt']);

export function startServer({ site, host = '127.0.0.1', port = 0 }) {
  const root = path.resolve(site);
  const gzipped = new Map(); // path -> {mtimeMs, body}
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let name = decodeURIComponent(url.pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(root, '.' + name);
    // Only files inside the folder; a path that climbs out of it is not found.
    if (!file.startsWith(root + path.sep) || req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(404).end();
      return;
    }
    fs.stat(file, (err, stat) => {
      if (err || !stat.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      const ext = path.extname(file);
      // Browsers ask again each time (no-cache) and get "not modified" while the file is the same,
      // so the service worker's copy of a file the page has just loaded is not downloaded twice.
      const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
      const headers = {
        'Content-Type': kTypes[ext] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'ETag': etag,
        'Vary': 'Accept-Encoding',
      };
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers).end();
        return;
      }
      const gzip = kCompressed.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      let body;
      if (gzip) {
        let hit = gzipped.get(file);
        if (!hit || hit.mtimeMs !== stat.mtimeMs) {
          hit = { mtimeMs: stat.mtimeMs, body: zlib.gzipSync(fs.readFileSync(file), { level: 9 }) };
          gzipped.set(file, hit);
        }
        body = hit.body;
        headers['Content-Encoding'] = 'gzip';
      } else {
        body = fs.readFileSync(file);
      }
      headers['Content-Length'] = body.length;
      if (req.method === 'GET') server.bytesSent += body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  });
  server.bytesSent = 0;
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const site = args.shift();
  let host = '127.0.0.1';
  let port = 0;
  while (args.length) {
    const flag = args.shift();
    const value = args.shift();
    if (flag === '--host' && value) host = value;
    else if (flag === '--port' && /^\d+$/.test(value || '')) port = Number(value);
    else {
      console.error(`serve: unknown option ${flag} (--host ADDR, --port N)`);
      process.exit(2);
    }
  }
  if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
    console.error(`serve: ${site} has no index.html (build it with ./run web)`);
    process.exit(2);
  }
  startServer({ site, host, port }).then((server) => {
    const a = server.address();
    const shown = a.family === 'IPv6' ? `[${a.address}]` : a.address;
    console.log(`serving ${site} at http://${shown}:${a.port}/`);
  }, (e) => {
    console.error(`serve: cannot listen on ${host}:${port}: ${e.message}`);
    process.exit(1);
  });
}
