// The catalog as the application holds it: reading and writing files, the
// modified mark, and the flows that ask the user.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "CatalogTestSupport.h"
#include "catalog/Catalog.h"
#include "catalog/CatalogWriter.h"

namespace catalog {
namespace {

using testing::FakeHost;
using testing::OldFile;
using testing::ReadFile;
using testing::WriteFile;

// Each test gets a fresh temporary folder, a sink that records messages, and a fake host that
// records asked paths, status texts and questions and returns the preset answers.
class CatalogFiles : public ::testing::Test {
protected:
    void SetUp() override { dir = testing::MakeTempDir(); }
    // Write permission is restored first because one test leaves the folder at 0500 until it
    // resets it. Without it, remove_all could fail.
    void TearDown() override {
        chmod(dir.c_str(), 0700);
        std::filesystem::remove_all(dir);
    }
    std::string Path(const char* name) const { return dir + "/" + name; }
    std::vector<std::string> Messages() const { return sink.Texts(); }

    // A catalog with one entry of each kind, a namespace and a style.
    void Fill(Catalog& catalog) {
        auto full = std::make_unique<CFullSparqlStruct>();
        full->name = "All";
        full->sparql = "CONSTRUCT {?s ?p ?o}\nWHERE {\n  ?s ?p ?o\n}";
        catalog.AddRequest(std::move(full));
        auto request = std::make_unique<CSparqlRequest>();
        request->name = "Typed";
        request->category = "People";
        request->fromGraphs = {"http://g/1"};
        // The second field of the variable is empty, which the editor test later changes.
        request->formVars["t"] = {"Type", ""};
        catalog.AddRequest(std::move(request));
        catalog.g_globalPrefixes["http://xmlns.com/foaf/0.1/"] = "foaf";
        catalog.g_drawStyles["Dark"].name = "Dark";
        // The [] operator creates a default "Dark" style, whose name is then set and whose fill is
        // given alpha FF.
        catalog.g_drawStyles["Dark"].resources.fill = 0xFF202020;
    }

