#pragma once
// Messages shown as message boxes. A long text is shown in full: its first
// lines in the box, the whole text in the scrollable detail area.
#include <QPointer>
#include <QWidget>

#include "rdf/MessageSink.h"

namespace ui {

class MessageBoxSink : public rdf::MessageSink {
public:
    explicit MessageBoxSink(QWidget* owner = nullptr) : m_owner(owner) {}
    void SetOwner(QWidget* owner) { m_owner = owner; }
    void ShowMessage(std::string_view text) override;
    void ShowWarning(std::string_view text) override;
    // An error with its own caption and the error icon.
    void ShowError(std::string_view caption, std::string_view text) override;

private:
    void Show(std::string_view text, int icon, const QString& caption);
    QPointer<QWidget> m_owner;
};

}  // namespace ui
