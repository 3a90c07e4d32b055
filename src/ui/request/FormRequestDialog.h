#pragma once
// The request form: one field per form variable of a request, made for its
// datatype (a drop-down of earlier resources, a two-line text, a check box, a
// number, a date and a time, or a line of text), with Preview SPARQL to see
// the request as it will be sent. The values last accepted for a request
// fill its form again for the rest of the run.
#include <QDialog>
#include <functional>
#include <map>
#include <string>

#include "rdf/PrefixTable.h"
#include "sparql/FormValues.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

namespace catalog {
class CSparqlStruct;
}
namespace rdf {
class MessageSink;
}

namespace ui {

class CFormRequestDialog : public QDialog {
    Q_OBJECT
public:
    CFormRequestDialog(const catalog::CSparqlStruct& request, const rdf::PrefixTable& prefixes,
                       rdf::MessageSink& messages, QWidget* parent = nullptr);

    // After OK: one value per form variable, as it goes into the request.
    const sparql::FormValues& Values() const { return m_values; }

    // Reads every field into m_values; false, with the message shown, when a
    // value is refused (the dialog stays open).
    bool ReadValues();
    // The request's text with the values read in place; false when reading failed.
    bool PreviewText(std::string& text);

    // The fields of one variable (the members its datatype uses are set).
    struct Field {
        std::string datatype;
        QCheckBox* check = nullptr;
        QComboBox* resource = nullptr;
        QPlainTextEdit* multiLine = nullptr;
        QLineEdit* line = nullptr;
        QDateEdit* date = nullptr;
        QTimeEdit* time = nullptr;
    };
    const Field& FieldOf(const std::string& name) const { return m_fields.at(name); }
    QPushButton* PreviewButton() const { return m_preview; }

public slots:
    void accept() override;
    void OnPreview();

protected:
    const catalog::CSparqlStruct& m_request;

private:
    sparql::FormFieldInput InputOf(const Field& field) const;

    const rdf::PrefixTable& m_prefixes;
    rdf::MessageSink& m_messages;
    std::map<std::string, Field> m_fields;
    sparql::FormValues m_values;
    QPushButton* m_preview = nullptr;
};

// The same form opened from the form definition to try it: OK closes it as
// Cancel does, without reading any value.
class CPreviewForm : public CFormRequestDialog {
    Q_OBJECT
public:
    using CFormRequestDialog::CFormRequestDialog;
public slots:
    void accept() override { reject(); }
};

// Shows a preview text in a box titled "Real SPARQL request" (tests replace it).
extern std::function<void(QWidget* parent, const QString& text)> g_showRequestPreview;

}  // namespace ui
