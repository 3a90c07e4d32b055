#pragma once
// The questions the window asks the user. The window uses the dialogs below;
// tests answer with a script.
#include <QString>
#include <optional>

class QWidget;

namespace ui {

class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    // The Connect prompt ("Address of TarnDB RDF store", "RDF store URL:", URL
    // mode): the accepted, normalised URL, or nothing when cancelled.
    virtual std::optional<QString> AskStoreUrl(QWidget* parent, const QString& current) = 0;
    // "Save draw properties", "Style Name:": the text as typed, or nothing.
    virtual std::optional<QString> AskStyleName(QWidget* parent, const QString& current) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& question) = 0;
    // A catalog file to save to or to open; nothing when cancelled.
    virtual std::optional<QString> AskSavePath(QWidget* parent, const QString& initial) = 0;
    virtual std::optional<QString> AskOpenPath(QWidget* parent) = 0;
    // Load Graph's size warning with "Open anyway" and "Cancel": true to open.
    virtual bool AskOpenAnyway(QWidget* parent, const QString& warning) = 0;
};

// The real dialogs: CAskDialog, QMessageBox and the file dialogs.
class DialogPrompts : public UserPrompts {
public:
    std::optional<QString> AskStoreUrl(QWidget* parent, const QString& current) override;
    std::optional<QString> AskStyleName(QWidget* parent, const QString& current) override;
    bool AskYesNo(QWidget* parent, const QString& question) override;
    std::optional<QString> AskSavePath(QWidget* parent, const QString& initial) override;
    std::optional<QString> AskOpenPath(QWidget* parent) override;
    bool AskOpenAnyway(QWidget* parent, const QString& warning) override;
};

}  // namespace ui
