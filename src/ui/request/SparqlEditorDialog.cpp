/*
 * A modal editor for one catalog SPARQL entry. The constructor fills in the name, comment and
 * text, giving a CONSTRUCT template over the first graph to an entry without text and a counted
 * name to one without a name. Check runs the query checker with the catalog's prefixes, shows and
 * marks any error, and merges the form variables it finds into the entry; Form definition and OK
 * both need a passing Check. EditCatalogEntry runs the dialog on a clone and hands the accepted
 * clone to the catalog with the original.
 */
#include "ui/request/SparqlEditorDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>
#include <set>

#include "catalog/CSparqlStruct.h"
#include "catalog/Catalog.h"
#include "rdf/MessageSink.h"
#include "sparql/FormDefinition.h"
#include "sparql/QueryCheck.h"
#include "ui/request/EditNoTabs.h"
#include "ui/request/FormDefinitionDialog.h"
#include "ui/request/SparqlHighlighter.h"
#include "ui/request/StoreRequest.h"

namespace ui {

// Shared by every dialog and starting at 1. It rises each time an unnamed entry is opened, even
// when that edit is then cancelled.
int CSPARQLeditorDialog::s_sparqlNameCounter = 1;

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string NewEntryText(const std::string& firstGraph) {
    // An empty first graph gets a fixed default graph.
    const std::string graph = firstGraph.empty() ? "http://localhost/mygraph#" : firstGraph;
    return "PREFIX xsd: <http://www.w3.org/2001/XMLSchema#>\nCONSTRUCT {?subj ?pred ?obj}\nFROM <" +
           graph + ">\nWHERE {\n?subj ?pred ?obj\n}";
}

// The line (from 1) of the first NUL character, or 0.
int NulLine(const std::string& text) {
    const size_t at = text.find('\0');
    if (at == std::string::npos)
        return 0;
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

}  // namespace

CSPARQLeditorDialog::CSPARQLeditorDialog(catalog::CSparqlStruct& entry, catalog::Catalog& catalog,
                                         rdf::MessageSink& messages, const std::string& firstGraph,
                                         QWidget* parent)
    : QDialog(parent), m_entry(entry), m_catalog(catalog), m_messages(messages) {
    setObjectName(QStringLiteral("sparqlEditor"));
    setWindowTitle(QStringLiteral("Sparql Editor"));
    auto* layout = new QVBoxLayout(this);

    auto* fields = new QFormLayout;
    m_nameBox = new QLineEdit(this);
    m_nameBox->setObjectName(QStringLiteral("entryName"));
    fields->addRow(QStringLiteral("Name:"), m_nameBox);
    m_commentBox = new CEditNoTabs(this);
    m_commentBox->setObjectName(QStringLiteral("entryComment"));
    // Three lines of the comment's font plus 12 pixels.
    m_commentBox->setFixedHeight(QFontMetrics(m_commentBox->font()).lineSpacing() * 3 + 12);
    fields->addRow(QStringLiteral("Comment:"), m_commentBox);
    layout->addLayout(fields);

    auto* split = new QSplitter(Qt::Vertical, this);
    m_textBox = new CEditNoTabs(split);
    m_textBox->setObjectName(QStringLiteral("sparqlText"));
    m_textBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_textBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // One tab stop of four characters.
    m_textBox->setTabStopDistance(QFontMetricsF(m_textBox->font()).horizontalAdvance(' ') * 4);
    // Parented to the document, which owns it, so no pointer is kept.
    new SparqlHighlighter(m_textBox->document());
    m_messageBox = new QPlainTextEdit(split);
    m_messageBox->setObjectName(QStringLiteral("checkMessage"));
    m_messageBox->setReadOnly(true);
    m_messageBox->setPlaceholderText(
        QStringLiteral("Check (Ctrl+Enter) shows here why a request is refused."));
    split->addWidget(m_textBox);
    split->addWidget(m_messageBox);
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    auto* buttons = new QDialogButtonBox(this);
    m_formButton =
        buttons->addButton(QStringLiteral("Form definition"), QDialogButtonBox::ActionRole);
    m_formButton->setObjectName(QStringLiteral("formDefinitionButton"));
    auto* check = buttons->addButton(QStringLiteral("Check"), QDialogButtonBox::ActionRole);
    check->setObjectName(QStringLiteral("checkButton"));
    check->setToolTip(QStringLiteral("Check the request (Ctrl+Enter)"));
    auto* ok = buttons->addButton(QDialogButtonBox::Ok);
    auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setText(QStringLiteral("Annuler"));
    // Check is the default button: Enter in the name checks rather than closes.
    ok->setAutoDefault(false);
    ok->setDefault(false);
    check->setDefault(true);
    connect(check, &QPushButton::clicked, this, [this] { Check(); });
    connect(m_formButton, &QPushButton::clicked, this, &CSPARQLeditorDialog::OnFormDefinition);
    connect(ok, &QPushButton::clicked, this, &CSPARQLeditorDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CSPARQLeditorDialog::reject);
    layout->addWidget(buttons);
    for (QKeySequence keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] { Check(); });
    }
    // Typing clears the mark of the last error.
    connect(m_textBox, &QPlainTextEdit::textChanged, this, [this] {
        // The selections are reset only when a mark exists, so ordinary typing costs nothing.
        if (!m_textBox->extraSelections().isEmpty())
            m_textBox->setExtraSelections({});
    });

    // The name is written into the entry being edited, which EditCatalogEntry makes a clone.
    if (m_entry.name.empty())
        m_entry.name = "SPARQL_" + std::to_string(s_sparqlNameCounter++);
    m_textBox->setPlainText(
        Q(WithLineFeeds(m_entry.sparql.empty() ? NewEntryText(firstGraph) : m_entry.sparql)));
    m_nameBox->setText(Q(m_entry.name));
    m_commentBox->setPlainText(Q(WithLineFeeds(m_entry.comment)));
    resize(720, 560);
    m_textBox->setFocus();
}

