/*
 * Builds a request's form from its form variables, reads the fields into values, and substitutes
 * them into the request text. The constructor makes one group per variable and keeps its widgets
 * in a Field keyed by name. InputOf turns a Field into raw input, ReadValues converts all inputs
 * with ReadFormValues, and PreviewText then applies them with ApplyFormValues. A successful read
 * stores the raw inputs in a process-wide map under the request's name, and the next form built
 * for that name starts from them.
 */
#include "ui/request/FormRequestDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "catalog/CSparqlStruct.h"
#include "rdf/MessageSink.h"
#include "sparql/FormDefinition.h"
#include "ui/request/StoreRequest.h"

namespace ui {

namespace {

// The inputs last accepted per request name, for the run.
std::map<std::string, std::map<std::string, sparql::FormFieldInput>>& LastInputs() {
    // A function-local static, so the map is created on first use and keeps inputs across dialogs
    // for the rest of the process; it is keyed by request name, then by variable name.
    static std::map<std::string, std::map<std::string, sparql::FormFieldInput>> inputs;
    return inputs;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Only these three datatypes get the narrow field and a zero default; other datatypes fall through
// to a plain line of text.
bool IsNumber(const std::string& datatype) {
    return datatype == "xsd:integer" || datatype == "xsd:double" || datatype == "xsd:decimal";
}

}  // namespace

std::function<void(QWidget*, const QString&)> g_showRequestPreview = [](QWidget* parent,
                                                                        const QString& text) {
    // The default shows the text in a modal information box whose text can be selected with the
    // mouse for copying.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Real SPARQL request"), text,
                    QMessageBox::Ok, parent);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
};

CFormRequestDialog::CFormRequestDialog(const catalog::CSparqlStruct& request,
                                       const rdf::PrefixTable& prefixes, rdf::MessageSink& messages,
                                       QWidget* parent)
    : QDialog(parent), m_request(request), m_prefixes(prefixes), m_messages(messages) {
    setObjectName(QStringLiteral("requestForm"));
    setWindowTitle(Q(request.name));
    auto* outer = new QVBoxLayout(this);
    if (!request.comment.empty()) {
        auto* comment = new QLabel(Q(request.comment), this);
        comment->setObjectName(QStringLiteral("formComment"));
        comment->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        comment->setWordWrap(true);
        comment->setMargin(4);
        outer->addWidget(comment);
    }
    // Many variables scroll instead of growing past the screen.
    auto* fields = new QWidget;
    auto* fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    // Looked up once; a request never read before has no entry, and every one of its fields then
    // starts from its default.
    const auto last = LastInputs().find(request.name);
    const int numberWidth = 120;
    for (const auto& [name, variable] : request.formVars) {
        auto* group = new QGroupBox(Q(sparql::FormGroupTitle(name, variable.datatype)), fields);
        auto* box = new QVBoxLayout(group);
        Field field;
        field.datatype = variable.datatype;
        // Stays null when no earlier input exists for this variable; each widget below then falls
        // back to its own default.
        const sparql::FormFieldInput* before = nullptr;
        if (last != LastInputs().end()) {
            if (auto it = last->second.find(name); it != last->second.end())
                before = &it->second;
        }
        const QString label =
            Q(variable.label.empty() ? sparql::DefaultLabel(name, variable.datatype)
                                     : variable.label);
        // The check box carries the label itself, so booleans get no separate caption.
        if (variable.datatype == "xsd:boolean") {
            field.check = new QCheckBox(label, group);
            field.check->setChecked(before && before->ticked);
            box->addWidget(field.check);
        } else {
            auto* caption = new QLabel(label, group);
            caption->setWordWrap(true);
            box->addWidget(caption);
            const QString text = before ? Q(before->text) : QString();
            if (variable.datatype.empty()) {
                field.resource = new QComboBox(group);
                field.resource->setEditable(true);
                // NoInsert keeps typed resources out of the list; the list shows the shared
                // resource history, and the edit text starts from the earlier input.
                field.resource->setInsertPolicy(QComboBox::NoInsert);
                for (const std::string& value : sparql::s_resourceHistory)
                    field.resource->addItem(Q(value));
                field.resource->setEditText(text);
                caption->setBuddy(field.resource);
                box->addWidget(field.resource);
            } else if (variable.datatype == "xsd:string") {
                field.multiLine = new QPlainTextEdit(group);
                // Tab moves to the next field rather than typing a tab, and the height fits two
                // lines plus 12 pixels.
                field.multiLine->setTabChangesFocus(true);
                field.multiLine->setPlainText(text);
                const int lines = QFontMetrics(field.multiLine->font()).lineSpacing();
                field.multiLine->setFixedHeight(2 * lines + 12);
                box->addWidget(field.multiLine);
            } else if (variable.datatype == "xsd:dateTime") {
                auto* row = new QHBoxLayout;
                field.date = new QDateEdit(group);
                field.date->setCalendarPopup(true);
                field.date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
                field.time = new QTimeEdit(group);
                field.time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
                const QDateTime now = QDateTime::currentDateTime();
                // An earlier input restores the date and time to the second; otherwise the current
                // date and time are used with the seconds set to zero, so 14:37:52 becomes
                // 14:37:00.
                if (before) {
                    const auto& at = before->dateTime;
                    field.date->setDate(QDate(at.year, at.month, at.day));
                    field.time->setTime(QTime(at.hour, at.minute, at.second));
                } else {
                    field.date->setDate(now.date());
                    field.time->setTime(QTime(now.time().hour(), now.time().minute(), 0));
                }
                field.date->setMinimumWidth(100);
                field.time->setMinimumWidth(100);
                row->addWidget(field.date);
                row->addWidget(field.time);
                row->addStretch(1);
                box->addLayout(row);
            } else {
                field.line = new QLineEdit(group);
                if (IsNumber(variable.datatype)) {
                    field.line->setFixedWidth(numberWidth);
                    // Numbers with no earlier input start at "0" for integers and "0.0" for
                    // doubles and decimals; an earlier input, even an empty one, is kept as typed.
                    field.line->setText(before ? text
                                        : variable.datatype == "xsd:integer"
                                            ? QStringLiteral("0")
                                            : QStringLiteral("0.0"));
                } else {
                    field.line->setText(text);
                }
                // The buddy lets a mnemonic in the caption move the focus to the field.
                caption->setBuddy(field.line);
                box->addWidget(field.line);
            }
        }
        fieldsLayout->addWidget(group);
        // The Field copies only pointers; the widgets belong to their group box.
        m_fields.emplace(name, field);
    }
    fieldsLayout->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(fields);
    // Being resizable with no horizontal scroll bar, the fields follow the dialog's width and
    // scroll only vertically.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_preview = buttons->addButton(QStringLiteral("Preview SPARQL"), QDialogButtonBox::ActionRole);
    m_preview->setObjectName(QStringLiteral("previewSparql"));
    m_preview->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFormRequestDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFormRequestDialog::reject);
    connect(m_preview, &QPushButton::clicked, this, &CFormRequestDialog::OnPreview);
    outer->addWidget(buttons);
    // As tall as the fields need, up to most of the screen.
    fields->adjustSize();
    // The width is at least 420 and the height at most 700; for example, fields 300 wide and 400
    // tall with a comment give 420 by 600.
    resize(qMax(420, fields->sizeHint().width() + 40),
           qMin(700, fields->sizeHint().height() + 140 + (request.comment.empty() ? 0 : 60)));
}

