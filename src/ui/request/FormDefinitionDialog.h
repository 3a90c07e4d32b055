#pragma once
// The form definition: a grid with one row per form variable of a request
// (its name, the label the form shows, its datatype) and Form Preview, which
// shows the request form as it will look.
#include <QDialog>
#include <vector>

#include "rdf/PrefixTable.h"
#include "sparql/FormDefinition.h"

class QComboBox;
class QPushButton;
class QTableWidget;

namespace catalog {
class CSparqlStruct;
}
namespace rdf {
class MessageSink;
}

namespace ui {

class CFormDefinition : public QDialog {
    Q_OBJECT
public:
    CFormDefinition(catalog::CSparqlStruct& request, const rdf::PrefixTable& prefixes,
                    rdf::MessageSink& messages, QWidget* parent = nullptr);

    // The rows as edited (datatype "resource" read as the empty datatype).
    std::vector<sparql::FormGridRow> Rows() const;
    // Applies the rows to the request; true when its form changed.
    bool ApplyGrid();
    // Whether this dialog changed the request's form, by OK or by a preview.
    bool FormChanged() const { return m_changed; }

    QTableWidget* Grid() const { return m_grid; }
    QComboBox* DatatypeCombo(int row) const;
    QPushButton* PreviewButton() const { return m_preview; }

public slots:
    // Closes with Accepted only when the form changed.
    void accept() override;
    void OnFormPreview();

private:
    catalog::CSparqlStruct& m_request;
    const rdf::PrefixTable& m_prefixes;
    rdf::MessageSink& m_messages;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_preview = nullptr;
    bool m_changed = false;
};

}  // namespace ui
