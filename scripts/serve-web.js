'use strict';
// Serves the built page from its folder on 127.0.0.1 (this machine only). A file the build compressed is sent
// as its brotli or gzip sibling to a browser that takes that encoding, with the Content-Encoding saying so.
//
//   node scripts/serve-web.js FOLDER [PORT]     (PORT 0, the default: one the system picks)
const fs = require('fs');
const http = require('http');
const path = require('path');

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.wav': 'audio/wav',
  '.css': 'text/css',
  '.ico': 'image/x-icon',
};
// Best first.
const Encodings = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];

function accepted(request) {
  const header = String(request.headers['accept-encoding'] ?? '');
  const offered = header.split(',').map((part) => part.trim().split(';'));
  const takes = (name) => offered.some(([token, ...params]) =>
    token === name && !params.some((param) => /^\s*q=0(\.0*)?\s*$/.test(param)));
  return Encodings.filter((encoding) => takes(encoding.name));
}

// The file to send for an address and how it is encoded; null when there is none, or it is outside the folder.
function resolve(root, request) {
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch (error) {
    return null;
  }
  const file = path.join(root, name.endsWith('/') ? `${name}index.html` : name);
  if (path.relative(root, file).startsWith('..') || !fs.existsSync(file) || !fs.statSync(file).isFile()) return null;
  for (const encoding of accepted(request))
    if (fs.existsSync(file + encoding.suffix)) return { file, sent: file + encoding.suffix, encoding: encoding.name };
  return { file, sent: file, encoding: null };
}

// Resolves to { url, root, close } once listening; onServed(file, sentFile) hears of every file handed out.
async function serve(folder, { port = 0, onServed = () => {}, cacheControl = 'no-cache' } = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const found = resolve(root, request);
    if (!found) {
      response.writeHead(404).end();
      return;
    }
    fs.readFile(found.sent, (error, bytes) => {
      if (error) {
        response.writeHead(500).end();
        return;
      }
      onServed(found.file, found.sent);
      const headers = {
        'Content-Type': Types[path.extname(found.file)] ?? 'application/octet-stream',
        'Content-Length': bytes.length,
        'Cache-Control': cacheControl,
        Vary: 'Accept-Encoding',
      };
      if (found.encoding) headers['Content-Encoding'] = found.encoding;
      response.writeHead(200, headers).end(request.method === 'HEAD' ? undefined : bytes);
    });
  });
  await new Promise((started) => server.listen(port, '127.0.0.1', started));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    root,
    close: () =>
      new Promise((closed) => {
        server.close(closed);
        server.closeAllConnections();
      }),
  };
}

module.exports = { serve };

if (require.main === module) {
  const [folder, port = '0'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node scripts/serve-web.js FOLDER [PORT]');
    process.exit(2);
  }
  serve(folder, { port: Number(port) }).then((site) => console.log(`web: serving ${site.url} (Ctrl+C stops)`));
}
