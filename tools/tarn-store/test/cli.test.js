'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const { request, DEMO_DATA, DEMO_RULES } = require('./helpers');
const { generate, DEMO } = require('../demo/generate-circulation');

const BIN = path.join(__dirname, '..', 'tarn-store');

test('the command prints its loopback URL, logs each request and stops on SIGTERM', async () => {
  const child = spawn(BIN, ['--port', '0', '--data', DEMO_DATA, '--rules', DEMO_RULES], { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (c) => (stderr += c));
  const url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (c) => {
      out += c;
      if (out.includes('\n')) resolve(out.trim());
    });
    child.on('exit', () => reject(new Error('exited early: ' + stderr)));
  });
  assert.match(url, /^http:\/\/127\.0\.0\.1:\d+\/store$/);
  const reply = await request(url + '?graphs&format=rdf');
  assert.strictEqual(reply.status, 200);
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  child.kill('SIGTERM');
  assert.deepStrictEqual(await exited, { code: 0, signal: null });
  assert.match(stderr, /GET \/store\?graphs&format=rdf 200 \d+B/);
});

test('bad arguments are refused with the usage', () => {
  const cases = [[], ['--port', '0'], ['--data', DEMO_DATA], ['--port', 'x', '--data', DEMO_DATA], ['--bogus']];
  for (const args of cases) {
    const r = spawnSync(BIN, args, { encoding: 'utf8' });
    assert.strictEqual(r.status, 2, args.join(' '));
    assert.match(r.stderr, /usage: tarn-store/);
  }
});

test('the committed circulation graphs are what the generator writes', () => {
  for (const [year, triples] of DEMO) {
    const file = path.join(DEMO_DATA, 'library', 'circulation', `${year}.ttl`);
    assert.strictEqual(fs.readFileSync(file, 'utf8'), generate(year, triples), file);
  }
});
