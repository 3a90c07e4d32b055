'use strict';
// Shared pieces of the store's tests: a server on a free loopback port over a
// data directory, and a small GET/POST client.
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const { loadStore } = require('../src/loader');
const { createServer } = require('../src/server');

const DEMO_DATA = path.join(__dirname, '..', 'demo', 'data');
const DEMO_RULES = path.join(__dirname, '..', 'demo', 'rules');

async function startStore({ dataDir = DEMO_DATA, rulesDir = DEMO_RULES } = {}) {
  const problems = [];
  const state = loadStore({ dataDir, rulesDir, log: (l) => problems.push(l) });
  const server = createServer(state);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/store`;
  return { url, state, problems, close: () => new Promise((r) => server.close(r)) };
}

function request(url, { method = 'GET', headers = {}, body } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request(url, { method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () =>
        resolve({ status: res.statusCode, type: res.headers['content-type'] || '', body: Buffer.concat(chunks).toString('utf8') }));
    });
    req.on('error', reject);
    if (body !== undefined) req.write(body);
    req.end();
  });
}

// A data directory made of the given files ({ relativePath: text }).
function tempDir(files) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarn-store-test-'));
  for (const [rel, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(dir, rel)), { recursive: true });
    fs.writeFileSync(path.join(dir, rel), text);
  }
  return dir;
}

// The request text as Orb escapes it: the unreserved bytes stay, every other
// byte ('%' included) becomes %xx.
function escapeUrlText(text) {
  let out = '';
  for (const b of Buffer.from(text, 'utf8')) {
    const c = String.fromCharCode(b);
    out += /[A-Za-z0-9!'()*\-./:_~]/.test(c) && b < 128 ? c : '%' + b.toString(16).padStart(2, '0');
  }
  return out;
}

module.exports = { startStore, request, tempDir, escapeUrlText, DEMO_DATA, DEMO_RULES };
