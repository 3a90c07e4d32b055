/*
 * Reads RDF/XML into triples by driving Expat in streaming mode. Each start tag, end tag and run
 * of text comes in through a static callback that Guard wraps, so a thrown error becomes a stored
 * "Semantic error" and Expat is stopped. State keeps a stack of frames, one for each open RDF
 * element, whose Kind decides how its children and its end tag are read: node elements name or
 * mint a subject, property elements choose the form of their object from their attributes,
 * Collection frames chain list cells, and Literal frames pass all their content to
 * XmlLiteralWriter. Namespace bindings, xml:lang and xml:base sit in stacks tagged with depth and
 * popped at each end tag. Triples leave through owner.OnTriple.
 */
#include "rdf/CStringRDFparser.h"

// The Debian library is built with DTD support; its amplification limits are
// declared only under this switch.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <climits>
#include <exception>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "rdf/ExpatFeed.h"
#include "rdf/Namespaces.h"
#include "rdf/SingleByteEncoding.h"
#include "rdf/UriReference.h"
#include "rdf/XmlLiteralWriter.h"

namespace rdf {

namespace {

// A fault in the RDF reading of a well-formed XML document.
struct SemanticError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The names of the RDF namespace that the grammar treats specially.
enum class RdfTerm {
    None,   // not in the RDF namespace
    Other,  // in the RDF namespace, an ordinary name (rdf:Seq, rdf:_1, rdf:value, ...)
    RDF,
    Description,
    ID,
    About,
    ParseType,
    Resource,
    NodeID,
    Datatype,
    Li,
    Type,
    AboutEach,
    AboutEachPrefix,
    BagID,
};

// Every local name missing from the table is Other. Callers use this for names in the RDF
// namespace and for unqualified attribute names, so "Seq" or "_1" come back as Other.
RdfTerm RdfTermOf(std::string_view local) {
    static const std::unordered_map<std::string_view, RdfTerm> kTerms = {
        {"RDF", RdfTerm::RDF},
        {"Description", RdfTerm::Description},
        {"ID", RdfTerm::ID},
        {"about", RdfTerm::About},
        {"parseType", RdfTerm::ParseType},
        {"resource", RdfTerm::Resource},
        {"nodeID", RdfTerm::NodeID},
        {"datatype", RdfTerm::Datatype},
        {"li", RdfTerm::Li},
        {"type", RdfTerm::Type},
        {"aboutEach", RdfTerm::AboutEach},
        {"aboutEachPrefix", RdfTerm::AboutEachPrefix},
        {"bagID", RdfTerm::BagID},
    };
    const auto it = kTerms.find(local);
    return it == kTerms.end() ? RdfTerm::Other : it->second;
}

// The syntax names that may never name a node, a property or a property attribute.
bool IsSyntaxTerm(RdfTerm term) {
    // Description, li and the aboutEach forms are missing here because their rules differ by
    // place: Description may name a node and li a property, so callers test those apart.
    switch (term) {
        case RdfTerm::RDF:
        case RdfTerm::ID:
        case RdfTerm::About:
        case RdfTerm::ParseType:
        case RdfTerm::Resource:
        case RdfTerm::NodeID:
        case RdfTerm::Datatype:
        case RdfTerm::BagID:
            return true;
        default:
            return false;
    }
}

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Empty text counts as blank.
bool IsBlank(std::string_view text) {
    for (const char c : text) {
        if (!IsXmlSpace(c))
            return false;
    }
    return true;
}

// Decodes one UTF-8 character at `at` (advancing it); 0xFFFFFFFF when malformed.
unsigned long NextCodePoint(std::string_view text, size_t& at) {
    const auto c = static_cast<unsigned char>(text[at++]);
    if (c < 0x80)
        return c;
    // The lead byte gives the number of continuation bytes: 0xF0 and above three, 0xE0 two, 0xC0
    // one; 0x80 to 0xBF is a lone continuation byte and is malformed.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return 0xFFFFFFFF;
    // The mask keeps the lead byte's payload bits (0x1F, 0x0F or 0x07). For "é", C3 A9: cp = 0xC3
    // & 0x1F = 3, then (3 << 6) | (0xA9 & 0x3F) = 0xC0 | 0x29 = 0xE9.
    unsigned long cp = c & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (at >= text.size())
            return 0xFFFFFFFF;
        const auto d = static_cast<unsigned char>(text[at++]);
        if ((d & 0xC0) != 0x80)
            return 0xFFFFFFFF;
        cp = (cp << 6) | (d & 0x3F);
    }
    return cp;
}

// The NameStartChar ranges of XML 1.0 without the colon; the 0xFFFFFFFF of a malformed sequence
// lies outside every range, so bad UTF-8 is never a name.
bool IsNameStart(unsigned long c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(unsigned long c) {
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// An XML name without colon, the form of rdf:ID and rdf:nodeID values.
bool IsNcName(std::string_view text) {
    // An empty value is not a name.
    if (text.empty())
        return false;
    size_t at = 0;
    if (!IsNameStart(NextCodePoint(text, at)))
        return false;
    while (at < text.size()) {
        if (!IsNameChar(NextCodePoint(text, at)))
            return false;
    }
    return true;
}

// Kept as std::string so they can be passed to the overloads that take const std::string&.
const std::string kTypeUri(kRdfType);
const std::string kStringUri(kXsdString);

// The well-known names of the RDF namespace, built once.
const std::string& Rdf(std::string_view local) {
    // Built on first use. at() throws for any name not listed, and the callers ask only for these
    // seven.
    static const std::unordered_map<std::string_view, std::string> names = [] {
        std::unordered_map<std::string_view, std::string> m;
        for (std::string_view n :
             {"rest", "first", "nil", "subject", "predicate", "Statement", "object"})
            m.emplace(n, std::string(kRdfNs) + std::string(n));
        return m;
    }();
    return names.at(local);
}

// A transparent hash, paired with std::equal_to<>, lets the name caches be searched with a
// string_view without building a std::string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

std::string Quoted(std::string_view name) {
    return "'" + std::string(name) + "'";
}

}  // namespace

// Holds all parse state behind the public class, so Expat types stay out of the header; Expat's
// user data points here.
struct CStringRDFparser::State {
    // What an open element is, for the rules of its children and its end tag.
    enum class Kind {
        Root,           // rdf:RDF: children are node elements
        Node,           // a node element (or the blank node of parseType Resource)
        PropertyOpen,   // property element whose object is a literal or one node element
        PropertyEmpty,  // property element whose object is already known: no content
        Collection,     // parseType Collection: children are list members
        Literal,        // parseType Literal: the content is kept as XML
    };
    // Frames are reused slot by slot; Push clears every field, so nothing carries over from an
    // earlier element.
    struct Frame {
        Kind kind = Kind::Root;
        std::string subject;     // Node: the node; properties: the enclosing node
        std::string predicate;   // properties
        std::string datatype;    // PropertyOpen: rdf:datatype
        std::string reifyAs;     // rdf:ID of a property element, resolved; empty if none
        std::string lastCell;    // Collection: the last list cell
        int liCounter = 0;       // Node: rdf:li seen so far
        bool hasObject = false;  // PropertyOpen: a node element gave the object
    };
    // `depth` is the element depth where the declaration appeared; PopScopes drops every binding
    // at or below the depth that is ending.
    struct Binding {
        int depth;
        std::string prefix;
        std::string uri;
    };
    struct Scoped {
        int depth;
        std::string value;
    };
    struct ExpandedName {
        std::string uri;  // namespace URI + local name
        RdfTerm term = RdfTerm::None;
    };
    // The name and value point into Expat's attribute array and are valid only during the
    // start-tag callback.
    struct Attribute {
        const char* name;
        const char* value;
        const ExpandedName* expanded;
    };

    explicit State(CStringRDFparser& owner) : owner(owner) {}
    ~State() { Free(); }

    void Free() {
        if (parser)
            XML_ParserFree(parser);
        parser = nullptr;
    }

    // Any earlier Expat parser is freed, so one State can read several documents in turn.
    void Begin(std::string_view base) {
        Free();
        parser = XML_ParserCreate(nullptr);
        if (!parser)
            throw std::bad_alloc();
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &State::OnStart, &State::OnEnd);
        XML_SetCharacterDataHandler(parser, &State::OnText);
        XML_SetCommentHandler(parser, &State::OnComment);
        XML_SetProcessingInstructionHandler(parser, &State::OnProcessingInstruction);
        // Never read anything outside the document: no external DTD, no external entity.
        XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
        // Refusing every external entity reference makes the parse fail rather than load anything.
        XML_SetExternalEntityRefHandler(parser, &State::OnExternalEntity);
        XML_SetUnknownEncodingHandler(parser, &State::OnUnknownEncoding, this);
        // Entity expansion stays within a fixed amplification of the input.
        XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, 100.0f);
        XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, 1024 * 1024);