    std::string dir;
    rdf::RecordingMessageSink sink;
    FakeHost host;
};

TEST_F(CatalogFiles, StartsWithTheStandardPrefixesOnly) {
    Catalog catalog(sink, host);
    EXPECT_EQ(catalog.g_globalPrefixes, rdf::StandardPrefixes());
    EXPECT_TRUE(catalog.g_catalogRequests.empty());
    EXPECT_TRUE(catalog.g_drawStyles.empty());
    EXPECT_FALSE(catalog.IsCatalogModified());
    catalog.ClearRequests();  // nothing to clear
    EXPECT_TRUE(catalog.g_catalogRequests.empty());
}

TEST_F(CatalogFiles, AddAndRemoveRequests) {
    Catalog catalog(sink, host);
    CSparqlStruct* a = catalog.AddRequest(std::make_unique<CFullSparqlStruct>());
    CSparqlStruct* b = catalog.AddRequest(std::make_unique<CSparqlRequest>());
    EXPECT_EQ(catalog.g_catalogRequests.back().get(), b);
    EXPECT_TRUE(catalog.RemoveRequest(a));
    // A pointer that was already removed is no longer held, so the second removal reports false.
    EXPECT_FALSE(catalog.RemoveRequest(a));
    ASSERT_EQ(catalog.g_catalogRequests.size(), 1u);
    EXPECT_EQ(catalog.g_catalogRequests[0].get(), b);
    EXPECT_FALSE(catalog.IsCatalogModified()) << "callers mark the catalog";
}

TEST_F(CatalogFiles, EditorAcceptMarksOnlyChangedTexts) {
    Catalog catalog(sink, host);
    Fill(catalog);
    // Index 1 is "Typed", the CSparqlRequest added second by Fill.
    CSparqlStruct& entry = *catalog.g_catalogRequests[1];
    CFullSparqlStruct copy;
    CopyEntry(entry, copy);
    copy.formVars["t"].datatype = "xsd:string";
    catalog.AcceptEditedEntry(copy, entry);
    EXPECT_EQ(entry.formVars.at("t").datatype, "xsd:string");
    EXPECT_FALSE(catalog.IsCatalogModified()) << "a form change alone leaves the mark";
    // The copy is a CFullSparqlStruct, yet the entry keeps its request kind, so accepting copies
    // texts and variables but not the class.
    EXPECT_EQ(entry.kind, kRequestKind);

    copy.comment = "new comment";
    catalog.AcceptEditedEntry(copy, entry);
    EXPECT_EQ(entry.comment, "new comment");
    EXPECT_TRUE(catalog.IsCatalogModified());
}

TEST_F(CatalogFiles, SaveStyleAs) {
    Catalog catalog(sink, host);
    style::CDrawStyle current = style::DefaultDrawStyle();
    current.relations.colour = 0xFF112233;
    // An empty name is refused, and neither the styles nor the mark change.
    EXPECT_FALSE(catalog.SaveStyleAs(current, ""));
    EXPECT_TRUE(catalog.g_drawStyles.empty());
    EXPECT_FALSE(catalog.IsCatalogModified());

    ASSERT_TRUE(catalog.SaveStyleAs(current, "Blue"));
    EXPECT_EQ(current.name, "Blue");
    EXPECT_EQ(catalog.g_drawStyles.at("Blue"), current);
    EXPECT_TRUE(catalog.IsCatalogModified());
    current.relations.colour = 0xFF000000;
    EXPECT_EQ(catalog.g_drawStyles.at("Blue").relations.colour, 0xFF112233u) << "a copy is stored";
    ASSERT_TRUE(catalog.SaveStyleAs(current, "Blue"));  // replaces
    EXPECT_EQ(catalog.g_drawStyles.size(), 1u);
    EXPECT_EQ(catalog.g_drawStyles.at("Blue").relations.colour, 0xFF000000u);
}

TEST_F(CatalogFiles, WriteThenReadClearsTheMarkAndRemembersThePath) {
    Catalog catalog(sink, host);
    Fill(catalog);
    // The mark is set so that the test can see WriteCatalog clear it.
    catalog.SetCatalogModified();
    const std::string path = Path("cat.xml");
    ASSERT_TRUE(catalog.WriteCatalog(path));
    EXPECT_FALSE(catalog.IsCatalogModified());
    EXPECT_EQ(catalog.CatalogPath(), path);
    EXPECT_EQ(host.lastDefinition, path);
    EXPECT_EQ(ReadFile(path), CatalogText(catalog));
    EXPECT_TRUE(sink.entries.empty());

    Catalog second(sink, host);
    second.SetCatalogModified();
    ASSERT_TRUE(second.ReadCatalog(path));
    EXPECT_FALSE(second.IsCatalogModified());
    // ReadCatalog loads the contents and clears the mark but leaves the path empty.
    EXPECT_EQ(second.CatalogPath(), "") << "only an open remembers the file";
    EXPECT_EQ(CatalogText(second), CatalogText(catalog));
}

TEST_F(CatalogFiles, ReadingReplacesEntriesAndAddsNamespacesAndStyles) {
    const std::string path = Path("b.xml");
    WriteFile(path, OldFile("<nspace prefix=\"ex\" uri=\"http://ex.org/\"/>\n"
                            "<sparql name=\"new\"/>\n"
                            "<style name=\"Dark\"><relations width=\"3\"/></style>\n"
                            "<style name=\"Light\"/>\n"));
    Catalog catalog(sink, host);
    Fill(catalog);
    // Reading replaces the two entries but merges namespaces, so foaf stays beside ex. Styles are
    // replaced per name.
    ASSERT_TRUE(catalog.ReadCatalog(path));
    ASSERT_EQ(catalog.g_catalogRequests.size(), 1u);
    EXPECT_EQ(catalog.g_catalogRequests[0]->name, "new");
    EXPECT_EQ(catalog.g_globalPrefixes.count("http://xmlns.com/foaf/0.1/"), 1u);
    EXPECT_EQ(catalog.g_globalPrefixes.at("http://ex.org/"), "ex");
    ASSERT_EQ(catalog.g_drawStyles.size(), 2u);
    EXPECT_EQ(catalog.g_drawStyles.at("Dark").relations.width, 3.0f);
    // Fill's fill of 0xFF202020 is gone: the "Dark" read from the file only sets the relation
    // width, so its resources are defaults.
    EXPECT_EQ(catalog.g_drawStyles.at("Dark").resources.fill, 0xFFFFFFFFu) << "replaced whole";
}

// A failed read leaves entries, namespaces, styles, path and mark as they were.
TEST_F(CatalogFiles, FailedReadKeepsThePreviousCatalogWhole) {
    struct Case {
        const char* file;
        std::string expectedMessage;
    };
    const std::string bad = Path("bad.xml");
    const Case cases[] = {
        {"<nspace prefix=\"ex\" uri=\"http://ex.org/\"/>\n<sparql name=\"a\"/>\n"
         "<style name=\"Dark\"/>\n<style name=\"New\"/>\n<sparql name=\"b\"><x/></sparql>\n",
         "in file '" + bad + "'\nat line 7\nbad xml tag: x "},
        {"<sparql name=\"a\"/>\n<sparql name=\"b\">", "Parse error at line 4\nmismatched tag"},
    };
    for (const Case& c : cases) {
        WriteFile(bad, OldFile(c.file));
        Catalog catalog(sink, host);
        Fill(catalog);
        // The write gives the catalog a path. The mark set next forces OpenCatalogFile to save
        // there before it tries the bad file.
        ASSERT_TRUE(catalog.WriteCatalog(Path("good.xml")));
        catalog.SetCatalogModified();
        const std::string before = CatalogText(catalog);
        const CSparqlStruct* first = catalog.g_catalogRequests[0].get();
        sink.entries.clear();

        EXPECT_FALSE(catalog.OpenCatalogFile(bad)) << c.file;
        EXPECT_EQ(Messages(), std::vector<std::string>{c.expectedMessage});
        EXPECT_EQ(CatalogText(catalog), before);
        // The same object at index 0 shows that a failed read touches nothing, rather than
        // restoring a copy.
        EXPECT_EQ(catalog.g_catalogRequests[0].get(), first) << "entries are not even copied";
        EXPECT_EQ(catalog.CatalogPath(), Path("good.xml"));
        EXPECT_EQ(host.lastDefinition, Path("good.xml"));
        // The mark is cleared by the save that happens before the failed read, not restored
        // afterwards.
        EXPECT_TRUE(catalog.IsCatalogModified() == false)
            << "the open saved the modified catalog first";
    }
}

TEST_F(CatalogFiles, MissingFileIsReported) {
    Catalog catalog(sink, host);
    const std::string path = Path("none.xml");
    EXPECT_FALSE(catalog.ReadCatalog(path));
    EXPECT_EQ(Messages(), std::vector<std::string>{"error in opening file " + path});
    sink.entries.clear();
    // A folder gives a different message than a missing file, so the two failures can be told
    // apart.
    EXPECT_FALSE(catalog.ReadCatalog(dir));  // a folder opens but cannot be read
    EXPECT_EQ(Messages(), std::vector<std::string>{"File read error " + dir});
}

TEST_F(CatalogFiles, OpenSavesAModifiedCatalogFirst) {
    const std::string other = Path("other.xml");
    WriteFile(other, OldFile("<sparql name=\"other\"/>\n"));
    Catalog catalog(sink, host);
    Fill(catalog);
    ASSERT_TRUE(catalog.WriteCatalog(Path("mine.xml")));
    catalog.g_catalogRequests[0]->comment = "changed";
    catalog.SetCatalogModified();

    // The catalog already has a path, so the host is not asked where to save. The status text
    // names only file names, not full paths.
    ASSERT_TRUE(catalog.OpenCatalogFile(other));
    EXPECT_NE(ReadFile(Path("mine.xml")).find("<comment>changed</comment>"), std::string::npos);
    EXPECT_EQ(catalog.CatalogPath(), other);
    EXPECT_EQ(host.lastDefinition, other);
    EXPECT_TRUE(host.askedPaths.empty());
    EXPECT_EQ(host.statusTexts,
              std::vector<std::string>{"Saved mine.xml before opening other.xml"});

    // The save is said even when the file opened next cannot be read; an
    // unmodified catalog is not saved and nothing is said.
    WriteFile(Path("data.ttl"), "@prefix ex: <http://example.org/> .\n");
    catalog.SetCatalogModified();
    // A data file is not a catalog, so the open fails, but the save before it has already happened
    // and is reported.
    EXPECT_FALSE(catalog.OpenCatalogFile(Path("data.ttl")));
    EXPECT_EQ(host.statusTexts.back(), "Saved other.xml before opening data.ttl");
    EXPECT_FALSE(catalog.IsCatalogModified());
    host.statusTexts.clear();
    EXPECT_FALSE(catalog.OpenCatalogFile(Path("data.ttl")));
    EXPECT_TRUE(host.statusTexts.empty());
}

TEST_F(CatalogFiles, SaveKeepsTheFileAsRead) {
    // A hand-written file: prefixes out of URI order, comments, its own layout.
    const std::string written =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tarnClient>\n"
        "<!-- the library's vocabulary -->\n"
        "<nspace prefix=\"lib\" uri=\"http://demo.org/ns/library#\"/>\n"
        "<nspace prefix=\"foaf\" uri=\"http://xmlns.com/foaf/0.1/\"/>\n"
        "<nspace prefix=\"a\" uri=\"http://a.org/\"/>\n"
        "<sparql name=\"Zeta\">\n  <comment>Last by name, first in the file.</comment>\n"
        "<![CDATA[CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o}]]>\n</sparql>\n"
        "<sparql name=\"Alpha\"><![CDATA[DESCRIBE <http://a.org/x>]]></sparql>\n"
        "</tarnClient>\n";
    WriteFile(Path("hand.xml"), written);
    Catalog catalog(sink, host);
    ASSERT_TRUE(catalog.OpenCatalogFile(Path("hand.xml")));
    catalog.SetCatalogModified();
    // Although marked, an unchanged catalog leaves the file byte for byte as written by hand,
    // comments and layout included.
    ASSERT_TRUE(catalog.WriteCatalog(catalog.CatalogPath()));
    EXPECT_EQ(ReadFile(Path("hand.xml")), written) << "a save that changes nothing";

    // A real change: the file is written anew, in the order it was read.
    catalog.g_catalogRequests[1]->comment = "changed";
    ASSERT_TRUE(catalog.WriteCatalog(catalog.CatalogPath()));
    const std::string text = ReadFile(Path("hand.xml"));
    EXPECT_LT(text.find("prefix=\"lib\""), text.find("prefix=\"foaf\""));
    EXPECT_LT(text.find("prefix=\"foaf\""), text.find("prefix=\"a\""));
    EXPECT_LT(text.find("name=\"Zeta\""), text.find("name=\"Alpha\""));
    EXPECT_NE(text.find("<comment>Last by name, first in the file.</comment>"), std::string::npos);
    EXPECT_NE(text.find("<comment>changed</comment>"), std::string::npos);
    // Written again unchanged: the same bytes as the first new writing.
    ASSERT_TRUE(catalog.WriteCatalog(catalog.CatalogPath()));
    EXPECT_EQ(ReadFile(Path("hand.xml")), text);
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(CatalogFiles, OpenOfAModifiedCatalogWithoutFileAsksWhereToSave) {
    const std::string other = Path("other.xml");
    WriteFile(other, OldFile("<sparql name=\"other\"/>\n"));
    Catalog catalog(sink, host);
    Fill(catalog);
    catalog.SetCatalogModified();
    // host.savePath starts empty, which the fake treats as a cancelled dialog. The open stops, and
    // both entries stay.
    EXPECT_FALSE(catalog.OpenCatalogFile(other)) << "the save was cancelled";
    // The host is asked once, with an empty suggestion, because the catalog has no path yet.
    EXPECT_EQ(host.askedPaths, std::vector<std::string>{""});
    EXPECT_EQ(catalog.g_catalogRequests.size(), 2u);
    EXPECT_TRUE(sink.entries.empty());

    host.savePath = Path("saved.xml");
    EXPECT_TRUE(catalog.OpenCatalogFile(other));
    EXPECT_NE(ReadFile(Path("saved.xml")).find("name=\"Typed\""), std::string::npos);
    EXPECT_EQ(catalog.g_catalogRequests.size(), 1u);
}

TEST_F(CatalogFiles, OpenRemembersTheFullPath) {
    WriteFile(Path("rel.xml"), OldFile(""));
    const auto previous = std::filesystem::current_path();
    // The working directory is restored before any ASSERT can end the test, so later tests are not
    // run from the temporary folder.
    std::filesystem::current_path(dir);
    Catalog catalog(sink, host);
    const bool opened = catalog.OpenCatalogFile("rel.xml");
    std::filesystem::current_path(previous);
    ASSERT_TRUE(opened);
    EXPECT_EQ(catalog.CatalogPath(), Path("rel.xml"));
    EXPECT_EQ(catalog.LastDefinition(), Path("rel.xml"));
}

TEST_F(CatalogFiles, WriteWithoutPathAsks) {
    Catalog catalog(sink, host);
    Fill(catalog);
    catalog.SetCatalogModified();
    // With no path and an empty answer from the host, the write is cancelled and the mark stays
    // set.
    EXPECT_FALSE(catalog.WriteCatalog());  // cancelled
    EXPECT_TRUE(catalog.IsCatalogModified());
    EXPECT_TRUE(sink.entries.empty());

    host.savePath = Path("asked.xml");
    EXPECT_TRUE(catalog.WriteCatalog(std::string()));  // an empty path asks as well
    EXPECT_EQ(catalog.CatalogPath(), Path("asked.xml"));
    EXPECT_TRUE(catalog.WriteCatalog());
    // A write without a path argument always asks, even once a path is known, and suggests the
    // current path. That is why the third question carries asked.xml.
    EXPECT_EQ(host.askedPaths, (std::vector<std::string>{"", "", Path("asked.xml")}));
}

// The old file stays whole when the new one cannot be written, and the
// failure is reported; the catalog stays modified.
TEST_F(CatalogFiles, FailedWriteKeepsTheOldFileAndIsReported) {
    const std::string path = Path("keep.xml");
    WriteFile(path, "old contents");
    Catalog catalog(sink, host);
    Fill(catalog);
    catalog.SetCatalogModified();

    std::filesystem::create_directory(Path("folder.xml"));
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {Path("missing/cat.xml"), "No such file or directory"},
        {Path("folder.xml"), "Is a directory"},
    };
    for (const Case& c : cases) {
        sink.entries.clear();
        EXPECT_FALSE(catalog.WriteCatalog(c.path));
        ASSERT_EQ(sink.entries.size(), 1u);
        // The message starts with the path and a line feed, followed by the system's reason text.
        EXPECT_TRUE(sink.entries[0].text.starts_with("error in writing file " + c.path + "\n"));
        EXPECT_NE(sink.entries[0].text.find(c.reason), std::string::npos) << sink.entries[0].text;
        EXPECT_TRUE(catalog.IsCatalogModified());
        // A failed write does not remember the path it was given.
        EXPECT_EQ(catalog.CatalogPath(), "");
    }
    if (geteuid() != 0) {  // permissions do not stop the superuser
        // At 0500 the folder cannot take new files, so the temporary file cannot be created and
        // the old file must stay whole.
        chmod(dir.c_str(), 0500);
        sink.entries.clear();
        EXPECT_FALSE(catalog.WriteCatalog(path));
        chmod(dir.c_str(), 0700);
        EXPECT_EQ(sink.entries.size(), 1u);
        EXPECT_EQ(ReadFile(path), "old contents");
    }
    // No temporary file is left beside the old one.
    size_t files = 0;
    for (const auto& item : std::filesystem::directory_iterator(dir)) {
        (void)item;
        ++files;
    }
    // Two items remain: keep.xml and the folder.xml directory.
    EXPECT_EQ(files, 2u);
}

TEST_F(CatalogFiles, WriteReplacesTheFileAndKeepsItsPermissions) {
    const std::string path = Path("perm.xml");
    WriteFile(path, "old");
    // The existing file's 0640 must survive its replacement.
    chmod(path.c_str(), 0640);
    Catalog catalog(sink, host);
    ASSERT_TRUE(catalog.WriteCatalog(path));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(ReadFile(path), CatalogText(catalog));

    // Through a symbolic link the file it points at is replaced.
    const std::string link = Path("link.xml");
    std::filesystem::create_symlink(path, link);
    Fill(catalog);
    ASSERT_TRUE(catalog.WriteCatalog(link));
    // The link stays a link, and the file it points at gets the new contents.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(path), CatalogText(catalog));
}

// A new file gets the permissions the umask gives, and the umask is left alone.
TEST_F(CatalogFiles, NewFileFollowsTheUmask) {
    const mode_t previous = umask(027);
    Catalog catalog(sink, host);
    const std::string path = Path("new.xml");
    const bool written = catalog.WriteCatalog(path);
    // umask returns the mask it replaces, so 027 here shows the write restored whatever it
    // changed. With 027, group write and all other bits are removed, leaving 0640.
    const mode_t after = umask(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(after, 027u);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A save killed midway leaves its temporary file; the next save of the same
// catalog removes it, but not a save in progress (it holds a lock) nor files
// of other catalogs or other names.
TEST_F(CatalogFiles, SaveRemovesTemporaryFilesOfKilledSaves) {
    const std::string path = Path("cat.xml");
    // Temporary names are a dot, the catalog name, ".orb-save-" and six characters. Only the
    // a1B2c3 and zzzzzz files match this pattern and are unlocked, so only they are removed.
    WriteFile(Path(".cat.xml.orb-save-a1B2c3"), std::string(100000, 'x'));
    WriteFile(Path(".cat.xml.orb-save-zzzzzz"), "half a catalog");
    WriteFile(Path(".cat.xml.orb-save-inuse1"), "being written");
    WriteFile(Path(".other.xml.orb-save-a1B2c3"), "another catalog's");
    WriteFile(Path(".cat.xml.orb-save-longer-name"), "not ours");
    WriteFile(Path("cat.xml.orb-save-a1B2c3"), "not hidden: not ours");
    const int inUse = open(Path(".cat.xml.orb-save-inuse1").c_str(), O_RDONLY);
    ASSERT_GE(inUse, 0);
    // The exclusive lock marks this file as a save in progress until it is closed after the write.
    ASSERT_EQ(flock(inUse, LOCK_EX), 0);

    Catalog catalog(sink, host);
    Fill(catalog);
    ASSERT_TRUE(catalog.WriteCatalog(path));
    close(inUse);

    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(dir))
        names.insert(item.path().filename().string());
    const std::set<std::string> expected = {
        "cat.xml", ".cat.xml.orb-save-inuse1", ".other.xml.orb-save-a1B2c3",
        ".cat.xml.orb-save-longer-name", "cat.xml.orb-save-a1B2c3"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(ReadFile(path), CatalogText(catalog));
}

TEST_F(CatalogFiles, StartupWithAnUnreadableCatalogGoesOnEmpty) {
    const std::string path = Path("broken.xml");
    WriteFile(path, OldFile("<sparql name=\"a\"/>\n<bad/>\n"));
    Catalog catalog(sink, host);
    // An unreadable file makes startup report false and post two messages: the read error under
    // the definition-file caption, then a warning. The catalog is left empty.
    EXPECT_FALSE(catalog.OpenAtStartup(path));
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "in file '" + path + "'\nat line 4\nunexpected tag 'bad'",
                              "The catalog " + path +
                                  " could not be read; Orb starts with an empty catalog."}));
    EXPECT_EQ(sink.entries[0].caption, "ERROR in definition file");
    EXPECT_TRUE(sink.entries[1].warning);
    EXPECT_TRUE(catalog.g_catalogRequests.empty());
    EXPECT_EQ(catalog.g_globalPrefixes, rdf::StandardPrefixes());
    EXPECT_EQ(catalog.CatalogPath(), "") << "a later save must not overwrite the broken file";

