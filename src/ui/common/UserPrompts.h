#pragma once
// The questions the window asks the user. The window uses the dialogs below;
// tests answer with a script.
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "store/StoreKind.h"

class QFileDialog;
class QWidget;

namespace ui {

// The save dialog of an export: filters in the "Name (*.x)|*.x|...||" form of
// the command table, the suffix added to a name typed without one, and the
// file name proposed. Image exports also ask for a scale and, for JPEG, a quality.
struct ExportFileQuestion {
    QString caption;
    QString filter;
    QString defaultSuffix;
    QString initialPath;
    bool imageOptions = false;
    bool jpegQuality = false;
};

struct ExportFileAnswer {
    QString path;
    int scale = 1;         // 1 or 2: image pixels per window pixel
    int jpegQuality = -1;  // 1 to 100, or -1 for the encoder's default
};

// The graph of a file of several graphs to draw: one, or all merged.
struct GraphChoice {
    bool all = true;
    std::string graph;  // when not all: its name, "" for the default graph
};

class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    // The Connect prompt ("Address of TarnDB RDF store", "RDF store URL:", URL
    // mode, with the store kind to choose above it): the accepted, normalised
    // URL, or nothing when cancelled; `kind` comes in as the current kind and
    // goes out as the chosen one.
    virtual std::optional<QString> AskStoreUrl(QWidget* parent, const QString& current,
                                               store::StoreKind& kind) = 0;
    // "Save draw properties", "Style Name:": the text as typed, or nothing.
    virtual std::optional<QString> AskStyleName(QWidget* parent, const QString& current) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& question) = 0;
    // A catalog file to save to or to open; nothing when cancelled.
    virtual std::optional<QString> AskSavePath(QWidget* parent, const QString& initial) = 0;
    virtual std::optional<QString> AskOpenPath(QWidget* parent) = 0;
    // The file of an export; nothing when cancelled.
    virtual std::optional<ExportFileAnswer> AskExportFile(QWidget* parent,
                                                          const ExportFileQuestion& question) = 0;
    // Load Graph's size warning with "Open anyway" and "Cancel": true to open.
    virtual bool AskOpenAnyway(QWidget* parent, const QString& warning) = 0;
    // Open RDF File: the file to open; nothing when cancelled.
    virtual std::optional<QString> AskOpenRdfPath(QWidget*) { return std::nullopt; }
    // A file of several graphs ("" is the default graph): which to draw, or
    // nothing when cancelled.
    virtual std::optional<GraphChoice> AskGraphToDraw(QWidget*, const QString& /*file*/,
                                                      const std::vector<std::string>& /*graphs*/) {
        return GraphChoice{};
    }
};

// The real dialogs: CAskDialog, QMessageBox and the file dialogs.
class DialogPrompts : public UserPrompts {
public:
    std::optional<QString> AskStoreUrl(QWidget* parent, const QString& current,
                                       store::StoreKind& kind) override;
    std::optional<QString> AskStyleName(QWidget* parent, const QString& current) override;
    bool AskYesNo(QWidget* parent, const QString& question) override;
    std::optional<QString> AskSavePath(QWidget* parent, const QString& initial) override;
    std::optional<QString> AskOpenPath(QWidget* parent) override;
    std::optional<ExportFileAnswer> AskExportFile(QWidget* parent,
                                                  const ExportFileQuestion& question) override;
    bool AskOpenAnyway(QWidget* parent, const QString& warning) override;
    std::optional<QString> AskOpenRdfPath(QWidget* parent) override;
    std::optional<GraphChoice> AskGraphToDraw(QWidget* parent, const QString& file,
                                              const std::vector<std::string>& graphs) override;
};

// "Name (*.x)|*.x|All Files (*.*)|*.*||" as Qt name filters ("Name (*.x)", "All Files (*)").
QStringList NameFilters(const QString& filter);
// The suffix a name filter proposes ("Turtle (*.ttl)" gives "ttl"); empty for "(*.*)".
QString SuffixOfNameFilter(const QString& nameFilter);
// A name typed without a suffix gets the one of the filter chosen last, not
// always the first filter's.
void SuffixFollowsFilter(QFileDialog& dialog);

}  // namespace ui
