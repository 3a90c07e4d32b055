/*
 * Runs the request pane's current request. The pane builds the text and graphs, the checker tests
 * it with the catalog's prefixes, and known prefixes it lacks get their declarations. SELECT and
 * ASK then go to the store as a background task whose answer or results window appears in the main
 * frame. Any other form opens as a new graph window titled after the request. A double click on an
 * IRI in a results table sends a DESCRIBE for it the same way, and SparqlEntryEditor hands the
 * catalog panel's edits to EditCatalogEntry.
 */
#include "ui/request/RequestExecution.h"

#include <QElapsedTimer>
#include <QStatusBar>
#include <memory>

#include "catalog/Catalog.h"
#include "document/COrbDoc.h"
#include "document/StoreSession.h"
#include "rdf/MessageSink.h"
#include "rdf/UriReference.h"
#include "sparql/QueryCheck.h"
#include "store/ResultsRequest.h"
#include "store/StoreUrls.h"
#include "ui/common/TaskRunner.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/OrbApp.h"
#include "ui/request/RequestPanel.h"
#include "ui/request/SparqlEditorDialog.h"
#include "ui/results/ResultsModel.h"
#include "ui/results/ResultsView.h"

namespace ui {

namespace {

// The catalog's prefixes as the checker takes them: prefix to namespace, the
// first namespace of a prefix winning, as expansion does.
std::map<std::string, std::string> CatalogPrefixes(const rdf::PrefixTable& table) {
    std::map<std::string, std::string> prefixes;
    // The table maps namespace to prefix, so it is turned round here. Rows with an empty prefix
    // are skipped, and emplace keeps the namespace met first in the table's order for a prefix,
    // ignoring later ones.
    for (const auto& [uri, prefix] : table) {
        if (!prefix.empty())
            prefixes.emplace(prefix, uri);
    }
    return prefixes;
}

// Where SELECT and ASK go: an endpoint itself, the bundled store's query service.
std::string ResultsUrl(const CRequestPanel& pane) {
    // Only an endpoint is asked at the pane's URL as it is. Every other kind goes through
    // StoreSparqlUrl, including TarnStore, which Kind gives when no kind is set.
    return pane.Kind() == store::StoreKind::SparqlEndpoint ? pane.StoreUrl()
                                                           : store::StoreSparqlUrl(pane.StoreUrl());
}

void OpenGraphRequest(COrbApp& app, const std::string& url, const std::string& name) {
    // The name as it is now: the pane may show another request by the time
    // the graph has come.
    app.OpenNewDocument(QString::fromStdString(url), [&app, name](CGraphFrame* frame) {
        // No frame means nothing to title, and an empty name leaves the window's own title in
        // place.
        if (!frame || name.empty())
            return;
        frame->Document().SetTitleText("request='" + name + "'");
        // The frame titles are refreshed so the main frame shows the new title at once.
        if (CMainFrame* main = app.MainFrame())
            main->UpdateFrameTitles();
    });
}

// A double click on an IRI of a results table: the resource's neighbourhood,
// as the store describes it, opens as a drawing.
void OpenNeighbourhood(COrbApp& app, const CRequestPanel& pane, const std::string& iri) {
    // The IRI goes between angle brackets unescaped, so one that fails the test only gives a
    // message and nothing is sent.
    if (!rdf::IsPlausibleIri(iri)) {
        app.Messages().ShowMessage("The IRI " + iri + " cannot be put in a request.");
        return;
    }
    const std::string text = "DESCRIBE <" + iri + ">";
    // The graph list is empty: the FROM list plays no part here, and the window is titled after
    // the IRI.
    OpenGraphRequest(app, store::QueryUrl(pane.StoreUrl(), text, {}), iri);
}

void RunResultsRequest(COrbApp& app, CRequestPanel& pane, const StoreRequest& request,
                       const sparql::QueryCheckResult& check) {
    CMainFrame* main = app.MainFrame();
    if (main == nullptr)
        return;
    // Clears the previous ASK answer so it does not stay on show while the new request waits.
    pane.ShowAnswer({});
    // Shared by the work and the finished callbacks, both of which outlive this function's return.
    auto reply = std::make_shared<store::ResultsReply>();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    store::StoreConnection* connection = &app.Session().Connection();
    // The endpoint and the name are read from the pane now, so the task does not depend on what
    // the pane shows later.
    const std::string endpoint = ResultsUrl(pane);
    const std::string name = pane.EntryName();

    LongTask task;
    task.title = QStringLiteral("Execute request");
    task.workingText = QStringLiteral("Waiting for the results of %1")
                           .arg(QString::fromStdString(name.empty() ? "the request" : name));
    task.key = kStoreTaskKey;
    task.owner = main;
    task.work = [reply, connection, endpoint, request,
                 columns = check.columns](TaskProgress& progress) {
        RunWithTransferProgress(*connection, progress, [&] {
            *reply = store::FetchResults(*connection, endpoint, request.text, request.fromGraphs);
        });
        if (reply->ok)
            store::OrderColumns(reply->result, columns);  // here, not on the window's thread
    };
    // `app` and `pane` are captured by reference: both must outlive the task. A cancelled task, or
    // one ending after the main frame has gone, shows nothing.
    task.finished = [&app, &pane, reply, clock, name](const TaskProgress& progress) {
        CMainFrame* main = app.MainFrame();
        if (progress.cancelled || main == nullptr)
            return;
        // Milliseconds to seconds, shown with two decimals: for example, 1234 ms becomes "1.23 s".
        const double seconds = static_cast<double>(clock->elapsed()) / 1000.0;
        if (!reply->ok) {
            // A failed reply without an error text ends silently.
            if (!reply->error.empty())
                app.Messages().ShowMessage(reply->error);
            return;
        }
        // An ASK gives a boolean and no table: the answer appears under the code and in the status
        // bar, and no window opens.
        if (reply->result.isBoolean) {
            const QString answer =
                reply->result.boolean ? QStringLiteral("true") : QStringLiteral("false");
            pane.ShowAnswer(QStringLiteral("ASK: %1").arg(answer));
            main->statusBar()->showMessage(
                QStringLiteral("ASK answered %1 in %2 s").arg(answer).arg(seconds, 0, 'f', 2));
            return;
        }
        // Counted before the result is moved into the model.
        const auto rows = static_cast<qlonglong>(reply->result.rows.size());
        auto* model = new ResultsModel(std::move(reply->result), app.Catalog().g_globalPrefixes);
        auto* view = new ResultsView(model, app.Messages(), [&app, &pane](const std::string& iri) {
            OpenNeighbourhood(app, pane, iri);
        });
        view->setObjectName(QStringLiteral("resultsView"));
        view->setWindowTitle(QString::fromStdString(
            "results='" + (name.empty() ? std::string("request") : name) + "'"));
        main->AddResultsWindow(view);
        // For example, "1 row in 0.50 s" or "3 rows in 1.20 s".
        main->statusBar()->showMessage(QStringLiteral("%1 %2 in %3 s")
                                           .arg(rows)
                                           .arg(rows == 1 ? "row" : "rows")
                                           .arg(seconds, 0, 'f', 2));
    };
    main->Tasks().Start(std::move(task));
}

}  // namespace

bool ExecuteRequest(COrbApp& app, CRequestPanel& pane) {
    StoreRequest request;
    bool refusalShown = false;
    // When the pane showed no reason, as for a cancelled form, a bare "error:\n" message is shown
    // instead.
    if (!pane.BuildRequest(request, &refusalShown)) {
        // A refusal the pane explained is not followed by a second, empty box.
        if (!refusalShown)
            app.Messages().ShowMessage("error:\n");
        return false;
    }
    // Checked before anything is sent, with the catalog's prefixes known: a
    // mistake is named here rather than in the store's own words.
    sparql::QueryCheckOptions options;
    options.knownPrefixes = CatalogPrefixes(app.Catalog().g_globalPrefixes);
    const sparql::QueryCheckResult check = sparql::CheckQuery(request.text, options);
    if (!check.accepted) {
        app.Messages().ShowMessage(check.errorText);
        return false;
    }
    // Only prefixes the check found used, undeclared and known to the catalog are declared, each
    // with its catalog namespace.
    request.text = sparql::WithPrefixDeclarations(request.text, check.undeclaredKnownPrefixes,
                                                  options.knownPrefixes);
    if (check.form == sparql::QueryForm::Select || check.form == sparql::QueryForm::Ask) {
        RunResultsRequest(app, pane, request, check);
        return true;
    }
    // CONSTRUCT, DESCRIBE and any other accepted form go out as the whole request's URL, FROM
    // graphs included.
    OpenGraphRequest(app, ui::BuildQueryUrl(request), pane.EntryName());
    return true;
}

bool SparqlEntryEditor::EditEntry(QWidget* parent, catalog::CSparqlStruct& entry) {
    // With no first-graph source an empty string is passed, and the editor then falls back on its
    // default graph.
    return EditCatalogEntry(parent, m_catalog, entry, m_messages,
                            m_firstGraph ? m_firstGraph() : std::string());
}

}  // namespace ui
