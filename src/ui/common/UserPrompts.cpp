/*
 * Asks the window's questions through real Qt dialogs: each method builds one modal dialog, runs
 * it and turns the user's answer into a value, with an empty optional or false whenever the dialog
 * is cancelled or closed. Export dialogs get their filters from the command table's
 * "Name|pattern|...||" string through NameFilters, and SuffixFollowsFilter keeps the suffix added
 * to a bare typed name in step with the filter chosen. Image exports add a scale row and, for
 * JPEG, a quality row to Qt's own file dialog.
 */
#include "ui/common/UserPrompts.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

#include "ui/dialogs/AskDialog.h"

namespace ui {

std::optional<QString> DialogPrompts::AskStoreUrl(QWidget* parent, const QString& current,
                                                  store::StoreKind& kind) {
    CAskDialog dialog(QStringLiteral("Address of TarnDB RDF store"),
                      QStringLiteral("RDF store URL:"), parent);
    dialog.mode = CAskDialog::Url;
    dialog.value = current;
    // The index in this array is the choice index shown in the dialog: 0 is TarnStore, 1 is
    // SparqlEndpoint.
    const store::StoreKind kinds[] = {store::StoreKind::TarnStore,
                                      store::StoreKind::SparqlEndpoint};
    dialog.choiceLabel = QStringLiteral("Kind of store:");
    // The labels are turned from UTF-8 with an explicit length, so they need no terminating null.
    for (store::StoreKind each : kinds)
        dialog.choices << QString::fromUtf8(store::StoreKindLabel(each).data(),
                                            static_cast<int>(store::StoreKindLabel(each).size()));
    // Any kind other than SparqlEndpoint preselects the first choice, TarnStore.
    dialog.choice = kind == store::StoreKind::SparqlEndpoint ? 1 : 0;
    if (dialog.DoModal() != QDialog::Accepted)
        return std::nullopt;
    // On cancel `kind` is left as it came in; on accept any choice other than 1 maps back to
    // TarnStore.
    kind = kinds[dialog.choice == 1 ? 1 : 0];
    return dialog.value;
}

std::optional<QString> DialogPrompts::AskStyleName(QWidget* parent, const QString& current) {
    CAskDialog dialog(QStringLiteral("Save draw properties"), QStringLiteral("Style Name:"),
                      parent);
    dialog.mode = CAskDialog::PlainText;
    dialog.value = current;
    if (dialog.DoModal() != QDialog::Accepted)
        return std::nullopt;
    return dialog.value;
}

bool DialogPrompts::AskYesNo(QWidget* parent, const QString& question) {
    return QMessageBox::question(parent, QStringLiteral("Orb"), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> DialogPrompts::AskSavePath(QWidget* parent, const QString& initial) {
    QFileDialog dialog(parent, QString(), initial, QStringLiteral("Orb catalog (*.xml)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    // The dialog asks nothing about replacing an existing file; "xml" is added to a name typed
    // without a suffix.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<QString> DialogPrompts::AskOpenPath(QWidget* parent) {
    const QString path = QFileDialog::getOpenFileName(
        parent, QString(), QString(),
        QStringLiteral("Orb catalog (*.xml);;Orb drawing (*.orb);;All files (*)"));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> DialogPrompts::AskOpenRdfPath(QWidget* parent) {
    const QString path = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Open RDF File"), QString(),
        QStringLiteral("RDF files (*.rdf *.owl *.xml *.ttl *.n3 *.nt *.nq *.trig *.rdf.gz *.owl.gz "
                       "*.xml.gz *.ttl.gz *.n3.gz *.nt.gz *.nq.gz *.trig.gz *.gz);;"
                       "Orb drawing (*.orb);;All files (*)"));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<GraphChoice> DialogPrompts::AskGraphToDraw(QWidget* parent, const QString& file,
                                                         const std::vector<std::string>& graphs) {
    // Entry 0 is the merged choice, so graph i sits at entry i + 1.
    QStringList items{QStringLiteral("All %1 graphs, merged").arg(graphs.size())};
    for (const std::string& graph : graphs)
        items << (graph.empty() ? QStringLiteral("The default graph")
                                : QString::fromStdString(graph));
    bool accepted = false;
    const QString chosen =
        QInputDialog::getItem(parent, QStringLiteral("Open RDF File"),
                              QStringLiteral("%1 holds %2 graphs. Which one should be drawn?")
                                  .arg(file)
                                  .arg(graphs.size()),
                              items, 0, false, &accepted);
    if (!accepted)
        return std::nullopt;
    // Example: graphs {"", "g"} give entries {"All 2 graphs, merged", "The default graph", "g"};
    // picking "g" gives index 2, so graphs[1].
    const qsizetype index = items.indexOf(chosen);
    // Index 0 is the merged entry and -1 an entry not found; both give the default GraphChoice,
    // which draws all graphs.
    if (index <= 0)
        return GraphChoice{};
    return GraphChoice{false, graphs[static_cast<size_t>(index - 1)]};
}

QStringList NameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts come in pairs of display name and pattern; only the names are kept. Example: "Name
    // (*.x)|*.x|All Files (*.*)|*.*||" splits into six parts, and the loop stops at part 4, the
    // empty name before the closing "||".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString name = parts[i];
        // "(*.*)" becomes "(*)", so that filter lists every file.
        name.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
        filters.push_back(name);
    }
    return filters;
}

QString SuffixOfNameFilter(const QString& nameFilter) {
    const qsizetype star = nameFilter.indexOf(QLatin1String("(*."));
    if (star < 0)
        return {};
    // The suffix ends at the first space, semicolon or closing parenthesis after "(*."; with none
    // it runs to the end. Example: "Turtle (*.ttl)" has "(*." at 7, so the suffix starts at 10 and
    // ends before the ")" at 13, giving "ttl".
    const qsizetype end = nameFilter.indexOf(QRegularExpression(QStringLiteral("[ ;)]")), star + 3);
    const QString suffix = nameFilter.mid(star + 3, end < 0 ? -1 : end - star - 3);
    return suffix == QLatin1String("*") ? QString() : suffix;
}

void SuffixFollowsFilter(QFileDialog& dialog) {
    // The dialog is both the sender and the context, so the connection ends with the dialog and
    // the captured reference is never used after it. A filter without a suffix, such as "All Files
    // (*)", keeps the suffix set before.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& nameFilter) {
                         const QString suffix = SuffixOfNameFilter(nameFilter);
                         if (!suffix.isEmpty())
                             dialog.setDefaultSuffix(suffix);
                     });
}

std::optional<ExportFileAnswer> DialogPrompts::AskExportFile(QWidget* parent,
                                                             const ExportFileQuestion& question) {
    QFileDialog dialog(parent, question.caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(NameFilters(question.filter));
    dialog.setDefaultSuffix(question.defaultSuffix);
    SuffixFollowsFilter(dialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!question.initialPath.isEmpty())
        dialog.selectFile(question.initialPath);
    QComboBox* scale = nullptr;
    QSpinBox* quality = nullptr;
    if (question.imageOptions) {
        // The platform's own dialog takes no extra controls: use Qt's.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The row is owned by the dialog and is destroyed with it.
        auto* options = new QWidget(&dialog);
        auto* row = new QHBoxLayout(options);
        row->setContentsMargins(0, 0, 0, 0);
        scale = new QComboBox(options);
        scale->setObjectName(QStringLiteral("exportScale"));
        // The item data, 1 or 2, is what goes into the answer's scale.
        scale->addItem(QStringLiteral("1x (the window's size)"), 1);
        scale->addItem(QStringLiteral("2x (twice as wide and high)"), 2);
        row->addWidget(new QLabel(QStringLiteral("Scale:"), options));
        row->addWidget(scale);
        if (question.jpegQuality) {
            quality = new QSpinBox(options);
            quality->setObjectName(QStringLiteral("exportQuality"));
            quality->setRange(0, 100);
            // Value 0 is shown as "Default" and means the encoder's default.
            quality->setSpecialValueText(QStringLiteral("Default"));
            quality->setValue(0);
            row->addSpacing(16);
            row->addWidget(new QLabel(QStringLiteral("JPEG quality:"), options));
            row->addWidget(quality);
        }
        row->addStretch(1);
        // The row goes below the layout's last row, across all its columns; with a layout that is
        // not a grid it is not shown, and the answer keeps the scale of 1 and the quality of -1.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(options, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    ExportFileAnswer answer;
    answer.path = dialog.selectedFiles().front();
    if (scale)
        answer.scale = scale->currentData().toInt();
    // A quality of 0 ("Default") leaves jpegQuality at -1.
    if (quality && quality->value() > 0)
        answer.jpegQuality = quality->value();
    return answer;
}

bool DialogPrompts::AskOpenAnyway(QWidget* parent, const QString& warning) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Load Graph"), warning,
                    QMessageBox::NoButton, parent);
    QPushButton* open = box.addButton(QStringLiteral("Open anyway"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Cancel is both the default and the escape button, so Enter or Esc never opens; closing the
    // box also returns false.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == open;
}

}  // namespace ui
