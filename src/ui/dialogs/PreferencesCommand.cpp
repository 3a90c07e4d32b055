// Edit > Preferences (in the File menu): the dialog, and the changed settings
// put to work and saved at once.
#include <QDialog>

#include "document/StoreSession.h"
#include "store/ResourceSearch.h"
#include "store/StoreConnection.h"
#include "ui/dialogs/PreferencesDialog.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/OrbApp.h"

namespace ui {

void CMainFrame::OnPreferences() {
    PreferencesDialog dialog(m_app.Settings(), store::LoadSearchSettings(m_app.SettingsStore()),
                             this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The Find pane reads the search settings from the store at each search.
    store::SaveSearchSettings(m_app.SettingsStore(), dialog.SearchValues());
    ApplyPreferences(dialog.Values());
}

void CMainFrame::ApplyPreferences(const store::AppSettings& values) {
    store::AppSettings& settings = m_app.Settings();
    const bool newStore =
        values.storeUrl != settings.storeUrl || values.storeKind != settings.storeKind;
    const bool newNetwork = !(values.internetSettings == settings.internetSettings);
    // The store URL and kind change through the store session alone.
    document::StoreSession& session = m_app.Session();
    const std::string storeUrl = settings.storeUrl;
    const store::StoreKind storeKind = settings.storeKind;
    settings = values;
    settings.storeUrl = storeUrl;
    settings.storeKind = storeKind;
    // The transfer in course finishes with the old settings; the next one uses these.
    if (newNetwork)
        session.Connection().ChangeSettings(values.internetSettings);
    if (newStore)
        session.SetStore(values.storeUrl, values.storeKind, false, !values.storeUrl.empty());
    if (!store::SaveSettings(m_app.SettingsStore(), settings))
        m_app.Messages().ShowError("Preferences",
                                   "The settings could not be saved: they hold for this run "
                                   "only. Check that the settings folder can be written.");
    if (newStore && !settings.storeUrl.empty()) {
        m_recentStores.Add(QString::fromStdString(settings.storeUrl), settings.storeKind);
        m_recentStores.Write(m_app.SettingsStore());
        m_app.SettingsStore().Sync();
    }
}

}  // namespace ui
