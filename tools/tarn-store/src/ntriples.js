'use strict';
// Reads the N-Triples text the engine writes (one statement per line) into
// plain term objects shaped like the engine's own ({ termType, value,
// language, datatype }). Crossing into the engine once per reply instead of
// once per term is what keeps large replies fast.

const XSD_STRING = 'http://www.w3.org/2001/XMLSchema#string';
const RDF_LANG_STRING = 'http://www.w3.org/1999/02/22-rdf-syntax-ns#langString';

const ESCAPES = { t: '\t', b: '\b', n: '\n', r: '\r', f: '\f', '"': '"', "'": "'", '\\': '\\' };
const unescape = (text) =>
  text.indexOf('\\') < 0
    ? text
    : text.replace(/\\(?:u([0-9A-Fa-f]{4})|U([0-9A-Fa-f]{8})|(.))/g, (m, u4, u8, c) =>
        u4 || u8 ? String.fromCodePoint(parseInt(u4 || u8, 16)) : ESCAPES[c] ?? c);

const TERM = /<([^>]*)>|_:(\S+)|"((?:[^"\\]|\\.)*)"(?:@([A-Za-z0-9-]+)|\^\^<([^>]*)>)?/y;

function readTerm(line, state) {
  while (line[state.at] === ' ' || line[state.at] === '\t') state.at++;
  TERM.lastIndex = state.at;
  const m = TERM.exec(line);
  if (!m) throw new Error(`unreadable N-Triples line: ${line}`);
  state.at = TERM.lastIndex;
  if (m[1] !== undefined) return { termType: 'NamedNode', value: unescape(m[1]) };
  if (m[2] !== undefined) return { termType: 'BlankNode', value: m[2] };
  const language = m[4] ? m[4] : '';
  const datatype = m[5] ? unescape(m[5]) : language ? RDF_LANG_STRING : XSD_STRING;
  return { termType: 'Literal', value: unescape(m[3]), language, datatype: { termType: 'NamedNode', value: datatype } };
}

function parseNTriples(text) {
  const triples = [];
  for (const line of text.split('\n')) {
    if (line === '' || line[0] === '#') continue;
    const state = { at: 0 };
    const subject = readTerm(line, state);
    const predicate = readTerm(line, state);
    const object = readTerm(line, state);
    triples.push({ subject, predicate, object });
  }
  return triples;
}

module.exports = { parseNTriples };
