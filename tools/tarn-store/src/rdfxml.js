'use strict';
// RDF/XML writer for the replies of the store. Every reply that carries triples
// goes through here, so the output is well-formed XML for any predicate: each
// predicate IRI is split into a namespace and the longest tail that is an XML
// name; a predicate with no such tail (or a literal holding a character that
// XML 1.0 cannot carry) is refused with an RdfXmlError instead of being written.

const RDF_NS = 'http://www.w3.org/1999/02/22-rdf-syntax-ns#';
const XSD_STRING = 'http://www.w3.org/2001/XMLSchema#string';
const RDF_LANG_STRING = RDF_NS + 'langString';

class RdfXmlError extends Error {}

// XML 1.0 (fifth edition) NameStartChar, without ':' (namespaces forbid it in local names).
function isNameStartChar(cp) {
  return (
    (cp >= 0x41 && cp <= 0x5a) || cp === 0x5f || (cp >= 0x61 && cp <= 0x7a) ||
    (cp >= 0xc0 && cp <= 0xd6) || (cp >= 0xd8 && cp <= 0xf6) || (cp >= 0xf8 && cp <= 0x2ff) ||
    (cp >= 0x370 && cp <= 0x37d) || (cp >= 0x37f && cp <= 0x1fff) || (cp >= 0x200c && cp <= 0x200d) ||
    (cp >= 0x2070 && cp <= 0x218f) || (cp >= 0x2c00 && cp <= 0x2fef) || (cp >= 0x3001 && cp <= 0xd7ff) ||
    (cp >= 0xf900 && cp <= 0xfdcf) || (cp >= 0xfdf0 && cp <= 0xfffd) || (cp >= 0x10000 && cp <= 0xeffff)
  );
}

function isNameChar(cp) {
  return (
    isNameStartChar(cp) || cp === 0x2d || cp === 0x2e || (cp >= 0x30 && cp <= 0x39) || cp === 0xb7 ||
    (cp >= 0x300 && cp <= 0x36f) || (cp >= 0x203f && cp <= 0x2040)
  );
}

// Splits an IRI into [namespace, localName] with the longest local name that is
// an NCName, or returns null when the IRI does not end in a name character.
function splitPredicate(iri) {
  const cps = Array.from(iri);
  let start = cps.length;
  while (start > 0 && isNameChar(cps[start - 1].codePointAt(0))) start--;
  // The tail may begin with characters that can only follow (digits, '-', '.').
  while (start < cps.length && !isNameStartChar(cps[start].codePointAt(0))) start++;
  if (start >= cps.length || start === 0) return null;
  return [cps.slice(0, start).join(''), cps.slice(start).join('')];
}

// Characters XML 1.0 does not allow in a document.
const NOT_XML_CHAR = /[^\t\n\r\x20-\uD7FF\uE000-\uFFFD\u{10000}-\u{10FFFF}]/u;

function checkXmlChars(text, what) {
  const bad = NOT_XML_CHAR.exec(text);
  if (bad) {
    const hex = bad[0].codePointAt(0).toString(16).toUpperCase().padStart(4, '0');
    throw new RdfXmlError(`${what} holds the character U+${hex}, which RDF/XML cannot carry`);
  }
}

function escapeText(text) {
  return text.replace(/[&<>\r]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '\r': '&#13;' })[c]);
}

