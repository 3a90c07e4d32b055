#include "store/UrlParts.h"

#include <gtest/gtest.h>

#include "store/StoreConnection.h"

namespace store {
namespace {

struct CrackCase {
    const char* url;
    const char* scheme;
    const char* host;
    uint16_t port;
    const char* user;
    const char* password;
    const char* path;
    const char* extra;
};

template <size_t N>
void ExpectCracked(const CrackCase (&cases)[N]) {
    for (const CrackCase& c : cases) {
        SCOPED_TRACE(c.url);
        UrlParts parts;
        ASSERT_TRUE(CrackUrl(c.url, parts));
        EXPECT_EQ(parts.schemeName, c.scheme);
        EXPECT_EQ(parts.hostName, c.host);
        EXPECT_EQ(parts.port, c.port);
        EXPECT_EQ(parts.userName, c.user);
        EXPECT_EQ(parts.password, c.password);
        EXPECT_EQ(parts.path, c.path);
        EXPECT_EQ(parts.extraInfo, c.extra);
    }
}

TEST(CrackUrl, SplitsIntoPartsWithoutDecoding) {
    const CrackCase cases[] = {
        {"http://store.example/tarn", "http", "store.example", 80, "", "", "/tarn", ""},
        {"https://h/path?q", "https", "h", 443, "", "", "/path", "?q"},
        {"http://u:p@h:8080/a%20b?x=%26#frag", "http", "h", 8080, "u", "p", "/a%20b", "?x=%26"},
        {"http://user@h", "http", "h", 80, "user", "", "", ""},
        {"http://h?graphs&format=rdf", "http", "h", 80, "", "", "", "?graphs&format=rdf"},
        {"HTTP://H/", "http", "H", 80, "", "", "/", ""},
        {"file:///tmp/a.rdf", "file", "", 0, "", "", "/tmp/a.rdf", ""},
        {"http://[::1]:9000/x", "http", "[::1]", 9000, "", "", "/x", ""},
        {"http://a:b:c@h/", "http", "h", 80, "a", "b:c", "/", ""},
        {"http://h:/x", "http", "h", 80, "", "", "/x", ""},
    };
    ExpectCracked(cases);
}

TEST(CrackUrl, SchemeKindAndObjectName) {
    UrlParts parts;
    ASSERT_TRUE(CrackUrl("https://h/path?q", parts));
    EXPECT_EQ(parts.scheme, UrlScheme::Https);
    EXPECT_EQ(parts.ObjectName(), "/path?q");
    ASSERT_TRUE(CrackUrl("http://h?graphs", parts));
    EXPECT_EQ(parts.scheme, UrlScheme::Http);
    EXPECT_EQ(parts.ObjectName(), "/?graphs");
    ASSERT_TRUE(CrackUrl("file:///x", parts));
    EXPECT_EQ(parts.scheme, UrlScheme::File);
    ASSERT_TRUE(CrackUrl("ftp://h/x", parts));
    EXPECT_EQ(parts.scheme, UrlScheme::Other);
    EXPECT_EQ(parts.port, 21);
}

TEST(CrackUrl, RefusesWhatIsNotAUrlOrOverCapacity) {
    const std::string at = "@";
    const struct {
        std::string url;
        bool splits;
    } cases[] = {
        {"", false},
        {"not a url", false},
        {"mailto:someone@example.org", false},
        {"http://h:99999/", false},
        {"http://h:8a/", false},
        {"http://[::1/", false},
        {std::string(32, 's') + "://h/", true},
        {std::string(33, 's') + "://h/", false},
        {"http://" + std::string(256, 'h') + "/", true},
        {"http://" + std::string(257, 'h') + "/", false},
        {"http://" + std::string(128, 'u') + at + "h/", true},
        {"http://" + std::string(129, 'u') + at + "h/", false},
        {"http://u:" + std::string(128, 'p') + at + "h/", true},
        {"http://u:" + std::string(129, 'p') + at + "h/", false},
        {"http://h/" + std::string(2047, 'p'), true},
        {"http://h/" + std::string(2048, 'p'), false},
        // The query carries whole requests: no cap.
        {"http://h/?" + std::string(2048, 'q'), true},
        {"http://h/?" + std::string(1 << 20, 'q'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 60) + " (" + std::to_string(c.url.size()) + " bytes)");
        UrlParts parts;
        EXPECT_EQ(CrackUrl(c.url, parts), c.splits);
    }
}

TEST(CrackUrl, DefaultSchemeAndDecoding) {
    UrlParts parts;
    ASSERT_TRUE(CrackUrl("store.example:8080/tarn?x", parts,
                         CrackOptions{.decode = false, .defaultScheme = "http"}));
    EXPECT_EQ(parts.schemeName, "http");
    EXPECT_EQ(parts.hostName, "store.example");
    EXPECT_EQ(parts.port, 8080);
    EXPECT_EQ(parts.path, "/tarn");
    EXPECT_FALSE(CrackUrl("store.example/tarn", parts));

    ASSERT_TRUE(CrackUrl("http://us%65r:p%40ss@h/a%20b?q=%7e%zz", parts,
                         CrackOptions{.decode = true, .defaultScheme = {}}));
    EXPECT_EQ(parts.userName, "user");
    EXPECT_EQ(parts.password, "p@ss");
    EXPECT_EQ(parts.path, "/a b");
    EXPECT_EQ(parts.extraInfo, "?q=~%zz");
}

TEST(NormalizeStoreUrl, DropsTheQueryAndRebuildsFromDecodedParts) {
    const struct {
        const char* typed;
        const char* normalized;
    } cases[] = {
        {"http://h/store", "http://h/store"},
        {"http://h/st%20ore", "http://h/st%20ore"},  // no query: left as typed
        {"http://h:80/store?graphs", "http://h/store"},
        {"http://h:8080/store?x=1", "http://h:8080/store"},
        {"https://h:443/s?x", "https://h/s"},
        {"https://h:80/s?x", "https://h:80/s"},
        {"http://u:p@h/st%20ore?q", "http://u:p@h/st ore"},
        {"http://u:p%40s%2Fs@h/s?q", "http://u:p%40s%2Fs@h/s"},
        {"http://u@h/s?q", "http://u:@h/s"},
        {"not a url", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string url = c.typed;
        NormalizeStoreUrl(url);
        EXPECT_EQ(url, c.normalized);
    }
}

// Whatever stands between "//" and the last '@' of the authority goes, also
// when the password holds '#', '/', '?' or '@' and the URL splits no more.
TEST(StripUrlPassword, RemovesTheUserInformation) {
    const struct {
        const char* url;
        const char* stripped;
    } cases[] = {
        {"http://u:secret@h/s", "http://h/s"},
        {"http://:secret@h/s", "http://h/s"},
        {"http://u@h/s", "http://h/s"},
        {"http://alice:secret@host/store?graph=g", "http://host/store?graph=g"},
        {"http://alice:se#cret@host/store?graph=g", "http://host/store?graph=g"},
        {"http://alice:se/cret@host/store", "http://host/store"},
        {"http://alice:se?cret@host/store?graph=g", "http://host/store?graph=g"},
        {"http://alice:s@cr@et@host:8080/x", "http://host:8080/x"},
        {"http://alice:p%40ss@host", "http://host"},
        {"http://u:secret@h:99999/s", "http://h:99999/s"},
        {"https://u:p@ss@h?q", "https://h?q"},
        {"http://h/s?mail=a:b@c", "http://h/s?mail=a:b@c"},
        {"http://h/s?graph=mailto:alice@example.org", "http://h/s?graph=mailto:alice@example.org"},
        {"https://social.example/@alice", "https://social.example/@alice"},
        {"http://h:8080/users/@me", "http://h:8080/users/@me"},
        {"http://h#x@y", "http://h#x@y"},
        {"/home/u:x@y/catalog.xml", "/home/u:x@y/catalog.xml"},
        {"file:///home/u:x@y/catalog.xml", "file:///home/u:x@y/catalog.xml"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(StripUrlPassword(c.url), c.stripped);
    }
}

// The same URLs split for the request: the user information is given apart,
// decoded, so "%40" stands for '@'.
TEST(CrackUrl, PasswordsWithOddCharactersStillSplit) {
    const CrackCase cases[] = {
        {"http://alice:se#cret@host/store?graph=g", "http", "host", 80, "alice", "se#cret",
         "/store", "?graph=g"},
        {"http://alice:se/cret@host:81/s", "http", "host", 81, "alice", "se/cret", "/s", ""},
        {"http://alice:se?cret@host/s?q", "http", "host", 80, "alice", "se?cret", "/s", "?q"},
        {"http://al%40ice:p%40ss%3A1@host/", "http", "host", 80, "al@ice", "p@ss:1", "/", ""},
        {"http://h/s?mail=a:b@c", "http", "h", 80, "", "", "/s", "?mail=a:b@c"},
    };
    ExpectCracked(cases);
}

TEST(TransferUrl, ExplicitPortAndEscapedBytes) {
    const struct {
        const char* url;
        const char* transfer;
    } cases[] = {
        {"https://h/path?q", "https://h:443/path?q"},
        {"http://u:p@h:8080/a?b=c", "http://h:8080/a?b=c"},
        {"http://h", "http://h:80/"},
        {"http://h/a b?{x}|\"\\^`<>", "http://h:80/a%20b?%7Bx%7D%7C%22%5C%5E%60%3C%3E"},
        {"http://h/caf\xc3\xa9?q=%20", "http://h:80/caf%C3%A9?q=%20"},
        {"file:///tmp/a b.rdf", "file:///tmp/a%20b.rdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        UrlParts parts;
        ASSERT_TRUE(CrackUrl(c.url, parts));
        EXPECT_EQ(TransferUrl(parts), c.transfer);
    }
}

}  // namespace
}  // namespace store
