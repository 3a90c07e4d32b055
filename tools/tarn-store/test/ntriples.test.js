'use strict';
const test = require('node:test');
const assert = require('node:assert');
const ox = require('oxigraph');
const { parseNTriples } = require('../src/ntriples');

test('the engine\'s N-Triples read back into the same terms', () => {
  const n = ox.namedNode;
  const objects = [
    ox.literal('tab\there "quoted" back\\slash\nnew line\r'),
    ox.literal('bell \u0007 and \u{1F4DA}'),
    ox.literal('星を数える人', 'ja'),
    ox.literal('12.50', n('http://www.w3.org/2001/XMLSchema#decimal')),
    ox.literal(''),
    n('http://e.org/o?a=1&b=2'),
    ox.blankNode('b0'),
  ];
  const store = new ox.Store(objects.map((o) => ox.triple(n('http://e.org/s'), n('http://e.org/p'), o)));
  const back = parseNTriples(store.dump({ format: 'nt', from_graph_name: ox.defaultGraph() }));
  const show = (t) => [t.termType, t.value, t.language || '', t.datatype ? t.datatype.value : ''].join('|');
  assert.deepStrictEqual(back.map((t) => show(t.object)).sort(), store.match().map((q) => show(q.object)).sort());
});
