// The request form and the form definition: the fields made for each
// datatype and the values read from them, refused values, the preview, the
// values kept for the next run of a request, and the definition grid.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

#include "catalog/CSparqlStruct.h"
#include "rdf/MessageSink.h"
#include "rdf/PrefixTable.h"
#include "sparql/FormDefinition.h"
#include "ui/request/FormDefinitionDialog.h"
#include "ui/request/FormRequestDialog.h"

using namespace ui;

namespace {

catalog::CSparqlRequest Request(std::string name, std::string sparql,
                                sparql::FormVariables formVars) {
    catalog::CSparqlRequest request;
    request.name = std::move(name);
    request.sparql = std::move(sparql);
    request.formVars = std::move(formVars);
    return request;
}

catalog::CSparqlRequest EveryDatatype(const std::string& name) {
    catalog::CSparqlRequest request;
    request.name = name;
    request.comment = "All the kinds of field.";
    request.sparql =
        "CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o . ?s <http://x/r> $res ; <http://x/s> $str ;"
        " <http://x/b> $flag ; <http://x/i> $int ; <http://x/d> $dbl ; <http://x/m> $dec ;"
        " <http://x/t> $when ; <http://x/c> $own }";
    request.formVars = {
        {"res", {"A resource", ""}},         {"str", {"A string", "xsd:string"}},
        {"flag", {"A flag", "xsd:boolean"}}, {"int", {"", "xsd:integer"}},
        {"dbl", {"A double", "xsd:double"}}, {"dec", {"A decimal", "xsd:decimal"}},
        {"when", {"When", "xsd:dateTime"}},  {"own", {"Own", "http://x/type"}},
    };
    return request;
}

// The dialogs keep a reference to the prefix table: one for the whole run.
const rdf::PrefixTable prefixes = {{"http://x/ns#", "ex"}};

}  // namespace

class FormDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void fieldsPerDatatype();
    void valuesReadFromTheFields();
    void resourceThatIsNoUrlKeepsTheFormOpen();
    void previewShowsTheRequestAsSent();
    void valuesAreKeptForTheNextRun();
    void noCommentNoCommentBox();
    void previewFormOkIsCancel();
    void definitionGridRowsAndChoices();
    void definitionOkWithoutChangeIsCancel();
    void definitionGivesDefaultLabelsAndKeepsPreviewChanges();
};

void FormDialogsTest::fieldsPerDatatype() {
    const catalog::CSparqlRequest request = EveryDatatype("fields");
    rdf::RecordingMessageSink messages;
    sparql::s_resourceHistory.insert("http://x/earlier");
    CFormRequestDialog form(request, prefixes, messages);
    QCOMPARE(form.windowTitle(), QStringLiteral("fields"));
    auto* comment = form.findChild<QLabel*>(QStringLiteral("formComment"));
    QVERIFY(comment);
    QCOMPARE(comment->text(), QStringLiteral("All the kinds of field."));

    const auto& res = form.FieldOf("res");
    QVERIFY(res.resource && res.resource->isEditable());
    QVERIFY(res.resource->findText(QStringLiteral("http://x/earlier")) >= 0);
    QVERIFY(form.FieldOf("str").multiLine);
    QVERIFY(form.FieldOf("flag").check);
    QCOMPARE(form.FieldOf("flag").check->text(), QStringLiteral("A flag"));
    QCOMPARE(form.FieldOf("int").line->text(), QStringLiteral("0"));
    QCOMPARE(form.FieldOf("dbl").line->text(), QStringLiteral("0.0"));
    QCOMPARE(form.FieldOf("dec").line->text(), QStringLiteral("0.0"));
    QVERIFY(form.FieldOf("when").date && form.FieldOf("when").time);
    QVERIFY(form.FieldOf("own").line);
    QCOMPARE(form.FieldOf("own").line->text(), QString());

    // Group titles name the variable and its kind; an empty label gets the default one.
    QStringList titles;
    for (auto* group : form.findChildren<QGroupBox*>())
        titles << group->title();
    QVERIFY(titles.contains(QStringLiteral("res (a resource)")));
    QVERIFY(titles.contains(QStringLiteral("int (a xsd:integer)")));
    QStringList labels;
    for (auto* label : form.findChildren<QLabel*>())
        labels << label->text();
    QVERIFY(labels.contains(QStringLiteral("value of 'int' (a xsd:integer)")));
}

