// The saved drawing: a drawing written and read back is the same picture
// (boxes, routes, style, toggles, hidden boxes, selection, view, graph names,
// a class overview's count lines),
// and a file that is cut, damaged, newer or no drawing at all is refused whole
// with one clear message.
#include "document/DrawingFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <filesystem>
#include <fstream>

#include "SmallDrawing.h"
#include "document/COrbDoc.h"
#include "render/DrawingObjects.h"
#include "render/Export.h"

namespace document {
namespace {

namespace fs = std::filesystem;
using test::kEx;

// The document is rendered to SVG in a memory buffer, clipped to the extent from 0,0. Curved links
// follow the layout kind, and the highlight mode and the drawing objects rebuilt from the current
// style are passed along, so equal strings mean equal visible pictures.
std::string Svg(const COrbDoc& doc) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    render::DrawOptions options;
    options.curvedLinks = render::CurvedLinksFor(doc.LayoutKind());
    options.highlightMode = doc.HighlightMode();
    // EXPECT is used because gtest's ASSERT works only in functions returning void. A failed
    // render still returns whatever the buffer holds.
    EXPECT_TRUE(render::RenderToSvg(buffer, doc.m_graph,
                                    render::RebuildDrawingObjects(doc.CurrentStyle()), options,
                                    QRectF(0, 0, doc.m_extent.width, doc.m_extent.height)));
    return buffer.data().toStdString();
}

// ArrangedDrawing builds a fresh document from the fixture's loader and standard prefix table on
// each call, so a test can take independent documents.
class DrawingFile : public ::testing::Test {
protected:
    test::SmallGraphLoader loader;
    rdf::PrefixTable globalPrefixes = rdf::StandardPrefixes();

