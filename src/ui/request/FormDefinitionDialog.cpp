/*
 * Edits a request's form variables in a three-column grid and writes them back into the request,
 * which it holds by reference. The constructor builds one row per variable from FormGridRows. Rows
 * reads the grid back, and ApplyGrid passes those rows to ApplyFormGrid, then copies the resulting
 * labels into the grid. Form Preview applies the grid before opening a preview form, and accept
 * applies it once more. Any application that changed the form, including one made by a preview,
 * makes the dialog end Accepted.
 */
#include "ui/request/FormDefinitionDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "catalog/CSparqlStruct.h"
#include "ui/request/FormRequestDialog.h"

namespace ui {

namespace {

enum Column { kVariable = 0, kLabel = 1, kDatatype = 2 };

// The empty datatype is a resource, and is shown so.
QString Shown(const std::string& datatype) {
    return QString::fromStdString(sparql::KindName(datatype));
}
// Reverses Shown: surrounding spaces are trimmed, so " resource " also becomes the empty datatype,
// and any other text is kept as typed.
std::string Stored(const QString& shown) {
    const std::string text = shown.trimmed().toStdString();
    return text == "resource" ? std::string() : text;
}

}  // namespace

CFormDefinition::CFormDefinition(catalog::CSparqlStruct& request, const rdf::PrefixTable& prefixes,
                                 rdf::MessageSink& messages, QWidget* parent)
    : QDialog(parent), m_request(request), m_prefixes(prefixes), m_messages(messages) {
    setObjectName(QStringLiteral("formDefinition"));
    setWindowTitle(QStringLiteral("FORM definition"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QString::fromStdString("Form of \"" + request.name +
                                                    "\": the label and datatype of each variable."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    const std::vector<sparql::FormGridRow> rows = sparql::FormGridRows(request.formVars);
    m_grid = new QTableWidget(static_cast<int>(rows.size()), 3, this);
    m_grid->setObjectName(QStringLiteral("formGrid"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Variable"), QStringLiteral("Label"), QStringLiteral("datatype")});
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const sparql::FormGridRow& values = rows[static_cast<size_t>(row)];
        auto* name = new QTableWidgetItem(QString::fromStdString(values.name));
        // There is no editable flag, so the variable's name stays fixed, while the label cell
        // takes all edit triggers.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grid->setItem(row, kVariable, name);
        m_grid->setItem(row, kLabel, new QTableWidgetItem(QString::fromStdString(values.label)));
        // The choices in byte order; a datatype of one's own may be typed.
        auto* combo = new QComboBox(m_grid);
        combo->setEditable(true);
        // NoInsert keeps a typed datatype from being added to the drop-down list, while
        // currentText still returns it when Rows reads the grid.
        combo->setInsertPolicy(QComboBox::NoInsert);
        for (const std::string& choice : sparql::s_datatypeChoices)
            combo->addItem(Shown(choice));
        combo->setCurrentText(Shown(values.datatype));
        m_grid->setCellWidget(row, kDatatype, combo);
    }
    // Variable and datatype a quarter each, the label half of the width.
    m_grid->horizontalHeader()->setSectionResizeMode(kVariable, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(kLabel, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(kDatatype, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    layout->addWidget(m_grid, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_preview = buttons->addButton(QStringLiteral("Form Preview"), QDialogButtonBox::ActionRole);
    m_preview->setObjectName(QStringLiteral("formPreview"));
    // Not auto-default, so it never becomes the default button and Enter keeps going to OK.
    m_preview->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFormDefinition::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFormDefinition::reject);
    connect(m_preview, &QPushButton::clicked, this, &CFormDefinition::OnFormPreview);
    layout->addWidget(buttons);
    // The height grows by 30 pixels per row from 180, so four variables give 640 by 300.
    resize(640, 180 + 30 * static_cast<int>(rows.size()));
}

QComboBox* CFormDefinition::DatatypeCombo(int row) const {
    return qobject_cast<QComboBox*>(m_grid->cellWidget(row, kDatatype));
}

std::vector<sparql::FormGridRow> CFormDefinition::Rows() const {
    std::vector<sparql::FormGridRow> rows;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        sparql::FormGridRow values;
        // Each cell is read only if it is present; a missing item or combo leaves that field at
        // its default.
        if (const QTableWidgetItem* name = m_grid->item(row, kVariable))
            values.name = name->text().toStdString();
        if (const QTableWidgetItem* label = m_grid->item(row, kLabel))
            values.label = label->text().toStdString();
        if (const QComboBox* combo = DatatypeCombo(row))
            values.datatype = Stored(combo->currentText());
        rows.push_back(std::move(values));
    }
    return rows;
}

bool CFormDefinition::ApplyGrid() {
    const bool changed = sparql::ApplyFormGrid(m_request.formVars, Rows());
    // The flag is sticky: once any application has changed the form, a later one that changes
    // nothing does not clear it.
    m_changed = m_changed || changed;
    // Labels given by default show in the grid.
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        // Reads the form after ApplyFormGrid, so a label it filled in by default replaces an empty
        // cell; a name not found in the form leaves its label cell as it is.
        const std::string name = m_grid->item(row, kVariable)->text().toStdString();
        if (auto it = m_request.formVars.find(name); it != m_request.formVars.end())
            m_grid->item(row, kLabel)->setText(QString::fromStdString(it->second.label));
    }
    return changed;
}

void CFormDefinition::accept() {
    ApplyGrid();
    // A change made before by Form Preview counts too, so it is saved.
    if (m_changed)
        QDialog::accept();
    else
        reject();
}

// Applying first makes the preview show the grid as edited; that change stays in the request even
// if this dialog is cancelled afterwards, since Cancel does not undo it.
void CFormDefinition::OnFormPreview() {
    ApplyGrid();
    CPreviewForm preview(m_request, m_prefixes, m_messages, this);
    preview.exec();
}

}  // namespace ui
