/*
 * Builds the welcome page that covers an MDI area while the area has no subwindows. The texts come
 * from a callback, and Refresh rebuilds the link lists only when their entries have changed. Each
 * link is "store:N" or "doc:N", where N indexes m_shownStores or m_shownDocuments; clicking one
 * emits storeChosen or documentChosen with that entry. The event filters on the area and its
 * viewport keep the page sized to the area and visible only while the area is empty.
 */
#include "ui/frame/StartPage.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "store/UrlParts.h"

namespace ui {

namespace {

QString KindText(store::StoreKind kind) {
    const std::string_view label = store::StoreKindLabel(kind);
    // The view is not assumed to be null-terminated, so its size is passed explicitly.
    return QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
}

QString Shown(const QString& entry) {
    // The password is stripped, then the text is HTML-escaped, because the labels render rich
    // text.
    return QString::fromStdString(store::StripUrlPassword(entry.toStdString())).toHtmlEscaped();
}

QLabel* Section(const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    // Only the links react to input; clicking one emits linkActivated.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return label;
}

// A titled list of links "store:INDEX", or a line saying there is nothing yet.
QString StoreLinks(const QStringList& texts) {
    QString html = QStringLiteral("<h4>Recent stores</h4>");
    if (texts.isEmpty())
        return html + QStringLiteral("<p><i>None yet</i></p>");
    for (int i = 0; i < texts.size(); ++i)
        html += QStringLiteral("<div><a href=\"store:%1\">%2</a></div>").arg(i).arg(texts[i]);
    return html;
}

}  // namespace

StartPage::StartPage(QMdiArea& area, std::function<StartPageContent()> content)
    : QWidget(&area), m_area(area), m_content(std::move(content)) {
    setObjectName(QStringLiteral("startPage"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    body->setBackgroundRole(QPalette::Base);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(10);

    auto* title = new QLabel(body);
    title->setTextFormat(Qt::RichText);
    title->setText(QStringLiteral("<h2>Welcome to Orb</h2>"));
    const QIcon icon = QApplication::windowIcon();
    auto* heading = new QHBoxLayout;
    if (!icon.isNull()) {
        auto* picture = new QLabel(body);
        picture->setPixmap(icon.pixmap(48, 48));
        heading->addWidget(picture);
    }
    heading->addWidget(title, 1);
    column->addLayout(heading);

    auto* begin = new QLabel(body);
    begin->setObjectName(QStringLiteral("startWhereToBegin"));
    begin->setWordWrap(true);
    begin->setText(QStringLiteral(
        "Where to begin: connect to an RDF store or a SPARQL endpoint. Its graphs are listed in "
        "the Catalogs pane on the left; select one and press Load Graph (Ctrl+L), or open an "
        "RDF file from this computer, to see it drawn here."));
    column->addWidget(begin);
    m_store = Section(QStringLiteral("startStore"), body);
    column->addWidget(m_store);

    auto* connectButton =
        new QCommandLinkButton(QStringLiteral("Connect to a store or endpoint"),
                               QStringLiteral("A TarnDB store, or any SPARQL 1.1 endpoint"), body);
    connectButton->setObjectName(QStringLiteral("startConnect"));
    // The page only emits signals; its owner decides what they do.
    connect(connectButton, &QCommandLinkButton::clicked, this, &StartPage::connectAsked);
    column->addWidget(connectButton);
    auto* openButton = new QCommandLinkButton(
        QStringLiteral("Open an RDF file"),
        QStringLiteral("RDF/XML, Turtle, N-Triples, N-Quads or TriG from this computer"), body);
    openButton->setObjectName(QStringLiteral("startOpenFile"));
    connect(openButton, &QCommandLinkButton::clicked, this, &StartPage::openFileAsked);
    column->addWidget(openButton);

    m_stores = Section(QStringLiteral("startRecentStores"), body);
    m_graphs = Section(QStringLiteral("startRecentGraphs"), body);
    m_files = Section(QStringLiteral("startRecentFiles"), body);
    for (QLabel* list : {m_stores, m_graphs, m_files}) {
        column->addWidget(list);
        connect(list, &QLabel::linkActivated, this, [this](const QString& link) {
            // Example: "doc:3" gives kind "doc" and index 3.
            const qsizetype colon = link.indexOf(QLatin1Char(':'));
            const QString kind = link.left(colon);
            const int index = link.mid(colon + 1).toInt();
            // Indexes are checked against the lists shown at the last refresh, from which the
            // links were built.
            if (kind == QLatin1String("store") && index < m_shownStores.size())
                emit storeChosen(m_shownStores[index]);
            else if (kind == QLatin1String("doc") && index < m_shownDocuments.size())
                emit documentChosen(m_shownDocuments[index]);
        });
    }
    column->addStretch(1);
    body->setMaximumWidth(720);
    scroll->setWidget(body);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // Subwindows are children of the area's viewport, so child events are watched there, while
    // resizes are watched on the area itself.
    m_area.installEventFilter(this);
    m_area.viewport()->installEventFilter(this);
    // Sets the initial visibility for an area that may already hold windows.
    FollowArea();
}

void StartPage::Refresh() {
    // A hidden page is not refreshed; FollowArea refreshes it when it is shown again.
    if (isHidden())
        return;
    const StartPageContent content = m_content();
    m_store->setText(content.storeUrl.isEmpty()
                         ? QStringLiteral("<p>No store yet.</p>")
                         : QStringLiteral("<p>Connected to <b>%1</b> (%2).</p>")
                               .arg(Shown(content.storeUrl), KindText(content.storeKind)));
    QList<RecentStore> stores;
    for (const RecentStore& store : content.recentStores) {
        // The connected store is left out of the recent list. The comparison uses the exact URL
        // strings.
        if (store.url != content.storeUrl)
            stores.push_back(store);
    }
    QStringList storeTexts;
    for (const RecentStore& store : stores)
        storeTexts << QStringLiteral("%1 (%2)").arg(Shown(store.url), KindText(store.kind));
    // Graph links and catalog files in separate lists, each link the index of its entry.
    QStringList graphs, files;
    for (const QString& entry : content.recentDocuments) {
        // Web and file: URLs count as graphs; any other entry, such as a plain path, counts as a
        // file.
        const bool graph = entry.startsWith(QLatin1String("http://")) ||
                           entry.startsWith(QLatin1String("https://")) ||
                           entry.startsWith(QLatin1String("file:"));
        (graph ? graphs : files) << entry;
    }
    const QStringList documents = graphs + files;
    // Nothing is rebuilt when the lists are unchanged. The empty-text test forces the first fill.
    if (stores.size() == m_shownStores.size() && documents == m_shownDocuments &&
        !m_stores->text().isEmpty()) {
        bool same = true;
        for (int i = 0; i < stores.size(); ++i)
            same = same && stores[i].url == m_shownStores[i].url &&
                   stores[i].kind == m_shownStores[i].kind;
        if (same)
            return;
    }
    m_shownStores = stores;
    m_shownDocuments = documents;
    m_stores->setText(StoreLinks(storeTexts));
    // The documents' links count through graphs first, then files.
    QString graphHtml = QStringLiteral("<h4>Recent graphs</h4>");
    QString fileHtml = QStringLiteral("<h4>Recent files</h4>");
    // Example: with two graphs and one file, the file's link is "doc:2".
    for (int i = 0; i < documents.size(); ++i) {
        const QString link =
            QStringLiteral("<div><a href=\"doc:%1\">%2</a></div>").arg(i).arg(Shown(documents[i]));
        (i < graphs.size() ? graphHtml : fileHtml) += link;
    }
    if (graphs.isEmpty())
        graphHtml += QStringLiteral("<p><i>None yet</i></p>");
    if (files.isEmpty())
        fileHtml += QStringLiteral("<p><i>None yet</i></p>");
    m_graphs->setText(graphHtml);
    m_files->setText(fileHtml);
}

bool StartPage::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Resize:
            // Keeps the page covering the whole area.
            if (watched == &m_area)
                setGeometry(m_area.rect());
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            // A graph window came or went: decided once the area has settled.
            if (watched == m_area.viewport())
                QTimer::singleShot(0, this, [this] { FollowArea(); });
            break;
        default:
            break;
    }
    // Events are passed on and never consumed.
    return QWidget::eventFilter(watched, event);
}

void StartPage::FollowArea() {
    const bool empty = m_area.subWindowList().isEmpty();
    setVisible(empty);
    if (empty) {
        setGeometry(m_area.rect());
        // Raised so it sits above the area's other children.
        raise();
        Refresh();
    }
}

}  // namespace ui
