/*
 * Supplies the helpers the window tests share. ScriptedPrompts answers each question from a queue,
 * front first, and records what was asked; most questions fall back to cancel or No when their
 * queue is empty. TestApp builds the application around in-memory settings, those prompts and a
 * message recorder. WaitForTasks spins the event loop until the main frame's task runner is idle,
 * and the open helpers use it after keeping the frame passed to the open handler. Picture reduces
 * a drawing to labels, places and link counts, so tests can compare it before and after an edit.
 */
#include "TestSupport.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "ui/common/TaskRunner.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/MainFrame.h"

namespace uitest {

namespace {
// Takes the front answer out of the queue; an empty queue gives nullopt, which the prompts treat
// as cancel. The swap moves the answer out before its slot is popped.
std::optional<QString> Next(std::deque<std::optional<QString>>& answers) {
    std::optional<QString> answer;
    if (!answers.empty()) {
        answer.swap(answers.front());
        answers.pop_front();
    }
    return answer;
}
}  // namespace

std::optional<QString> ScriptedPrompts::AskStoreUrl(QWidget* parent, const QString&,
                                                    store::StoreKind& kind) {
    ++storeUrlQuestions;
    // Overwritten on every call, so it tells only whether the parent of the latest question was
    // visible.
    storeUrlAskedOverShownWindow = parent != nullptr && parent->isVisible();
    // The caller's kind is changed only when a kind answer is queued; otherwise it stays as passed
    // in.
    if (!storeKinds.empty()) {
        kind = storeKinds.front();
        storeKinds.pop_front();
    }
    return Next(storeUrls);
}

std::optional<QString> ScriptedPrompts::AskStyleName(QWidget*, const QString&) {
    return Next(styleNames);
}

bool ScriptedPrompts::AskYesNo(QWidget*, const QString& question) {
    // The question is recorded even when no answer is queued and false is returned.
    questions.push_back(question);
    if (yesNo.empty())
        return false;
    const bool answer = yesNo.front();
    yesNo.pop_front();
    return answer;
}

std::optional<QString> ScriptedPrompts::AskSavePath(QWidget*, const QString&) {
    return Next(savePaths);
}

std::optional<QString> ScriptedPrompts::AskOpenPath(QWidget*) {
    return std::nullopt;
}

std::optional<ui::ExportFileAnswer> ScriptedPrompts::AskExportFile(
    QWidget*, const ui::ExportFileQuestion& question) {
    exportQuestions.push_back(question);
    std::optional<ui::ExportFileAnswer> answer;
    if (!exportFiles.empty()) {
        answer.swap(exportFiles.front());
        exportFiles.pop_front();
    }
    return answer;
}

std::optional<QString> ScriptedPrompts::AskOpenRdfPath(QWidget*) {
    if (rdfPaths.empty())
        return std::nullopt;
    QString path = rdfPaths.front();
    rdfPaths.pop_front();
    return path;
}

std::optional<ui::GraphChoice> ScriptedPrompts::AskGraphToDraw(
    QWidget*, const QString&, const std::vector<std::string>& graphs) {
    graphQuestions.push_back(graphs);
    if (graphChoices.empty())
        return std::nullopt;
    ui::GraphChoice choice = graphChoices.front();
    graphChoices.pop_front();
    return choice;
}

bool ScriptedPrompts::AskOpenAnyway(QWidget*, const QString& warning) {
    warnings.push_back(warning);
    if (openAnyway.empty())
        return false;
    const bool answer = openAnyway.front();
    openAnyway.pop_front();
    return answer;
}

ui::BigGraphChoice ScriptedPrompts::AskBigGraph(QWidget* parent, const QString& warning) {
    // With no queued choice, the base class's own prompt handles the question, and the warning is
    // not recorded here.
    if (bigGraph.empty())
        return UserPrompts::AskBigGraph(parent, warning);
    warnings.push_back(warning);
    const ui::BigGraphChoice answer = bigGraph.front();
    bigGraph.pop_front();
    return answer;
}

TestApp::TestApp(std::optional<std::string> storedStoreUrl,
                 std::vector<std::string> layoutWorkerCommand) {
    // The stored URL is written before the application is built, so the application finds it in
    // its settings.
    if (storedStoreUrl)
        settings.Write("Settings", "TarnStore", *storedStoreUrl);
    ui::AppOptions options;
    options.messages = &messages;
    options.prompts = &prompts;
    options.settings = &settings;
    options.layoutWorkerCommand = std::move(layoutWorkerCommand);
    // The application is built last. The header declares it after the settings, prompts and
    // messages it points at, so it is destroyed before them.
    app = std::make_unique<ui::COrbApp>(options);
}

bool TestApp::Start(const ui::WindowArguments& arguments) {
    // The store's lists (and what the arguments open) come before the test goes on.
    return app->InitInstance(arguments) && WaitForTasks(*app);
}

void UseTemporarySettings() {
    // Static, so the folder lives until the program exits and every test in the run shares one
    // settings path.
    static QTemporaryDir dir;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
}

bool WaitForTasks(ui::COrbApp& app, int timeoutMs) {
    ui::CMainFrame* main = app.MainFrame();
    // With no main frame there is nothing to wait for, so the result is true. Otherwise events are
    // processed until the task runner reports idle, and the result is false after timeoutMs
    // (120000 by default, two minutes).
    return !main || QTest::qWaitFor([main] { return main->Tasks().Idle(); }, timeoutMs);
}

namespace {
template <typename Open>
ui::CGraphFrame* OpenWith(ui::COrbApp& app, Open open) {
    ui::CGraphFrame* opened = nullptr;
    // The handler only stores the frame it receives. The wait's result is not checked: if loading
    // fails or the wait times out before the handler runs, the result is null.
    open([&opened](ui::CGraphFrame* frame) { opened = frame; });
    WaitForTasks(app);
    return opened;
}
}  // namespace

ui::CGraphFrame* OpenAndWait(ui::COrbApp& app, const QString& url) {
    return OpenWith(app, [&](ui::COrbApp::OpenedHandler opened) {
        app.OpenGraphDocument(url, std::move(opened));
    });
}

ui::CGraphFrame* OpenNewAndWait(ui::COrbApp& app, const QString& url) {
    return OpenWith(app, [&](ui::COrbApp::OpenedHandler opened) {
        app.OpenNewDocument(url, std::move(opened));
    });
}

QTreeWidgetItem* FindTreeItem(const QTreeWidget& tree, const QStringList& path) {
    QTreeWidgetItem* item = nullptr;
    // path must not be empty, since its front is read. At the top level the loop does not stop, so
    // the last matching item wins; at deeper steps the first matching child is taken.
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        if (tree.topLevelItem(i)->text(0) == path.front())
            item = tree.topLevelItem(i);
    }
    for (qsizetype step = 1; item && step < path.size(); ++step) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i) {
            if (item->child(i)->text(0) == path[step])
                next = item->child(i);
        }
        item = next;
    }
    return item;
}

DrawingPicture Picture(const ui::CGraphFrame& frame) {
    DrawingPicture picture;
    for (const layout::CGraphNode& node : frame.Document().m_graph)
        picture.emplace_back(node.Label(), node.left, node.top, node.links.size());
    return picture;
}

}  // namespace uitest
