/*
 * Implements the prompts with modal Qt dialogs. Each returns nothing, or false, when the user
 * cancels or dismisses the dialog, so callers treat dismissal as no answer.
 */
#include "ui/UserPrompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "ui/AskDialog.h"

namespace ui {

std::optional<QString> DialogPrompts::AskStoreUrl(QWidget* parent, const QString& current) {
    CAskDialog dialog(QStringLiteral("Address of TarnDB RDF store"),
                      QStringLiteral("RDF store URL:"), parent);
    dialog.mode = CAskDialog::Url;
    dialog.value = current;
    // The dialog's value is read back only after acceptance; on cancel the edited text is dropped.
    if (dialog.DoModal() != QDialog::Accepted)
        return std::nullopt;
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
    // With overwrite confirmation off, an existing file's path is returned without asking. The
    // default suffix adds ".xml" to a typed name that has none.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<QString> DialogPrompts::AskOpenPath(QWidget* parent) {
    const QString path = QFileDialog::getOpenFileName(
        parent, QString(), QString(), QStringLiteral("Orb catalog (*.xml);;All files (*)"));
    // getOpenFileName returns an empty string on cancel, which becomes nullopt here.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool DialogPrompts::AskOpenAnyway(QWidget* parent, const QString& warning) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Load Graph"), warning,
                    QMessageBox::NoButton, parent);
    QPushButton* open = box.addButton(QStringLiteral("Open anyway"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Cancel is both the default and the escape button, so Enter or Esc declines. Only a click on
    // "Open anyway" returns true; closing the box any other way counts as no.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == open;
}

}  // namespace ui
