// The start page of the main window and what its links do: Connect, open an
// RDF file, connect to a recent store, open a recent graph or file.
#include <QMdiArea>

#include "document/StoreSession.h"
#include "store/UrlParts.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/OrbApp.h"
#include "ui/frame/StartPage.h"

namespace ui {

// Loaded before the page is built, because the page's content callback lists these entries.
void CMainFrame::CreateStartPage() {
    m_recentStores.Read(m_app.SettingsStore());
    // The page calls this each time it refreshes, so it shows the session and recent lists as they
    // are at that moment.
    m_startPage = new StartPage(*m_mdi, [this] {
        StartPageContent content;
        const document::StoreSession& session = m_app.Session();
        content.storeUrl = QString::fromStdString(store::StripUrlPassword(session.StoreUrl()));
        content.storeKind = session.Kind();
        content.recentStores = m_recentStores.Entries();
        content.recentDocuments = m_app.RecentFiles().Entries();
        return content;
    });
    // The links run the same registered commands as the ribbon does.
    connect(m_startPage, &StartPage::connectAsked, this, [this] { m_commands->Run(cmd::Connect); });
    connect(m_startPage, &StartPage::openFileAsked, this,
            [this] { m_commands->Run(cmd::OpenRdfFile); });
    // A chosen recent store connects directly, without the Connect command.
    connect(m_startPage, &StartPage::storeChosen, this, [this](const RecentStore& chosen) {
        ConnectTo(chosen.url.toStdString(), chosen.kind);
    });
    connect(m_startPage, &StartPage::documentChosen, this,
            [this](const QString& entry) { m_app.OpenDocumentFile(entry); });
}

void CMainFrame::ConnectTo(const std::string& url, store::StoreKind kind) {
    document::StoreSession& session = m_app.Session();
    session.SetStore(url, kind, true, true);
    // The URL is recorded as the session holds it, together with its kind. The list is written and
    // synced at once, so it already holds this store at the next start.
    m_recentStores.Add(QString::fromStdString(session.StoreUrl()), kind);
    m_recentStores.Write(m_app.SettingsStore());
    m_app.SettingsStore().Sync();
}

}  // namespace ui
