#pragma once
// The one-line prompt: a caption, a prompt and an edit. In URL mode an empty
// value starts as the last URL accepted, OK is enabled only while the text
// passes the URL test, and the accepted text is normalised as a store URL.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class CAskDialog : public QDialog {
    Q_OBJECT
public:
    enum Mode { PlainText = 0, Url = 1 };

    CAskDialog(const QString& caption, const QString& prompt, QWidget* parent = nullptr);

    int mode = PlainText;
    QString value;

    // Fills the edit from `value` (as opening does); DoModal calls it.
    void Prepare();
    int DoModal();

    QLineEdit* Edit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }

    static QString s_lastUrl;

public slots:
    void accept() override;

private:
    void Retest();

    QLabel* m_prompt;
    QLineEdit* m_edit;
    QPushButton* m_ok;
};

}  // namespace ui
