#include "TestSupport.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace uitest {

namespace {
std::optional<QString> Next(std::deque<std::optional<QString>>& answers) {
    std::optional<QString> answer;
    if (!answers.empty()) {
        answer.swap(answers.front());
        answers.pop_front();
    }
    return answer;
}
}  // namespace

std::optional<QString> ScriptedPrompts::AskStoreUrl(QWidget*, const QString&,
                                                    store::StoreKind& kind) {
    ++storeUrlQuestions;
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

bool ScriptedPrompts::AskOpenAnyway(QWidget*, const QString& warning) {
    warnings.push_back(warning);
    if (openAnyway.empty())
        return false;
    const bool answer = openAnyway.front();
    openAnyway.pop_front();
    return answer;
}

TestApp::TestApp(std::optional<std::string> storedStoreUrl,
                 std::vector<std::string> layoutWorkerCommand) {
    if (storedStoreUrl)
        settings.Write("Settings", "TarnStore", *storedStoreUrl);
    ui::AppOptions options;
    options.messages = &messages;
    options.prompts = &prompts;
    options.settings = &settings;
    options.layoutWorkerCommand = std::move(layoutWorkerCommand);
    app = std::make_unique<ui::COrbApp>(options);
}

bool TestApp::Start(const ui::WindowArguments& arguments) {
    return app->InitInstance(arguments);
}

void UseTemporarySettings() {
    static QTemporaryDir dir;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
}

QTreeWidgetItem* FindTreeItem(const QTreeWidget& tree, const QStringList& path) {
    QTreeWidgetItem* item = nullptr;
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

}  // namespace uitest
