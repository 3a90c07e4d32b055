#pragma once
// A multi-line edit in which the Tab key types a tab character instead of
// moving the focus: the key press is swallowed, and on its release a tab is
// inserted at the caret, unless text is selected or the caret stands at the
// very start of the text.
#include <QPlainTextEdit>

namespace ui {

class CEditNoTabs : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

}  // namespace ui