function escapeAttr(text) {
  return text.replace(/[&<>"\r\n\t]/g, (c) =>
    ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', '\r': '&#13;', '\n': '&#10;', '\t': '&#9;' })[c]);
}

function isXmlPrefix(p) {
  return /^[A-Za-z_][A-Za-z0-9_.-]*$/.test(p) && !/^xml/i.test(p);
}

// Blank node labels become rdf:nodeID values, which must be XML names.
class NodeIds {
  constructor() {
    this.map = new Map();
  }
  get(label) {
    let id = this.map.get(label);
    if (id === undefined) {
      id = 'b' + this.map.size;
      this.map.set(label, id);
    }
    return id;
  }
}

function subjectAttr(term, nodeIds) {
  if (term.termType === 'NamedNode') {
    checkXmlChars(term.value, `the IRI <${term.value}>`);
    return `rdf:about="${escapeAttr(term.value)}"`;
  }
  if (term.termType === 'BlankNode') return `rdf:nodeID="${nodeIds.get(term.value)}"`;
  throw new RdfXmlError(`a ${term.termType} cannot be the subject of an RDF/XML statement`);
}

// Serialises quads (their graph is ignored) as one RDF/XML document.
// `prefixes` maps namespace IRIs to preferred prefixes.
function writeRdfXml(quads, prefixes = new Map()) {
  const nsPrefix = new Map([[RDF_NS, 'rdf']]);
  const usedPrefixes = new Set(['rdf']);
  let generated = 0;
  const prefixFor = (ns) => {
    let p = nsPrefix.get(ns);
    if (p !== undefined) return p;
    p = prefixes.get(ns);
    if (p === undefined || p === '' || !isXmlPrefix(p) || usedPrefixes.has(p)) {
      do {
        p = 'ns' + ++generated;
      } while (usedPrefixes.has(p));
    }
    nsPrefix.set(ns, p);
    usedPrefixes.add(p);
    return p;
  };

  // Group statements by subject, keeping first-seen order.
  const subjects = new Map();
  const qnames = new Map();
  for (const q of quads) {
    const key = q.subject.termType + ' ' + q.subject.value;
    let entry = subjects.get(key);
    if (!entry) {
      entry = { subject: q.subject, props: [] };
      subjects.set(key, entry);
    }
    let qname = qnames.get(q.predicate.value);
    if (qname === undefined) {
      const split = splitPredicate(q.predicate.value);
      if (!split) {
        throw new RdfXmlError(
          `the predicate <${q.predicate.value}> does not end in an XML name, so RDF/XML cannot write it`);
      }
      checkXmlChars(q.predicate.value, `the predicate <${q.predicate.value}>`);
      qname = prefixFor(split[0]) + ':' + split[1];
      qnames.set(q.predicate.value, qname);
    }
    entry.props.push({ qname, object: q.object });
  }

  const nodeIds = new NodeIds();
  const body = [];
  for (const { subject, props } of subjects.values()) {
    body.push(`  <rdf:Description ${subjectAttr(subject, nodeIds)}>`);
    for (const { qname, object } of props) {
      switch (object.termType) {
        case 'NamedNode':
          checkXmlChars(object.value, `the IRI <${object.value}>`);
          body.push(`    <${qname} rdf:resource="${escapeAttr(object.value)}"/>`);
          break;
        case 'BlankNode':
          body.push(`    <${qname} rdf:nodeID="${nodeIds.get(object.value)}"/>`);
          break;
        case 'Literal': {
          checkXmlChars(object.value, 'a literal');
          let attrs = '';
          const dt = object.datatype ? object.datatype.value : XSD_STRING;
          if (object.language) {
            attrs = ` xml:lang="${escapeAttr(object.language)}"`;
          } else if (dt !== XSD_STRING && dt !== RDF_LANG_STRING) {
            checkXmlChars(dt, `the datatype <${dt}>`);
            attrs = ` rdf:datatype="${escapeAttr(dt)}"`;
          }
          body.push(`    <${qname}${attrs}>${escapeText(object.value)}</${qname}>`);
          break;
        }
        default:
          throw new RdfXmlError(`a ${object.termType} object cannot be written in RDF/XML`);
      }
    }
    body.push('  </rdf:Description>');
  }

  const decls = [...nsPrefix].map(([ns, p]) => `xmlns:${p}="${escapeAttr(ns)}"`).join('\n    ');
  return `<?xml version="1.0" encoding="UTF-8"?>\n<rdf:RDF ${decls}>\n${body.join('\n')}${
    body.length ? '\n' : ''}</rdf:RDF>\n`;
}

module.exports = { writeRdfXml, splitPredicate, RdfXmlError, isXmlPrefix };
