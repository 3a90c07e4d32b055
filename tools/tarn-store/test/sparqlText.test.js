'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { scanRequest, withoutClauses } = require('../src/sparqlText');

test('dataset clauses and the query form are found only where they are clauses', () => {
  const cases = [
    ['CONSTRUCT { ?s ?p ?o } FROM <http://g/1> FROM NAMED <http://g/2> WHERE { ?s ?p ?o }',
      { form: 'CONSTRUCT', from: ['http://g/1'], fromNamed: ['http://g/2'], rules: [] }],
    ['CONSTRUCT { ?s ?p ?o } FROM RULES <http://r/1> WHERE { ?s ?p ?o }',
      { form: 'CONSTRUCT', from: [], fromNamed: [], rules: ['http://r/1'] }],
    ['PREFIX r: <http://r/>\nconstruct { ?s ?p ?o }\nfrom rules r:set\nwhere { ?s ?p ?o }',
      { form: 'CONSTRUCT', from: [], fromNamed: [], rules: ['http://r/set'] }],
    ['CONSTRUCT { ?s <http://p> "FROM <http://g/x>" } WHERE { ?s ?p "FROM RULES <http://r/x>" } # FROM <http://c>',
      { form: 'CONSTRUCT', from: [], fromNamed: [], rules: [] }],
    ['SELECT ?from WHERE { ?s ?p ?from }', { form: 'SELECT', from: [], fromNamed: [], rules: [] }],
    ["ASK FROM <http://g/a> { ?s ?p 'FROM' }", { form: 'ASK', from: ['http://g/a'], fromNamed: [], rules: [] }],
  ];
  for (const [text, expected] of cases) {
    const scan = scanRequest(text);
    assert.deepStrictEqual(
      { form: scan.form, from: scan.from, fromNamed: scan.fromNamed, rules: scan.rules }, expected, text);
  }
});

test('cutting a clause keeps every other character and every line end in place', () => {
  const text = 'CONSTRUCT { ?s ?p ?o }\nFROM\nRULES <http://r/1>\nWHERE { ?s ?p ?o }';
  const cut = withoutClauses(text, scanRequest(text), ['rules']);
  assert.strictEqual(cut.length, text.length);
  assert.strictEqual(cut.split('\n').length, 4);
  assert.doesNotMatch(cut, /RULES|http:\/\/r/);
  assert.match(cut, /^CONSTRUCT \{ \?s \?p \?o \}\n/);
});
