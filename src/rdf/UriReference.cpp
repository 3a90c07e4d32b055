/*
 * Resolves a URI reference against a base following RFC 3986 section 5.2. Split breaks both into
 * scheme, authority, path, query and fragment views, and ResolveReference picks each target part
 * by which parts the reference has. Dot segments are removed from the chosen path, and Compose
 * joins the parts again. The views point into the strings passed in, so those must outlive each
 * Parts.
 */
#include "rdf/UriReference.h"

#include "rdf/UriText.h"

namespace rdf {

namespace {

struct Parts {
    std::string_view scheme;
    std::string_view authority;
    std::string_view path;
    std::string_view query;
    std::string_view fragment;
    bool hasScheme = false;
    bool hasAuthority = false;
    bool hasQuery = false;
    bool hasFragment = false;
};

Parts Split(std::string_view text) {
    Parts parts;
    if (const size_t n = SchemeLength(text); n > 0) {
        parts.hasScheme = true;
        parts.scheme = text.substr(0, n);
        text.remove_prefix(n + 1);
    }
    if (const size_t hash = text.find('#'); hash != std::string_view::npos) {
        parts.hasFragment = true;
        parts.fragment = text.substr(hash + 1);
        text = text.substr(0, hash);
    }
    if (const size_t question = text.find('?'); question != std::string_view::npos) {
        parts.hasQuery = true;
        parts.query = text.substr(question + 1);
        text = text.substr(0, question);
    }
    if (text.starts_with("//")) {
        parts.hasAuthority = true;
        text.remove_prefix(2);
        const size_t slash = text.find('/');
        parts.authority = text.substr(0, slash);
        text = slash == std::string_view::npos ? std::string_view{} : text.substr(slash);
    }
    parts.path = text;
    return parts;
}

// RFC 3986, 5.2.4.
std::string RemoveDotSegments(std::string_view input) {
    // Text without any dot holds no dot segment and is returned unchanged.
    if (input.find('.') == std::string_view::npos)
        return std::string(input);
    std::string output;
    output.reserve(input.size());
    while (!input.empty()) {
        if (input.starts_with("../")) {
            input.remove_prefix(3);
        } else if (input.starts_with("./")) {
            input.remove_prefix(2);
        } else if (input.starts_with("/./")) {
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.starts_with("/../") || input == "/..") {
            input = input.size() == 3 ? std::string_view("/") : input.substr(3);
            const size_t last = output.rfind('/');
            output.erase(last == std::string::npos ? 0 : last);
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            // Moves one segment, its leading slash included, up to the next slash.
            const size_t next = input.find('/', 1);
            const std::string_view segment = input.substr(0, next);
            output += segment;
            input.remove_prefix(segment.size());
        }
    }
    return output;
}

std::string MergePaths(const Parts& base, std::string_view referencePath) {
    // A base with an authority and an empty path merges as if its path were "/"; otherwise the
    // part after the base path's last slash is replaced, so "/a/b" with "c" gives "/a/c".
    if (base.hasAuthority && base.path.empty())
        return "/" + std::string(referencePath);
    const size_t slash = base.path.rfind('/');
    if (slash == std::string_view::npos)
        return std::string(referencePath);
    return std::string(base.path.substr(0, slash + 1)) + std::string(referencePath);
}

std::string Compose(std::string_view scheme, bool hasScheme, std::string_view authority,
                    bool hasAuthority, std::string_view path, std::string_view query, bool hasQuery,
                    std::string_view fragment, bool hasFragment) {
    std::string out;
    out.reserve(scheme.size() + authority.size() + path.size() + query.size() + fragment.size() +
                6);
    if (hasScheme) {
        out += scheme;
        out += ':';
    }
    if (hasAuthority) {
        out += "//";
        out += authority;
    }
    out += path;
    if (hasQuery) {
        out += '?';
        out += query;
    }
    if (hasFragment) {
        out += '#';
        out += fragment;
    }
    return out;
}

}  // namespace

bool HasScheme(std::string_view text) {
    return SchemeLength(text) > 0;
}

std::string_view WithoutFragment(std::string_view uri) {
    return uri.substr(0, uri.find('#'));
}

// False when any character falls in the kUriNeverInIri class.
bool IsPlausibleIri(std::string_view uri) {
    return !AnyInUriClass(uri, kUriNeverInIri);
}

std::string ResolveReference(std::string_view base, std::string_view reference) {
    const Parts r = Split(reference);
    // A reference with a scheme keeps all its own parts and ignores the base.
    if (r.hasScheme) {
        return Compose(r.scheme, true, r.authority, r.hasAuthority, RemoveDotSegments(r.path),
                       r.query, r.hasQuery, r.fragment, r.hasFragment);
    }
    // With no base the reference comes back unresolved.
    if (base.empty())
        return std::string(reference);
    const Parts b = Split(base);
    // A reference with an authority takes only the scheme from the base.
    if (r.hasAuthority) {
        return Compose(b.scheme, b.hasScheme, r.authority, true, RemoveDotSegments(r.path), r.query,
                       r.hasQuery, r.fragment, r.hasFragment);
    }
    if (r.path.empty()) {
        const bool useRefQuery = r.hasQuery;
        return Compose(b.scheme, b.hasScheme, b.authority, b.hasAuthority, b.path,
                       useRefQuery ? r.query : b.query, useRefQuery || b.hasQuery, r.fragment,
                       r.hasFragment);
    }
    const std::string path = r.path.front() == '/' ? RemoveDotSegments(r.path)
                                                   : RemoveDotSegments(MergePaths(b, r.path));
    return Compose(b.scheme, b.hasScheme, b.authority, b.hasAuthority, path, r.query, r.hasQuery,
                   r.fragment, r.hasFragment);
}

}  // namespace rdf
