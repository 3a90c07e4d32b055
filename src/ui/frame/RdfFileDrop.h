#pragma once
// Files dropped on the main window from a file manager: each opens as the
// recent list would open it (RDF files as graphs, other files as catalogs).
#include <QObject>
#include <QString>
#include <functional>

namespace ui {

class RdfFileDrop : public QObject {
public:
    using OpenFile = std::function<void(const QString& path)>;
    // Takes the drops of `target` (the main window).
    RdfFileDrop(QWidget* target, OpenFile open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OpenFile m_open;
};

}  // namespace ui
