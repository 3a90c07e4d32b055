#!/usr/bin/env node
'use strict';
// Writes a library network of about 1.1 million triples as N-Triples: members
// and authors, works with titles made of words, subjects, publishers, branches
// and loans. The output depends only on the scale, so a test or a benchmark can
// generate it once and know what it holds.
//
//   node generate.js OUT.nt [--scale S]     S = 1 (default) gives 1 110 276 triples
//   node generate.js OUT.nt --triples N      the first N triples of scale 1: branches,
//                                            subjects, publishers, authors, members, then works
//
// Hubs, by design:
//   branch/central       the branch of exactly 100 000 loans (scale 1)
//   subject/fiction      the subject of about a third of the works
//   publisher/P001       the publisher of about a tenth of the works
// Fixed resources the tests look for:
//   work/W000001         titled "The Quixotic Lighthouse Almanac"
//   person/A00001        named "Ottoline Vexbridge"

const fs = require('fs');
const path = require('path');
// The same seeded generator as the demo's circulation graphs.
const { mulberry32 } = require(path.join(__dirname, '..', 'tarn-store', 'demo', 'generate-circulation.js'));

const BASE = 'http://demo.tarndb.org/big/';
const LIB = 'http://demo.tarndb.org/ns/library#';
const RDF_TYPE = '<http://www.w3.org/1999/02/22-rdf-syntax-ns#type>';
const RDFS_LABEL = '<http://www.w3.org/2000/01/rdf-schema#label>';
const SKOS_PREF_LABEL = '<http://www.w3.org/2004/02/skos/core#prefLabel>';
const FOAF = 'http://xmlns.com/foaf/0.1/';
const DCTERMS = 'http://purl.org/dc/terms/';
const SCHEMA_NAME = '<http://schema.org/name>';
const XSD = 'http://www.w3.org/2001/XMLSchema#';

const GIVEN = ['Ada', 'Bram', 'Clara', 'Dmitri', 'Elif', 'Farah', 'Gustav', 'Hana', 'Ines', 'Jonas',
  'Kofi', 'Lena', 'Mateo', 'Nadia', 'Oskar', 'Priya', 'Quentin', 'Rosa', 'Soren', 'Tomas', 'Uma',
  'Vera', 'Wendell', 'Ximena', 'Yusuf', 'Zofia'];
const FAMILY = ['Abbott', 'Brennan', 'Castillo', 'Dufresne', 'Eriksen', 'Fontaine', 'Galloway',
  'Haddad', 'Ivanova', 'Jansen', 'Kowalski', 'Lindqvist', 'Moreau', 'Nakamura', 'Okafor', 'Petrova',
  'Quinlan', 'Rossi', 'Santos', 'Takahashi', 'Uddin', 'Varga', 'Whitfield', 'Yilmaz', 'Zeller'];
const TITLE_WORDS = ['River', 'Glass', 'Winter', 'Garden', 'Shadow', 'Harbour', 'Mountain', 'Letters',
  'Silence', 'Orchard', 'Compass', 'Lantern', 'Archive', 'Meadow', 'Voyage', 'Ember', 'Tide', 'Atlas',
  'Chronicle', 'Fable', 'Echo', 'Citadel', 'Willow', 'Mirror', 'Storm', 'Salt', 'Iron', 'Paper',
  'Thread', 'Season'];
const TITLE_ADJECTIVES = ['Silent', 'Hidden', 'Last', 'Northern', 'Burning', 'Gentle', 'Broken',
  'Golden', 'Distant', 'Secret', 'Quiet', 'Endless'];
const SUBJECTS = [['fiction', 'Fiction'], ['history', 'History'], ['poetry', 'Poetry'],
  ['science', 'Science'], ['travel', 'Travel'], ['cookery', 'Cookery'], ['art', 'Art'],
  ['music', 'Music'], ['law', 'Law'], ['philosophy', 'Philosophy'], ['gardening', 'Gardening'],
  ['biography', 'Biography']];
const BRANCHES = [['central', 'Central Library'], ['harbourside', 'Harbourside Branch'],
  ['hillcrest', 'Hillcrest Branch'], ['millbrook', 'Millbrook Branch'], ['eastgate', 'Eastgate Branch'],
  ['riverside', 'Riverside Branch']];

const pad = (n, width) => String(n).padStart(width, '0');
const iri = (path) => `<${BASE}${path}>`;
const lib = (name) => `<${LIB}${name}>`;
const literal = (text) => `"${text.replace(/\\/g, '\\\\').replace(/"/g, '\\"')}"`;
const typed = (text, type) => `"${text}"^^<${XSD}${type}>`;
const isoDate = (dayNumber) => new Date(Date.UTC(2015, 0, 1 + dayNumber)).toISOString().slice(0, 10);

