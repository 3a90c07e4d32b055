'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const ox = require('oxigraph');
const { startStore, request, tempDir, escapeUrlText } = require('./helpers');
const { negotiate } = require('../src/server');

const GRO = 'http://www.tarndb.org/2010/gro.rdf#';
const G = 'http://graphs.tarndb.org/';
const R = 'http://rules.tarndb.org/';
const LIB = 'http://demo.tarndb.org/ns/library#';

const parseRdfXml = (body) => ox.parse(body, { format: 'application/rdf+xml' });
const objectsOf = (quads, subject, predicate) =>
  quads.filter((q) => q.subject.value === subject && q.predicate.value === predicate).map((q) => q.object.value);

test('the store over the demo data', async (t) => {
  const store = await startStore();
  t.after(store.close);
  const get = (query, headers) => request(store.url + query, { headers });
  const construct = (text, graphs = []) =>
    get('?query=' + escapeUrlText(text) + graphs.map((g) => '&default-graph-uri=' + escapeUrlText(g)).join(''));

  await t.test('loads every demo file without a problem', () => {
    assert.deepStrictEqual(store.problems, []);
  });

  await t.test('graph list: one subject per graph with its size and time stamp', async () => {
    const reply = await get('?graphs&format=rdf');
    assert.strictEqual(reply.status, 200);
    assert.match(reply.type, /application\/rdf\+xml/);
    const quads = parseRdfXml(reply.body);
    const expected = {
      'library/catalogue': null, 'library/people': null, 'library/vocabulary': null,
      'library/circulation/2023': '10000', 'library/circulation/2024': '12000',
      'org/branches': null, 'places/gazetteer': null, 'samples/awkward-names': null,
    };
    const subjects = [...new Set(quads.map((q) => q.subject.value))].sort();
    assert.deepStrictEqual(subjects, Object.keys(expected).map((k) => G + k).sort());
    for (const [name, count] of Object.entries(expected)) {
      const counts = objectsOf(quads, G + name, GRO + 'tripleCount');
      assert.strictEqual(counts.length, 1, name);
      if (count) assert.strictEqual(counts[0], count);
      const reallyThere = parseRdfXml((await get('?graph=' + G + name)).body).length;
      assert.strictEqual(Number(counts[0]), reallyThere, `${name} holds as many triples as it says`);
      assert.match(objectsOf(quads, G + name, GRO + 'timeStamp')[0], /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/);
    }
  });

  await t.test('rule list: nbRules and time stamp per rule set', async () => {
    const reply = await get('?rules&format=rdf');
    assert.strictEqual(reply.status, 200);
    const quads = parseRdfXml(reply.body);
    for (const name of ['library/inverse-links', 'library/schema-entailment']) {
      assert.deepStrictEqual(objectsOf(quads, R + name, GRO + 'nbRules'), ['5']);
      assert.strictEqual(objectsOf(quads, R + name, GRO + 'timeStamp').length, 1);
    }
  });

  await t.test('one graph, with its name escaped or not', async () => {
    const name = G + 'library/people';
    for (const form of [name, encodeURIComponent(name), escapeUrlText(name)]) {
      const reply = await get('?graph=' + form);
      assert.strictEqual(reply.status, 200, form);
      const quads = parseRdfXml(reply.body);
      assert.deepStrictEqual(objectsOf(quads, 'http://demo.tarndb.org/id/person/P006', 'http://xmlns.com/foaf/0.1/name').sort(),
        ['Anna Zorina', 'Анна Зорина']);
    }
  });

  await t.test('the awkward sample comes back statement for statement', async () => {
    const reply = await get('?graph=' + G + 'samples/awkward-names');
    assert.strictEqual(reply.status, 200);
    const back = parseRdfXml(reply.body);
    const stored = store.state.store.match(null, null, null, ox.namedNode(G + 'samples/awkward-names'));
    const key = (q) => [q.subject, q.predicate, q.object].map((x) => (x.termType === 'BlankNode' ? '_' : String(x))).join(' ');
    assert.deepStrictEqual(back.map(key).sort(), stored.map(key).sort());
  });

  await t.test('one rule set as plain text, unchanged', async () => {
    const reply = await get('?rule=' + R + 'library/inverse-links');
    assert.strictEqual(reply.status, 200);
    assert.match(reply.type, /^text\/plain/);
    const file = path.join(__dirname, '..', 'demo', 'rules', 'library', 'inverse-links.rules');
    assert.strictEqual(reply.body, fs.readFileSync(file, 'utf8'));
  });

  await t.test('unknown names and bad requests get their status and a message', async () => {
    const cases = [
      ['?graph=' + G + 'no/such/graph', 404, /^unknown graph: http:\/\/graphs.tarndb.org\/no\/such\/graph\n$/],
      ['?rule=' + R + 'nothing', 404, /^unknown rule set: /],
      ['?query=' + escapeUrlText('CONSTRUCT { ?s ?p ?o } WHERE { ?s ?p '), 400, /error at 1:/],
      ['?query=' + escapeUrlText('SELECT * WHERE { ?s ?p ?o }'), 400, /SELECT requests are answered at \/store\/sparql/],
      ['?query=' + escapeUrlText('CONSTRUCT { ?s ?p ?o } WHERE { ?s ?p ?o }') + '&default-graph-uri=' + escapeUrlText(G + 'missing'), 404, /^unknown graph: /],
      ['?query=' + escapeUrlText('CONSTRUCT { ?s ?p ?o } FROM RULES <' + R + 'missing> WHERE { ?s ?p ?o }'), 404, /^unknown rule set: /],
      ['?query=', 400, /empty/],
      ['?graphs&format=json', 400, /unsupported format/],
      ['?frobnicate', 400, /unknown request/],
      ['/elsewhere', 404, /nothing at/],
    ];
    for (const [query, status, message] of cases) {
      const reply = await get(query);
      assert.strictEqual(reply.status, status, query);
      assert.match(reply.body, message, query);
    }
    const refused = await request(store.url + '?graphs', { method: 'DELETE' });
    assert.strictEqual(refused.status, 405);
  });

  await t.test('a CONSTRUCT request over the chosen graphs', async () => {
    const text = `PREFIX lib: <${LIB}>\nCONSTRUCT { ?w lib:title ?t }\nWHERE { ?w lib:title ?t .\n FILTER (lang(?t) = "ja") }`;
    const reply = await construct(text, [G + 'library/catalogue']);
    assert.strictEqual(reply.status, 200);
    const titles = parseRdfXml(reply.body).map((q) => q.object.value).sort();
    assert.deepStrictEqual(titles, ['夜の織物', '星を数える人']);
    const elsewhere = await construct(text, [G + 'library/people']);
    assert.strictEqual(parseRdfXml(elsewhere.body).length, 0);
  });

  await t.test('a request line of more than a megabyte is read whole', async () => {
    // A long VALUES list and a long comment: what a generated request looks like.
    const people = Array.from({ length: 2000 }, (_, i) => `<http://demo.tarndb.org/id/person/P${String(i).padStart(3, '0')}>`);
    const text = `PREFIX lib: <${LIB}>\nCONSTRUCT { ?p ?r ?o }\nWHERE { VALUES ?p { ${people.join(' ')} }\n ?p ?r ?o }\n# ${'x'.repeat(1024 * 1024)}`;
    const reply = await construct(text);
    assert.ok(('?query=' + escapeUrlText(text)).length > 1024 * 1024);
    assert.strictEqual(reply.status, 200, reply.body.slice(0, 200));
    assert.ok(parseRdfXml(reply.body).some((q) => q.subject.value.endsWith('/P004')));
  });

  await t.test('without graph parameters the FROM clauses choose, else every graph', async () => {
    const text = 'CONSTRUCT { ?s a ?c } %s WHERE { ?s a ?c }';
    const only = parseRdfXml((await construct(text.replace('%s', `FROM <${G}org/branches>`))).body);
    assert.ok(only.length > 0 && only.every((q) => !q.object.value.endsWith('#Loan')), 'FROM is honoured');
    const everything = parseRdfXml((await construct(text.replace('%s', ''))).body);
    assert.ok(everything.some((q) => q.object.value === LIB + 'Loan'), 'no dataset means all graphs');
  });

  await t.test('FROM RULES adds what the rule set derives', async () => {
    const text = `PREFIX lib: <${LIB}>\nCONSTRUCT { ?p lib:wrote ?w } FROM RULES <${R}library/inverse-links> WHERE { ?p lib:wrote ?w }`;
    const viaParam = parseRdfXml((await construct(text, [G + 'library/catalogue'])).body);
    assert.ok(viaParam.some((q) => q.subject.value.endsWith('/P004') && q.object.value.endsWith('/W0011')));
    const viaFrom = parseRdfXml((await construct(text.replace('FROM RULES', `FROM <${G}library/catalogue> FROM RULES`))).body);
    assert.strictEqual(viaFrom.length, viaParam.length);
    const plain = parseRdfXml((await construct(text.replace(/FROM RULES <[^>]*>/, ''), [G + 'library/catalogue'])).body);
    assert.strictEqual(plain.length, 0, 'nothing is derived without the rules');
    const entail = `PREFIX lib: <${LIB}>\nCONSTRUCT { <http://demo.tarndb.org/id/place/sendai> lib:locatedIn ?c } FROM RULES <${R}library/schema-entailment> WHERE { <http://demo.tarndb.org/id/place/sendai> lib:locatedIn ?c }`;
    const places = parseRdfXml((await construct(entail, [G + 'places/gazetteer', G + 'library/vocabulary'])).body);
    assert.deepStrictEqual(places.map((q) => q.object.value.split('/').pop()).sort(), ['japan', 'miyagi']);
  });

  await t.test('SPARQL protocol endpoint: forms, methods and negotiation', async () => {
    const select = 'SELECT (COUNT(*) AS ?n) WHERE { ?s ?p ?o }';
    const json = await request(`${store.url}/sparql?query=${encodeURIComponent(select)}&default-graph-uri=${encodeURIComponent(G + 'library/circulation/2023')}`);
    assert.strictEqual(json.status, 200);
    assert.match(json.type, /sparql-results\+json/);
    assert.strictEqual(JSON.parse(json.body).results.bindings[0].n.value, '10000');
    const csv = await request(`${store.url}/sparql`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/sparql-query', Accept: 'text/csv' },
      body: 'ASK { ?s ?p ?o }',
    });
    assert.strictEqual(csv.status, 200);
    assert.match(csv.type, /text\/csv/);
    const ttl = await request(`${store.url}/sparql`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded', Accept: 'text/turtle;q=0.9, application/rdf+xml;q=0.5' },
      body: 'query=' + encodeURIComponent('CONSTRUCT { ?s ?p ?o } WHERE { ?s ?p ?o }') + '&default-graph-uri=' + encodeURIComponent(G + 'org/branches'),
    });
    assert.strictEqual(ttl.status, 200);
    assert.match(ttl.type, /text\/turtle/);
    assert.strictEqual(ox.parse(ttl.body, { format: 'ttl' }).length, store.state.graphs.get(G + 'org/branches').tripleCount);
    // A format parameter wins over the Accept header.
    const nt = await request(`${store.url}/sparql?query=${encodeURIComponent('CONSTRUCT WHERE { ?s ?p ?o }')}&default-graph-uri=${encodeURIComponent(G + 'org/branches')}&format=${encodeURIComponent('application/n-triples')}`, { headers: { Accept: 'application/rdf+xml' } });
    assert.strictEqual(nt.status, 200);
    assert.match(nt.type, /application\/n-triples/);
    const cases = [
      [{ method: 'GET', url: '/sparql?query=' + encodeURIComponent('CONSTRUCT WHERE { ?s ?p ?o }'), accept: 'image/png' }, 406],
      [{ method: 'GET', url: '/sparql?update=' + encodeURIComponent('CLEAR ALL') }, 403],
      [{ method: 'GET', url: '/sparql' }, 400],
      [{ method: 'GET', url: '/sparql?query=' + encodeURIComponent('CONSTRUCT WHERE { ?s ?p ?o }') + '&format=image%2Fpng' }, 406],
      [{ method: 'PUT', url: '/sparql' }, 405],
    ];
    for (const [c, status] of cases) {
      const reply = await request(store.url + c.url, { method: c.method, headers: c.accept ? { Accept: c.accept } : {} });
      assert.strictEqual(reply.status, status, c.url);
    }
  });

  await t.test('graph store protocol: read one graph', async () => {
    const ok = await request(`${store.url}/rdf-graph-store?graph=${encodeURIComponent(G + 'places/gazetteer')}`, { headers: { Accept: 'application/n-triples' } });
    assert.strictEqual(ok.status, 200);
    assert.strictEqual(ox.parse(ok.body, { format: 'nt' }).length, 138);
    const missing = await request(`${store.url}/rdf-graph-store?graph=${encodeURIComponent(G + 'nope')}`);
    assert.strictEqual(missing.status, 404);
  });

  await t.test('every request of the demo catalog runs', async () => {
    const catalog = fs.readFileSync(path.join(__dirname, '..', 'demo', 'demo-catalog.xml'), 'utf8');
    const samples = { author: '<http://demo.tarndb.org/id/person/P004>', lang: '"ja"' };
    const entries = [...catalog.matchAll(/<(sparql|request) name="([^"]*)"[^>]*>([\s\S]*?)<\/\1>/g)];
    assert.strictEqual(entries.length, 6);
    for (const [, , name, inner] of entries) {
      const text = /<!\[CDATA\[([\s\S]*?)\]\]>/.exec(inner)[1].replace(/\$(\w+)/g, (m, v) => samples[v] + ' ');
      const graphs = [...inner.matchAll(/<from uri="([^"]*)"/g)].map((m) => m[1]);
      const reply = await construct(text, graphs);
      assert.strictEqual(reply.status, 200, `${name}: ${reply.body}`);
      assert.ok(parseRdfXml(reply.body).length > 0, `${name} gives triples`);
    }
  });
});