void FormDialogsTest::valuesReadFromTheFields() {
    const catalog::CSparqlRequest request = EveryDatatype("values");
    rdf::RecordingMessageSink messages;
    CFormRequestDialog form(request, prefixes, messages);
    form.FieldOf("res").resource->setEditText(QStringLiteral("ex:Person"));
    form.FieldOf("str").multiLine->setPlainText(QStringLiteral("two\nlines"));
    form.FieldOf("flag").check->setChecked(true);
    form.FieldOf("int").line->clear();
    form.FieldOf("dbl").line->setText(QStringLiteral("2.5e3"));
    form.FieldOf("dec").line->setText(QString());
    form.FieldOf("when").date->setDate(QDate(2011, 3, 2));
    form.FieldOf("when").time->setTime(QTime(14, 5, 9));
    form.FieldOf("own").line->setText(QStringLiteral("abc"));
    QVERIFY(form.ReadValues());
    const sparql::FormValues& values = form.Values();
    QCOMPARE(values.at("res"), std::string("http://x/ns#Person"));
    QCOMPARE(values.at("str"), std::string("two\nlines"));
    QCOMPARE(values.at("flag"), std::string("true"));
    QCOMPARE(values.at("int"), std::string("0"));
    QCOMPARE(values.at("dbl"), std::string("2.5e3"));
    QCOMPARE(values.at("dec"), std::string("0.0"));
    // Local time, written in UTC.
    const QDateTime utc = QDateTime(QDate(2011, 3, 2), QTime(14, 5, 9)).toUTC();
    QCOMPARE(values.at("when"),
             utc.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")).toStdString());
    QCOMPARE(values.at("own"), std::string("abc"));
    QVERIFY(messages.entries.empty());
    QVERIFY(sparql::s_resourceHistory.count("http://x/ns#Person"));
}

void FormDialogsTest::resourceThatIsNoUrlKeepsTheFormOpen() {
    const catalog::CSparqlRequest request = EveryDatatype("bad");
    rdf::RecordingMessageSink messages;
    CFormRequestDialog form(request, prefixes, messages);
    form.show();
    form.FieldOf("res").resource->setEditText(QStringLiteral("not a url"));
    form.accept();
    QVERIFY(form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QCOMPARE(messages.Texts(), std::vector<std::string>{"Bad URL for variable 'res'"});
    QVERIFY(!sparql::s_resourceHistory.count("not a url"));
}

void FormDialogsTest::previewShowsTheRequestAsSent() {
    catalog::CSparqlRequest request =
        Request("preview", "CONSTRUCT {?s a $x .} WHERE {?s a $x . FILTER(?n = $n)}",
                {{"x", {"Class", ""}}, {"n", {"Name", "xsd:string"}}});
    rdf::RecordingMessageSink messages;
    CFormRequestDialog form(request, prefixes, messages);
    form.FieldOf("x").resource->setEditText(QStringLiteral("ex:Person"));
    form.FieldOf("n").multiLine->setPlainText(QStringLiteral("O\"Brien"));
    QString shown;
    const auto real = g_showRequestPreview;
    g_showRequestPreview = [&shown](QWidget*, const QString& text) { shown = text; };
    form.PreviewButton()->click();
    g_showRequestPreview = real;
    QCOMPARE(shown, QStringLiteral("CONSTRUCT {?s a <http://x/ns#Person>  .} WHERE {?s a "
                                   "<http://x/ns#Person>  . FILTER(?n = \"O\\\"Brien\" )}"));
    // The stored text is not changed by a preview.
    QVERIFY(request.sparql.find('$') != std::string::npos);
}

void FormDialogsTest::valuesAreKeptForTheNextRun() {
    const catalog::CSparqlRequest request = EveryDatatype("again");
    rdf::RecordingMessageSink messages;
    {
        CFormRequestDialog form(request, prefixes, messages);
        form.FieldOf("res").resource->setEditText(QStringLiteral("http://x/kept"));
        form.FieldOf("flag").check->setChecked(true);
        form.FieldOf("int").line->setText(QStringLiteral("42"));
        form.FieldOf("when").date->setDate(QDate(2020, 1, 31));
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }
    CFormRequestDialog again(request, prefixes, messages);
    QCOMPARE(again.FieldOf("res").resource->currentText(), QStringLiteral("http://x/kept"));
    QVERIFY(again.FieldOf("flag").check->isChecked());
    QCOMPARE(again.FieldOf("int").line->text(), QStringLiteral("42"));
    QCOMPARE(again.FieldOf("when").date->date(), QDate(2020, 1, 31));
    // Another request starts afresh.
    CFormRequestDialog other(EveryDatatype("other"), prefixes, messages);
    QCOMPARE(other.FieldOf("int").line->text(), QStringLiteral("0"));
}

void FormDialogsTest::noCommentNoCommentBox() {
    catalog::CSparqlRequest request = EveryDatatype("plain");
    request.comment.clear();
    rdf::RecordingMessageSink messages;
    CFormRequestDialog form(request, prefixes, messages);
    QVERIFY(!form.findChild<QLabel*>(QStringLiteral("formComment")));
}

void FormDialogsTest::previewFormOkIsCancel() {
    const catalog::CSparqlRequest request = EveryDatatype("try");
    rdf::RecordingMessageSink messages;
    CPreviewForm preview(request, prefixes, messages);
    preview.FieldOf("res").resource->setEditText(QStringLiteral("not a url"));
    preview.show();
    preview.accept();
    QCOMPARE(preview.result(), int(QDialog::Rejected));
    QVERIFY(!preview.isVisible());
    QVERIFY(messages.entries.empty());
}

void FormDialogsTest::definitionGridRowsAndChoices() {
    catalog::CSparqlRequest request = EveryDatatype("grid");
    rdf::RecordingMessageSink messages;
    CFormDefinition definition(request, prefixes, messages);
    QTableWidget* grid = definition.Grid();
    QCOMPARE(grid->rowCount(), 8);
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Variable"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Label"));
    QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("datatype"));
    // Rows in name order; the name is read-only, the label editable.
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("dbl"));
    QVERIFY(!(grid->item(0, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
    // The custom datatype joined the choices; the empty one shows as "resource".
    QVERIFY(sparql::s_datatypeChoices.count("http://x/type"));
    QCOMPARE(definition.DatatypeCombo(5)->currentText(), QStringLiteral("resource"));  // res
    QVERIFY(definition.DatatypeCombo(0)->findText(QStringLiteral("xsd:dateTime")) >= 0);
    QVERIFY(definition.DatatypeCombo(0)->findText(QStringLiteral("http://x/type")) >= 0);
}

void FormDialogsTest::definitionOkWithoutChangeIsCancel() {
    catalog::CSparqlRequest request = EveryDatatype("same");
    request.formVars["int"].label = "An integer";
    rdf::RecordingMessageSink messages;
    CFormDefinition definition(request, prefixes, messages);
    definition.accept();
    QCOMPARE(definition.result(), int(QDialog::Rejected));
    QVERIFY(!definition.FormChanged());

    CFormDefinition changing(request, prefixes, messages);
    changing.DatatypeCombo(5)->setCurrentText(QStringLiteral("xsd:string"));  // res
    changing.accept();
    QCOMPARE(changing.result(), int(QDialog::Accepted));
    QCOMPARE(request.formVars.at("res").datatype, std::string("xsd:string"));
}

void FormDialogsTest::definitionGivesDefaultLabelsAndKeepsPreviewChanges() {
    catalog::CSparqlRequest request = Request("labels", "CONSTRUCT {?s ?p $x} WHERE {?s ?p $n}",
                                              {{"x", {"", ""}}, {"n", {"", "xsd:integer"}}});
    rdf::RecordingMessageSink messages;
    CFormDefinition definition(request, prefixes, messages);
    // Form Preview applies the grid; the form it shows is closed at once.
    QTimer::singleShot(0, [] {
        if (auto* preview = qobject_cast<CPreviewForm*>(QApplication::activeModalWidget()))
            preview->accept();
    });
    definition.PreviewButton()->click();
    QCOMPARE(request.formVars.at("x").label, std::string("value of 'x' (a resource)"));
    QCOMPARE(request.formVars.at("n").label, std::string("value of 'n' (a xsd:integer)"));
    // OK after the change made by the preview still reports a change.
    definition.accept();
    QCOMPARE(definition.result(), int(QDialog::Accepted));
    QVERIFY(definition.FormChanged());
}

QTEST_MAIN(FormDialogsTest)
#include "FormDialogsTest.moc"
