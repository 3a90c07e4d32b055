// orb check FILE|-: what a user sees for accepted and refused requests, and
// the exit codes scripts rely on (0 accepted, 1 refused, 2 command line or file).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

#include "Subcommands.h"

namespace {

using namespace std::string_view_literals;

// Outcome of one in-process run of the subcommand: the exit code and everything written to stdout
// and stderr.
struct CommandResult {
    int exitCode;
    std::string out;
    std::string err;
};

// argv holds pointers into the local copy of arguments, with "check" first. They stay valid
// because that copy outlives the call.
CommandResult RunCheck(std::vector<std::string> arguments, const std::string& input = {}) {
    arguments.insert(arguments.begin(), "check");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    std::istringstream in(input);
    // Points std::cin at the given input so that a dash argument reads it; the old buffer is put
    // back afterwards.
    std::streambuf* saved = std::cin.rdbuf(in.rdbuf());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Captures start before the call and are fetched right after it, since fetching ends a
    // capture.
    int code = RunCheckCommand(static_cast<int>(argv.size()), argv.data());
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    std::cin.rdbuf(saved);
    return {code, out, err};
}

// WriteRequest always writes to the same per-process temporary file, so each call replaces the
// previous request. TearDown deletes the file after the test.
class CheckCommandTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(m_file); }
    std::string WriteRequest(const std::string& text) {
        m_file = std::filesystem::temp_directory_path() /
                 ("orb-check-" + std::to_string(::getpid()) + ".rq");
        // Binary mode keeps CR LF pairs and NUL bytes exactly as given.
        std::ofstream(m_file, std::ios::binary) << text;
        return m_file.string();
    }
    std::filesystem::path m_file;
};

// An accepted request prints OK and then each form variable on its own line. A refused one prints
// the checker's message and exits 1. An empty file is reported as DESCRIBE, and stderr stays empty
// throughout.
TEST_F(CheckCommandTest, PrintsTheVerdictOfARequestFile) {
    const struct {
        std::string_view text;
        int exitCode;
        const char* out;
    } cases[] = {
        {"CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o}", 0, "OK\n"},
        // Form variables come sorted, each once, the $ dropped.
        {"CONSTRUCT {$who ?p $b1} WHERE {$who ?p $b1 FILTER(?p != $a)}", 0, "OK\na\nb1\nwho\n"},
        {"SELECT * WHERE {?s ?p ?o}", 1, "SELECT not allowed.\nOnly CONSTRUCT could be used\n"},
        {"", 1, "DESCRIBE not allowed.\nOnly CONSTRUCT could be used\n"},
        {"CONSTRUCT {?s ?p} WHERE {?s ?p ?o}", 1,
         " Expected VARIABLE,found '}'\r\n\"CONSTRUCT {?s ?p} WHERE {?s ?p ?o}\"\n"},
        // A NUL byte ends the text: what follows it is not read.
        {"CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o}\0 } garbage"sv, 0, "OK\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        CommandResult result = RunCheck({WriteRequest(std::string(c.text))});
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
    }
}

// CR LF line ends still yield $o once. An unclosed brace whose error falls on the empty last line
// prints the message with no quoted line after it.
TEST_F(CheckCommandTest, ReadsStandardInputForADash) {
    CommandResult accepted = RunCheck({"-"}, "CONSTRUCT {?s ?p $o}\r\nWHERE {?s ?p $o}\r\n");
    EXPECT_EQ(accepted.exitCode, 0) << accepted.err;
    EXPECT_EQ(accepted.out, "OK\no\n");

    CommandResult refused = RunCheck({"-"}, "CONSTRUCT {?s ?p ?o}\nWHERE {?s ?p ?o\n");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, " Expected '}',found <EOF>\r\n\n");
}

// --any-form lets SELECT and ASK through, along with COUNT, GROUP BY and property paths, and it
// still collects $o; syntax errors read as before.
TEST_F(CheckCommandTest, AnyFormChecksEveryQueryForm) {
    const struct {
        const char* text;
        int exitCode;
        const char* out;
    } cases[] = {
        {"SELECT ?s (COUNT(*) AS ?n) { ?s ?p $o } GROUP BY ?s", 0, "OK\no\n"},
        {"ASK { <urn:a> <urn:b>+ ?x }", 0, "OK\n"},
        {"SELECT * { ?s ?p ?o", 1, " Expected '}',found <EOF>\r\n\"SELECT * { ?s ?p ?o\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CommandResult result = RunCheck({"--any-form", WriteRequest(c.text)});
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.out, c.out);
    }
}

// Each bad command line and each unreadable path, whether missing or a directory, exits 2 with
// empty stdout. rfind at position 0 checks that stderr starts with the expected prefix.
TEST_F(CheckCommandTest, WrongCommandLinesAndUnreadableFiles) {
    const std::filesystem::path missing =
        std::filesystem::temp_directory_path() / "orb-check-no-such-file.rq";
    const struct {
        std::vector<std::string> arguments;
        const char* errStart;
    } cases[] = {
        {{}, "usage: orb check [--any-form] FILE|-"},
        {{"--any-form"}, "usage: orb check [--any-form] FILE|-"},
        {{"--every-form", "a.rq"}, "usage: orb check [--any-form] FILE|-"},
        {{"a.rq", "b.rq"}, "usage: orb check [--any-form] FILE|-"},
        {{missing.string()}, "orb check: cannot read "},
        {{std::filesystem::temp_directory_path().string()}, "orb check: cannot read "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
        CommandResult result = RunCheck(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind(c.errStart, 0), 0u) << result.err;
    }
}

}  // namespace
