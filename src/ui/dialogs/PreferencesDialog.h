#pragma once
// Edit > Preferences: the settings a user may change while Orb runs (store,
// limits, network, search), each with what it does and its default. The dialog edits a copy; the
// caller applies and saves what OK gives back.
#include <QDialog>

#include "store/ResourceSearch.h"
#include "store/Settings.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace ui {

class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    PreferencesDialog(const store::AppSettings& settings, QWidget* parent = nullptr);
    PreferencesDialog(const store::AppSettings& settings, const store::SearchSettings& search,
                      QWidget* parent = nullptr);

    // The settings given, with the dialog's values in place of theirs.
    store::AppSettings Values() const;
    store::SearchSettings SearchValues() const;

public slots:
    // Refuses (and says why) a store URL or proxy that cannot be used.
    void accept() override;

private:
    QWidget* StorePage();
    QWidget* LimitsPage();
    QWidget* NetworkPage();
    QWidget* SearchPage();

    store::AppSettings m_settings;
    store::SearchSettings m_search;
    QComboBox* m_storeKind = nullptr;
    QLineEdit* m_storeUrl = nullptr;
    QSpinBox* m_maxLoadGraphTriples = nullptr;
    QSpinBox* m_maxReplyMegabytes = nullptr;
    QSpinBox* m_timeoutSeconds = nullptr;
    QSpinBox* m_stallSeconds = nullptr;
    QCheckBox* m_checkCertificates = nullptr;
    QRadioButton* m_systemProxy = nullptr;
    QRadioButton* m_namedProxy = nullptr;
    QLineEdit* m_proxy = nullptr;
    QLineEdit* m_proxyBypass = nullptr;
    QLineEdit* m_userAgent = nullptr;
    QPlainTextEdit* m_labelPredicates = nullptr;
    QLabel* m_problem = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

}  // namespace ui
