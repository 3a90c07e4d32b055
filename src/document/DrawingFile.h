#pragma once
// The saved drawing (".orb"): the statements drawn, every box and route where
// it was, the layout kind, the style, the view toggles and hidden boxes, the
// selection, the zoom and scroll of the window, and where the graph came from.
// Reading one gives back the same picture without a layout and without the
// store. The format is text: a version line, a JSON header, the statements as
// N-Quads (one line per link, in link order) and an end line; it is described
// in docs/orb-file-format.md. Writing produces bytes (the caller replaces the
// file atomically); reading checks everything and says what is wrong.
#include <optional>
#include <string>
#include <string_view>

#include "layout/CLayout.h"
#include "layout/LayoutKind.h"
#include "layout/ViewFilter.h"
#include "layout/VisualGraph.h"
#include "rdf/PrefixTable.h"
#include "style/DrawStyle.h"

namespace document {

class COrbDoc;

// The version this program writes and the newest it reads.
inline constexpr int kDrawingFormatVersion = 1;
inline constexpr std::string_view kDrawingMagic = "ORB-DRAWING ";
// The save dialog's and the open dialogs' filter.
inline constexpr const char* kDrawingFileFilter = "Orb drawing (*.orb)|*.orb||";

// How the window showed the drawing: zoom in percent, scroll position in
// device pixels.
struct DrawingView {
    double zoom = 100;
    int scrollX = 0;
    int scrollY = 0;
    friend bool operator==(const DrawingView&, const DrawingView&) = default;
};

// A drawing as it was saved.
struct SavedDrawing {
    std::string sourceUrl;  // the store graph, request or file (no password)
    std::string title;      // the window's title then
    layout::LayoutKind layoutKind = layout::kForceDirected;
    layout::Extent extent;
    style::CDrawStyle style;
    layout::ViewFilter viewFilter;
    int highlightMode = 0;
    DrawingView view;
    rdf::PrefixTable prefixes;
    layout::VisualGraph graph;  // hidden and selected flags as saved; grownBy 0
};

// The file's bytes for the document as it is now, shown with `view`.
std::string WriteDrawing(const COrbDoc& doc, const DrawingView& view);

// The drawing in `bytes`; nothing, with `error` saying why (cut short,
// damaged, of a newer version, not a drawing at all), when it cannot be
// read whole. `error` reads after the file's name ("... is cut short").
std::optional<SavedDrawing> ReadDrawing(std::string_view bytes, std::string& error);

// The file at `path` read and checked; the message names the file (a folder,
// a file that cannot be read, and everything ReadDrawing refuses).
std::optional<SavedDrawing> ReadDrawingFile(const std::string& path, std::string& error);

// Whether a path or file:// URL names a drawing file (by its ending, any case).
bool IsDrawingFileName(std::string_view pathOrUrl);

}  // namespace document
