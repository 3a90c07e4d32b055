#pragma once
// The rules dialog: the text of one rule set of the store, read-only, under
// the caption "Rules: " and the rule set's name. It closes with its close box
// or Escape and changes nothing. The text is fetched before the dialog is made
// (store::FetchRules).
#include <QDialog>

class QPlainTextEdit;

namespace ui {

class CShowRulesDialog : public QDialog {
    Q_OBJECT
public:
    CShowRulesDialog(const QString& ruleSetName, const QString& rulesText,
                     QWidget* parent = nullptr);

    QPlainTextEdit* TextControl() const { return m_text; }

private:
    QPlainTextEdit* m_text;
};

}  // namespace ui
