/*
 * A search panel: the text box and graph choice start a store search as a background task, the
 * hits fill a list, and More hits fetches the next page of the same request. The method each store
 * used is remembered by store URL so later searches skip choosing it. A store change forgets those
 * methods and reloads the graph list. Paging and opening a hit both depend on the last successful
 * request, kept in m_last.
 */
#include "ui/search/SearchPanel.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "ui/common/TaskRunner.h"
#include "ui/frame/OrbApp.h"

namespace ui {
namespace {

// Each item keeps its full IRI under this role, while its text shows the shortened form.
constexpr int kIriRole = Qt::UserRole;
// This entry sits at index 0 and means no graph restriction.
const QString kAllGraphs = QStringLiteral("All graphs");

// What one search task hands back to the window's thread.
struct SearchOutcome {
    bool ok = false;
    store::SearchMethod method = store::SearchMethod::Scan;
    std::vector<store::SearchHit> hits;
    std::string error;
};

}  // namespace

CSearchPanel::CSearchPanel(SearchPanelContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    m_box = new QLineEdit(this);
    m_box->setPlaceholderText(QStringLiteral("Find a resource by label or IRI"));
    m_box->setClearButtonEnabled(true);
    m_graph = new QComboBox(this);
    m_graph->addItem(kAllGraphs);
    m_graph->setToolTip(QStringLiteral("The graph to search"));
    m_hits = new QListWidget(this);
    m_hits->setToolTip(QStringLiteral("Enter or a double click opens a drawing around the hit"));
    m_more = new QPushButton(QStringLiteral("More hits"), this);
    m_more->setEnabled(false);
    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_box);
    layout->addWidget(m_graph);
    layout->addWidget(m_hits, 1);
    layout->addWidget(m_more);
    layout->addWidget(m_summary);

    connect(m_box, &QLineEdit::returnPressed, this, [this] { Search(false); });
    connect(m_more, &QPushButton::clicked, this, [this] { Search(true); });
    connect(m_hits, &QListWidget::itemActivated, this, [this] { OpenCurrentHit(); });
}

void CSearchPanel::FocusSearchBox() {
    m_box->setFocus(Qt::ShortcutFocusReason);
    m_box->selectAll();
}

void CSearchPanel::StoreChanged() {
    m_method.clear();
    m_graph->clear();
    m_graph->addItem(kAllGraphs);
    if (m_context.graphs) {
        for (const std::string& name : m_context.graphs())
            m_graph->addItem(QString::fromStdString(name));
    }
}

std::string CSearchPanel::ChosenGraph() const {
    // Index 0 (All graphs) or no selection (-1) gives an empty graph name.
    return m_graph->currentIndex() <= 0 ? std::string() : m_graph->currentText().toStdString();
}

void CSearchPanel::Search(bool more) {
    const store::StoreAddress address = m_context.address();
    if (address.url.empty()) {
        m_context.messages->ShowMessage("Connect to a store first.");
        return;
    }
    const store::SearchSettings settings = m_context.settings();
    // More repeats the last successful request one page further: with a limit of 50 and an offset
    // of 0, the next request starts at offset 50.
    store::SearchRequest request = more ? m_last
                                        : store::SearchRequest{m_box->text().toStdString(),
                                                               ChosenGraph(), settings.pageSize, 0};
    if (more)
        request.offset += request.limit;
    // Nothing malformed goes out: the words and the graph are checked here first.
    std::string refusal;
    // The query is built with Scan only to validate the request; the method actually used is
    // settled inside the task.
    if (!store::SearchQuery(request, store::SearchMethod::Scan, settings, refusal)) {
        m_context.messages->ShowMessage(refusal);
        return;
    }
    const auto known = m_method.find(address.url);
    const bool methodKnown = known != m_method.end();
    const store::SearchMethod method = methodKnown ? known->second : store::SearchMethod::Scan;
    store::StoreConnection* connection = m_context.connection;
    // The outcome is shared by the work and finished callbacks, so it outlives this call; the work
    // lambda copies request, address, settings and method by value.
    auto outcome = std::make_shared<SearchOutcome>();

    LongTask task;
    task.title = QStringLiteral("Find");
    task.workingText = QStringLiteral("Searching for %1").arg(QString::fromStdString(request.text));
    task.key = kStoreTaskKey;
    task.owner = this;
    task.work = [=](TaskProgress& progress) {
        RunWithTransferProgress(*connection, progress, [&] {
            // On the first search against a store the method is chosen inside the task; later
            // searches reuse the remembered one.
            outcome->method =
                methodKnown ? method : store::ChooseSearchMethod(*connection, address, settings);
            outcome->ok = store::SearchStore(*connection, address, request, outcome->method,
                                             settings, outcome->hits, outcome->error);
        });
    };
    task.finished = [this, outcome, request, more, address](const TaskProgress& progress) {
        // A cancelled search changes nothing, not even the remembered method.
        if (progress.cancelled)
            return;
        // The method is remembered even when the search fails, so that store is not probed again;
        // a failure without error text shows no message.
        m_method[address.url] = outcome->method;
        if (!outcome->ok) {
            if (!outcome->error.empty())
                m_context.messages->ShowMessage("The search failed: " + outcome->error);
            return;
        }
        // m_last changes only on success, so More and opening a hit go on using the last request
        // that succeeded.
        m_last = request;
        ShowHits(outcome->hits, more, outcome->method);
    };
    m_context.tasks->Start(std::move(task));
}

void CSearchPanel::ShowHits(const std::vector<store::SearchHit>& hits, bool more,
                            store::SearchMethod method) {
    // A new search replaces the list, while More appends to it.
    if (!more)
        m_hits->clear();
    for (const store::SearchHit& hit : hits) {
        const std::string shortIri = rdf::AbbreviateUri(hit.iri, *m_context.prefixes);
        const std::string type =
            hit.type.empty() ? std::string() : rdf::AbbreviateUri(hit.type, *m_context.prefixes);
        const std::string label = hit.label.empty() ? shortIri : hit.label;
        QString text = QString::fromStdString(label);
        if (!hit.label.empty())
            text += QStringLiteral("  —  ") + QString::fromStdString(shortIri);
        if (!type.empty())
            text += QStringLiteral("  (") + QString::fromStdString(type) + QStringLiteral(")");
        auto* item = new QListWidgetItem(text, m_hits);
        item->setData(kIriRole, QString::fromStdString(hit.iri));
        item->setToolTip(QString::fromStdString(hit.iri));
    }
    // A full page suggests more may follow: 50 hits with a limit of 50 enable More, and 30 do not.
    // The count in the summary is the whole list, not just this page.
    const bool full = static_cast<int>(hits.size()) >= m_last.limit;
    m_more->setEnabled(full);
    const QString summary = QStringLiteral("%1 hits%2 by %3")
                                .arg(m_hits->count())
                                .arg(full ? QStringLiteral(", more may follow") : QString())
                                .arg(QString::fromUtf8(store::SearchMethodLabel(method).data()));
    m_summary->setText(summary);
    if (m_context.showStatus)
        m_context.showStatus(summary);
    // On a new search the first hit becomes current, so it can be opened at once.
    if (!more && m_hits->count() > 0)
        m_hits->setCurrentRow(0);
}

void CSearchPanel::OpenCurrentHit() {
    const QListWidgetItem* item = m_hits->currentItem();
    if (item == nullptr || !m_context.openAround)
        return;
    // The hit opens in the graph of the last successful request, not in the graph now chosen in
    // the box.
    m_context.openAround(item->data(kIriRole).toString().toStdString(), m_last.graph);
}

}  // namespace ui
