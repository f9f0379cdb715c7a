'use strict';
// node --test tests/web/: the page's server sends a compressed sibling only to a browser that takes its encoding,
// labelled as such, and nothing from outside its folder.
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const test = require('node:test');
const { serve } = require('../../scripts/serve-web');

function get(url, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const headers = acceptEncoding === undefined ? {} : { 'Accept-Encoding': acceptEncoding };
    http.get(url, { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
        body: Buffer.concat(chunks).toString() }));
    }).on('error', reject);
  });
}

test('a compressed sibling goes to a browser that takes it, with its encoding; the file itself to the rest', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'squish-serve-'));
  for (const [name, text] of [['squish.js', 'raw'], ['squish.js.br', 'brotli'], ['squish.js.gz', 'gzip'],
    ['icon.png', 'png'], ['index.html', 'page']])
    fs.writeFileSync(path.join(folder, name), text);
  const site = await serve(folder);
  try {
    for (const [accept, body, encoding] of [
      ['gzip, deflate, br', 'brotli', 'br'],
      ['gzip', 'gzip', 'gzip'],
      ['br;q=0, gzip', 'gzip', 'gzip'],
      ['identity', 'raw', undefined],
      [undefined, 'raw', undefined],
    ]) {
      const response = await get(`${site.url}squish.js?fixed-step`, accept);
      assert.deepStrictEqual([response.status, response.body, response.headers['content-encoding']],
        [200, body, encoding], `Accept-Encoding: ${accept}`);
      assert.strictEqual(response.headers['content-type'], 'text/javascript');
      assert.strictEqual(response.headers.vary, 'Accept-Encoding');
    }
    // A file without siblings is sent as it is; the folder's address is its page.
    assert.strictEqual((await get(`${site.url}icon.png`, 'br')).headers['content-encoding'], undefined);
    assert.strictEqual((await get(site.url, 'br')).body, 'page');
    for (const address of ['missing.js', '..%2F..%2Fetc%2Fpasswd', '%E0%A4%A'])
      assert.strictEqual((await get(`${site.url}${address}`, 'br')).status, 404, address);
  } finally {
    await site.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
