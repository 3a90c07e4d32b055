// The JSON result format, read with yajl's push parser: each piece of the
// reply is parsed as it comes, and the callbacks fill the table.
#include <yajl/yajl_parse.h>

#include <vector>

#include "store/ResultsBuilder.h"

namespace store {

namespace {

// Where the parser stands in the document.
enum class Place { Top, Head, HeadVars, Results, Bindings, Row, Term, Skipped };

// Declared ahead of the class so that the constructor and the friend declaration can name it; it
// is defined after the class.
const yajl_callbacks& Callbacks();

class JsonResults : public ResultsFormat {
public:
    friend const yajl_callbacks& Callbacks();

    // `this` becomes yajl's context pointer, handed back to every callback and cast back by Self.
    // Copying is deleted, so the handle never outlives or points past its object.
    JsonResults() : m_handle(yajl_alloc(&Callbacks(), nullptr, this)) {}
    ~JsonResults() override { yajl_free(m_handle); }
    JsonResults(const JsonResults&) = delete;
    JsonResults& operator=(const JsonResults&) = delete;

    bool Feed(const char* data, std::size_t size, std::string& error) override {
        const yajl_status status =
            yajl_parse(m_handle, reinterpret_cast<const unsigned char*>(data), size);
        return Check(status, data, size, error);
    }

    bool Finish(std::string& error) override {
        const yajl_status status = yajl_complete_parse(m_handle);
        // When no callback stopped the parse, a document that has started but fails at completion
        // must have ended too early.
        if (status != yajl_status_ok && m_error.empty() && m_started) {
            error = "the result is cut short: its JSON ends before the document does";
            return false;
        }
        if (!Check(status, nullptr, 0, error))
            return false;
        // m_started is set only by the first map, so input with no top-level object ends here.
        if (!m_started) {
            error = "the result is empty";
            return false;
        }
        return m_builder.Complete(error);
    }

private:
    bool Check(yajl_status status, const char* data, std::size_t size, std::string& error) {
        if (status == yajl_status_ok)
            return true;
        // A callback that returned 0 cancels the parse; its own message is clearer than yajl's, so
        // it wins.
        if (!m_error.empty()) {
            error = m_error;
            return false;
        }
        // Verbosity 0 gives yajl's short message. The text yajl allocates must be released with
        // yajl_free_error.
        unsigned char* text =
            yajl_get_error(m_handle, 0, reinterpret_cast<const unsigned char*>(data), size);
        std::string reason = reinterpret_cast<const char*>(text);
        yajl_free_error(m_handle, text);
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
            reason.pop_back();
        error = "the result is not JSON (" + reason + ")";
        return false;
    }

    static JsonResults& Self(void* context) { return *static_cast<JsonResults*>(context); }

    // The key the current map is at, or empty in an array.
    const std::string& Key() const { return m_keys.back(); }
    // An empty stack counts as Skipped, so no rule acts on it.
    Place Here() const { return m_places.empty() ? Place::Skipped : m_places.back(); }

    // Returning 0 from any yajl callback stops the parse, and Check then reports m_error.
    int Fail(std::string message) {
        m_error = std::move(message);
        return 0;
    }

    // Each map or array pushes its place and an empty key slot. The map-key callback overwrites
    // that slot, so in an array Key() stays empty.
    int Enter(Place place) {
        m_places.push_back(place);
        m_keys.emplace_back();
        return 1;
    }

    int Leave() {
        m_places.pop_back();
        m_keys.pop_back();
        return 1;
    }

    // The place of a nested map comes from the key it sits under in its parent. For example,
    // {"results": {...}} at Top gives Results. Any map matching no rule, and every map nested
    // inside one, is Skipped.
    int StartMap() {
        if (!m_started) {
            m_started = true;
            return Enter(Place::Top);
        }
        const Place here = Here();
        if (here == Place::Top && Key() == "head")
            return Enter(Place::Head);
        if (here == Place::Top && Key() == "results")
            return Enter(Place::Results);
        if (here == Place::Bindings) {
            m_builder.StartRow();
            return Enter(Place::Row);
        }
        // A map inside a row is the binding of the variable named by its key: "x": {...} binds ?x.
        // The term fields are reset here because they are reused for every binding.
        if (here == Place::Row) {
            m_term = ResultTerm{};
            m_termType.clear();
            m_hasValue = false;
            m_termName = Key();
            return Enter(Place::Term);
        }
        return Enter(Place::Skipped);
    }