// Checks the widgets in a fixed order and reads the first one that is set; a date also needs its
// time, and a Field with none set gives a default input.
sparql::FormFieldInput CFormRequestDialog::InputOf(const Field& field) const {
    sparql::FormFieldInput input;
    if (field.check) {
        input.ticked = field.check->isChecked();
    } else if (field.resource) {
        input.text = field.resource->currentText().toStdString();
    } else if (field.multiLine) {
        input.text = field.multiLine->toPlainText().toStdString();
    } else if (field.line) {
        input.text = field.line->text().toStdString();
    } else if (field.date && field.time) {
        const QDate date = field.date->date();
        const QTime time = field.time->time();
        input.dateTime = {date.year(), date.month(),  date.day(),
                          time.hour(), time.minute(), time.second()};
    }
    return input;
}

bool CFormRequestDialog::ReadValues() {
    std::map<std::string, sparql::FormFieldInput> inputs;
    for (const auto& [name, field] : m_fields)
        inputs[name] = InputOf(field);
    sparql::FormValues values;
    std::string error;
    if (!sparql::ReadFormValues(m_request.formVars, inputs, m_prefixes, values, error)) {
        // On failure m_values and the stored inputs stay as they were, so a refused value is not
        // remembered.
        m_messages.ShowMessage(error);
        return false;
    }
    m_values = std::move(values);
    // Stored on every successful read, so Preview SPARQL also updates what the next form shows,
    // even when the dialog is later cancelled.
    LastInputs()[m_request.name] = std::move(inputs);
    return true;
}

bool CFormRequestDialog::PreviewText(std::string& text) {
    // Reading runs first, so a refused field stops the preview before any substitution.
    if (!ReadValues())
        return false;
    // Works on a local copy of the request's text; the request itself is left unchanged.
    text = WithLineFeeds(m_request.sparql);
    std::string error;
    if (!sparql::ApplyFormValues(m_request.formVars, text, m_values, &error)) {
        m_messages.ShowMessage(error);
        return false;
    }
    return true;
}

void CFormRequestDialog::OnPreview() {
    std::string text;
    if (PreviewText(text))
        g_showRequestPreview(this, Q(text));
}

void CFormRequestDialog::accept() {
    if (ReadValues())
        QDialog::accept();
}

}  // namespace ui