bool CSPARQLeditorDialog::Check() {
    // Kept for accept, so what is stored is exactly the text that passed the check.
    m_text = m_textBox->toPlainText().toStdString();
    MarkErrorLine(m_textBox, 0);
    if (m_text.empty()) {
        // An empty text is reported through the message sink, not the message box.
        m_messages.ShowMessage("Error: empty sparql CONSTRUCT");
        return false;
    }
    if (const int line = NulLine(m_text)) {
        // The checker reads up to a NUL only; the rest would go unchecked.
        m_messageBox->setPlainText(
            QStringLiteral("-- atline %1: a NUL character is not allowed in a request.").arg(line));
        MarkErrorLine(m_textBox, line);
        return false;
    }
    // Every query form: the pane sends SELECT and ASK for a table, CONSTRUCT
    // and DESCRIBE for a drawing. The catalog's prefixes need no declaration.
    sparql::QueryCheckOptions options;
    // As in execution, entries with an empty prefix are skipped and the first namespace of a
    // prefix wins.
    for (const auto& [uri, prefix] : m_catalog.g_globalPrefixes) {
        if (!prefix.empty())
            options.knownPrefixes.emplace(prefix, uri);
    }
    sparql::QueryCheckResult check = sparql::CheckQuery(m_text, options);
    if (!check.accepted) {
        m_messageBox->setPlainText(Q(WithLineFeeds(check.errorText)));
        MarkErrorLine(m_textBox, check.errorLine);
        return false;
    }
    const std::set<std::string>& names = check.formVariables;
    m_messageBox->clear();
    // Merged into the entry at once. EditCatalogEntry copies them back even on Cancel.
    sparql::MergeFormVariables(m_entry.formVars, names);
    return true;
}

void CSPARQLeditorDialog::OnFormDefinition() {
    // Opens only after a passing check that left at least one form variable.
    if (!Check() || m_entry.formVars.empty())
        return;
    CFormDefinition form(m_entry, m_catalog.g_globalPrefixes, m_messages, this);
    form.exec();
    // Only a changed form marks the catalog modified.
    if (form.FormChanged())
        m_catalog.SetCatalogModified();
}

void CSPARQLeditorDialog::accept() {
    if (!Check())
        return;
    const std::string name = m_nameBox->text().toStdString();
    if (name.empty()) {
        m_messages.ShowMessage("Error: empty name");
        return;
    }
    const std::string comment = m_commentBox->toPlainText().toStdString();
    const std::string text = WithLineFeeds(m_text);
    // All three compare line-feed forms, so differing line endings alone do not count as a change.
    m_changed = name != m_entry.name || comment != WithLineFeeds(m_entry.comment) ||
                text != WithLineFeeds(m_entry.sparql);
    m_entry.name = name;
    m_entry.comment = comment;
    m_entry.sparql = text;
    QDialog::accept();
}

bool EditCatalogEntry(QWidget* parent, catalog::Catalog& catalog, catalog::CSparqlStruct& entry,
                      rdf::MessageSink& messages, const std::string& firstGraph) {
    // The editor works on a clone, and the original is untouched until AcceptEditedEntry, apart
    // from its form variables.
    std::unique_ptr<catalog::CSparqlStruct> copy = entry.Clone();
    CSPARQLeditorDialog editor(*copy, catalog, messages, firstGraph, parent);
    const bool accepted = editor.exec() == QDialog::Accepted;
    // Form variables merged by a check stay merged, also on Cancel.
    entry.formVars = copy->formVars;
    if (accepted)
        catalog.AcceptEditedEntry(*copy, entry);
    return accepted;
}

}  // namespace ui
