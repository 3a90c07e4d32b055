/*
 * Shows a modal one-line prompt with an optional combo box above it. The caller fills the public
 * fields mode, value, choiceLabel, choices and choice, then calls DoModal. DoModal runs Prepare to
 * copy those fields into the widgets and then exec. On OK, accept writes the text and the combo
 * index back into value and choice. In Url mode, Retest follows each text change to enable OK only
 * while sparql::IsUrl accepts the text. Accepted URLs are normalised and kept in the static
 * s_lastUrl, which every instance shares.
 */
#include "ui/dialogs/AskDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "sparql/IsUrl.h"
#include "store/UrlParts.h"

namespace ui {

// Shared by all instances for the life of the process. It stays empty until a Url-mode prompt is
// accepted.
QString CAskDialog::s_lastUrl;

CAskDialog::CAskDialog(const QString& caption, const QString& prompt, QWidget* parent)
    : QDialog(parent),
      m_prompt(new QLabel(prompt, this)),
      m_choiceLabel(new QLabel(this)),
      m_choice(new QComboBox(this)),
      m_edit(new QLineEdit(this)) {
    setObjectName(QStringLiteral("askDialog"));
    setWindowTitle(caption);
    m_edit->setObjectName(QStringLiteral("askValue"));
    m_edit->setMinimumWidth(360);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Kept so that Retest can enable and disable OK.
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAskDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAskDialog::reject);
    // In PlainText mode Retest does nothing, so OK stays enabled whatever is typed.
    connect(m_edit, &QLineEdit::textChanged, this, &CAskDialog::Retest);
    m_choice->setObjectName(QStringLiteral("askChoice"));
    // The buddy makes a mnemonic in the label move focus to the combo box.
    m_choiceLabel->setBuddy(m_choice);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_choiceLabel);
    layout->addWidget(m_choice);
    layout->addWidget(m_prompt);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
}

void CAskDialog::Prepare() {
    // Only an empty value is replaced, so a URL the caller supplies wins over the remembered one.
    if (mode == Url && value.isEmpty())
        value = s_lastUrl;
    m_edit->setText(value);
    m_choiceLabel->setText(choiceLabel);
    m_choice->clear();
    m_choice->addItems(choices);
    m_choice->setCurrentIndex(choice);
    // With an empty choices list the combo box is empty and its current index reads -1. The pair
    // is hidden, and accept still copies that -1 into choice.
    m_choiceLabel->setVisible(!choices.isEmpty());
    m_choice->setVisible(!choices.isEmpty());
    // Run last so the OK state matches the prefilled text. For example, a remembered valid URL
    // enables OK at once.
    Retest();
}

int CAskDialog::DoModal() {
    Prepare();
    return exec();
}

void CAskDialog::Retest() {
    if (mode == Url)
        m_ok->setEnabled(sparql::IsUrl(m_edit->text().toStdString()));
}

void CAskDialog::accept() {
    if (mode == Url) {
        // The test repeats here so that any call to accept with text that is not a URL leaves the
        // dialog open. The disabled OK button alone does not cover every path to accept.
        if (!sparql::IsUrl(m_edit->text().toStdString()))
            return;
        std::string url = m_edit->text().toStdString();
        // Normalised in place, so value and s_lastUrl hold the normalised form, not the text as
        // typed.
        store::NormalizeStoreUrl(url);
        value = QString::fromStdString(url);
        s_lastUrl = value;
    } else {
        value = m_edit->text();
    }
    choice = m_choice->currentIndex();
    QDialog::accept();
}

}  // namespace ui
