/*
 * Builds a four-tab settings form from copies of AppSettings and SearchSettings. Each control is
 * added through AddSetting together with a help line. Values and SearchValues read the controls
 * back over those copies, so fields without a control carry through unchanged. accept checks the
 * store URL, the named proxy and the label predicates. It shows the first problem in a red label
 * and stays open. Restore Defaults resets every control except those on the store page from
 * default-constructed settings.
 */
#include "ui/dialogs/PreferencesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "document/DrawingPrefixes.h"
#include "rdf/PrefixTable.h"
#include "sparql/IsUrl.h"
#include "store/Neighbourhood.h"
#include "store/UrlParts.h"

namespace ui {

namespace {

// The order matches the combo entries: index 0 is TarnStore and index 1 is SparqlEndpoint.
// StorePage and Values both rely on it.
const store::StoreKind kKinds[] = {store::StoreKind::TarnStore, store::StoreKind::SparqlEndpoint};

QString Text(std::string_view text) {
    // A string_view need not end in a null character, so the size is passed explicitly.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A setting's control with, under it, what it does and its default.
void AddSetting(QFormLayout* form, const QString& label, QWidget* control, const QString& meaning) {
    // The box is parented to the widget that owns the form.
    auto* box = new QWidget(form->parentWidget());
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(2);
    column->addWidget(control);
    auto* help = new QLabel(meaning, box);
    help->setWordWrap(true);
    // The help label's name comes from the control's, so "storeUrl" gets "storeUrlHelp".
    help->setObjectName(control->objectName() + QStringLiteral("Help"));
    QFont small = help->font();
    // The help text is drawn at 90% of the normal point size.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    help->setFont(small);
    // The placeholder role gives the help a dimmed colour that follows the palette.
    help->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(help);
    // The same text doubles as the control's tooltip.
    control->setToolTip(meaning);
    form->addRow(label, box);
}

QSpinBox* NumberBox(const char* name, int maximum, int value, const QString& suffix,
                    QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    // Zero is the lowest value, and the special value text shows it as "no limit".
    spin->setRange(0, maximum);
    // Stored values outside the range are shown clamped, so -5 appears as 0 ("no limit"). The
    // clamped value is what Values later reads back, so OK saves it.
    spin->setValue(std::clamp(value, 0, maximum));
    spin->setSuffix(suffix);
    spin->setGroupSeparatorShown(true);
    spin->setSpecialValueText(QStringLiteral("no limit"));
    return spin;
}

// One IRI a line, written whole, between < and >, or with a well-known prefix.
std::vector<std::string> PredicatesIn(const QString& text) {
    std::vector<std::string> predicates;
    // Each word store::SearchWords yields from the text becomes one predicate.
    for (std::string word : store::SearchWords(text.toStdString())) {
        if (word.size() > 2 && word.front() == '<' && word.back() == '>')
            word = word.substr(1, word.size() - 2);
        else
            word = rdf::ExpandPrefixedName(word, document::WellKnownPrefixes());
        predicates.push_back(std::move(word));
    }
    return predicates;
}

QString Lines(const std::vector<std::string>& words) {
    QStringList lines;
    for (const std::string& word : words)
        lines << Text(word);
    // One entry a line, the same layout the label predicates box is parsed with.
    return lines.join(QLatin1Char('\n'));
}

QFormLayout* FormOn(QWidget* page) {
    auto* form = new QFormLayout(page);
    // Fields stretch to the form's width, and label and field always share a row.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    return form;
}

}  // namespace

PreferencesDialog::PreferencesDialog(const store::AppSettings& settings, QWidget* parent)
    : PreferencesDialog(settings, store::SearchSettings{}, parent) {}

PreferencesDialog::PreferencesDialog(const store::AppSettings& settings,
                                     const store::SearchSettings& search, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_search(search) {
    setObjectName(QStringLiteral("preferencesDialog"));
    setWindowTitle(QStringLiteral("Preferences"));
    auto* tabs = new QTabWidget(this);
    // The page builders create every control that the Restore Defaults handler and Values use, so
    // they must run in the constructor.
    tabs->addTab(StorePage(), QStringLiteral("Store"));
    tabs->addTab(LimitsPage(), QStringLiteral("Limits"));
    tabs->addTab(NetworkPage(), QStringLiteral("Network"));
    tabs->addTab(SearchPage(), QStringLiteral("Search"));

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("preferencesProblem"));
    m_problem->setWordWrap(true);
    // A red that stays readable on the dark looks' backgrounds too.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    m_problem->setStyleSheet(dark ? QStringLiteral("color: #ff8a80")
                                  : QStringLiteral("color: #b00020"));
    m_problem->hide();
    m_buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    // accept is virtual, so this connection reaches the override that validates the form.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Restore Defaults puts back the default of every setting but the store.
    connect(m_buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            [this] {
                // Default-constructed settings supply every default value.
                const store::InternetSettings internet;
                const store::AppSettings app;
                m_maxLoadGraphTriples->setValue(app.maxLoadGraphTriples);
                m_maxReplyMegabytes->setValue(internet.maxReplyMegabytes);
                m_timeoutSeconds->setValue(internet.timeoutSeconds);
                m_stallSeconds->setValue(internet.stallSeconds);
                m_checkCertificates->setChecked(!internet.tlsInsecure);
                // A useProxy of 0 means the system's proxy settings.
                m_systemProxy->setChecked(internet.useProxy == 0);
                m_proxy->setText(QString());
                m_proxyBypass->setText(QString());
                m_userAgent->setText(Text(internet.userAgent));
                // The store kind and URL are left as they are.
                m_labelPredicates->setPlainText(Lines(store::DefaultLabelPredicates()));
            });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(m_problem);
    layout->addWidget(m_buttons);
    setMinimumWidth(560);
}

QWidget* PreferencesDialog::StorePage() {
    auto* page = new QWidget(this);
    QFormLayout* form = FormOn(page);
    m_storeKind = new QComboBox(page);
    m_storeKind->setObjectName(QStringLiteral("storeKind"));
    for (store::StoreKind kind : kKinds)
        m_storeKind->addItem(Text(store::StoreKindLabel(kind)));
    // Any kind other than SparqlEndpoint selects index 0.
    m_storeKind->setCurrentIndex(m_settings.storeKind == store::StoreKind::SparqlEndpoint ? 1 : 0);
    AddSetting(form, QStringLiteral("Kind of store:"), m_storeKind,
               QStringLiteral("How Orb speaks to the store: the TarnDB store's own requests, or "
                              "standard SPARQL 1.1 requests that any endpoint answers. "
                              "Default: TarnDB store."));
    m_storeUrl = new QLineEdit(page);
    m_storeUrl->setObjectName(QStringLiteral("storeUrl"));
    // A password typed at Connect stays in memory only: it is never shown.
    m_storeUrl->setText(Text(store::StripUrlPassword(m_settings.storeUrl)));
    m_storeUrl->setPlaceholderText(QStringLiteral("http://host:port/store"));
    AddSetting(form, QStringLiteral("Store URL:"), m_storeUrl,
               QStringLiteral("The store or endpoint whose graphs the Catalogs pane lists; "
                              "changing it lists the new store's graphs. Default: none "
                              "(Orb asks at the first start)."));
    return page;
}

QWidget* PreferencesDialog::LimitsPage() {
    auto* page = new QWidget(this);
    QFormLayout* form = FormOn(page);
    const store::InternetSettings& internet = m_settings.internetSettings;
    m_maxLoadGraphTriples =
        NumberBox("maxLoadGraphTriples", 1000000000, m_settings.maxLoadGraphTriples,
                  QStringLiteral(" triples"), page);
    // Here a value of 0 reads "always ask" instead of "no limit".
    m_maxLoadGraphTriples->setSpecialValueText(QStringLiteral("always ask"));
    AddSetting(form, QStringLiteral("Ask before opening graphs over:"), m_maxLoadGraphTriples,
               QStringLiteral("Load Graph asks before it opens a graph with more triples than "
                              "this (big drawings take long to lay out). Default: 10,000."));
    m_maxReplyMegabytes = NumberBox("maxReplyMegabytes", 1048576, internet.maxReplyMegabytes,
                                    QStringLiteral(" MB"), page);
    AddSetting(form, QStringLiteral("Largest reply:"), m_maxReplyMegabytes,
               QStringLiteral("A reply longer than this stops its load, so a huge answer cannot "
                              "fill the memory. 0: no limit. Default: 1024 MB."));
    m_timeoutSeconds =
        NumberBox("timeoutSeconds", 1000000, internet.timeoutSeconds, QStringLiteral(" s"), page);
    AddSetting(form, QStringLiteral("Time limit of a transfer:"), m_timeoutSeconds,
               QStringLiteral("A transfer still running after this long is stopped (a whole "
                              "graph of a million triples arrives in about a minute). 0: no "
                              "limit. Default: 600 s."));
    m_stallSeconds =
        NumberBox("stallSeconds", 1000000, internet.stallSeconds, QStringLiteral(" s"), page);
    AddSetting(form, QStringLiteral("Give up on a stalled store after:"), m_stallSeconds,
               QStringLiteral("A transfer that receives less than %1 bytes a second for this "
                              "long is stopped. 0: only a store silent for two minutes is given "
                              "up. Default: 60 s.")
                   .arg(store::kStallBytesPerSecond));
    return page;
}

QWidget* PreferencesDialog::NetworkPage() {
    auto* page = new QWidget(this);
    QFormLayout* form = FormOn(page);
    const store::InternetSettings& internet = m_settings.internetSettings;
    m_checkCertificates =
        new QCheckBox(QStringLiteral("Check the certificates of https servers"), page);
    m_checkCertificates->setObjectName(QStringLiteral("checkCertificates"));
    m_checkCertificates->setChecked(!internet.tlsInsecure);
    AddSetting(form, QStringLiteral("TLS:"), m_checkCertificates,
               QStringLiteral("Turn this off only for a store whose self-signed certificate you "
                              "trust: without the check anyone on the way can read and change "
                              "what Orb receives. Default: on."));

    auto* proxyBox = new QWidget(page);
    proxyBox->setObjectName(QStringLiteral("proxy"));
    auto* proxyLayout = new QVBoxLayout(proxyBox);
    proxyLayout->setContentsMargins(0, 0, 0, 0);
    m_systemProxy = new QRadioButton(
        QStringLiteral("The system's settings (http_proxy, https_proxy, no_proxy)"), proxyBox);
    m_systemProxy->setObjectName(QStringLiteral("systemProxy"));
    m_namedProxy = new QRadioButton(QStringLiteral("This proxy:"), proxyBox);
    m_namedProxy->setObjectName(QStringLiteral("namedProxy"));
    m_proxy = new QLineEdit(proxyBox);
    m_proxy->setObjectName(QStringLiteral("proxyHost"));
    m_proxy->setPlaceholderText(QStringLiteral("host:port"));
    m_proxyBypass = new QLineEdit(proxyBox);
    m_proxyBypass->setObjectName(QStringLiteral("proxyBypass"));
    m_proxyBypass->setPlaceholderText(QStringLiteral("not for: localhost;*.lan"));
    // Any nonzero useProxy selects the named proxy.
    const bool named = internet.useProxy != 0;
    (named ? m_namedProxy : m_systemProxy)->setChecked(true);
    if (named) {
        // The fields are filled only when a named proxy is in use, and otherwise start empty.
        m_proxy->setText(Text(internet.proxyUser));
        m_proxyBypass->setText(Text(internet.proxyPasswd));
    }
    proxyLayout->addWidget(m_systemProxy);
    proxyLayout->addWidget(m_namedProxy);
    auto* proxyFields = new QHBoxLayout;
    proxyFields->setContentsMargins(20, 0, 0, 0);
    proxyFields->addWidget(m_proxy, 1);
    proxyFields->addWidget(m_proxyBypass, 1);
    proxyLayout->addLayout(proxyFields);
    // The two radio buttons share a parent and are exclusive, so toggling either one toggles
    // m_namedProxy. The call right after the connection sets the initial enabled state.
    const auto follow = [this] {
        m_proxy->setEnabled(m_namedProxy->isChecked());
        m_proxyBypass->setEnabled(m_namedProxy->isChecked());
    };
    connect(m_namedProxy, &QRadioButton::toggled, this, follow);
    follow();
    AddSetting(form, QStringLiteral("Proxy:"), proxyBox,
               QStringLiteral("Where requests go: the system's proxy variables, or a proxy "
                              "named here with the hosts it is not used for. Default: the "
                              "system's settings."));

    m_userAgent = new QLineEdit(Text(internet.userAgent), page);
    m_userAgent->setObjectName(QStringLiteral("userAgent"));
    AddSetting(form, QStringLiteral("User agent:"), m_userAgent,
               QStringLiteral("How Orb names itself to servers. Default: Mozilla/4.0."));
    return page;
}

QWidget* PreferencesDialog::SearchPage() {
    auto* page = new QWidget(this);
    QFormLayout* form = FormOn(page);
    m_labelPredicates = new QPlainTextEdit(Lines(m_search.labelPredicates), page);
    m_labelPredicates->setObjectName(QStringLiteral("searchLabelPredicates"));
    m_labelPredicates->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_labelPredicates->setTabChangesFocus(true);
    QStringList shortNames;
    // These short names serve only as the help text's list of defaults.
    for (const char* name :
         {"rdfs:label", "skos:prefLabel", "foaf:name", "dcterms:title", "dc:title", "schema:name"})
        shortNames << QLatin1String(name);
    AddSetting(form, QStringLiteral("Label predicates:"), m_labelPredicates,
               QStringLiteral("The Find pane and orb search look for the words typed in the "
                              "values of these predicates: one IRI a line, whole or with a "
                              "well-known prefix (rdfs:label). Empty: the default. Default: %1.")
                   .arg(shortNames.join(QStringLiteral(", "))));
    return page;
}

store::SearchSettings PreferencesDialog::SearchValues() const {
    store::SearchSettings values = m_search;
    std::vector<std::string> predicates = PredicatesIn(m_labelPredicates->toPlainText());
    // An empty or blank box falls back to the default predicates.
    values.labelPredicates =
        predicates.empty() ? store::DefaultLabelPredicates() : std::move(predicates);
    return values;
}

store::AppSettings PreferencesDialog::Values() const {
    store::AppSettings values = m_settings;
    // Any index other than 1, including -1, maps to TarnStore.
    values.storeKind = kKinds[m_storeKind->currentIndex() == 1 ? 1 : 0];
    const std::string url = m_storeUrl->text().trimmed().toStdString();
    // The URL as shown, unchanged, keeps the password it had in memory.
    if (url != store::StripUrlPassword(m_settings.storeUrl)) {
        values.storeUrl = url;
        store::NormalizeStoreUrl(values.storeUrl);
    }
    values.maxLoadGraphTriples = m_maxLoadGraphTriples->value();
    store::InternetSettings& internet = values.internetSettings;
    internet.maxReplyMegabytes = m_maxReplyMegabytes->value();
    internet.timeoutSeconds = m_timeoutSeconds->value();
    internet.stallSeconds = m_stallSeconds->value();
    internet.tlsInsecure = !m_checkCertificates->isChecked();
    internet.useProxy = m_namedProxy->isChecked() ? 1 : 0;
    // With the system proxy, both proxy strings are cleared.
    internet.proxyUser = internet.useProxy ? m_proxy->text().trimmed().toStdString() : "";
    internet.proxyPasswd = internet.useProxy ? m_proxyBypass->text().trimmed().toStdString() : "";
    const QString agent = m_userAgent->text().trimmed();
    // A blank user agent falls back to the default-constructed one.
    internet.userAgent =
        agent.isEmpty() ? store::InternetSettings{}.userAgent : agent.toStdString();
    return values;
}

void PreferencesDialog::accept() {
    QString problem;
    const std::string url = m_storeUrl->text().trimmed().toStdString();
    // An empty URL is allowed; only non-empty text must pass the URL test.
    if (!url.empty() && !sparql::IsUrl(url))
        problem = QStringLiteral("The store URL must be an http or https address.");
    else if (m_namedProxy->isChecked() && m_proxy->text().trimmed().isEmpty())
        problem = QStringLiteral("Name the proxy (host:port), or use the system's settings.");
    // The loop only records the first predicate that fails, and only when no earlier problem was
    // found.
    for (const std::string& predicate : PredicatesIn(m_labelPredicates->toPlainText())) {
        if (problem.isEmpty() && !store::IsRequestableIri(predicate))
            problem = QStringLiteral(
                          "The label predicate %1 is not an IRI (write it whole, "
                          "such as http://www.w3.org/2000/01/rdf-schema#label, or "
                          "with a well-known prefix, such as rdfs:label).")
                          .arg(Text(predicate));
    }
    // The dialog stays open with the message shown.
    if (!problem.isEmpty()) {
        m_problem->setText(problem);
        m_problem->show();
        return;
    }
    QDialog::accept();
}

}  // namespace ui
