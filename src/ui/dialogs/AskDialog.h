#pragma once
// The one-line prompt: a caption, a prompt and an edit. In URL mode an empty
// value starts as the last URL accepted, OK is enabled only while the text
// passes the URL test, and the accepted text is normalised as a store URL.
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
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
    // An optional choice shown above the edit (the Connect dialog's store
    // kind): its label, its entries and the chosen index.
    QString choiceLabel;
    QStringList choices;
    int choice = 0;

    // Fills the edit from `value` (as opening does); DoModal calls it.
    void Prepare();
    int DoModal();

    QLineEdit* Edit() const { return m_edit; }
    QComboBox* Choice() const { return m_choice; }
    QPushButton* OkButton() const { return m_ok; }

    static QString s_lastUrl;

public slots:
    void accept() override;

private:
    void Retest();

    QLabel* m_prompt;
    QLabel* m_choiceLabel;
    QComboBox* m_choice;
    QLineEdit* m_edit;
    QPushButton* m_ok;
};

}  // namespace ui