    int EndMap() {
        const Place here = Here();
        if (here == Place::Term) {
            if (!m_hasValue)
                return Fail("a binding of ?" + m_termName + " in the result has no value");
            // A missing "type" leaves m_termType empty and ends in the error below with type ''.
            // "typed-literal" is read like "literal".
            if (m_termType == "uri") {
                m_term.kind = TermKind::Iri;
            } else if (m_termType == "bnode") {
                m_term.kind = TermKind::Blank;
            } else if (m_termType == "literal" || m_termType == "typed-literal") {
                m_term.kind = TermKind::Literal;
            } else {
                return Fail("a binding of ?" + m_termName + " in the result has the type '" +
                            m_termType + "'");
            }
            std::string error;
            // The Term place is popped here, before Bind, so the stack is back at Row. Returning 1
            // instead of calling Leave keeps it from being popped twice.
            Leave();
            if (!m_builder.Bind(m_termName, std::move(m_term), error))
                return Fail(error);
            return 1;
        }
        // The head map closes after its "vars" array, so the builder has every head variable by
        // then.
        if (here == Place::Head)
            m_builder.EndHead();
        return Leave();
    }

    // An array is the document's first value when no map has started yet. Only "vars" directly in
    // Head and "bindings" directly in Results are read.
    int StartArray() {
        if (!m_started)
            return Fail("the result is JSON but no result set (it is an array)");
        const Place here = Here();
        if (here == Place::Head && Key() == "vars")
            return Enter(Place::HeadVars);
        if (here == Place::Results && Key() == "bindings")
            return Enter(Place::Bindings);
        return Enter(Place::Skipped);
    }

    // Strings count only as head variable names or as known fields of a binding. Unknown keys and
    // strings anywhere else are ignored.
    int String(std::string_view text) {
        if (!m_started)
            return Fail("the result is JSON but no result set");
        const Place here = Here();
        if (here == Place::HeadVars) {
            m_builder.AddHeadVariable(text);
        } else if (here == Place::Term) {
            const std::string& key = Key();
            if (key == "type") {
                m_termType = text;
            } else if (key == "value") {
                m_term.value = text;
                m_hasValue = true;
            } else if (key == "xml:lang") {
                m_term.language = text;
            } else if (key == "datatype") {
                m_term.datatype = text;
            }
        }
        return 1;
    }

    // Only a boolean directly under "boolean" in the top map is kept, which is the answer of an
    // ASK query.
    int Boolean(bool value) {
        if (Here() == Place::Top && Key() == "boolean" && m_places.size() == 1)
            m_builder.SetBoolean(value);
        return 1;
    }

    // Null and number values carry nothing this format reads, but as the first value of the
    // document they still fail.
    int Scalar() { return m_started ? 1 : Fail("the result is JSON but no result set"); }

    yajl_handle m_handle;
    std::vector<Place> m_places;
    std::vector<std::string> m_keys;
    bool m_started = false;
    std::string m_error;  // set by a callback that stopped the parse
    ResultTerm m_term;
    std::string m_termType;
    std::string m_termName;
    bool m_hasValue = false;
};

const yajl_callbacks& Callbacks() {
    static const yajl_callbacks callbacks = {
        [](void* c) { return JsonResults::Self(c).Scalar(); },
        [](void* c, int value) {
            // A boolean goes through Scalar first, so a boolean as the whole document fails like
            // any other scalar.
            return JsonResults::Self(c).Scalar() != 0 ? JsonResults::Self(c).Boolean(value != 0)
                                                      : 0;
        },
        nullptr,
        nullptr,
        [](void* c, const char*, size_t) { return JsonResults::Self(c).Scalar(); },
        [](void* c, const unsigned char* text, size_t size) {
            return JsonResults::Self(c).String({reinterpret_cast<const char*>(text), size});
        },
        [](void* c) { return JsonResults::Self(c).StartMap(); },
        [](void* c, const unsigned char* key, size_t size) {
            // The key lands in the slot that Enter pushed for the current map and names the value
            // that follows it.
            JsonResults::Self(c).m_keys.back().assign(reinterpret_cast<const char*>(key), size);
            return 1;
        },
        [](void* c) { return JsonResults::Self(c).EndMap(); },
        [](void* c) { return JsonResults::Self(c).StartArray(); },
        [](void* c) { return JsonResults::Self(c).Leave(); },
    };
    return callbacks;
}

}  // namespace

std::unique_ptr<ResultsFormat> MakeJsonResults() {
    // The parser type lives in an anonymous namespace and is reached only through this
    // ResultsFormat.
    return std::make_unique<JsonResults>();
}

}  // namespace store