test('names that need escaping, broken files and unwritable graphs', async (t) => {
  const dir = tempDir({
    'odd/a&b.ttl': '<http://e/s> <http://e/p> "and" .',
    'odd/with space.nt': '<http://e/s> <http://e/p> "space" .\n',
    'broken/bad.ttl': '<http://e/s> <http://e/p> "unterminated .',
    'digits/sheet.ttl': '<http://e/s> <http://e/col/2019> "a column named 2019" .',
    'notes.txt': 'not RDF, not loaded',
  });
  const rules = tempDir({ 'bad.rules': '[r:\n?a ?b\n->\n?a <http://q> ?b .\n]\n' });
  const store = await startStore({ dataDir: dir, rulesDir: rules });
  t.after(store.close);

  assert.deepStrictEqual([...store.state.graphs.keys()],
    ['http://graphs.tarndb.org/digits/sheet', 'http://graphs.tarndb.org/odd/a%26b', 'http://graphs.tarndb.org/odd/with%20space']);
  assert.ok(store.problems.some((p) => p.startsWith('skipping broken/bad.ttl')));
  assert.ok(store.problems.some((p) => p.startsWith('rule set bad.rules cannot be applied')));

  const cases = [
    ['?graph=http://graphs.tarndb.org/odd/a%26b', 200],
    ['?graph=http://graphs.tarndb.org/odd/with%20space', 200],
    ['?graph=http://graphs.tarndb.org/odd/with%2520space', 200],
    ['?graph=http://graphs.tarndb.org/digits/sheet', 500],
    ['?query=' + escapeUrlText('CONSTRUCT { ?s ?p ?o } FROM RULES <http://rules.tarndb.org/bad> WHERE { ?s ?p ?o }'), 500],
  ];
  for (const [query, status] of cases) {
    const reply = await request(store.url + query);
    assert.strictEqual(reply.status, status, `${query}: ${reply.body}`);
    if (status === 200) assert.strictEqual(parseRdfXml(reply.body).length, 1);
  }
  const unwritable = await request(store.url + '?graph=http://graphs.tarndb.org/digits/sheet');
  assert.match(unwritable.body, /<http:\/\/e\/col\/2019> does not end in an XML name/);
});

test('content negotiation picks the best offer the client accepts', () => {
  const offers = [['application/rdf+xml', 'x'], ['text/turtle', 't'], ['application/n-triples', 'n']];
  const cases = [
    [undefined, 'application/rdf+xml'],
    ['*/*', 'application/rdf+xml'],
    ['text/*', 'text/turtle'],
    ['application/n-triples, text/turtle;q=0.5', 'application/n-triples'],
    ['text/turtle;q=0.2, */*;q=0.1', 'text/turtle'],
    ['application/rdf+xml;q=0, */*', 'text/turtle'],
    ['image/png', null],
  ];
  for (const [accept, expected] of cases) {
    const got = negotiate(accept, offers);
    assert.strictEqual(got ? got[0] : null, expected, String(accept));
  }
});
