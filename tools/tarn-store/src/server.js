'use strict';
// The HTTP face of the store.
//
// At /store it answers the client's own request forms:
//   ?graphs&format=rdf                 the named graphs (gro:tripleCount, gro:timeStamp)
//   ?rules&format=rdf                  the rule sets (gro:nbRules, gro:timeStamp)
//   ?graph=NAME                        one graph as RDF/XML (NAME escaped or not)
//   ?rule=NAME                         one rule set as text/plain
//   ?query=Q&default-graph-uri=G...    a CONSTRUCT or DESCRIBE request, RDF/XML reply
// At /store/sparql the SPARQL 1.1 Protocol (GET and POST, content negotiation),
// and at /store/rdf-graph-store the Graph Store Protocol (read only).
//
// Statuses: 404 for an unknown graph or rule set, 400 for a request the engine
// refuses, 500 for anything else; a 200 always carries a complete body.

const http = require('http');
const ox = require('oxigraph');
const { writeRdfXml, RdfXmlError } = require('./rdfxml');
const { scanRequest, withoutClauses } = require('./sparqlText');
const { applyRules } = require('./rules');
const { parseNTriples } = require('./ntriples');
const { GRO_NS } = require('./loader');

const XSD = 'http://www.w3.org/2001/XMLSchema#';
const RDF_TYPE = 'http://www.w3.org/1999/02/22-rdf-syntax-ns#type';

class HttpError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

// Percent-decoding that keeps a '%' not followed by two hex digits, and reads
// the bytes as UTF-8. `plusIsSpace` applies the form-encoding rule.
function decode(text, plusIsSpace) {
  const bytes = [];
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '%' && /^[0-9A-Fa-f]{2}$/.test(text.slice(i + 1, i + 3))) {
      bytes.push(parseInt(text.slice(i + 1, i + 3), 16));
      i += 2;
    } else if (c === '+' && plusIsSpace) {
      bytes.push(0x20);
    } else {
      const cp = text.codePointAt(i);
      if (cp > 0xffff) i++;
      bytes.push(...Buffer.from(String.fromCodePoint(cp), 'utf8'));
    }
  }
  return Buffer.from(bytes).toString('utf8');
}

// Parameters of a query string or form body, in order, repeated names kept.
function parseParams(raw) {
  const params = [];
  if (!raw) return params;
  for (const part of raw.split('&')) {
    if (part === '') continue;
    const eq = part.indexOf('=');
    const key = decode(eq < 0 ? part : part.slice(0, eq), true);
    const value = eq < 0 ? null : decode(part.slice(eq + 1), true);
    params.push([key, value]);
  }
  return params;
}

const all = (params, name) => params.filter(([k]) => k === name).map(([, v]) => v ?? '');
const first = (params, name) => {
  const found = params.find(([k]) => k === name);
  return found ? found[1] ?? '' : undefined;
};

// Media types offered for graphs and for result sets, best first.
const GRAPH_TYPES = [
  ['application/rdf+xml', 'rdfxml'],
  ['text/turtle', 'ttl'],
  ['application/n-triples', 'nt'],
  ['application/xml', 'rdfxml'],
];
const RESULT_TYPES = [
  ['application/sparql-results+json', 'json'],
  ['application/sparql-results+xml', 'xml'],
  ['text/csv', 'csv'],
  ['text/tab-separated-values', 'tsv'],
  ['application/json', 'json'],
  ['application/xml', 'xml'],
];

// Picks the offer the Accept header likes best; the first offer when it says nothing.
function negotiate(accept, offers) {
  if (!accept || !accept.trim()) return offers[0];
  const ranges = accept.split(',').map((part, order) => {
    const [type, ...params] = part.trim().split(';').map((s) => s.trim().toLowerCase());
    const qp = params.find((p) => p.startsWith('q='));
    const q = qp ? Number(qp.slice(2)) : 1;
    return { type, q: Number.isFinite(q) ? q : 0, order };
  });
  let best = null;
  offers.forEach(([type], offerIndex) => {
    let score = null;
    for (const r of ranges) {
      const [major] = type.split('/');
      const specificity = r.type === type ? 3 : r.type === `${major}/*` ? 2 : r.type === '*/*' ? 1 : 0;
      if (!specificity) continue;
      if (!score || specificity > score.specificity) score = { specificity, q: r.q };
    }
    if (score && score.q > 0) {
      const better = !best || score.q > best.q || (score.q === best.q && score.specificity > best.specificity);
      if (better) best = { q: score.q, specificity: score.specificity, offerIndex };
    }
  });
  return best ? offers[best.offerIndex] : null;
}

