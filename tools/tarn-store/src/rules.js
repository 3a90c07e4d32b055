'use strict';
// Rule sets: plain text files, one rule per bracketed block.
//
//   # a comment line
//   PREFIX lib: <http://example.org/library#>
//   [authorWrote:
//     ?work lib:author ?person .
//     ->
//     ?person lib:wrote ?work .
//   ]
//
// The lines before "->" are the body (a SPARQL group pattern, FILTERs allowed),
// the lines after it the head (triple patterns). A request that names a rule set
// with FROM RULES <name> is answered over its default graph plus everything the
// rules derive from it, applied until nothing new appears.

const ox = require('oxigraph');

class RuleSetError extends Error {}

function parseRules(text) {
  const prefixes = [];
  const rules = [];
  let current = null;
  const lines = text.split(/\r?\n/);
  lines.forEach((raw, index) => {
    const line = raw.trim();
    const where = `line ${index + 1}`;
    if (current === null) {
      if (line === '' || line.startsWith('#')) return;
      if (/^(PREFIX|@prefix)\s/i.test(line)) {
        prefixes.push(line.replace(/^@prefix/i, 'PREFIX').replace(/\s*\.\s*$/, ''));
        return;
      }
      const open = /^\[\s*([^:\]\s]+)\s*:\s*(.*)$/.exec(line);
      if (!open) throw new RuleSetError(`${where}: expected "[name:" to open a rule, found "${line}"`);
      current = { name: open[1], body: [], head: [], inHead: false, line: index + 1 };
      if (open[2]) current.body.push(open[2]);
      return;
    }
    if (line === ']') {
      if (!current.inHead) throw new RuleSetError(`${where}: rule "${current.name}" has no "->"`);
      rules.push({ name: current.name, body: current.body.join('\n'), head: current.head.join('\n') });
      current = null;
    } else if (line === '->') {
      if (current.inHead) throw new RuleSetError(`${where}: rule "${current.name}" has two "->"`);
      current.inHead = true;
    } else if (!line.startsWith('#')) {
      (current.inHead ? current.head : current.body).push(raw);
    }
  });
  if (current !== null) throw new RuleSetError(`rule "${current.name}" (line ${current.line}) is not closed by "]"`);
  return { prefixes, rules };
}

function updateText(parsed, rule) {
  return `${parsed.prefixes.join('\n')}\nINSERT {\n${rule.head}\n} WHERE {\n${rule.body}\n}`;
}

// Checks every rule against the engine; throws RuleSetError naming the rule.
function checkRules(parsed) {
  const scratch = new ox.Store();
  for (const rule of parsed.rules) {
    try {
      scratch.update(updateText(parsed, rule));
    } catch (e) {
      throw new RuleSetError(`rule "${rule.name}": ${e.message}`);
    }
  }
}

const MAX_ROUNDS = 64;
const MAX_TRIPLES = 2000000;

// Adds to `store` (its default graph) what the rule sets derive, to a fixpoint.
function applyRules(store, ruleSets) {
  for (let round = 0; round < MAX_ROUNDS; round++) {
    const before = store.size;
    for (const parsed of ruleSets) {
      for (const rule of parsed.rules) store.update(updateText(parsed, rule));
    }
    if (store.size === before) return;
    if (store.size > MAX_TRIPLES) {
      throw new RuleSetError(`the rules derived more than ${MAX_TRIPLES} triples; inference stopped`);
    }
  }
  throw new RuleSetError(`the rules still derived new triples after ${MAX_ROUNDS} rounds; inference stopped`);
}

module.exports = { parseRules, checkRules, applyRules, RuleSetError };
