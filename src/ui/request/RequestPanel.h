#pragma once
// The request pane: the FROM list, the name of the entry shown and its
// SPARQL code (read-only, coloured), and Execute. It receives what the
// catalog tree hands it (RequestTarget) and builds the URL that Execute
// opens as a new graph window.
#include <QWidget>
#include <functional>
#include <string>

#include "rdf/PrefixTable.h"
#include "sparql/FormValues.h"
#include "store/StoreKind.h"
#include "ui/request/RequestTarget.h"
#include "ui/request/StoreRequest.h"

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace rdf {
class MessageSink;
}

namespace ui {

class CGraphListBox;
class SparqlHighlighter;

class CRequestPanel : public QWidget, public RequestTarget {
    Q_OBJECT
public:
    // What the pane reads from the application; everything outlives the pane.
    struct Context {
        std::function<std::string()> storeUrl;       // the store requests go to
        const rdf::PrefixTable* prefixes = nullptr;  // expands prefixed resource values
        rdf::MessageSink* messages = nullptr;
        std::function<store::StoreKind()> storeKind;  // how it is spoken to; none: TarnDB store
    };
    // Asks the values of a request's form; false when the form was cancelled.
    using AskFormValues =
        std::function<bool(const catalog::CSparqlStruct& entry, sparql::FormValues& values)>;

    // `execute` is the Execute request command (its button and Ctrl+Enter
    // trigger it); `save` the pane's Save command.
    CRequestPanel(Context context, QAction* execute, QAction* save, QWidget* parent = nullptr);
    ~CRequestPanel() override;

    // RequestTarget
    void AddFromGraph(const std::string& graphName) override;
    void ShowEntry(catalog::CSparqlStruct* entry) override;
    void LoadRequest(catalog::CSparqlRequest* entry) override;

    // The URL Execute opens: the code box's text with the form's values in
    // place, and the FROM graphs unless a full SPARQL entry names its own.
    // False when the form was cancelled or a value refused (then `url` holds
    // what was built so far, normally nothing); `refusalShown`, when given,
    // tells whether the reason was shown already (not for a cancelled form).
    bool BuildQueryUrl(std::string& url, bool* refusalShown = nullptr);
    // The same request before it becomes a URL: the text with the form's
    // values in place and the graphs it is asked over.
    bool BuildRequest(StoreRequest& request, bool* refusalShown = nullptr);
    // Shows an ASK's answer under the code; empty hides it.
    void ShowAnswer(const QString& text);
    QLabel* AnswerLabel() const { return m_answer; }
    // The pane's store URL and kind.
    std::string StoreUrl() const {
        return m_context.storeUrl ? m_context.storeUrl() : std::string();
    }
    store::StoreKind Kind() const {
        return m_context.storeKind ? m_context.storeKind() : store::StoreKind::TarnStore;
    }

    // Whether the code box holds a request (Execute's enable rule).
    bool HasCode() const;
    // The name box: the title of the window a request opens.
    std::string EntryName() const;
    catalog::CSparqlStruct* Current() const { return m_current; }
    // The entry is being deleted from the catalog: the pane lets go of it.
    void EntryDeleted(const catalog::CSparqlStruct* entry) override;
    // The shown entry was edited: name and code are shown again.
    void RefreshEntry();

    // How Edit changes a full SPARQL entry (the SPARQL editor); without one
    // the Edit button stays off. The code box itself is a read-only preview.
    using EditEntry = std::function<void(catalog::CSparqlStruct& entry)>;
    void SetEditEntry(EditEntry edit);
    QPushButton* EditButton() const { return m_editButton; }

    // Replaces the request form (tests answer it themselves).
    void SetAskFormValues(AskFormValues ask) { m_askFormValues = std::move(ask); }

    CGraphListBox* FromList() const { return m_fromList; }
    QLineEdit* NameBox() const { return m_nameBox; }
    QPlainTextEdit* CodeBox() const { return m_codeBox; }
    QPushButton* ExecuteButton() const { return m_executeButton; }

private:
    // Makes `entry` the current one and shows its name; with none, empties the
    // name and code boxes and gives false.
    bool MakeCurrent(catalog::CSparqlStruct* entry);
    void RefreshCode();
    void ShowCode(const std::string& text);
    void UpdateEditButton();

    Context m_context;
    CGraphListBox* m_fromList = nullptr;
    QLineEdit* m_nameBox = nullptr;
    QPlainTextEdit* m_codeBox = nullptr;
    SparqlHighlighter* m_highlighter = nullptr;
    QPushButton* m_executeButton = nullptr;
    QPushButton* m_editButton = nullptr;
    EditEntry m_editEntry;
    QLabel* m_answer = nullptr;
    catalog::CSparqlStruct* m_current = nullptr;
    AskFormValues m_askFormValues;
};

}  // namespace ui