function createHandler(state, { log = () => {} } = {}) {
  const { store, graphs, rules, prefixes } = state;

  const rdfXml = (quads) => ({ type: 'application/rdf+xml; charset=utf-8', body: writeRdfXml(quads, prefixes) });

  const listReply = (entries, props) => {
    const quads = [];
    for (const e of entries) {
      const s = ox.namedNode(e.name);
      quads.push(ox.triple(s, ox.namedNode(RDF_TYPE), ox.namedNode(GRO_NS + props.type)));
      for (const [local, value, datatype] of props.values(e)) {
        quads.push(ox.triple(s, ox.namedNode(GRO_NS + local), ox.literal(String(value), ox.namedNode(XSD + datatype))));
      }
    }
    return rdfXml(quads);
  };

  const graphList = () =>
    listReply(graphs.values(), {
      type: 'Graph',
      values: (g) => [['tripleCount', g.tripleCount, 'integer'], ['timeStamp', g.timeStamp, 'dateTime']],
    });
  const ruleList = () =>
    listReply(rules.values(), {
      type: 'RuleSet',
      values: (r) => [['nbRules', r.nbRules, 'integer'], ['timeStamp', r.timeStamp, 'dateTime']],
    });

  // A name given after "graph=" or "rule=": the client may send it escaped or
  // not, and an unescaped name may itself hold '&'.
  const findNamed = (rest, table, what) => {
    const cut = rest.indexOf('&');
    const candidates = [decode(rest, false), rest];
    if (cut >= 0) candidates.push(decode(rest.slice(0, cut), false), rest.slice(0, cut));
    for (const c of candidates) if (table.has(c)) return table.get(c);
    const shown = candidates[cut >= 0 ? 2 : 0];
    throw new HttpError(404, `unknown ${what}: ${shown}`);
  };

  // Statements of a graph as plain terms (one crossing into the engine).
  const graphQuads = (name) => parseNTriples(store.dump({ format: 'nt', from_graph_name: ox.namedNode(name) }));

  // Evaluates a request text over a dataset. Options:
  //   defaultGraphs, namedGraphs: protocol parameters (names);
  //   strictGraphs: unknown graph names give 404 instead of an empty graph;
  //   resultsFormat: serialisation asked of the engine (undefined for terms).
  const evaluate = (text, { defaultGraphs = [], namedGraphs = [], strictGraphs = false, resultsFormat } = {}) => {
    const scan = scanRequest(text);
    if (strictGraphs) {
      for (const g of [...defaultGraphs, ...namedGraphs]) {
        if (!graphs.has(g)) throw new HttpError(404, `unknown graph: ${g}`);
      }
    }
    const ruleSets = scan.rules.map((name) => {
      const r = rules.get(name);
      if (!r) throw new HttpError(404, `unknown rule set: ${name}`);
      if (!r.parsed) throw new HttpError(500, `rule set ${name} cannot be applied: ${r.error}`);
      return r.parsed;
    });
    const run = (target, query, options) => {
      try {
        return target.query(query, { ...options, ...(resultsFormat ? { results_format: resultsFormat } : {}) });
      } catch (e) {
        throw new HttpError(400, String(e.message || e));
      }
    };
    const toNodes = (names) => names.map((n) => ox.namedNode(n));

    if (ruleSets.length === 0) {
      const query = withoutClauses(text, scan, ['rules']);
      if (defaultGraphs.length || namedGraphs.length) {
        return run(store, query, { default_graph: toNodes(defaultGraphs), named_graphs: toNodes(namedGraphs) });
      }
      if (scan.from.length || scan.fromNamed.length) return run(store, query, {});
      return run(store, query, { use_default_graph_as_union: true });
    }

    // With rules: the default graph is materialised with what the rules derive.
    const base = defaultGraphs.length ? defaultGraphs : scan.from.length ? scan.from : [...graphs.keys()];
    const named = namedGraphs.length ? namedGraphs : scan.fromNamed;
    const scratch = new ox.Store();
    for (const g of base) scratch.load(store.dump({ format: 'nt', from_graph_name: ox.namedNode(g) }), { format: 'nt' });
    for (const g of named) {
      scratch.load(store.dump({ format: 'nt', from_graph_name: ox.namedNode(g) }), { format: 'nt', to_graph_name: ox.namedNode(g) });
    }
    applyRules(scratch, ruleSets);
    const query = withoutClauses(text, scan, ['rules', 'from', 'named']);
    return run(scratch, query, named.length ? { default_graph: ox.defaultGraph(), named_graphs: toNodes(named) } : {});
  };

  // The client's CONSTRUCT form: an RDF/XML reply or an error.
  const legacyQuery = (params) => {
    const text = first(params, 'query');
    if (!text || !text.trim()) throw new HttpError(400, 'the query parameter is empty');
    const form = scanRequest(text).form;
    if (form === 'SELECT' || form === 'ASK') {
      throw new HttpError(400, `${form} requests are answered at /store/sparql; this form answers CONSTRUCT and DESCRIBE`);
    }
    const result = evaluate(text, {
      defaultGraphs: all(params, 'default-graph-uri'),
      namedGraphs: all(params, 'named-graph-uri'),
      strictGraphs: true,
      resultsFormat: 'nt',
    });
    if (typeof result !== 'string') throw new HttpError(400, 'this form answers CONSTRUCT and DESCRIBE requests only');
    return rdfXml(parseNTriples(result));
  };

  const handleStore = (rawQuery) => {
    if (!rawQuery) {
      return {
        type: 'text/plain; charset=utf-8',
        body: `tarn-store: ${graphs.size} graphs, ${rules.size} rule sets\n` +
          'ask ?graphs&format=rdf, ?rules&format=rdf, ?graph=NAME, ?rule=NAME or ?query=CONSTRUCT...\n',
      };
    }
    const key = decode(rawQuery.split(/[&=]/)[0], true);
    if (key === 'graph' && rawQuery.startsWith('graph=')) {
      return rdfXml(graphQuads(findNamed(rawQuery.slice(6), graphs, 'graph').name));
    }
    if (key === 'rule' && rawQuery.startsWith('rule=')) {
      return { type: 'text/plain; charset=utf-8', body: findNamed(rawQuery.slice(5), rules, 'rule set').text };
    }
    const params = parseParams(rawQuery);
    if (key === 'graphs' || key === 'rules') {
      const format = first(params, 'format');
      if (format !== undefined && format !== 'rdf') throw new HttpError(400, `unsupported format: ${format}`);
      return key === 'graphs' ? graphList() : ruleList();
    }
    if (key === 'query') return legacyQuery(params);
    throw new HttpError(400, `unknown request: ${key}`);
  };

  // A graph reply from N-Triples text, in the format the client accepts.
  const graphReply = (ntText, accept) => {
    const offer = negotiate(accept, GRAPH_TYPES);
    if (!offer) throw new HttpError(406, 'graphs are offered as application/rdf+xml, text/turtle or application/n-triples');
    if (offer[1] === 'rdfxml') return rdfXml(parseNTriples(ntText));
    if (offer[1] === 'nt') return { type: `${offer[0]}; charset=utf-8`, body: ntText };
    const scratch = new ox.Store();
    scratch.load(ntText, { format: 'nt' });
    return { type: `${offer[0]}; charset=utf-8`, body: scratch.dump({ format: offer[1], from_graph_name: ox.defaultGraph() }) };
  };

  const handleSparql = (params, acceptHeader) => {
    // A format parameter names the reply's media type outright, as several
    // endpoints allow; it wins over the Accept header.
    const format = first(params, 'format');
    const accept = format !== undefined ? format : acceptHeader;
    if (first(params, 'update') !== undefined) throw new HttpError(403, 'this store is read-only: updates are refused');
    const text = first(params, 'query');
    if (text === undefined) throw new HttpError(400, 'missing query parameter');
    const form = scanRequest(text).form;
    const dataset = { defaultGraphs: all(params, 'default-graph-uri'), namedGraphs: all(params, 'named-graph-uri') };
    if (form === 'SELECT' || form === 'ASK') {
      const offer = negotiate(accept, RESULT_TYPES);
      if (!offer) throw new HttpError(406, 'results are offered as SPARQL JSON, SPARQL XML, CSV or TSV');
      const body = evaluate(text, { ...dataset, resultsFormat: offer[1] });
      return { type: `${offer[0]}; charset=utf-8`, body };
    }
    const result = evaluate(text, { ...dataset, resultsFormat: 'nt' });
    if (typeof result !== 'string') throw new HttpError(400, 'the request gave neither results nor a graph');
    return graphReply(result, accept);
  };

  const handleGraphStore = (params, accept) => {
    const name = first(params, 'graph');
    if (name === undefined) {
      if (first(params, 'default') !== undefined) {
        return graphReply(store.dump({ format: 'nt', from_graph_name: ox.defaultGraph() }), accept);
      }
      throw new HttpError(400, 'give ?graph=NAME or ?default');
    }
    if (!graphs.has(name)) throw new HttpError(404, `unknown graph: ${name}`);
    return graphReply(store.dump({ format: 'nt', from_graph_name: ox.namedNode(name) }), accept);
  };

  const readBody = (req) =>
    new Promise((resolve, reject) => {
      const chunks = [];
      let size = 0;
      req.on('data', (c) => {
        size += c.length;
        if (size > 16 * 1024 * 1024) reject(new HttpError(413, 'request body too large'));
        else chunks.push(c);
      });
      req.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
      req.on('error', reject);
    });

  const route = async (req) => {
    const target = req.url || '/';
    const q = target.indexOf('?');
    const pathname = q < 0 ? target : target.slice(0, q);
    const rawQuery = q < 0 ? '' : target.slice(q + 1);
    const method = req.method;
    const readOnly = method === 'GET' || method === 'HEAD';
    if (pathname === '/store' || pathname === '/store/') {
      if (!readOnly) throw new HttpError(405, `${method} is not allowed here`);
      return handleStore(rawQuery);
    }
    if (pathname === '/store/sparql') {
      let params = parseParams(rawQuery);
      if (method === 'POST') {
        const type = (req.headers['content-type'] || '').split(';')[0].trim().toLowerCase();
        const body = await readBody(req);
        if (type === 'application/sparql-query') params = [['query', body], ...params];
        else if (type === 'application/x-www-form-urlencoded') params = [...parseParams(body), ...params];
        else if (type === 'application/sparql-update') throw new HttpError(403, 'this store is read-only: updates are refused');
        else throw new HttpError(415, `unsupported content type: ${type || '(none)'}`);
      } else if (!readOnly) {
        throw new HttpError(405, `${method} is not allowed here`);
      }
      return handleSparql(params, req.headers.accept);
    }
    if (pathname === '/store/rdf-graph-store') {
      if (!readOnly) throw new HttpError(405, 'this store is read-only');
      return handleGraphStore(parseParams(rawQuery), req.headers.accept);
    }
    throw new HttpError(404, `nothing at ${pathname}`);
  };

  return async (req, res) => {
    const started = process.hrtime.bigint();
    let status = 200;
    let reply;
    try {
      reply = await route(req);
    } catch (e) {
      status = e instanceof HttpError ? e.status : 500;
      let message = e instanceof HttpError || e instanceof RdfXmlError ? e.message : `internal error: ${e.message || e}`;
      if (status === 404) message = message.replace(/[\r\n]+/g, ' ');
      reply = { type: 'text/plain; charset=utf-8', body: message + '\n' };
    }
    const body = Buffer.from(reply.body, 'utf8');
    const headers = { 'Content-Type': reply.type, 'Content-Length': body.length, 'Cache-Control': 'no-cache' };
    if (status === 405) headers.Allow = 'GET, HEAD';
    res.writeHead(status, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
    const ms = Number(process.hrtime.bigint() - started) / 1e6;
    const shown = (req.url || '').length > 300 ? req.url.slice(0, 300) + '...' : req.url;
    log(`${req.method} ${shown} ${status} ${body.length}B ${ms.toFixed(1)}ms`);
  };
}

// A CONSTRUCT request travels in the request line, escaped to about three
// bytes per character: Node's default of 16 KB of head would refuse requests
// of a few thousand characters, so the head may hold up to 4 MB.
const MAX_HEAD_BYTES = 4 * 1024 * 1024;

function createServer(state, options) {
  return http.createServer({ maxHeaderSize: MAX_HEAD_BYTES }, createHandler(state, options));
}

module.exports = { MAX_HEAD_BYTES, createServer, createHandler, negotiate, decode, parseParams };
