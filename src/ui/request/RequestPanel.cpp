/*
 * Builds the request pane and keeps it in step with the catalog entry it shows. m_current points
 * to an entry owned elsewhere: MakeCurrent sets it and the name box, RefreshCode and ShowCode
 * redraw the read-only code box from the entry's GetSparql, and EntryDeleted drops the pointer.
 * BuildRequest reads the code box back, fills in form values through m_askFormValues, applies the
 * store's rule and adds the FROM list when the entry's kind calls for it. The Execute button and
 * the Ctrl+Enter shortcuts trigger the execute action they were given.
 */
#include "ui/request/RequestPanel.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "catalog/CSparqlStruct.h"
#include "rdf/MessageSink.h"
#include "sparql/RuleSetUse.h"
#include "ui/request/FormRequestDialog.h"
#include "ui/request/GraphListBox.h"
#include "ui/request/SparqlHighlighter.h"
#include "ui/request/StoreRequest.h"

namespace ui {

CRequestPanel::CRequestPanel(Context context, QAction* execute, QAction* save, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setObjectName(QStringLiteral("requestPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    m_fromList = new CGraphListBox(this);
    m_fromList->setMaximumHeight(130);
    layout->addWidget(m_fromList);
    layout->addWidget(new QLabel(QStringLiteral("SPARQL prototype:"), this));
    m_nameBox = new QLineEdit(this);
    m_nameBox->setObjectName(QStringLiteral("requestName"));
    // The name comes only from the current entry, never from typing.
    m_nameBox->setReadOnly(true);
    layout->addWidget(m_nameBox);
    // The code box shows the request as it will be sent; Edit beside it opens the editor.
    auto* codeHeader = new QHBoxLayout;
    codeHeader->addWidget(new QLabel(QStringLiteral("SPARQL code (preview):"), this), 1);
    m_editButton = new QPushButton(QStringLiteral("Edit..."), this);
    m_editButton->setObjectName(QStringLiteral("editRequest"));
    connect(m_editButton, &QPushButton::clicked, this, [this] {
        // Does nothing without both a current entry and an editor. Afterwards name and code are
        // read again, since the editor may have changed either.
        if (m_current && m_editEntry) {
            m_editEntry(*m_current);
            RefreshEntry();
        }
    });
    codeHeader->addWidget(m_editButton);
    layout->addLayout(codeHeader);
    m_codeBox = new QPlainTextEdit(this);
    m_codeBox->setObjectName(QStringLiteral("requestCode"));
    m_codeBox->setReadOnly(true);
    m_codeBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Read-only but selectable, so the request can be copied out.
    m_codeBox->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_codeBox->setPlaceholderText(
        QStringLiteral("Double-click a request of the catalog to show it here."));
    m_highlighter = new SparqlHighlighter(m_codeBox->document());
    layout->addWidget(m_codeBox, 1);
    // An ASK's answer, and what became of the last request.
    m_answer = new QLabel(this);
    m_answer->setObjectName(QStringLiteral("requestAnswer"));
    m_answer->setWordWrap(true);
    m_answer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Stays hidden until ShowAnswer gets a non-empty text.
    m_answer->hide();
    layout->addWidget(m_answer);
    // Called before any entry is current, so Edit starts disabled with the "show a request first"
    // tooltip.
    UpdateEditButton();

    // Two rows of two buttons, so the pane can stay narrow and leave room to the drawing.
    auto* buttons = new QGridLayout;
    m_executeButton = new QPushButton(QStringLiteral("Execute request"), this);
    m_executeButton->setObjectName(QStringLiteral("executeRequest"));
    m_executeButton->setToolTip(QStringLiteral("Execute request (Ctrl+Enter)"));
    buttons->addWidget(m_executeButton, 0, 0);
    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    auto* saveButton = new QPushButton(QStringLiteral("Save"), this);
    auto* saveAs = new QPushButton(QStringLiteral("Save As..."), this);
    clear->setEnabled(false);
    saveAs->setEnabled(false);
    buttons->addWidget(clear, 0, 1);
    buttons->addWidget(saveButton, 1, 0);
    buttons->addWidget(saveAs, 1, 1);
    layout->addLayout(buttons);

    if (execute) {
        // The button mirrors the action's enabled state now and on every later change.
        m_executeButton->setEnabled(execute->isEnabled());
        connect(execute, &QAction::changed, m_executeButton,
                [this, execute] { m_executeButton->setEnabled(execute->isEnabled()); });
        connect(m_executeButton, &QPushButton::clicked, execute, &QAction::trigger);
        // Both the main Return key and the keypad Enter.
        for (QKeySequence keys :
             {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
            auto* shortcut = new QShortcut(keys, this);
            // Fires only while the focus is inside the pane.
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, execute, [execute] {
                // The shortcut runs the action only while it is enabled, the same rule the button
                // follows.
                if (execute->isEnabled())
                    execute->trigger();
            });
        }
    }
    // Without a save action the Save button stays disabled.
    if (save)
        connect(saveButton, &QPushButton::clicked, save, &QAction::trigger);
    else
        saveButton->setEnabled(false);

    // Any change to the FROM list redraws the code from the current entry.
    connect(m_fromList, &CGraphListBox::Changed, this, [this] { RefreshCode(); });
    // The default asker shows a modal form built with the context's prefixes and messages, so both
    // must be set before a form entry runs.
    m_askFormValues = [this](const catalog::CSparqlStruct& entry, sparql::FormValues& values) {
        CFormRequestDialog form(entry, *m_context.prefixes, *m_context.messages, this);
        if (form.exec() != QDialog::Accepted)
            return false;
        values = form.Values();
        return true;
    };
}

CRequestPanel::~CRequestPanel() = default;

void CRequestPanel::AddFromGraph(const std::string& graphName) {
    // A duplicate name is ignored, with no signal and no redraw.
    if (m_fromList->Contains(graphName))
        return;
    {
        // Blocked so that AddItem's Changed does not redraw; the single redraw below happens only
        // when an entry is current.
        const QSignalBlocker quiet(m_fromList);
        m_fromList->AddItem(graphName);
    }
    if (MakeCurrent(m_current))
        RefreshCode();
}

void CRequestPanel::SetEditEntry(EditEntry edit) {
    m_editEntry = std::move(edit);
    UpdateEditButton();
}

void CRequestPanel::UpdateEditButton() {
    // A request with a form is changed through its form definition in the catalog.
    const bool full = m_current && m_current->kind == catalog::kFullSparqlKind;
    m_editButton->setEnabled(full && m_editEntry);
    m_editButton->setToolTip(
        !m_current ? QStringLiteral("Show a request first (double-click it in the catalog)")
        : full     ? QStringLiteral("Edit this request in the SPARQL editor")
                   : QStringLiteral("A request with a form is changed from the catalog"));
}

bool CRequestPanel::MakeCurrent(catalog::CSparqlStruct* entry) {
    m_current = entry;
    UpdateEditButton();
    // With no entry, both boxes empty and false tells callers to skip the redraw.
    if (!entry) {
        m_nameBox->clear();
        m_codeBox->clear();
        return false;
    }
    m_nameBox->setText(QString::fromStdString(entry->name));
    return true;
}

void CRequestPanel::ShowEntry(catalog::CSparqlStruct* entry) {
    if (MakeCurrent(entry))
        RefreshCode();
}

void CRequestPanel::LoadRequest(catalog::CSparqlRequest* entry) {
    // A null entry empties the pane but leaves the FROM list as it was.
    if (!MakeCurrent(entry))
        return;
    {
        // The list is replaced silently, and the code is shown once afterwards from the entry.
        const QSignalBlocker quiet(m_fromList);
        m_fromList->Clear();
        for (const std::string& graph : entry->fromGraphs)
            m_fromList->AddItem(graph);
    }
    ShowCode(entry->GetSparql());
}

void CRequestPanel::RefreshCode() {
    if (m_current)
        ShowCode(m_current->GetSparql());
}

void CRequestPanel::RefreshEntry() {
    if (!m_current)
        return;
    m_nameBox->setText(QString::fromStdString(m_current->name));
    RefreshCode();
}

void CRequestPanel::EntryDeleted(const catalog::CSparqlStruct* entry) {
    // Null, or an entry the pane does not show, is ignored.
    if (entry && entry == m_current)
        ShowEntry(nullptr);
}

void CRequestPanel::ShowCode(const std::string& text) {
    const QString shown = QString::fromStdString(WithLineFeeds(text));
    // Text is set only when it differs, because setPlainText resets the cursor and the selection.
    if (m_codeBox->toPlainText() != shown)
        m_codeBox->setPlainText(shown);
}

bool CRequestPanel::HasCode() const {
    return !m_codeBox->document()->isEmpty();
}

std::string CRequestPanel::EntryName() const {
    return m_nameBox->text().toStdString();
}

bool CRequestPanel::BuildQueryUrl(std::string& url, bool* refusalShown) {
    // Cleared first so that on failure `url` holds nothing.
    url.clear();
    StoreRequest request;
    if (!BuildRequest(request, refusalShown))
        return false;
    url = ui::BuildQueryUrl(request);
    return true;
}

void CRequestPanel::ShowAnswer(const QString& text) {
    m_answer->setText(text);
    m_answer->setVisible(!text.isEmpty());
}

bool CRequestPanel::BuildRequest(StoreRequest& request, bool* refusalShown) {
    // Shows the reason, records that it was shown, and gives false for the caller to return.
    const auto refuse = [&](const std::string& reason) {
        m_context.messages->ShowMessage(reason);
        if (refusalShown != nullptr)
            *refusalShown = true;
        return false;
    };
    // Reset up front so a cancelled form, which returns without refuse, leaves it false.
    if (refusalShown != nullptr)
        *refusalShown = false;
    request.storeUrl = StoreUrl();
    // The text is read back from the code box, so what is sent is what the preview shows.
    request.text = WithLineFeeds(m_codeBox->toPlainText().toStdString());
    if (request.text.find('\0') != std::string::npos) {
        // The checker reads a text only up to a NUL: what follows was never checked.
        return refuse("The request holds a NUL character: it is not sent.");
    }
    if (m_current && !m_current->formVars.empty()) {
        sparql::FormValues values;
        // The values are asked on every run; a cancelled form gives false with no message.
        if (!m_askFormValues(*m_current, values))
            return false;
        std::string error;
        if (!sparql::ApplyFormValues(m_current->formVars, request.text, values, &error))
            return refuse(error);
    }
    // Rule sets are refused only when a kind is given and it is an endpoint.
    if (m_context.storeKind && m_context.storeKind() == store::StoreKind::SparqlEndpoint &&
        sparql::UsesRuleSets(request.text))
        return refuse(std::string(sparql::kRuleSetsRefused));
    // A full SPARQL entry names its graphs in its text; a catalog request, or
    // code without an entry, is asked over the FROM list.
    if (!m_current || m_current->kind == catalog::kRequestKind)
        request.fromGraphs = CollectFromGraphs(m_fromList->Items());
    return true;
}

}  // namespace ui
