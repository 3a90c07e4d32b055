/*
 * Produces the library network files by running the node generator as a child process. It
 * regenerates a file only when that file is missing or older than the generator script. Each
 * public function maps to one output path under the build directory. The option builders call
 * LibraryNetworkFile first, so the file exists before a store or Virtuoso is told to load it.
 */
#include "LibraryNetwork.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "ChildProcess.h"

namespace testsupport {
namespace {

namespace fs = std::filesystem;

std::string Generator() {
    return std::string(ORB_SOURCE_DIR_SUPPORT) + "/tools/library-network/generate.js";
}

bool UpToDate(const fs::path& file) {
    std::error_code error;
    // A missing file sets error and counts as out of date, so it gets generated.
    const auto made = fs::last_write_time(file, error);
    if (error)
        return false;
    return made >= fs::last_write_time(Generator());
}

// Runs the generator into `file` unless it is newer than the generator.
std::string Generate(const fs::path& file, const std::vector<std::string>& options) {
    if (UpToDate(file))
        return file.string();
    fs::create_directories(file.parent_path());
    // Written beside the file and renamed, so a binary running at the same
    // time never reads half a file.
    const std::string partial = file.string() + ".part" + std::to_string(::getpid());
    std::vector<std::string> command = {"/usr/bin/env", "node", Generator(), partial};
    command.insert(command.end(), options.begin(), options.end());
    // The generator's standard output is discarded; its errors go to this process's standard
    // error.
    const int log = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = StartChild(command, log, STDERR_FILENO);
    ::close(log);
    int status = 0;
    // Any failure, whether a failed fork, a signal or a nonzero exit, removes the partial file so
    // a later run starts over.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw std::runtime_error("the library network could not be generated with node");
    }
    fs::rename(partial, file);
    return file.string();
}

}  // namespace

std::string LibraryNetworkDataDir() {
    return std::string(ORB_BINARY_DIR_SUPPORT) + "/generated/library-network";
}

std::string LibraryNetworkFile() {
    return Generate(LibraryNetworkDataDir() + "/big/library-network.nt", {});
}

std::string LibraryNetworkPrefixFile(long long triples) {
    const std::string count = std::to_string(triples);
    return Generate(
        std::string(ORB_BINARY_DIR_SUPPORT) + "/generated/library-network-" + count + ".nt",
        {"--triples", count});
}

TarnStoreOptions LibraryNetworkTarnOptions() {
    // Called only for its side effect: it generates the network file when needed, before the store
    // is pointed at its directory.
    LibraryNetworkFile();
    TarnStoreOptions options;
    options.dataDir = LibraryNetworkDataDir();
    options.rulesDir.clear();
    // Ten minutes, for a store that loads about a million triples.
    options.startupTimeoutMs = 600000;
    return options;
}

VirtuosoOptions LibraryNetworkVirtuosoOptions() {
    VirtuosoOptions options;
    options.bulkLoads.push_back({LibraryNetworkFile(), kLibraryNetworkGraph});
    options.textIndex = true;
    return options;
}

}  // namespace testsupport
