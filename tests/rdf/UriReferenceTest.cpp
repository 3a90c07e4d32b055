// Reference resolution against the examples of RFC 3986, section 5.4, with the
// base "http://a/b/c/d;p?q".
#include <gtest/gtest.h>

#include "rdf/UriReference.h"

namespace {

// One case: the reference is resolved against kBase and must give exactly the expected string.
struct Resolution {
    const char* reference;
    const char* expected;
};

// The base's path is "/b/c/d;p" with query "q": an empty or fragment-only reference keeps "?q",
// and ".." climbs from "/b/c/".
constexpr const char* kBase = "http://a/b/c/d;p?q";

// Section 5.4.1, normal examples.
constexpr Resolution kNormal[] = {
    {"g:h", "g:h"},
    {"g", "http://a/b/c/g"},
    {"./g", "http://a/b/c/g"},
    {"g/", "http://a/b/c/g/"},
    {"/g", "http://a/g"},
    {"//g", "http://g"},
    {"?y", "http://a/b/c/d;p?y"},
    {"g?y", "http://a/b/c/g?y"},
    {"#s", "http://a/b/c/d;p?q#s"},
    {"g#s", "http://a/b/c/g#s"},
    {"g?y#s", "http://a/b/c/g?y#s"},
    {";x", "http://a/b/c/;x"},
    {"g;x", "http://a/b/c/g;x"},
    {"g;x?y#s", "http://a/b/c/g;x?y#s"},
    {"", "http://a/b/c/d;p?q"},
    {".", "http://a/b/c/"},
    {"./", "http://a/b/c/"},
    {"..", "http://a/b/"},
    {"../", "http://a/b/"},
    {"../g", "http://a/b/g"},
    {"../..", "http://a/"},
    {"../../", "http://a/"},
    {"../../g", "http://a/g"},
};

// Section 5.4.2, abnormal examples (strict parser: "http:g" keeps its scheme).
constexpr Resolution kAbnormal[] = {
    {"../../../g", "http://a/g"},
    {"../../../../g", "http://a/g"},
    {"/./g", "http://a/g"},
    {"/../g", "http://a/g"},
    {"g.", "http://a/b/c/g."},
    {".g", "http://a/b/c/.g"},
    {"g..", "http://a/b/c/g.."},
    {"..g", "http://a/b/c/..g"},
    {"./../g", "http://a/b/g"},
    {"./g/.", "http://a/b/c/g/"},
    {"g/./h", "http://a/b/c/g/h"},
    {"g/../h", "http://a/b/c/h"},
    {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
    {"g;x=1/../y", "http://a/b/c/y"},
    {"g?y/./x", "http://a/b/c/g?y/./x"},
    {"g?y/../x", "http://a/b/c/g?y/../x"},
    {"g#s/./x", "http://a/b/c/g#s/./x"},
    {"g#s/../x", "http://a/b/c/g#s/../x"},
    {"http:g", "http:g"},
};

// Walks a half-open range of cases; EXPECT_EQ keeps going after a mismatch, and streaming the
// reference into the message names each failing case.
void ExpectResolutions(const Resolution* begin, const Resolution* end) {
    for (const Resolution* r = begin; r != end; ++r)
        EXPECT_EQ(rdf::ResolveReference(kBase, r->reference), r->expected) << r->reference;
}

TEST(UriReference, ResolvesTheNormalExamples) {
    ExpectResolutions(std::begin(kNormal), std::end(kNormal));
}

TEST(UriReference, ResolvesTheAbnormalExamples) {
    ExpectResolutions(std::begin(kAbnormal), std::end(kAbnormal));
}

}  // namespace