function generate(write, scale = 1, limit = Infinity) {
  const random = mulberry32(20240611 + scale);
  const pick = (n) => Math.floor(random() * n);
  const members = 30000 * scale;
  const authors = 10000 * scale;
  const works = 60000 * scale;
  const centralLoans = 100000 * scale;
  const otherLoans = 20000 * scale;
  const publishers = 120;
  let count = 0;
  const emit = (s, p, o) => {
    if (count >= limit) return;
    write(`${s} ${p} ${o} .\n`);
    count++;
  };

  for (const [id, name] of BRANCHES) {
    emit(iri(`branch/${id}`), RDF_TYPE, lib('Branch'));
    emit(iri(`branch/${id}`), RDFS_LABEL, `${literal(name)}@en`);
  }
  for (const [id, name] of SUBJECTS) {
    emit(iri(`subject/${id}`), RDF_TYPE, lib('Subject'));
    emit(iri(`subject/${id}`), SKOS_PREF_LABEL, `${literal(name)}@en`);
  }
  for (let p = 1; p <= publishers; p++) {
    const id = iri(`publisher/P${pad(p, 3)}`);
    emit(id, RDF_TYPE, lib('Publisher'));
    emit(id, SCHEMA_NAME, literal(`${FAMILY[p % FAMILY.length]} & ${FAMILY[(p * 7) % FAMILY.length]} Press ${p}`));
  }

  const personName = () => `${GIVEN[pick(GIVEN.length)]} ${FAMILY[pick(FAMILY.length)]}`;
  for (let a = 1; a <= authors; a++) {
    const id = iri(`person/A${pad(a, 5)}`);
    emit(id, RDF_TYPE, lib('Author'));
    emit(id, `<${FOAF}name>`, literal(a === 1 ? 'Ottoline Vexbridge' : personName()));
    emit(id, lib('born'), typed(String(1900 + pick(100)), 'gYear'));
  }
  for (let m = 1; m <= members; m++) {
    const id = iri(`person/M${pad(m, 6)}`);
    emit(id, RDF_TYPE, lib('Member'));
    emit(id, `<${FOAF}name>`, literal(personName()));
    emit(id, lib('homeBranch'), iri(`branch/${BRANCHES[1 + pick(BRANCHES.length - 1)][0]}`));
    emit(id, lib('joined'), typed(isoDate(pick(3000)), 'date'));
  }

  const title = () => {
    const word = TITLE_WORDS[pick(TITLE_WORDS.length)];
    const other = TITLE_WORDS[pick(TITLE_WORDS.length)];
    switch (pick(3)) {
      case 0: return `The ${TITLE_ADJECTIVES[pick(TITLE_ADJECTIVES.length)]} ${word}`;
      case 1: return `${word} and ${other}`;
      default: return `The ${word} of ${TITLE_ADJECTIVES[pick(TITLE_ADJECTIVES.length)]} ${other}`;
    }
  };
  for (let w = 1; w <= works; w++) {
    const id = iri(`work/W${pad(w, 6)}`);
    emit(id, RDF_TYPE, lib('Work'));
    emit(id, `<${DCTERMS}title>`, `${literal(w === 1 ? 'The Quixotic Lighthouse Almanac' : title())}@en`);
    emit(id, `<${DCTERMS}creator>`, iri(`person/A${pad(w === 1 ? 1 : 1 + pick(authors), 5)}`));
    const subject = random() < 0.33 ? 0 : 1 + pick(SUBJECTS.length - 1);
    emit(id, `<${DCTERMS}subject>`, iri(`subject/${SUBJECTS[subject][0]}`));
    emit(id, lib('publisher'), iri(`publisher/P${pad(random() < 0.1 ? 1 : 2 + pick(publishers - 1), 3)}`));
    emit(id, `<${DCTERMS}issued>`, typed(String(1950 + pick(75)), 'gYear'));
  }

  // Every loan: its type, the work, the borrower, the branch and the date.
  const loans = centralLoans + otherLoans;
  for (let l = 1; l <= loans; l++) {
    const id = iri(`loan/L${pad(l, 7)}`);
    const branch = l <= centralLoans ? 0 : 1 + pick(BRANCHES.length - 1);
    emit(id, RDF_TYPE, lib('Loan'));
    emit(id, lib('item'), iri(`work/W${pad(1 + pick(works), 6)}`));
    emit(id, lib('borrower'), iri(`person/M${pad(1 + pick(members), 6)}`));
    emit(id, lib('branch'), iri(`branch/${BRANCHES[branch][0]}`));
    emit(id, lib('loanDate'), typed(isoDate(pick(3000)), 'date'));
  }
  return count;
}

// Writes to a file through a buffer: a few megabytes per system call.
function generateFile(file, scale = 1, limit = Infinity) {
  const fd = fs.openSync(file, 'w');
  let pending = [];
  let pendingBytes = 0;
  const flush = () => {
    fs.writeSync(fd, pending.join(''));
    pending = [];
    pendingBytes = 0;
  };
  const count = generate((line) => {
    pending.push(line);
    pendingBytes += line.length;
    if (pendingBytes > 4 << 20) flush();
  }, scale, limit);
  flush();
  fs.closeSync(fd);
  return count;
}

if (require.main === module) {
  const args = process.argv.slice(2);
  let scale = 1;
  const scaleAt = args.indexOf('--scale');
  if (scaleAt >= 0) {
    scale = Number(args[scaleAt + 1]);
    args.splice(scaleAt, 2);
  }
  let limit = Infinity;
  const triplesAt = args.indexOf('--triples');
  if (triplesAt >= 0) {
    limit = Number(args[triplesAt + 1]);
    args.splice(triplesAt, 2);
  }
  if (args.length !== 1 || !Number.isInteger(scale) || scale < 1 ||
      (limit !== Infinity && (!Number.isInteger(limit) || limit < 1))) {
    process.stderr.write('usage: generate.js OUT.nt [--scale S] [--triples N]\n');
    process.exit(2);
  }
  const count = generateFile(args[0], scale, limit);
  process.stderr.write(`wrote ${count} triples to ${args[0]}\n`);
}

module.exports = { generate, generateFile };