    std::unique_ptr<COrbDoc> ArrangedDrawing() {
        return test::ArrangedDrawing(loader, globalPrefixes);
    }
};

TEST_F(DrawingFile, ReadingGivesBackTheSamePicture) {
    const auto doc = ArrangedDrawing();
    // A class overview's box: its count lines and its growth are kept.
    doc->m_graph[0].SetDetails({"12 instances", "name (12)"});
    doc->m_graph[0].SetExtraSize(6);
    // The view is compared whole after reading, so all three values must come back unchanged.
    const DrawingView view{0.35, 40, 17};  // a zoom below 1 % is kept as it is
    const std::string bytes = WriteDrawing(*doc, view);
    std::string error;
    // On refusal, ReadDrawing returns an empty optional and fills error. The value is moved into
    // OpenDrawing below, so read is not used after that.
    std::optional<SavedDrawing> read = ReadDrawing(bytes, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->view, view);
    // No password reaches the file.
    EXPECT_EQ(bytes.find("secret"), std::string::npos);
    EXPECT_EQ(read->sourceUrl, "http://h/store?graph=people");

    COrbDoc again(loader, globalPrefixes);
    // The title is the last path segment of the file URL, "people.orb". The source URL is the one
    // stored in the file, not the file's own location.
    again.OpenDrawing(std::move(*read), "file:///tmp/people.orb");
    EXPECT_EQ(again.Title(), "people.orb");
    EXPECT_EQ(again.SourceUrl(), "http://h/store?graph=people");
    EXPECT_EQ(again.LayoutKind(), layout::kHierarchical);
    EXPECT_EQ(again.CurrentStyle(), doc->CurrentStyle());
    EXPECT_EQ(again.ViewFilter(), doc->ViewFilter());
    EXPECT_EQ(again.HighlightMode(), doc->HighlightMode());
    EXPECT_EQ(again.m_extent, doc->m_extent);
    EXPECT_EQ(again.m_graphPrefixes, doc->m_graphPrefixes);
    ASSERT_EQ(again.m_graph.size(), doc->m_graph.size());
    size_t hidden = 0, selected = 0;
    // Nodes are compared by index, so reading must keep node order. Link targets are compared as
    // indexes because the pointers differ between the two documents.
    for (size_t i = 0; i < doc->m_graph.size(); ++i) {
        const layout::CGraphNode& a = doc->m_graph[i];
        const layout::CGraphNode& b = again.m_graph[i];
        SCOPED_TRACE(std::string(a.Label()));
        EXPECT_EQ(b.Term(), a.Term());
        EXPECT_EQ(b.Label(), a.Label());
        EXPECT_EQ(b.left, a.left);
        EXPECT_EQ(b.top, a.top);
        EXPECT_EQ(b.width, a.width);
        EXPECT_EQ(b.height, a.height);
        EXPECT_EQ(b.hidden, a.hidden);
        EXPECT_EQ(b.selected, a.selected);
        EXPECT_EQ(b.Details(), a.Details());
        EXPECT_EQ(b.ExtraSize(), a.ExtraSize());
        // Each bool adds 0 or 1, counting the hidden and selected nodes of the original.
        hidden += a.hidden;
        selected += a.selected;
        ASSERT_EQ(b.links.size(), a.links.size());
        for (size_t k = 0; k < a.links.size(); ++k) {
            EXPECT_EQ(b.links[k].Label(), a.links[k].Label());
            EXPECT_EQ(b.links[k].points, a.links[k].points);
            EXPECT_EQ(b.links[k].hidden, a.links[k].hidden);
            EXPECT_EQ(IndexOf(again.m_graph, b.links[k].target),
                      IndexOf(doc->m_graph, a.links[k].target));
            EXPECT_EQ(b.links[k].GraphName(), a.links[k].GraphName());
        }
    }
    // The fixture holds what it claims: hidden literals and a partial selection.
    EXPECT_EQ(hidden, 2u);
    EXPECT_EQ(selected, 1u);
    // The same picture, and the same file when saved again.
    EXPECT_EQ(Svg(again), Svg(*doc));
    // Writing the reread drawing must give the original bytes exactly, so writing depends only on
    // the drawing's content.
    EXPECT_EQ(WriteDrawing(again, view), bytes);
    // The statements are plain N-Quads, the named graph's with its name.
    EXPECT_NE(
        bytes.find("<http://example.org/alice> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> "
                   "<http://example.org/Person> <http://example.org/g1> .\n"),
        std::string::npos);
    // Blank nodes appear in the statements under their _: labels.
    EXPECT_NE(bytes.find("_:friend <http://example.org/pet> _:genid1 .\n"), std::string::npos);
    // A layout runs on the reopened drawing as on any other.
    EXPECT_TRUE(again.ApplyLayout(layout::kCircular));
}

// Each bad input must make ReadDrawing return nothing, with an error that begins with the expected
// message. Only that prefix is compared, so more detail may follow it.
TEST_F(DrawingFile, BadFilesAreRefusedWholeWithOneClearMessage) {
    const std::string good = WriteDrawing(*ArrangedDrawing(), {});
    // header is the offset just past the first line: for a file starting "ORB-DRAWING 1\n", find
    // returns 13 and header is 14. quads is the offset where the "N-QUADS " line starts, with the
    // +1 skipping its leading newline.
    const size_t header = good.find('\n') + 1;
    const size_t quads = good.find("\nN-QUADS ") + 1;
    // Each call copies the good file and replaces only the first occurrence of `from`. EXPECT_NE
    // reports a pattern that no longer occurs.
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string bytes = good;
        const size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return bytes.replace(at, from.size(), to);
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "is empty"},
        {"another file", "<?xml version=\"1.0\"?><catalog/>", "is not an Orb drawing"},
        {"no version", "ORB-DRAWING x\n{}\n",
         "is not an Orb drawing (its first line names no version)"},
        {"newer", "ORB-DRAWING 2\n{\"something\":\"new\"}\n",
         "was written by a newer version of Orb (drawing format 2; this version reads format 1 "
         "and older)"},
        {"cut in the first line", good.substr(0, 13), "is cut short"},
        {"cut in the header", good.substr(0, header + 40), "is cut short"},
        {"cut after the header", good.substr(0, quads), "is cut short"},
        {"cut in the statements", good.substr(0, good.size() - 30), "is cut short"},
        {"no end line", good.substr(0, good.size() - 4), "is cut short"},
        {"header not JSON", replaced("\"nodes\":[", "\"nodes\":[}"),
         "is damaged: its header is not JSON"},
        {"statement changed", replaced("<http://example.org/pet>", "<http://example.org/cat>"),
         "is damaged: its statements do not match its header"},
        {"header changed",
         replaced("\"r\":\"http://example.org/bob\"", "\"r\":\"http://example.org/bo\""),
         "is damaged: its statements do not match its header"},
        {"link to nowhere", replaced("\"from\":0,", "\"from\":999,"),
         "is damaged: a link points nowhere"},
        {"unknown layout", replaced("\"layout\":\"hierarchical\"", "\"layout\":\"spiral\""),
         "is damaged: the layout kind is unknown"},
        {"bad colour", replaced("\"fill\":\"#ffffe0c0\"", "\"fill\":\"orange\""),
         "is damaged: a colour is not #AARRGGBB"},
        {"text after the end", good + "more\n", "is damaged: text follows its end line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ReadDrawing(c.bytes, error));
        EXPECT_EQ(error.substr(0, std::string_view(c.message).size()), c.message) << error;
    }
    // Cut anywhere, the file is never taken for a whole drawing.
    for (size_t length = 0; length < good.size(); length += 7) {
        std::string error;
        EXPECT_FALSE(ReadDrawing(good.substr(0, length), error)) << length;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(DrawingFile, FilesThatCannotBeReadAreNamed) {
    // The process id in the name keeps concurrent runs apart. The directory named folder.orb
    // stands for a drawing path that is a folder.
    const fs::path dir = fs::temp_directory_path() / ("orb-drawing-" + std::to_string(::getpid()));
    fs::create_directories(dir / "folder.orb");
    const fs::path good = dir / "good.orb";
    std::ofstream(good, std::ios::binary) << WriteDrawing(*ArrangedDrawing(), {});
    const fs::path cut = dir / "cut.orb";
    // This file stops inside the JSON header, which gives the "ends inside its header" wording.
    std::ofstream(cut, std::ios::binary) << "ORB-DRAWING 1\n{\"nodes\":";
    std::string error;
    // error is reused across the cases below. Each failed read overwrites it, since the whole
    // message is compared.
    EXPECT_TRUE(ReadDrawingFile(good.string(), error)) << error;
    const struct {
        fs::path path;
        std::string message;
    } cases[] = {
        {dir / "folder.orb",
         "The drawing " + (dir / "folder.orb").string() + " is a folder, not a file."},
        {dir / "none.orb", "The drawing " + (dir / "none.orb").string() + " does not exist."},
        {cut, "The drawing " + cut.string() + " is cut short (it ends inside its header)."},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ReadDrawingFile(c.path.string(), error));
        EXPECT_EQ(error, c.message);
    }
    if (::geteuid() != 0) {  // root reads any file
        // Removing every permission bit makes opening fail for a non-root user.
        fs::permissions(good, fs::perms::none);
        EXPECT_FALSE(ReadDrawingFile(good.string(), error));
        EXPECT_EQ(error, "The drawing " + good.string() + " cannot be read (permission denied).");
    }
    // The test uses EXPECT only, so failed expectations above still reach this cleanup.
    fs::remove_all(dir);
}

}  // namespace
}  // namespace document
