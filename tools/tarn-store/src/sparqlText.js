'use strict';
// A light scan of a SPARQL request text: enough to find its query form, its
// PREFIX declarations and its dataset clauses (FROM, FROM NAMED, FROM RULES)
// without being fooled by strings, IRIs or comments, and to cut clauses out.

function tokenize(text) {
  const tokens = [];
  const re =
    /\s+|#[^\n\r]*|"""[\s\S]*?"""|'''[\s\S]*?'''|"(?:[^"\\\n\r]|\\.)*"|'(?:[^'\\\n\r]|\\.)*'|<[^<>"{}|^`\\\s]*>|[?$][\w\u00b7\u00c0-\uffff]+|[A-Za-z_\u00c0-\uffff][\w\-.\u00b7\u00c0-\uffff]*:?[\w\-.:%\u00b7\u00c0-\uffff]*|[{}]|[\s\S]/gy;
  let m;
  while ((m = re.exec(text)) !== null) {
    const t = m[0];
    if (/^\s/.test(t) || t[0] === '#') continue;
    let type = 'other';
    if (t[0] === '<' && t.length > 1 && t.endsWith('>')) type = 'iri';
    else if (t[0] === '"' || t[0] === "'") type = 'string';
    else if (t[0] === '?' || t[0] === '$') type = 'var';
    else if (t === '{' || t === '}') type = t;
    else if (/^[A-Za-z_\u00c0-\uffff]/.test(t)) type = 'word';
    tokens.push({ type, text: t, start: m.index, end: m.index + t.length });
    if (re.lastIndex === m.index) re.lastIndex++;
  }
  return tokens;
}

// Returns { form, prefixes, from, fromNamed, rules, clauses } where `clauses`
// lists the text ranges of the dataset clauses with their kind.
function scanRequest(text) {
  const tokens = tokenize(text);
  const prefixes = new Map();
  const out = { form: null, prefixes, from: [], fromNamed: [], rules: [], clauses: [] };
  const iriOf = (tok) => {
    if (!tok) return null;
    if (tok.type === 'iri') return tok.text.slice(1, -1);
    if (tok.type === 'word' && tok.text.includes(':')) {
      const i = tok.text.indexOf(':');
      const ns = prefixes.get(tok.text.slice(0, i));
      if (ns !== undefined) return ns + tok.text.slice(i + 1);
    }
    return null;
  };
  let depth = 0;
  for (let i = 0; i < tokens.length; i++) {
    const tok = tokens[i];
    if (tok.type === '{') depth++;
    else if (tok.type === '}') depth = Math.max(0, depth - 1);
    if (depth !== 0 || tok.type !== 'word') continue;
    const word = tok.text.toUpperCase();
    if (word === 'PREFIX' && tokens[i + 1] && tokens[i + 2] && tokens[i + 2].type === 'iri') {
      const name = tokens[i + 1].text;
      if (name.endsWith(':')) prefixes.set(name.slice(0, -1), tokens[i + 2].text.slice(1, -1));
      i += 2;
    } else if (!out.form && ['SELECT', 'CONSTRUCT', 'DESCRIBE', 'ASK'].includes(word)) {
      out.form = word;
    } else if (word === 'FROM') {
      const next = tokens[i + 1];
      const kind = next && next.type === 'word' ? next.text.toUpperCase() : '';
      if (kind === 'RULES' || kind === 'NAMED') {
        const iri = iriOf(tokens[i + 2]);
        if (iri === null) continue;
        (kind === 'RULES' ? out.rules : out.fromNamed).push(iri);
        out.clauses.push({ kind: kind.toLowerCase(), iri, start: tok.start, end: tokens[i + 2].end });
        i += 2;
      } else {
        const iri = iriOf(next);
        if (iri === null) continue;
        out.from.push(iri);
        out.clauses.push({ kind: 'from', iri, start: tok.start, end: next.end });
        i += 1;
      }
    }
  }
  return out;
}

// The text with the dataset clauses of the given kinds replaced by blanks of the
// same length (line ends kept), so the engine's error positions still point at the user's text.
function withoutClauses(text, scan, kinds) {
  let result = text;
  for (const c of scan.clauses) {
    if (!kinds.includes(c.kind)) continue;
    result = result.slice(0, c.start) + result.slice(c.start, c.end).replace(/[^\n\r]/g, ' ') + result.slice(c.end);
  }
  return result;
}

module.exports = { scanRequest, withoutClauses, tokenize };
