'use strict';
// Fills the engine from a data directory (one named graph per RDF file) and
// reads the rule sets of a rules directory.

const fs = require('fs');
const path = require('path');
const ox = require('oxigraph');
const { parseRules, checkRules } = require('./rules');

const GRO_NS = 'http://www.tarndb.org/2010/gro.rdf#';
const DEFAULT_GRAPH_BASE = 'http://graphs.tarndb.org/';
const DEFAULT_RULE_BASE = 'http://rules.tarndb.org/';

const RDF_FORMATS = {
  '.rdf': 'application/rdf+xml',
  '.owl': 'application/rdf+xml',
  '.xml': 'application/rdf+xml',
  '.ttl': 'text/turtle',
  '.nt': 'application/n-triples',
};
const RULE_EXTENSIONS = ['.rules', '.txt'];

const WELL_KNOWN_PREFIXES = [
  ['http://www.w3.org/1999/02/22-rdf-syntax-ns#', 'rdf'],
  ['http://www.w3.org/2000/01/rdf-schema#', 'rdfs'],
  ['http://www.w3.org/2002/07/owl#', 'owl'],
  ['http://www.w3.org/2001/XMLSchema#', 'xsd'],
  [GRO_NS, 'gro'],
];

// Files below `dir`, as paths relative to it with '/' separators, in byte order.
function listFiles(dir) {
  const out = [];
  const walk = (rel) => {
    const entries = fs.readdirSync(path.join(dir, rel), { withFileTypes: true });
    for (const e of entries) {
      if (e.name.startsWith('.')) continue;
      const child = rel ? `${rel}/${e.name}` : e.name;
      if (e.isDirectory()) walk(child);
      else if (e.isFile()) out.push(child);
    }
  };
  walk('');
  return out.sort((a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b)));
}

// The name of the graph or rule set held in the file `rel` (relative path).
function nameFor(base, rel) {
  const withoutExt = rel.slice(0, rel.length - path.extname(rel).length);
  return base + withoutExt.split('/').map(encodeURIComponent).join('/');
}

function timeStamp(file) {
  return fs.statSync(file).mtime.toISOString().replace(/\.\d+Z$/, 'Z');
}

// Namespace declarations of a file, so replies can use the author's prefixes.
function collectPrefixes(text, format, into) {
  const found = [];
  if (format === 'application/rdf+xml') {
    for (const m of text.matchAll(/xmlns:([A-Za-z_][\w.-]*)\s*=\s*["']([^"']*)["']/g)) found.push([m[2], m[1]]);
  } else {
    for (const m of text.matchAll(/(?:@prefix|PREFIX)\s+([A-Za-z][\w.-]*)?:\s*<([^>]*)>/gi)) found.push([m[2], m[1] || '']);
  }
  for (const [ns, prefix] of found) if (prefix && !into.has(ns)) into.set(ns, prefix);
}

// Loads everything. `log` receives one line per problem. Returns the state the
// server answers from.
function loadStore({ dataDir, rulesDir, graphBase = DEFAULT_GRAPH_BASE, ruleBase = DEFAULT_RULE_BASE, log = () => {} }) {
  const store = new ox.Store();
  const graphs = new Map();
  const rules = new Map();
  const prefixes = new Map(WELL_KNOWN_PREFIXES);

  if (dataDir) {
    for (const rel of listFiles(dataDir)) {
      const format = RDF_FORMATS[path.extname(rel).toLowerCase()];
      if (!format) continue;
      const file = path.join(dataDir, rel);
      const name = nameFor(graphBase, rel);
      const text = fs.readFileSync(file, 'utf8');
      try {
        // One transaction per file: a broken file leaves nothing half-loaded behind.
        store.load(text, { format, base_iri: name, to_graph_name: ox.namedNode(name) });
      } catch (e) {
        log(`skipping ${rel}: ${String(e.message).split('\n')[0]}`);
        continue;
      }
      if (graphs.has(name)) log(`${rel} adds to the graph ${name} of an earlier file`);
      collectPrefixes(text, format, prefixes);
      graphs.set(name, { name, timeStamp: timeStamp(file), tripleCount: 0 });
    }
    for (const g of graphs.values()) {
      const [row] = store.query(`SELECT (COUNT(*) AS ?n) WHERE { GRAPH <${g.name}> { ?s ?p ?o } }`);
      g.tripleCount = Number(row.get('n').value);
    }
  }

  if (rulesDir) {
    for (const rel of listFiles(rulesDir)) {
      if (!RULE_EXTENSIONS.includes(path.extname(rel).toLowerCase())) continue;
      const file = path.join(rulesDir, rel);
      const name = nameFor(ruleBase, rel);
      const text = fs.readFileSync(file, 'utf8');
      let parsed = null;
      let error = null;
      try {
        parsed = parseRules(text);
        checkRules(parsed);
      } catch (e) {
        error = e.message;
        log(`rule set ${rel} cannot be applied: ${error}`);
      }
      for (const p of text.matchAll(/(?:@prefix|PREFIX)\s+([A-Za-z][\w.-]*):\s*<([^>]*)>/gi)) {
        if (!prefixes.has(p[2])) prefixes.set(p[2], p[1]);
      }
      rules.set(name, {
        name,
        text,
        parsed,
        error,
        nbRules: parsed ? parsed.rules.length : 0,
        timeStamp: timeStamp(file),
      });
    }
  }
  return { store, graphs, rules, prefixes };
}

module.exports = { loadStore, nameFor, listFiles, GRO_NS, DEFAULT_GRAPH_BASE, DEFAULT_RULE_BASE };
