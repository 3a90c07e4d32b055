'use strict';
const test = require('node:test');
const assert = require('node:assert');
const ox = require('oxigraph');
const { parseRules, applyRules, checkRules, RuleSetError } = require('../src/rules');

test('rule sets with a mistake are refused with the line that holds it', () => {
  const cases = [
    ['?a <http://p> ?b .', /line 1: expected "\[name:"/],
    ['[r1:\n?a <http://p> ?b .\n]', /rule "r1" has no "->"/],
    ['[r1:\n?a <http://p> ?b .\n->\n->\n]', /line 4: rule "r1" has two "->"/],
    ['[r1:\n?a <http://p> ?b .\n->\n?b <http://q> ?a .', /rule "r1" \(line 1\) is not closed/],
  ];
  for (const [text, message] of cases) {
    assert.throws(() => parseRules(text), (e) => e instanceof RuleSetError && message.test(e.message), text);
  }
  assert.throws(() => checkRules(parseRules('[bad:\n?a ?b\n->\n?a <http://q> ?b .\n]')), /rule "bad"/);
});

test('rules are applied until nothing new appears', () => {
  const parsed = parseRules(
    '# containment\nPREFIX e: <http://e/>\n[trans:\n  ?a e:in ?b .\n  ?b e:in ?c .\n  ->\n  ?a e:in ?c .\n]\n');
  assert.strictEqual(parsed.rules.length, 1);
  const store = new ox.Store();
  const chain = ['a', 'b', 'c', 'd', 'e', 'f'];
  for (let i = 0; i + 1 < chain.length; i++) {
    store.add(ox.triple(ox.namedNode('http://e/' + chain[i]), ox.namedNode('http://e/in'), ox.namedNode('http://e/' + chain[i + 1])));
  }
  applyRules(store, [parsed]);
  assert.strictEqual(store.size, 15, 'all pairs of a chain of six');
});

test('rules that never stop deriving are cut off with a message', () => {
  const parsed = parseRules('[grow:\n?a <http://e/next> ?b .\n->\n?b <http://e/next> [] .\n]');
  const store = new ox.Store([ox.triple(ox.namedNode('http://e/a'), ox.namedNode('http://e/next'), ox.namedNode('http://e/b'))]);
  assert.throws(() => applyRules(store, [parsed]), /inference stopped/);
});
