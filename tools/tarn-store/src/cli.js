'use strict';
// tarn-store --port P --data DIR [--rules DIR] [--host H] [--graph-base URL] [--rule-base URL]
// Serves on 127.0.0.1 unless told otherwise. Prints the store URL as the first
// (and only) line on standard output once it is ready; logs go to standard error.

const path = require('path');
const { loadStore, DEFAULT_GRAPH_BASE, DEFAULT_RULE_BASE } = require('./loader');
const { createServer } = require('./server');

const USAGE =
  'usage: tarn-store --port P --data DIR [--rules DIR] [--host 127.0.0.1]\n' +
  '                  [--graph-base URL] [--rule-base URL] [--quiet]\n' +
  '  --port 0 picks a free port; the URL served is printed on standard output.\n';

function parseArgs(argv) {
  const opts = { port: null, data: null, rules: null, host: '127.0.0.1', graphBase: DEFAULT_GRAPH_BASE,
    ruleBase: DEFAULT_RULE_BASE, quiet: false };
  const names = { '--port': 'port', '--data': 'data', '--rules': 'rules', '--host': 'host',
    '--graph-base': 'graphBase', '--rule-base': 'ruleBase' };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--help' || a === '-h') return { help: true };
    if (a === '--quiet') { opts.quiet = true; continue; }
    const eq = a.indexOf('=');
    const flag = eq > 0 ? a.slice(0, eq) : a;
    if (!names[flag]) throw new Error(`unknown argument: ${a}`);
    const value = eq > 0 ? a.slice(eq + 1) : argv[++i];
    if (value === undefined) throw new Error(`${flag} needs a value`);
    opts[names[flag]] = value;
  }
  if (opts.port === null) throw new Error('--port is required');
  if (!/^\d+$/.test(opts.port) || Number(opts.port) > 65535) throw new Error(`bad port: ${opts.port}`);
  opts.port = Number(opts.port);
  if (!opts.data) throw new Error('--data is required');
  return opts;
}

function main(argv) {
  let opts;
  try {
    opts = parseArgs(argv);
  } catch (e) {
    process.stderr.write(`tarn-store: ${e.message}\n${USAGE}`);
    process.exit(2);
  }
  if (opts.help) {
    process.stdout.write(USAGE);
    return;
  }
  const log = (line) => process.stderr.write(`tarn-store ${new Date().toISOString()} ${line}\n`);
  let state;
  try {
    state = loadStore({
      dataDir: path.resolve(opts.data),
      rulesDir: opts.rules ? path.resolve(opts.rules) : null,
      graphBase: opts.graphBase,
      ruleBase: opts.ruleBase,
      log,
    });
  } catch (e) {
    process.stderr.write(`tarn-store: cannot load: ${e.message}\n`);
    process.exit(1);
  }
  log(`loaded ${state.graphs.size} graphs (${state.store.size} triples) and ${state.rules.size} rule sets`);

  const server = createServer(state, { log: opts.quiet ? () => {} : log });
  server.on('error', (e) => {
    process.stderr.write(`tarn-store: cannot listen on ${opts.host}:${opts.port}: ${e.message}\n`);
    process.exit(1);
  });
  server.listen(opts.port, opts.host, () => {
    const { port } = server.address();
    const host = opts.host.includes(':') ? `[${opts.host}]` : opts.host;
    process.stdout.write(`http://${host}:${port}/store\n`);
  });
  const stop = (signal) => {
    log(`${signal}: stopping`);
    server.close(() => process.exit(0));
    server.closeAllConnections();
    setTimeout(() => process.exit(0), 2000).unref();
  };
  process.on('SIGTERM', () => stop('SIGTERM'));
  process.on('SIGINT', () => stop('SIGINT'));
}

module.exports = { main, parseArgs };
