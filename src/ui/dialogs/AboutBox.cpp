/*
 * Builds the rich-text About message and shows it in a modal message box. AboutText assembles a
 * heading with the application version, a line comparing the Qt version the build was compiled
 * against with the one loaded at run time, and an HTML table made from kLibraries. ShowAboutBox
 * puts that text in a QMessageBox with the application icon when there is one, plus an extra
 * button that opens Qt's own About dialog.
 */
#include "ui/dialogs/AboutBox.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

// One table row: three literal C strings, which AboutText reads as UTF-8.
struct Library {
    const char* name;
    const char* use;
    const char* licence;
};

// What the executable links, and the licence each one is used under.
constexpr Library kLibraries[] = {
    {"Qt 6", "window, drawing, SVG", "LGPL-3.0-only"},
    {"libcurl", "HTTP and HTTPS transfers", "curl (MIT-style)"},
    {"OpenSSL", "TLS, through libcurl", "Apache-2.0"},
    {"Expat", "RDF/XML and catalog parsing", "MIT"},
    {"Serd", "Turtle and N-Triples parsing", "ISC"},
    {"Graphviz", "layouts", "EPL-1.0"},
    {"igraph", "layouts", "GPL-2.0-or-later"},
    {"GIFLIB", "GIF export", "MIT"},
    {"Mesa, GLU and freeglut", "the 3D view", "MIT and SGI Free B"},
};

}  // namespace

QString AboutText() {
    const QString version = QCoreApplication::applicationVersion();
    // The version is HTML-escaped because the text is rendered as rich text. An empty version
    // means no application version was set, so the heading reads "(development build)".
    QString text = QStringLiteral("<h3>Orb %1</h3><p>A desktop client for RDF stores.</p>")
                       .arg(version.isEmpty() ? QStringLiteral("(development build)")
                                              : version.toHtmlEscaped());
    // QT_VERSION_STR is fixed when the code is compiled, while qVersion() reports the library
    // actually loaded, so the two differ when the binary runs against another Qt.
    text += QStringLiteral("<p>Built with Qt %1, running on Qt %2.</p>")
                .arg(QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion()));
    text += QStringLiteral("<p>Libraries used:</p><table>");
    for (const Library& library : kLibraries) {
        // The non-breaking spaces pad the middle column so it does not run into its neighbours.
        text += QStringLiteral("<tr><td>%1</td><td>&nbsp;%2&nbsp;</td><td>%3</td></tr>")
                    .arg(QString::fromUtf8(library.name), QString::fromUtf8(library.use),
                         QString::fromUtf8(library.licence));
    }
    text += QStringLiteral("</table><p><a href=\"https://www.tarndb.org/\">www.tarndb.org</a></p>");
    return text;
}

void ShowAboutBox(QWidget* parent) {
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setWindowTitle(QStringLiteral("About Orb"));
    // Rich text is forced so the tags always render instead of depending on Qt's automatic
    // detection.
    box.setTextFormat(Qt::RichText);
    box.setText(AboutText());
    const QIcon icon = QApplication::windowIcon();
    // Without a window icon, no pixmap is set and the box keeps its default look.
    if (!icon.isNull())
        box.setIconPixmap(icon.pixmap(64, 64));
    QPushButton* aboutQt = box.addButton(QStringLiteral("About Qt"), QMessageBox::ActionRole);
    box.addButton(QMessageBox::Close);
    QObject::connect(aboutQt, &QPushButton::clicked, &box,
                     [parent] { QMessageBox::aboutQt(parent); });
    // The box lives on the stack, so the connection to the About Qt button ends when exec returns.
    box.exec();
}

}  // namespace ui
