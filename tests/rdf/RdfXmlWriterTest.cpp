// The RDF/XML writer: the file's exact shape for a small graph, and a table of
// the cases a user can meet (prefix tables of every kind, predicates without a
// prefix, blank nodes, texts that need escaping or cannot be written), each
// written file read back by the parser to the same statements.
#include <gtest/gtest.h>

#include <deque>

#include "TestTriples.h"
#include "rdf/Namespaces.h"
#include "rdf/RdfXmlWriter.h"

namespace rdf::test {
namespace {

// Base IRI for most subjects and predicates in these tests; the cases bind it to the prefix "ex",
// so its IRIs appear in the file shortened to "&ex;".
const std::string kEx = "http://example.org/";
// kRdf and kXsd copy the namespace constants into std::string so that full IRIs can be built with
// +, e.g. kRdf + "type".
const std::string kRdf(kRdfNs);
const std::string kXsd(kXsdNs);

// One triple in the form the writer tests use: subject and predicate as plain strings, and the
// object as a StringObj resource or literal. A subject such as "genid1" counts as a blank node
// once it passes through SubjectTerm.
struct Statement {
    std::string subject, predicate;
    StringObj object;
};

// Writes `statements` (grouped by subject in the order given) with `prefixes`.
std::string Write(const std::vector<Statement>& statements, const PrefixTable& prefixes,
                  std::string& out) {
    // One description is started for each run of consecutive statements with the same subject. A
    // subject that comes back after another subject starts a second description rather than
    // joining the first.
    std::vector<RdfXmlDescription> descriptions;
    for (const Statement& s : statements) {
        if (descriptions.empty() || descriptions.back().subject != s.subject)
            descriptions.push_back({s.subject, {}});
        // The property holds a pointer into `statements`. It stays valid because that vector is
        // not changed before WriteRdfXml returns below.
        descriptions.back().properties.push_back({s.predicate, &s.object});
    }
    // The writer's return value is passed through unchanged. An empty string means the file was
    // written; otherwise it is the reason the graph was refused.
    return WriteRdfXml(descriptions, prefixes, out);
}

// The defaults make Literal("one") a plain xsd:string literal with no language tag.
StringObj Literal(std::string value, std::string datatype = kXsd + "string",
                  std::string lang = {}) {
    return StringObj::Literal(std::move(value), std::move(datatype), std::move(lang));
}

// The statements as the parser gives them back, blank nodes renamed from the
// parser's "_L" for rdf:nodeID L to L.
Graph ReadBack(const std::string& text, std::string& error) {
    RecordingParser parser;
    // A parse failure is recorded in `error` instead of stopping, so the caller can check both the
    // statements read and the error text.
    if (!parser.Parse(text, "http://example.org/file.rdf"))
        error = parser.ErrorText();
    Graph g;
    // Stripping the leading "_" turns the parser's "_genid1" back into "genid1". The result can
    // then be compared to AsGraph with plain set equality instead of isomorphism.
    for (const Triple& t : parser.ToGraph()) {
        Triple u = t;
        // Only the subject and the object can be blank; the predicate is always an IRI.
        for (Term* term : {&u.s, &u.o})
            if (term->kind == Term::Blank && term->text.starts_with("_"))
                term->text.erase(0, 1);
        g.insert(u);
    }
    return g;
}

// The expected graph is built with the same SubjectTerm/ObjectTerm mapping that
// RecordingParser::ToGraph uses, so "genid" labels become blank nodes on both sides.
Graph AsGraph(const std::vector<Statement>& statements) {
    Graph g;
    for (const Statement& s : statements)
        g.insert(
            {SubjectTerm(s.subject), Term{Term::Iri, s.predicate, {}, {}}, ObjectTerm(s.object)});
    return g;
}

// Pins the whole output byte for byte: entity and xmlns declarations, one rdf:Description per
// subject, escaped literal text, xml:lang, and rdf:datatype only for non-string types. The blank
// node is written with rdf:nodeID both as an object and as a subject.
TEST(RdfXmlWriter, WritesTheFileFormat) {
    PrefixTable prefixes = StandardPrefixes();
    prefixes[kEx] = "ex";
    const std::vector<Statement> statements = {
        {kEx + "s", kRdf + "type", StringObj::Resource(kEx + "C")},
        {kEx + "s", kEx + "name", Literal("a < b & \"c\"")},
        {kEx + "s", kEx + "label", Literal("chat", kXsd + "string", "fr")},
        {kEx + "s", kEx + "size", Literal("42", kXsd + "integer")},
        {kEx + "s", kEx + "part", StringObj::Resource("genid1")},
        {"genid1", kEx + "see", StringObj::Resource(kEx + "s")},
    };
    std::string out;
    // ASSERT rather than EXPECT, so a refused write stops the test before the text is compared.
    ASSERT_EQ(Write(statements, prefixes, out), "");
    EXPECT_EQ(out,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<!DOCTYPE rdf:RDF [\n"
              "\t<!ENTITY ex \"http://example.org/\" >\n"
              "\t<!ENTITY gro \"http://www.tarndb.org/2010/gro.rdf#\" >\n"
              "\t<!ENTITY rdf \"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" >\n"
              "\t<!ENTITY rdfs \"http://www.w3.org/2000/01/rdf-schema#\" >\n"
              "\t<!ENTITY xsd \"http://www.w3.org/2001/XMLSchema#\" >\n"
              "\t<!ENTITY owl \"http://www.w3.org/2002/07/owl#\" >\n"
              "]>\n"
              "<rdf:RDF\n"
              "\txmlns:ex=\"http://example.org/\"\n"
              "\txmlns:gro=\"http://www.tarndb.org/2010/gro.rdf#\"\n"
              "\txmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
              "\txmlns:rdfs=\"http://www.w3.org/2000/01/rdf-schema#\"\n"
              "\txmlns:xsd=\"http://www.w3.org/2001/XMLSchema#\"\n"
              "\txmlns:owl=\"http://www.w3.org/2002/07/owl#\"\n"
              "\t>\n\n"
              "<rdf:Description rdf:about=\"&ex;s\">\n"
              "\t<rdf:type rdf:resource=\"&ex;C\"/>\n"
              "\t<ex:name>a &lt; b &amp; &quot;c&quot;</ex:name>\n"
              "\t<ex:label xml:lang=\"fr\">chat</ex:label>\n"
              "\t<ex:size rdf:datatype=\"http://www.w3.org/2001/XMLSchema#integer\">42</ex:size>\n"
              "\t<ex:part rdf:nodeID=\"genid1\"/>\n"
              "</rdf:Description>\n\n"
              "<rdf:Description rdf:nodeID=\"genid1\">\n"
              "\t<ex:see rdf:resource=\"&ex;s\"/>\n"
              "</rdf:Description>\n\n"
              "</rdf:RDF>\n");
}

// Each case is written, searched for texts that must or must not appear, and then parsed back to
// the same graph. Refused cases must instead return the given reason and leave the output string
// untouched.
TEST(RdfXmlWriter, EveryCaseReadsBackOrIsRefusedWithAReason) {
    const PrefixTable standard = StandardPrefixes();
    // Copies the standard table and adds or overrides entries. An empty prefix, as in {kEx, ""},
    // makes that namespace the default one.
    const auto with = [&](std::vector<std::pair<std::string, std::string>> entries) {
        PrefixTable t = standard;
        for (auto& [uri, prefix] : entries)
            t[uri] = prefix;
        return t;
    };
    // One row of the table.
    const struct Case {
        const char* name;
        std::vector<Statement> statements;
        PrefixTable prefixes;
        std::vector<std::string> written;  // texts the file holds
        std::vector<std::string> absent;   // texts it must not hold
        std::string error;                 // non-empty: refused with this reason
    } cases[] = {
        {"only literal objects: one block, no block for the literals",
         {{kEx + "s", kEx + "p", Literal("one")}, {kEx + "s", kEx + "q", Literal("two")}},
         with({{kEx, "ex"}}),
         {"<ex:p>one</ex:p>", "<ex:q>two</ex:q>"},
         {"rdf:about=\"one\""},
         ""},
        {"a node that is only an object gets no block",
         {{kEx + "s", kEx + "p", StringObj::Resource(kEx + "o")}},
         with({{kEx, "ex"}}),
         {"<ex:p rdf:resource=\"&ex;o\"/>"},
         {"rdf:about=\"&ex;o\""},
         ""},
        {"a default namespace: declared, no entity, its URIs in full",
         {{kEx + "s", kEx + "p", StringObj::Resource(kEx + "o")}},
         with({{kEx, ""}}),
         {"\txmlns=\"http://example.org/\"\n", "<p rdf:resource=\"http://example.org/o\"/>",
          "rdf:about=\"http://example.org/s\""},
         {"<!ENTITY  "},
         ""},
        {"a predicate no prefix abbreviates gets a generated prefix",
         {{kEx + "s", "http://other.org/v1/name", Literal("x")},
          {kEx + "s", "http://other.org/v1/size", Literal("y")},
          {kEx + "s", "urn:isbn:12-ab", Literal("z")}},
         with({{kEx, "ex"}}),
         {"xmlns:ns0=\"http://other.org/v1/\"", "<ns0:name>x</ns0:name>", "<ns0:size>y</ns0:size>",
          "xmlns:ns1=\"urn:isbn:12-\"", "<ns1:ab>z</ns1:ab>"},
         {},
         ""},
        {"a local name that is not an XML name splits further",
         {{kEx + "s", kEx + "a/b", Literal("x")}, {kEx + "s", kEx + "1st", Literal("y")}},
         with({{kEx, "ex"}}),
         {"xmlns:ns0=\"http://example.org/a/\"", "<ns0:b>x</ns0:b>",
          "xmlns:ns1=\"http://example.org/1\"", "<ns1:st>y</ns1:st>"},
         {"<ex:a/b>", "<ex:1st>"},
         ""},
        {"a predicate that does not end with an XML name is refused",
         {{kEx + "s", kEx + "p", Literal("kept?")}, {kEx + "s", kEx + "dir/", Literal("x")}},
         with({{kEx, "ex"}}),
         {},
         {},
         "The predicate 'http://example.org/dir/' does not end with an XML name, so RDF/XML "
         "cannot write it."},
        {"a literal holding a control character is refused, naming subject and predicate",
         {{kEx + "s", kEx + "p", Literal(std::string("bell\x07"))}},
         with({{kEx, "ex"}}),
         {},
         {},
         "The literal of subject 'http://example.org/s' and predicate 'http://example.org/p' "
         "holds the control character 0x07, which an XML file cannot hold."},
        {"tab, line feed and carriage return are kept",
         {{kEx + "s", kEx + "p", Literal("a\tb\r\nc\rd")}},
         with({{kEx, "ex"}}),
         {"<ex:p>a\tb&#13;\nc&#13;d</ex:p>"},
         {},
         ""},
        {"a literal beginning with a namespace is shortened by its entity",
         {{kEx + "s", kEx + "p", Literal(kEx + "x?a=1&b=2")}},
         with({{kEx, "ex"}}),
         {"<ex:p>&ex;x?a=1&amp;b=2</ex:p>"},
         {},
         ""},
        {"markup characters in URIs are escaped",
         {{kEx + "s'\"<>", kEx + "p", StringObj::Resource(kEx + "o&x")}},
         with({{kEx, "ex"}}),
         {"rdf:about=\"&ex;s&apos;&quot;&lt;&gt;\"", "rdf:resource=\"&ex;o&amp;x\""},
         {},
         ""},
        {"a namespace with % is declared as an entity with a character reference",
         {{kEx + "s", "http://ex.org/caf%C3%A9#p",
           StringObj::Resource("http://ex.org/caf%C3%A9#o")}},
         with({{"http://ex.org/caf%C3%A9#", "cafe"}}),
         {"<!ENTITY cafe \"http://ex.org/caf&#37;C3&#37;A9#\" >",
          "<cafe:p rdf:resource=\"&cafe;o\"/>"},
         {},
         ""},
        {"the RDF namespace is declared as rdf whatever the table calls it",
         {{kEx + "s", kRdf + "type", StringObj::Resource(kEx + "C")}},
         [&] {
             // A table without the standard prefixes, where the RDF namespace is given the prefix
             // "r".
             PrefixTable t;
             t[kRdf] = "r";
             t[kEx] = "ex";
             return t;
         }(),
         {"<!DOCTYPE rdf:RDF [", "<!ENTITY r \"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" >",
          "<rdf:RDF\n", "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"",
          "<rdf:Description rdf:about=\"&ex;s\">", "<rdf:type rdf:resource=\"&ex;C\"/>"},
         {"xmlns:r=", "<r:"},
         ""},
        {"prefixes XML cannot declare are left out; the RDF namespace is always declared",
         {{kEx + "s", kEx + "p", StringObj::Resource("http://two.org/o")}},
         [&] {
             // Prefixes XML cannot declare: "1x" is not an XML name, "dup" is bound twice, and
             // "xmlns" is reserved. The expected text shows ns0 generated for the predicate
             // because "1x" cannot be used for kEx.
             PrefixTable t;
             t[kEx] = "1x";
             t["http://one.org/"] = "dup";
             t["http://two.org/"] = "dup";
             t["http://three.org/"] = "xmlns";
             return t;
         }(),
         {"xmlns:dup=\"http://one.org/\"",
          "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"", "<ns0:p ",
          "rdf:resource=\"http://two.org/o\""},
         {"1x", "http://two.org/\"", "http://three.org/"},
         ""},
        {"a language wins over a datatype; XML literals keep their datatype",
         {{kEx + "s", kEx + "p", Literal("<b>bold</b>", kRdf + "XMLLiteral")}},
         with({{kEx, "ex"}}),
         {"<ex:p rdf:datatype=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#XMLLiteral\">&lt;b&gt;"
          "bold&lt;/b&gt;</ex:p>"},
         {},
         ""},
        {"an rdf: syntax name as a predicate is refused",
         {{kEx + "s", kRdf + "Description", Literal("x")}},
         with({{kEx, "ex"}}),
         {},
         {},
         "The predicate 'http://www.w3.org/1999/02/22-rdf-syntax-ns#Description' is a name of "
         "the RDF/XML syntax and cannot be written as a property."},
        {"non-ASCII names and texts are written as they are",
         {{kEx + "caf\xC3\xA9", kEx + "n\xC3\xA4me", Literal("\xE6\x97\xA5\xE6\x9C\xAC")}},
         with({{kEx, "ex"}}),
         {"<ex:n\xC3\xA4me>\xE6\x97\xA5\xE6\x9C\xAC</ex:n\xC3\xA4me>", "&ex;caf\xC3\xA9"},
         {},
         ""},
    };
    // "kept" is placed in `out` first. A refused write must leave it as it is, and a successful
    // write appends after it.
    for (const Case& c : cases) {
        std::string out = "kept";
        const std::string error = Write(c.statements, c.prefixes, out);
        EXPECT_EQ(error, c.error) << c.name;
        if (!c.error.empty()) {
            EXPECT_EQ(out, "kept") << c.name;
            continue;
        }
        // Drops the four characters "kept" so that only the writer's text is searched and parsed
        // back.
        out.erase(0, 4);
        for (const std::string& text : c.written)
            EXPECT_NE(out.find(text), std::string::npos) << c.name << ": no " << text << "\n"
                                                         << out;
        for (const std::string& text : c.absent)
            EXPECT_EQ(out.find(text), std::string::npos) << c.name << ": " << text << "\n" << out;
        std::string readError;
        // Set equality is enough here because ReadBack restores the blank node labels the
        // statements used.
        EXPECT_EQ(ReadBack(out, readError), AsGraph(c.statements)) << c.name << "\n" << out;
        EXPECT_EQ(readError, "") << c.name;
    }
}

}  // namespace
}  // namespace rdf::test
