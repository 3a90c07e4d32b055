'use strict';
const test = require('node:test');
const assert = require('node:assert');
const ox = require('oxigraph');
const { writeRdfXml, splitPredicate, RdfXmlError } = require('../src/rdfxml');

const n = (v) => ox.namedNode(v);
const t = (s, p, o) => ox.triple(typeof s === 'string' ? n(s) : s, n(p), o);

// Blank node labels differ after a round trip; compare with them replaced.
const canonical = (quads) =>
  quads.map((q) => [q.subject, q.predicate, q.object]
    .map((x) => (x.termType === 'BlankNode' ? '_' : x.toString())).join(' ')).sort();

test('predicates split into a namespace and the longest XML-name tail', () => {
  const cases = [
    ['http://example.org/ns#title', ['http://example.org/ns#', 'title']],
    ['http://example.org/col/1st-count', ['http://example.org/col/1', 'st-count']],
    ['http://example.org/col/shelf.mark', ['http://example.org/col/', 'shelf.mark']],
    ['http://example.org/col/-notes', ['http://example.org/col/-', 'notes']],
    ['http://example.org/col/棚番号', ['http://example.org/col/', '棚番号']],
    ['http://www.w3.org/1999/02/22-rdf-syntax-ns#_1', ['http://www.w3.org/1999/02/22-rdf-syntax-ns#', '_1']],
    ['http://example.org/q?a=1&b=B2', ['http://example.org/q?a=1&b=', 'B2']],
    ['http://example.org/col/2019', null],
    ['http://example.org/ns#', null],
    ['urn:x-stocktake:col:3', null],
    ['http://example.org/x/', null],
  ];
  for (const [iri, expected] of cases) assert.deepStrictEqual(splitPredicate(iri), expected, iri);
});

test('every kind of statement survives a round trip through the writer', () => {
  const b1 = ox.blankNode('0abc');
  const quads = [
    t('http://e.org/s', 'http://e.org/c/1st-count', ox.literal('14', n('http://www.w3.org/2001/XMLSchema#integer'))),
    t('http://e.org/s', 'http://e.org/p', ox.literal('Price <£5> & "worn" ]]> here')),
    t('http://e.org/s', 'http://e.org/p', ox.literal('line one\r\nline two\n\ttab')),
    t('http://e.org/s', 'http://e.org/p', ox.literal('')),
    t('http://e.org/s', 'http://e.org/p', ox.literal('  spaced  ')),
    t('http://e.org/s', 'http://e.org/label', ox.literal('星を数える人', 'ja')),
    t('http://e.org/s', 'http://e.org/label', ox.literal('Письма', 'ru')),
    t('http://e.org/s', 'http://e.org/x', ox.literal('<b>x</b>', n('http://www.w3.org/1999/02/22-rdf-syntax-ns#XMLLiteral'))),
    t('http://e.org/s', 'http://e.org/link', n("http://e.org/o?a=1&b='2'")),
    t('http://e.org/s', 'http://e.org/blank', b1),
    t(b1, 'http://e.org/p', ox.literal('in a blank node')),
    t(b1, 'http://e.org/q?x=1&y=z', ox.literal('odd namespace')),
    t('http://e.org/s', 'http://www.w3.org/1999/02/22-rdf-syntax-ns#type', n('http://e.org/C')),
  ];
  const xml = writeRdfXml(quads, new Map([['http://e.org/', 'e']]));
  const back = ox.parse(xml, { format: 'application/rdf+xml' });
  assert.deepStrictEqual(canonical(back), canonical(quads));
  assert.match(xml, /xmlns:e="http:\/\/e.org\/"/);
  assert.doesNotMatch(xml, /<[a-zA-Z0-9]*:>/, 'no element without a local name');
});

test('an empty graph is a well-formed empty document', () => {
  const xml = writeRdfXml([]);
  assert.strictEqual(ox.parse(xml, { format: 'rdf' }).length, 0);
});

test('statements RDF/XML cannot carry are refused, not written broken', () => {
  const cases = [
    [t('http://e.org/s', 'http://e.org/col/2019', ox.literal('x')), /does not end in an XML name/],
    [t('http://e.org/s', 'urn:x:3', ox.literal('x')), /does not end in an XML name/],
    [t('http://e.org/s', 'http://e.org/p', ox.literal('bell \u0007')), /U\+0007/],
  ];
  for (const [quad, message] of cases) {
    assert.throws(() => writeRdfXml([quad]), (e) => e instanceof RdfXmlError && message.test(e.message));
  }
});

test('a preferred prefix that clashes or is not an XML name is replaced', () => {
  const quads = [
    t('http://e.org/s', 'http://a.org/p', ox.literal('1')),
    t('http://e.org/s', 'http://b.org/p', ox.literal('2')),
    t('http://e.org/s', 'http://c.org/p', ox.literal('3')),
  ];
  const prefixes = new Map([['http://a.org/', 'x'], ['http://b.org/', 'x'], ['http://c.org/', 'xml']]);
  const xml = writeRdfXml(quads, prefixes);
  assert.strictEqual(ox.parse(xml, { format: 'rdf' }).length, 3);
  assert.doesNotMatch(xml, /xmlns:xml=/);
});