        // Every scope, cache and counter is cleared, so nothing from an earlier document affects
        // this one.
        depth = 0;
        frameCount = 0;
        bindings.clear();
        langs.clear();
        bases.clear();
        // The document base goes in at depth 0 with its fragment cut off; PopScopes always keeps
        // this bottom entry, so Base() always has a value.
        bases.push_back({0, std::string(WithoutFragment(base))});
        elementNames.clear();
        attributeNames.clear();
        usedIds.clear();
        text.clear();
        // -1 means that no parseType Literal property is open.
        literalDepth = -1;
        literal.Clear();
        blankCounter = 0;
        error.clear();
        failed = false;
        refusedEncoding.clear();
        feed.Reset();
        strayTexts = 0;
        inStrayText = false;
        rootIsRdf = false;
    }

    // Long tokens in many pieces are held back (see ExpatFeed).
    bool Feed(const char* data, size_t size, bool isFinal) {
        // Feeding without Begin reads the document against an empty base.
        if (!parser)
            Begin({});
        // After a failure all further input is ignored until Begin runs again.
        if (failed)
            return false;
        return feed.Feed(parser, data, size, isFinal,
                         [this](const char* bytes, size_t count, bool last) {
                             return Parse(bytes, count, last);
                         });
    }

    bool Parse(const char* data, size_t size, bool isFinal) {
        do {
            // XML_Parse takes an int length, so a huge buffer goes in as several pieces, and only
            // the final one carries isFinal. For 3,000,000,000 bytes: 1073741823, 1073741823, then
            // 852516354.
            const int piece = static_cast<int>(std::min<size_t>(size, INT_MAX / 2));
            const bool last = isFinal && static_cast<size_t>(piece) == size;
            const XML_Status status = XML_Parse(parser, data, piece, last ? XML_TRUE : XML_FALSE);
            // A callback may have failed and stopped Expat; its semantic message is kept rather
            // than replaced by Expat's status.
            if (failed)
                return false;
            if (status != XML_STATUS_OK) {
                failed = true;
                const XML_Error code = XML_GetErrorCode(parser);
                error = "Parse error at line " + std::to_string(XML_GetCurrentLineNumber(parser)) +
                        " " + XML_ErrorString(code);
                // The encoding name and the reason recorded by OnUnknownEncoding make the message
                // say which encoding was refused and why.
                if (code == XML_ERROR_UNKNOWN_ENCODING && !refusedEncoding.empty())
                    error += " " + refusedEncoding;
                return false;
            }
            data += piece;
            size -= static_cast<size_t>(piece);
        } while (size > 0);
        return true;
    }

    // ---- Expat callbacks: every fault is caught here, Expat is stopped, Feed reports it.
    void Fail(const std::exception& e) {
        // The first error wins; later ones are dropped.
        if (failed)
            return;
        failed = true;
        error = "Semantic error at line " + std::to_string(XML_GetCurrentLineNumber(parser)) + " " +
                e.what();
        // A stop that cannot be resumed makes the running XML_Parse call return, and Parse then
        // sees `failed`.
        XML_StopParser(parser, XML_FALSE);
    }
    template <typename F>
    static void Guard(void* data, F&& body) {
        auto* self = static_cast<State*>(data);
        // Callbacks that arrive after a failure do nothing.
        if (self->failed)
            return;
        try {
            body(*self);
        } catch (const std::exception& e) {
            self->Fail(e);
        }
    }
    static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** atts) {
        Guard(data, [&](State& s) { s.StartElement(name, atts); });
    }
    static void XMLCALL OnEnd(void* data, const XML_Char* name) {
        Guard(data, [&](State& s) { s.EndElement(name); });
    }
    static void XMLCALL OnText(void* data, const XML_Char* chars, int length) {
        Guard(data, [&](State& s) { s.Characters(std::string_view(chars, length)); });
    }
    static void XMLCALL OnComment(void* data, const XML_Char* comment) {
        Guard(data, [&](State& s) {
            // Comments and processing instructions count only inside literal content; everywhere
            // else they are dropped.
            if (s.literalDepth >= 0)
                s.literal.Comment(comment);
        });
    }
    static void XMLCALL OnProcessingInstruction(void* data, const XML_Char* target,
                                                const XML_Char* pi) {
        Guard(data, [&](State& s) {
            if (s.literalDepth >= 0)
                s.literal.ProcessingInstruction(target, pi);
        });
    }
    static int XMLCALL OnExternalEntity(XML_Parser, const XML_Char*, const XML_Char*,
                                        const XML_Char*, const XML_Char*) {
        return XML_STATUS_ERROR;  // external entities are never loaded
    }

    // Encodings Expat does not know: single-byte ones are read through a byte
    // table; any other is refused with its name and the reason.
    static int XMLCALL OnUnknownEncoding(void* data, const XML_Char* name, XML_Encoding* info) {
        auto* self = static_cast<State*>(data);
        ByteTable table;
        std::string reason;
        if (!SingleByteTable(name, table, reason)) {
            self->refusedEncoding = Quoted(name) + " (" + reason + ")";
            return XML_STATUS_ERROR;
        }
        // With `convert` left null, Expat reads every byte through `map` alone.
        for (size_t i = 0; i < table.size(); ++i)
            info->map[i] = table[i];
        info->data = nullptr;
        info->convert = nullptr;
        info->release = nullptr;
        return XML_STATUS_OK;
    }

    // ---- Scopes
    const std::string& Base() const { return bases.back().value; }
    std::string_view Lang() const {
        return langs.empty() ? std::string_view{} : std::string_view(langs.back().value);
    }
    // Searched newest first, so an inner declaration hides an outer one for the same prefix.
    const std::string* LookupPrefix(std::string_view prefix) const {
        for (auto it = bindings.rbegin(); it != bindings.rend(); ++it) {
            if (it->prefix == prefix)
                return &it->uri;
        }
        return nullptr;
    }
    // Any prefix may name the RDF namespace: names are told apart by their
    // namespace, never by the prefix written.
    void Bind(std::string_view prefix, std::string_view uri) {
        // Cached expansions may depend on the old bindings, so both caches are emptied on every
        // new declaration.
        bindings.push_back({depth, std::string(prefix), std::string(uri)});
        elementNames.clear();
        attributeNames.clear();
        // The owner hears about every declaration, including those inside literal content.
        owner.OnNamespace(bindings.back().prefix, bindings.back().uri);
    }
    // Namespace URI of a prefix; throws for an undeclared one.
    std::string_view NamespaceOf(std::string_view prefix) const {
        // The xml prefix is always bound and needs no declaration.
        if (prefix == "xml")
            return kXmlNs;
        const std::string* uri = LookupPrefix(prefix);
        // A non-empty prefix bound to an empty URI counts as undeclared; an empty default binding
        // is returned here and refused by ExpandElement.
        if (!uri || (uri->empty() && !prefix.empty()))
            throw SemanticError("prefix " + Quoted(prefix) + " not declared");
        return *uri;
    }

    const ExpandedName& ExpandElement(const char* qname) {
        // The cache is keyed by the qname as written and stays valid until the bindings change.
        auto it = elementNames.find(std::string_view(qname));
        if (it != elementNames.end())
            return it->second;
        const std::string_view name(qname);
        const size_t colon = name.find(':');
        const std::string_view prefix =
            colon == std::string_view::npos ? std::string_view{} : name.substr(0, colon);
        const std::string_view local =
            colon == std::string_view::npos ? name : name.substr(colon + 1);
        const std::string_view ns = NamespaceOf(prefix);
        // An element with no namespace, no default namespace or one set to "", cannot be an RDF
        // name.
        if (ns.empty())
            throw SemanticError("prefix " + Quoted(prefix) + " not declared");
        ExpandedName expanded{std::string(ns) + std::string(local), RdfTerm::None};
        if (ns == kRdfNs)
            expanded.term = RdfTermOf(local);
        return elementNames.emplace(std::string(name), std::move(expanded)).first->second;
    }

    const ExpandedName& ExpandAttribute(const char* qname) {
        auto it = attributeNames.find(std::string_view(qname));
        if (it != attributeNames.end())
            return it->second;
        const std::string_view name(qname);
        const size_t colon = name.find(':');
        ExpandedName expanded;
        if (colon == std::string_view::npos) {
            // Unqualified attributes have no namespace; the old unqualified
            // spellings of the syntax attributes are still read as such.
            const RdfTerm term = RdfTermOf(name);
            // Only these five old spellings are taken without a prefix; every other unqualified
            // attribute is an error.
            if (term == RdfTerm::About || term == RdfTerm::ID || term == RdfTerm::Resource ||
                term == RdfTerm::ParseType || term == RdfTerm::Type) {
                expanded = {std::string(kRdfNs) + std::string(name), term};
            } else {
                throw SemanticError("attribute " + Quoted(name) + " has no namespace");
            }
        } else {
            const std::string_view prefix = name.substr(0, colon);
            const std::string_view local = name.substr(colon + 1);
            const std::string_view ns = NamespaceOf(prefix);
            expanded = {std::string(ns) + std::string(local), RdfTerm::None};
            if (ns == kRdfNs)
                expanded.term = RdfTermOf(local);
        }
        return attributeNames.emplace(std::string(name), std::move(expanded)).first->second;
    }

    // ---- Frames (kept and reused so their strings keep their capacity)
    Frame& Top() { return frames[frameCount - 1]; }
    Frame* Parent() { return frameCount > 0 ? &frames[frameCount - 1] : nullptr; }
    // frames only grows; frameCount marks the top, so closed slots keep their string capacity for
    // later elements.
    Frame& Push(Kind kind) {
        if (frameCount == frames.size())
            frames.emplace_back();
        Frame& f = frames[frameCount++];
        f.kind = kind;
        f.subject.clear();
        f.predicate.clear();
        f.datatype.clear();
        f.reifyAs.clear();
        f.lastCell.clear();
        f.liCounter = 0;
        f.hasObject = false;
        return f;
    }

    // ---- Terms
    std::string NewBlankNode() { return "genid" + std::to_string(++blankCounter); }
    std::string NodeIdToLabel(std::string_view id) {
        if (!IsNcName(id))
            throw SemanticError("blank node bad named");
        // The "_" marker tells named nodes from genid ones: rdf:nodeID="a1" becomes "_a1".
        return "_" + std::string(id);
    }
    std::string IdToUri(std::string_view id) {
        if (!IsNcName(id))
            throw SemanticError("rdf:ID " + Quoted(id) + " is not an XML name");
        std::string uri = Base() + "#" + std::string(id);
        if (!usedIds.insert(uri).second)
            throw SemanticError("rdf:ID " + Quoted(id) + " used twice");
        return uri;
    }
    std::string ResolveUri(std::string_view reference) {
        return ResolveReference(Base(), reference);
    }

    // ---- Triples
    void Emit(const std::string& s, const std::string& p, const StringObj& o) {
        owner.OnTriple(s, p, o);
    }
    void EmitResource(const std::string& s, const std::string& p, const std::string& o) {
        // resourceObject only ever gets a uri, so its literal fields stay empty.
        resourceObject.uri = o;
        Emit(s, p, resourceObject);
    }
    void EmitResource(const std::string& s, std::string_view p, const std::string& o) {
        // Copied into a member string because the overload below takes const std::string&.
        predicateScratch = p;
        EmitResource(s, predicateScratch, o);
    }
    void EmitLiteral(const std::string& s, const std::string& p, std::string_view value,
                     std::string_view datatype, std::string_view lang) {
        // With no datatype the literal is an xsd:string carrying the language in scope; a datatype
        // drops the language.
        literalObject.datatype = datatype.empty() ? kXsdString : datatype;
        literalObject.lang = datatype.empty() ? lang : std::string_view{};
        literalObject.value = value;
        Emit(s, p, literalObject);
    }
    // A triple that a property element gives; rdf:ID on the element names its reification.
    void EmitStatement(const std::string& s, const std::string& p, const StringObj& o,
                       const std::string& reifyAs) {
        Emit(s, p, o);
        if (reifyAs.empty())
            return;
        // `o` may be resourceObject itself, which the EmitResource calls below overwrite, so its
        // value is saved first.
        const StringObj object = o;  // the hooks may reuse nothing of ours, but keep a copy
        // Reification adds four triples about `reifyAs`: its type, subject, predicate and object.
        EmitResource(reifyAs, kTypeUri, Rdf("Statement"));
        EmitResource(reifyAs, Rdf("subject"), s);
        EmitResource(reifyAs, Rdf("predicate"), p);
        predicateScratch = Rdf("object");
        Emit(reifyAs, predicateScratch, object);
    }
    void EmitResourceStatement(const std::string& s, const std::string& p, const std::string& o,
                               const std::string& reifyAs) {
        resourceObject.uri = o;
        EmitStatement(s, p, resourceObject, reifyAs);
    }
    // A property attribute of node `node`.
    void EmitPropertyAttribute(const std::string& node, const Attribute& a) {
        const RdfTerm term = a.expanded->term;
        // The value of an rdf:type attribute is a URI resolved against the base, not a literal.
        if (term == RdfTerm::Type) {
            EmitResource(node, a.expanded->uri, ResolveUri(a.value));
            return;
        }
        CheckPropertyName(term, "attribute");
        EmitLiteral(node, a.expanded->uri, a.value, {}, Lang());
    }
    static void CheckPropertyName(RdfTerm term, const char* what) {
        if (term == RdfTerm::AboutEach || term == RdfTerm::AboutEachPrefix)
            throw SemanticError("rdf:aboutEach is not taken in account");
        if (IsSyntaxTerm(term) || term == RdfTerm::Description || term == RdfTerm::Li)
            throw SemanticError(std::string("this rdf name is not allowed as a property ") + what);
    }

    // ---- Elements
    void StartElement(const char* name, const char** atts) {
        // depth counts every element, literal content included, so the depth tags on scopes stay
        // in step with PopScopes.
        ++depth;
        inStrayText = false;
        if (literalDepth >= 0) {
            LiteralStart(name, atts);
            return;
        }
        // Namespaces, xml:base and xml:lang first; they hold for this element too.
        attributes.clear();
        // Expat gives name/value pairs in one array ended by a null pointer.
        for (const char** a = atts; *a; a += 2) {
            const std::string_view attName(a[0]);
            // Every attribute starting with "xml" is handled here and never becomes a property.
            if (attName.starts_with("xml")) {
                if (attName == "xmlns") {
                    Bind({}, a[1]);
                } else if (attName.starts_with("xmlns:")) {
                    Bind(attName.substr(6), a[1]);
                } else if (attName == "xml:lang") {
                    langs.push_back({depth, a[1]});
                } else if (attName == "xml:base") {
                    const std::string_view value(a[1]);
                    if (!IsPlausibleIri(value))
                        throw SemanticError("RFC 2396 error for base");
                    // Resolved against the outer base and pushed at this depth, so it already
                    // applies to this element's own rdf:about or rdf:ID.
                    bases.push_back({depth, std::string(WithoutFragment(ResolveUri(value)))});
                }
                continue;  // other xml* attributes are reserved and ignored
            }
            attributes.push_back({a[0], a[1], nullptr});
        }
        // Expanded only once all of this element's declarations are bound, since an attribute may
        // use a prefix declared on the same element.
        for (Attribute& a : attributes)
            a.expanded = &ExpandAttribute(a.name);
        const ExpandedName& element = ExpandElement(name);

        // The document element is either rdf:RDF, which opens a Root frame, or is itself read as a
        // single node element.
        if (depth == 1) {
            owner.OnNamespace("rdf", std::string(kRdfNs));
            if (element.term == RdfTerm::RDF) {
                rootIsRdf = true;
                Push(Kind::Root);
                return;
            }
            NodeElement(element, nullptr);
            return;
        }
        Frame& parent = Top();
        switch (parent.kind) {
            case Kind::Root:
                ExpectBlankText();
                NodeElement(element, nullptr);
                break;
            case Kind::Node:
                ExpectBlankText();
                PropertyElement(element);
                break;
            // A property's object is text or one node element; text seen so far must be blank, and
            // it is then dropped.
            case Kind::PropertyOpen:
                if (!IsBlank(text))
                    throw SemanticError("a property holds either text or one node element");
                text.clear();
                if (parent.hasObject)
                    throw SemanticError("a property holds only one node element");
                parent.hasObject = true;
                NodeElement(element, &parent);
                break;
            case Kind::PropertyEmpty:
                throw SemanticError("this property element must be empty");
            case Kind::Collection:
                ExpectBlankText();
                CollectionMember(element);
                break;
            case Kind::Literal:
                break;  // not reached: literal content has its own handler
        }
    }

    // Text where the grammar allows only blanks is stray: documents in the
    // wild carry it, and readers skip it, so it is counted and dropped.
    void ExpectBlankText() {
        if (!IsBlank(text))
            ++strayTexts;
        text.clear();
    }

    // Reads a node element; `property` is the property frame it is the object of, if any.
    // Returns the node.
    const std::string& NodeElement(const ExpandedName& element, Frame* property) {
        // Checks run before any triple is sent out, so a bad node element adds nothing.
        if (element.term == RdfTerm::AboutEach || element.term == RdfTerm::AboutEachPrefix)
            throw SemanticError("rdf:aboutEach is not taken in account");
        if (IsSyntaxTerm(element.term) || element.term == RdfTerm::Li)
            throw SemanticError("this rdf name is not allowed as a node element");
        std::string node;
        int namings = 0;
        for (const Attribute& a : attributes) {
            switch (a.expanded->term) {
                case RdfTerm::About:
                    node = ResolveUri(a.value);
                    ++namings;
                    break;
                case RdfTerm::ID:
                    node = IdToUri(a.value);
                    ++namings;
                    break;
                case RdfTerm::NodeID:
                    node = NodeIdToLabel(a.value);
                    ++namings;
                    break;
                case RdfTerm::AboutEach:
                case RdfTerm::AboutEachPrefix:
                    throw SemanticError("rdf:aboutEach is not taken in account");
                default:
                    break;
            }
        }
        // More than one of rdf:about, rdf:ID and rdf:nodeID on one element is refused.
        if (namings > 1)
            throw SemanticError("no rdf:about for this node");
        if (namings == 0)
            node = NewBlankNode();

        // The triple linking the enclosing property to this node goes out before the node's own
        // triples.
        if (property)
            EmitResourceStatement(property->subject, property->predicate, node, property->reifyAs);
        // A typed node element such as <ex:Person> adds node rdf:type ex:Person; rdf:Description
        // adds none.
        if (element.term != RdfTerm::Description)
            EmitResource(node, kTypeUri, element.uri);
        for (const Attribute& a : attributes) {
            const RdfTerm term = a.expanded->term;
            if (term == RdfTerm::About || term == RdfTerm::ID || term == RdfTerm::NodeID)
                continue;
            EmitPropertyAttribute(node, a);
        }
        Frame& frame = Push(Kind::Node);
        frame.subject = std::move(node);
        // The reference points into `frames`, so a later Push may move it; CollectionMember copies
        // it at once.
        return frame.subject;
    }

    void CollectionMember(const ExpandedName& element) {
        // `collection` is used only before NodeElement, whose Push may grow `frames` and move this
        // frame.
        Frame& collection = Top();
        std::string cell = NewBlankNode();
        // For the list (a b): s p genid1; genid1 first a; genid1 rest genid2; genid2 first b; and
        // genid2 rest nil when the Collection ends.
        if (collection.lastCell.empty()) {
            EmitResourceStatement(collection.subject, collection.predicate, cell,
                                  collection.reifyAs);
        } else {
            EmitResource(collection.lastCell, Rdf("rest"), cell);
        }
        collection.lastCell = cell;
        const std::string member = NodeElement(element, nullptr);
        EmitResource(cell, Rdf("first"), member);
    }

    void PropertyElement(const ExpandedName& element) {
        Frame& node = Top();
        std::string predicate;
        if (element.term == RdfTerm::Li) {
            // rdf:li is numbered per node: the first becomes rdf:_1, the second rdf:_2.
            predicate = std::string(kRdfNs) + "_" + std::to_string(++node.liCounter);
        } else {
            CheckPropertyName(element.term, "element");
            predicate = element.uri;
        }
        const Attribute* id = nullptr;
        const Attribute* parseType = nullptr;
        const Attribute* datatype = nullptr;
        const Attribute* resource = nullptr;
        const Attribute* nodeId = nullptr;
        size_t propertyAttributes = 0;
        for (const Attribute& a : attributes) {
            switch (a.expanded->term) {
                case RdfTerm::ID:
                    id = &a;
                    break;
                case RdfTerm::ParseType:
                    parseType = &a;
                    break;
                case RdfTerm::Datatype:
                    datatype = &a;
                    break;
                case RdfTerm::Resource:
                    resource = &a;
                    break;
                case RdfTerm::NodeID:
                    nodeId = &a;
                    break;
                default:
                    // Every attribute without a syntax role is a property attribute and must be an
                    // allowed property name.
                    CheckPropertyName(a.expanded->term, "attribute");
                    ++propertyAttributes;
                    break;
            }
        }
        std::string reifyAs = id ? IdToUri(id->value) : std::string();
        // Copied by value because the Push calls below can move `node`.
        const std::string subject = node.subject;

        if (parseType) {
            if (datatype || resource || nodeId || propertyAttributes > 0)
                throw SemanticError("unexpected rdf:parseType");
            const std::string_view kind(parseType->value);
            // The blank object gets a Node frame, so the children become its properties and the
            // end tag is handled as a node's.
            if (kind == "Resource") {
                const std::string blank = NewBlankNode();
                EmitResourceStatement(subject, predicate, blank, reifyAs);
                Frame& frame = Push(Kind::Node);
                frame.subject = blank;
            } else if (kind == "Collection") {
                Frame& frame = Push(Kind::Collection);
                frame.subject = subject;
                frame.predicate = std::move(predicate);
                frame.reifyAs = std::move(reifyAs);
            } else {  // "Literal" and every other value
                Frame& frame = Push(Kind::Literal);
                frame.subject = subject;
                frame.predicate = std::move(predicate);
                frame.reifyAs = std::move(reifyAs);
                // Content deeper than this depth goes to the literal writer until this element
                // ends.
                literalDepth = depth;
                literal.Clear();
            }
            return;
        }
        if (datatype) {
            if (resource || nodeId || propertyAttributes > 0)
                throw SemanticError("rdf:datatype is for a literal only");
            Frame& frame = Push(Kind::PropertyOpen);
            frame.subject = subject;
            frame.predicate = std::move(predicate);
            frame.reifyAs = std::move(reifyAs);
            frame.datatype = ResolveUri(datatype->value);
            return;
        }
        // An empty property: rdf:resource or rdf:nodeID names the object; otherwise a new blank
        // node is made to carry the property attributes.
        if (resource || nodeId || propertyAttributes > 0) {
            if (resource && nodeId)
                throw SemanticError("rdf:resource and rdf:nodeID exclude each other");
            const std::string object = resource ? ResolveUri(resource->value)
                                       : nodeId ? NodeIdToLabel(nodeId->value)
                                                : NewBlankNode();
            EmitResourceStatement(subject, predicate, object, reifyAs);
            for (const Attribute& a : attributes) {
                const RdfTerm term = a.expanded->term;
                if (term == RdfTerm::ID || term == RdfTerm::Resource || term == RdfTerm::NodeID)
                    continue;
                EmitPropertyAttribute(object, a);
            }
            Push(Kind::PropertyEmpty);
            return;
        }
        // Neither attributes nor parseType: the content decides whether the object is text or a
        // node element.
        Frame& frame = Push(Kind::PropertyOpen);
        frame.subject = subject;
        frame.predicate = std::move(predicate);
        frame.reifyAs = std::move(reifyAs);
    }

    void EndElement(const char* name) {
        inStrayText = false;
        // Elements inside the literal end here; the property element itself ends through its
        // Literal frame.
        if (literalDepth >= 0 && depth > literalDepth) {
            literal.EndElement(depth - literalDepth, name);
            PopScopes();
            return;
        }
        if (depth == 1 && frameCount == 0) {  // not reached: the root always has a frame
            PopScopes();
            return;
        }
        Frame& frame = Top();
        switch (frame.kind) {
            case Kind::Root:
            case Kind::Node:
            case Kind::PropertyEmpty:
                ExpectBlankText();
                break;
            case Kind::PropertyOpen:
                if (frame.hasObject) {
                    ExpectBlankText();
                } else {
                    // A property with no node child is a text literal, empty text included:
                    // <ex:p></ex:p> gives the literal "".
                    literalObject.datatype = frame.datatype.empty() ? kStringUri : frame.datatype;
                    literalObject.lang = frame.datatype.empty() ? Lang() : std::string_view{};
                    // Swapping lends the text without copying it; swapping back lets both buffers
                    // keep their capacity.
                    literalObject.value.swap(text);
                    EmitStatement(frame.subject, frame.predicate, literalObject, frame.reifyAs);
                    literalObject.value.swap(text);
                    text.clear();
                }
                break;
            case Kind::Collection:
                ExpectBlankText();
                // A collection with no members has rdf:nil itself as the object.
                if (frame.lastCell.empty()) {
                    EmitResourceStatement(frame.subject, frame.predicate, Rdf("nil"),
                                          frame.reifyAs);
                } else {
                    EmitResource(frame.lastCell, Rdf("rest"), Rdf("nil"));
                }
                break;
            case Kind::Literal:
                literalObject.datatype = kRdfXmlLiteral;
                literalObject.lang.clear();
                literalObject.value.swap(literal.Value());
                EmitStatement(frame.subject, frame.predicate, literalObject, frame.reifyAs);
                literalObject.value.swap(literal.Value());
                literal.Clear();
                literalDepth = -1;
                break;
        }
        --frameCount;
        PopScopes();
    }

    void PopScopes() {
        bool changed = false;
        // Bindings tagged with the ending depth were declared on this element and go out of scope
        // with it.
        while (!bindings.empty() && bindings.back().depth >= depth) {
            bindings.pop_back();
            changed = true;
        }
        if (changed) {
            elementNames.clear();
            attributeNames.clear();
        }
        while (!langs.empty() && langs.back().depth >= depth)
            langs.pop_back();
        // The bottom entry, the document base, is never popped.
        while (bases.size() > 1 && bases.back().depth >= depth)
            bases.pop_back();
        --depth;
    }

    void Characters(std::string_view chars) {
        if (literalDepth >= 0) {
            literal.Text(chars);
            return;
        }
        // Only an open property that has no node child collects text.
        if (frameCount > 0 && Top().kind == Kind::PropertyOpen && !Top().hasObject) {
            text.append(chars);
            return;
        }
        // Stray text outside a property is counted once, where its run begins.
        if (!IsBlank(chars) && !inStrayText) {
            inStrayText = true;
            ++strayTexts;
        }
    }

    // ---- Literal content: kept as canonical XML
    void LiteralStart(const char* name, const char** atts) {
        literalAttributes.clear();
        literalNamespaces.clear();
        // Declarations inside the literal are bound too, so prefixes used further in resolve the
        // same way as outside.
        for (const char** a = atts; *a; a += 2) {
            const std::string_view attName(a[0]);
            if (attName == "xmlns") {
                Bind({}, a[1]);
            } else if (attName.starts_with("xmlns:")) {
                Bind(attName.substr(6), a[1]);
            }
        }
        const auto prefixOf = [](std::string_view qname) {
            const size_t colon = qname.find(':');
            return colon == std::string_view::npos ? std::string_view{} : qname.substr(0, colon);
        };
        const std::string_view qname(name);
        const std::string_view elementPrefix = prefixOf(qname);
        if (elementPrefix.empty()) {
            const std::string* uri = LookupPrefix({});
            // An unprefixed element with no default binding is recorded with an empty namespace
            // instead of being refused.
            literalNamespaces.push_back({{}, uri ? std::string_view(*uri) : std::string_view{}});
        } else if (elementPrefix != "xml") {
            literalNamespaces.push_back({elementPrefix, NamespaceOf(elementPrefix)});
        }
        for (const char** a = atts; *a; a += 2) {
            const std::string_view attName(a[0]);
            if (attName == "xmlns" || attName.starts_with("xmlns:"))
                continue;
            const std::string_view prefix = prefixOf(attName);
            std::string_view ns;
            if (!prefix.empty()) {
                ns = NamespaceOf(prefix);
                if (prefix != "xml")
                    literalNamespaces.push_back({prefix, ns});
            }
            literalAttributes.push_back({attName, ns, a[1]});
        }
        // Depth is relative to the property element: its direct child is 1.
        literal.StartElement(depth - literalDepth, qname, literalNamespaces, literalAttributes);
    }

    CStringRDFparser& owner;
    XML_Parser parser = nullptr;
    int depth = 0;
    std::vector<Frame> frames;
    size_t frameCount = 0;
    std::vector<Binding> bindings;
    std::vector<Scoped> langs;
    std::vector<Scoped> bases;
    std::unordered_map<std::string, ExpandedName, NameHash, std::equal_to<>> elementNames;
    std::unordered_map<std::string, ExpandedName, NameHash, std::equal_to<>> attributeNames;
    std::unordered_set<std::string> usedIds;
    std::vector<Attribute> attributes;
    std::string text;  // character data of the innermost open property element
    int literalDepth = -1;
    XmlLiteralWriter literal;
    std::vector<XmlLiteralWriter::Attribute> literalAttributes;
    std::vector<XmlLiteralWriter::Namespace> literalNamespaces;
    unsigned long blankCounter = 0;
    StringObj resourceObject;
    StringObj literalObject;
    std::string predicateScratch;
    std::string error;
    bool failed = false;
    std::string refusedEncoding;  // the name and reason of an encoding not read
    ExpatFeed feed;
    size_t strayTexts = 0;     // runs of non-blank text skipped outside properties
    bool inStrayText = false;  // within such a run
    bool rootIsRdf = false;    // the document element is rdf:RDF
};

// State keeps a reference to this object to pass triples and namespaces on.
CStringRDFparser::CStringRDFparser() : m_state(new State(*this)) {}

CStringRDFparser::~CStringRDFparser() {
    delete m_state;
}

void CStringRDFparser::Begin(std::string_view base) {
    m_state->Begin(base);
}

bool CStringRDFparser::Feed(const char* data, size_t size, bool isFinal) {
    return m_state->Feed(data, size, isFinal);
}

const std::string& CStringRDFparser::ErrorText() const {
    return m_state->error;
}

bool CStringRDFparser::RootIsRdf() const {
    return m_state->rootIsRdf;
}

size_t CStringRDFparser::StrayTextCount() const {
    return m_state->strayTexts;
}

// By default namespace declarations are ignored.
void CStringRDFparser::OnNamespace(const std::string&, const std::string&) {}

}  // namespace rdf