    sink.entries.clear();
    // An empty startup path means there is no catalog to read. It succeeds and posts nothing.
    EXPECT_TRUE(catalog.OpenAtStartup(""));
    EXPECT_TRUE(sink.entries.empty());
    WriteFile(path, OldFile("<sparql name=\"a\"/>\n"));
    EXPECT_TRUE(catalog.OpenAtStartup(path));
    EXPECT_EQ(catalog.g_catalogRequests.size(), 1u);
}

TEST_F(CatalogFiles, ClosePrompt) {
    Catalog catalog(sink, host);
    EXPECT_TRUE(catalog.ConfirmClose());
    EXPECT_TRUE(host.questions.empty()) << "an unmodified catalog closes without asking";

    catalog.SetCatalogModified();
    host.answerYes = false;
    // Answering no closes without saving. The host's question is recorded once.
    EXPECT_TRUE(catalog.ConfirmClose());
    EXPECT_EQ(host.questions,
              std::vector<std::string>{"Catalog is Modified\nDo you want to save changes ?"});

    host.answerYes = true;
    // Answering yes opens the save dialog, and the empty savePath cancels it.
    EXPECT_FALSE(catalog.ConfirmClose()) << "save dialog cancelled: the window stays open";
    host.savePath = Path("missing/x.xml");
    // The "missing" folder does not exist, so the write fails and the close is refused.
    EXPECT_FALSE(catalog.ConfirmClose()) << "write failed: the window stays open";
    host.savePath = Path("closed.xml");
    EXPECT_TRUE(catalog.ConfirmClose());
    EXPECT_FALSE(catalog.IsCatalogModified());
}

// Values and texts that an XML file cannot carry do not make the file unreadable.
TEST_F(CatalogFiles, CharactersXmlCannotHoldAreMended) {
    Catalog catalog(sink, host);
    auto entry = std::make_unique<CFullSparqlStruct>();
    entry->name = std::string("bell\x07 and \xFF byte");
    entry->comment = std::string("a\x01z");
    entry->sparql = "x\r\ny";
    catalog.AddRequest(std::move(entry));
    ASSERT_TRUE(catalog.WriteCatalog(Path("odd.xml")));
    Catalog read(sink, host);
    ASSERT_TRUE(read.ReadCatalog(Path("odd.xml")));
    ASSERT_EQ(read.g_catalogRequests.size(), 1u);
    // The bell byte is dropped and the invalid 0xFF byte comes back as the UTF-8 replacement
    // character U+FFFD.
    EXPECT_EQ(read.g_catalogRequests[0]->name, "bell and \xEF\xBF\xBD byte");
    // The control byte \x01 is dropped.
    EXPECT_EQ(read.g_catalogRequests[0]->comment, "az");
    EXPECT_EQ(read.g_catalogRequests[0]->sparql, "x\ny") << "CR LF comes back as a line feed";
}

}  // namespace
}  // namespace catalog
