#pragma once
// Helpers of the window tests: answers to the window's questions given in
// advance, and an application wired to in-memory settings and recorded messages.
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "document/StoreSession.h"
#include "rdf/MessageSink.h"
#include "store/SettingsStore.h"
#include "ui/common/UserPrompts.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/OrbApp.h"
#include "ui/frame/Ribbon.h"

namespace uitest {

class ScriptedPrompts : public ui::UserPrompts {
public:
    std::optional<QString> AskStoreUrl(QWidget*, const QString& current,
                                       store::StoreKind& kind) override;
    std::optional<QString> AskStyleName(QWidget*, const QString& current) override;
    bool AskYesNo(QWidget*, const QString& question) override;
    std::optional<QString> AskSavePath(QWidget*, const QString& initial) override;
    std::optional<QString> AskOpenPath(QWidget*) override;
    std::optional<ui::ExportFileAnswer> AskExportFile(
        QWidget*, const ui::ExportFileQuestion& question) override;
    bool AskOpenAnyway(QWidget*, const QString& warning) override;
    ui::BigGraphChoice AskBigGraph(QWidget*, const QString& warning) override;
    std::optional<QString> AskOpenRdfPath(QWidget*) override;
    std::optional<ui::GraphChoice> AskGraphToDraw(QWidget*, const QString& file,
                                                  const std::vector<std::string>& graphs) override;

    // Answers, used once each in order; when none is left: cancel / No.
    std::deque<std::optional<QString>> storeUrls;
    std::deque<store::StoreKind> storeKinds;  // answers to the kind; none: kept
    std::deque<std::optional<QString>> styleNames;
    std::deque<bool> yesNo;
    std::deque<std::optional<QString>> savePaths;
    std::deque<std::optional<ui::ExportFileAnswer>> exportFiles;
    std::vector<ui::ExportFileQuestion> exportQuestions;
    std::deque<bool> openAnyway;                           // none left: Cancel
    std::deque<ui::BigGraphChoice> bigGraph;               // none left: as openAnyway
    std::deque<QString> rdfPaths;                          // none left: Cancel
    std::deque<ui::GraphChoice> graphChoices;              // none left: Cancel
    std::vector<std::vector<std::string>> graphQuestions;  // the graphs each question offered
    // What was asked.
    int storeUrlQuestions = 0;
    bool storeUrlAskedOverShownWindow = false;  // the last question had a shown parent
    QStringList questions;
    QStringList warnings;  // the size warnings asked with "Open anyway"
};

// An application with its own settings, prompts and message record.
struct TestApp {
    explicit TestApp(std::optional<std::string> storedStoreUrl = std::nullopt,
                     std::vector<std::string> layoutWorkerCommand = {});
    // Starts it (the window is created but tests decide what to open).
    bool Start(const ui::WindowArguments& arguments = {});

    store::MemorySettingsStore settings;
    ScriptedPrompts prompts;
    rdf::RecordingMessageSink messages;
    std::unique_ptr<ui::COrbApp> app;
};

// Lets the window run until it has no task left (loads, layouts, the store's
// lists); false when that takes longer than `timeoutMs`.
bool WaitForTasks(ui::COrbApp& app, int timeoutMs = 120000);
// Opens a graph and waits for its window and its first layout: the window,
// or null when the load failed or was cancelled.
ui::CGraphFrame* OpenAndWait(ui::COrbApp& app, const QString& url);
ui::CGraphFrame* OpenNewAndWait(ui::COrbApp& app, const QString& url);
// The item reached from the tree's root through these texts, or null.
QTreeWidgetItem* FindTreeItem(const QTreeWidget& tree, const QStringList& path);

// Each node's label, place and number of links: what an undo must give back.
using DrawingPicture = std::vector<std::tuple<std::string, float, float, size_t>>;
DrawingPicture Picture(const ui::CGraphFrame& frame);

// Points QSettings at a fresh temporary folder (call once in initTestCase).
void UseTemporarySettings();

// A control of the ribbon, by the member name the command table gives it.
template <typename Widget>
Widget* RibbonControl(ui::CMainFrame& frame, const char* member) {
    return qobject_cast<Widget*>(frame.Ribbon().Control(member));
}

// Replaces what follows Connect (the store lists' refresh) with `then`.
template <typename Handler>
void OnStoreChanged(ui::COrbApp& app, Handler then) {
    document::StoreSession& session = app.Session();
    QObject::disconnect(&session, &document::StoreSession::storeChanged, nullptr, nullptr);
    QObject::connect(&session, &document::StoreSession::storeChanged, &session, then);
}

}  // namespace uitest
