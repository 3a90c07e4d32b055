#pragma once
// The generated library network (tools/library-network/generate.js): about
// 1.1 million triples of members, authors, works, subjects, publishers,
// branches and loans, the same every time. Generated once into the build
// directory and reused by every test binary and benchmark after that.
//
//   testsupport::TarnStoreProcess store(testsupport::LibraryNetworkTarnOptions());
//   testsupport::VirtuosoProcess virtuoso(testsupport::LibraryNetworkVirtuosoOptions());
//
// Both name the graph kLibraryNetworkGraph. Loading takes tens of seconds:
// start one of each per test binary.
#include <string>

#include "TarnStoreProcess.h"
#include "VirtuosoProcess.h"

namespace testsupport {

inline constexpr const char* kLibraryNetworkGraph = "http://graphs.tarndb.org/big/library-network";
inline constexpr long long kLibraryNetworkTriples = 1110276;

// Resources of the network the tests know by heart.
inline constexpr const char* kNetworkBase = "http://demo.tarndb.org/big/";
inline constexpr const char* kHubBranch =
    "http://demo.tarndb.org/big/branch/central";  // 100 000 loans
inline constexpr const char* kAlmanacWork = "http://demo.tarndb.org/big/work/W000001";
inline constexpr const char* kAlmanacTitle = "The Quixotic Lighthouse Almanac";
inline constexpr const char* kAlmanacAuthor = "http://demo.tarndb.org/big/person/A00001";

// The directory holding big/library-network.nt, generated when missing or
// older than the generator. Throws std::runtime_error when node cannot run it.
std::string LibraryNetworkDataDir();
// The N-Triples file itself.
std::string LibraryNetworkFile();
// The first `triples` statements of the network as a file of their own
// (branches, subjects, publishers, authors, members, then works), generated
// once into the build directory like the whole network.
std::string LibraryNetworkPrefixFile(long long triples);

// The bundled store serving the network alone.
TarnStoreOptions LibraryNetworkTarnOptions();
// Virtuoso with the demo data and the network (bulk loaded), and a free-text
// index of its literals for bif:contains.
VirtuosoOptions LibraryNetworkVirtuosoOptions();

}  // namespace testsupport
