#include "store/FileUrl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace store {
namespace {

TEST(UrlOfPathOrUrl, PathsBecomeFileUrlsAndUrlsStay) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orb-file-url-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "a%b?c#d.rdf";
    std::ofstream(file) << "<x/>";
    const std::string cwd = std::filesystem::current_path().string();
    const std::string escapedDir = "file://" + dir.string();

    const struct {
        std::string argument;
        std::string url;
    } cases[] = {
        {file.string(), escapedDir + "/a%25b%3Fc%23d.rdf"},
        {"http://example.org/g?graph=x#y", "http://example.org/g?graph=x#y"},
        {"file:///srv/data.rdf", "file:///srv/data.rdf"},
        // Written as paths: file URLs even though nothing is there, so the
        // load reports a file that cannot be opened.
        {"/no/such/place.rdf", "file:///no/such/place.rdf"},
        {"./no-such.rdf", "file://" + cwd + "/./no-such.rdf"},
        // A bare name that is no file may be a host without its scheme.
        {"example.org/graph.rdf", "example.org/graph.rdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(UrlOfPathOrUrl(c.argument), c.url);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace store
