// Local RDF files through the loader: the syntax told by the name's ending or
// by the first bytes, gzip copies, graphs of quads, and one clear message for
// each file that cannot be read.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "rdf/MessageSink.h"
#include "store/CDOMRDFloader.h"
#include "store/NTriples.h"

namespace store {
namespace {

namespace fs = std::filesystem;

const std::string kTurtle =
    "@prefix ex: <http://e/> .\nex:a ex:p ex:b ; ex:q \"one\" .\nex:b ex:p [ ex:q 2 ] .\n";
const std::string kNTriples =
    "<http://e/a> <http://e/p> <http://e/b> .\n<http://e/a> <http://e/q> \"one\" .\n"
    "<http://e/b> <http://e/p> _:x .\n_:x <http://e/q> "
    "\"2\"^^<http://www.w3.org/2001/XMLSchema#integer> .\n";
const std::string kRdfXml =
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns:ex=\"http://e/\">\n"
    "<rdf:Description rdf:about=\"http://e/a\"><ex:p rdf:resource=\"http://e/b\"/>"
    "<ex:q>one</ex:q></rdf:Description>\n<rdf:Description rdf:about=\"http://e/b\"><ex:p>"
    "<rdf:Description><ex:q rdf:datatype=\"http://www.w3.org/2001/XMLSchema#integer\">2</ex:q>"
    "</rdf:Description></ex:p></rdf:Description></rdf:RDF>\n";
const std::string kNQuads =
    "<http://e/a> <http://e/p> <http://e/b> <http://g/1> .\n"
    "<http://e/a> <http://e/q> \"one\" <http://g/2> .\n"
    "<http://e/b> <http://e/p> _:x .\n"
    "_:x <http://e/q> \"2\"^^<http://www.w3.org/2001/XMLSchema#integer> <http://g/1> .\n";
const std::string kTriG =
    "@prefix ex: <http://e/> .\nex:a ex:p ex:b .\n<http://g/1> { ex:a ex:q \"one\" }\n"
    "GRAPH <http://g/2> { ex:b ex:p [ ex:q 2 ] }\n";

std::string Gzip(const std::string& text) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, text.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The lines with every blank-node label written "_:b" (the graphs here have
// one blank node), sorted again.
std::vector<std::string> WithCanonicalBlankNodes(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        for (size_t at = line.find("_:"); at != std::string::npos; at = line.find("_:", at + 3))
            line.replace(at, line.find(' ', at) - at, "_:b");
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

class FileLoadTest : public ::testing::Test {
protected:
    FileLoadTest() {
        m_dir = fs::temp_directory_path() / ("orb-files-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_graph.Reset();
    }
    ~FileLoadTest() override { fs::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::string& content) {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    // Loads the file; the error text when it fails.
    bool Load(const std::string& path, CDOMRDFloader& loader) {
        m_messages.entries.clear();
        return loader.Load("file://" + path, "file://" + path);
    }

    fs::path m_dir;
    rdf::RecordingMessageSink m_messages;
    InternetSettings m_settings;
    rdf::CDOMRDFgraph m_graph;
};

TEST_F(FileLoadTest, SyntaxComesFromTheEndingOrTheFirstBytes) {
    // The same four statements in every syntax (quads merged).
    StoreConnection connection(m_settings, m_messages);
    std::vector<std::string> expected;
    {
        CDOMRDFloader loader(connection, m_graph);
        ASSERT_TRUE(Load(Write("reference.nt", kNTriples), loader)) << loader.errorBuffer;
        expected = NTriplesLines(m_graph);
        ASSERT_EQ(expected.size(), 4u);
    }
    const struct {
        const char* name;
        std::string content;
        ReplyFormat format;
    } cases[] = {
        {"a.ttl", kTurtle, ReplyFormat::Turtle},
        {"a.rdf", kRdfXml, ReplyFormat::RdfXml},
        {"a.owl", kRdfXml, ReplyFormat::RdfXml},
        {"a.nq", kNQuads, ReplyFormat::NQuads},
        {"a.trig", kTriG, ReplyFormat::TriG},
        {"a.ttl.gz", Gzip(kTurtle), ReplyFormat::Turtle},
        {"a.NQ.GZ", Gzip(kNQuads), ReplyFormat::NQuads},
        // Nothing in the name: the first bytes tell, compressed or not.
        {"turtle-data", "# a comment\n" + kTurtle, ReplyFormat::TriG},
        {"xml-data", kRdfXml, ReplyFormat::RdfXml},
        {"xml-declared", "<?xml version=\"1.0\"?>\n" + kRdfXml, ReplyFormat::RdfXml},
        {"quads-data", kNQuads, ReplyFormat::NQuads},
        {"triples.txt", kNTriples, ReplyFormat::TriG},
        {"dump.gz", Gzip(kNQuads), ReplyFormat::NQuads},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDOMRDFloader loader(connection, m_graph);
        ASSERT_TRUE(Load(Write(c.name, c.content), loader)) << loader.errorBuffer;
        EXPECT_EQ(loader.format, c.format);
        EXPECT_EQ(WithCanonicalBlankNodes(NTriplesLines(m_graph)),
                  WithCanonicalBlankNodes(expected));
    }
}

TEST_F(FileLoadTest, QuadsKeepTheirGraphs) {
    StoreConnection connection(m_settings, m_messages);
    for (const std::string& file : {Write("q.nq", kNQuads), Write("q.trig", kTriG)}) {
        SCOPED_TRACE(file);
        CDOMRDFloader all(connection, m_graph);
        ASSERT_TRUE(Load(file, all)) << all.errorBuffer;
        std::vector<std::string> graphs = all.graphsSeen;
        std::sort(graphs.begin(), graphs.end());
        EXPECT_EQ(graphs, (std::vector<std::string>{"", "http://g/1", "http://g/2"}));
        EXPECT_EQ(m_graph.TripleCount(), 4u);

        CDOMRDFloader one(connection, m_graph);
        one.graphFilter = "http://g/2";
        ASSERT_TRUE(Load(file, one)) << one.errorBuffer;
        EXPECT_EQ(one.graphsSeen.size(), 3u);
        const auto lines = NTriplesLines(m_graph);
        ASSERT_EQ(lines.size(), file.ends_with(".nq") ? 1u : 2u);
        EXPECT_NE(m_graph.FindItem(file.ends_with(".nq") ? "http://e/a" : "http://e/b"),
                  m_graph.items.end());
    }
}

TEST_F(FileLoadTest, FilesThatCannotBeReadGetOneMessageNamingThem) {
    const std::string folder = (m_dir / "folder.ttl").string();
    fs::create_directories(folder);
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\0\0\0\rIHDR\0\0\x01\0\0\0\x01\0\x08\x06\0\0\0\x5c\x72\xa8\x66", 25);
    std::string truncated = Gzip(kTurtle);
    truncated.resize(truncated.size() - 12);
    // 16 MB of one byte compresses to about 16 KB.
    const std::string bomb = Gzip(std::string(16 * 1024 * 1024, ' '));
    const struct {
        std::string path;
        std::string message;  // the whole text, after the path and ": "
    } cases[] = {
        {folder, "is a folder, not an RDF file"},
        {Write("picture.ttl", png), "this is not an RDF file: it holds binary data"},
        {Write("picture.rdf", png), "this is not an RDF file: it holds binary data"},
        {Write("notes.txt", "Shopping list\n- milk\n"), "Parse error at line 1 "},
        {Write("short.ttl.gz", truncated), "the compressed data ends too early"},
        {Write("bomb.nt.gz", bomb),
         "the data inflates to more than 2 MB (setting maxReplyMegabytes); the load was stopped"},
        {Write("broken.ttl", kTurtle + "ex:c ex:p .\n"), "Parse error at line 4 "},
    };
    InternetSettings settings = m_settings;
    settings.maxReplyMegabytes = 2;
    StoreConnection connection(settings, m_messages);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CDOMRDFloader loader(connection, m_graph);
        EXPECT_FALSE(Load(c.path, loader));
        const std::string told = c.path + (c.path == folder ? " " : ": ") + c.message;
        EXPECT_EQ(loader.errorBuffer.substr(0, told.size()), told);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{loader.errorBuffer});
    }
}

}  // namespace
}  // namespace store
