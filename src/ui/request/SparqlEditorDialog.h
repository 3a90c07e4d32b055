#pragma once
// The SPARQL editor: the name, comment and text of a catalog entry, checked
// by Orb's checker before they are accepted. Check (also Ctrl+Enter) shows
// the checker's message and marks the line it names; a successful check
// keeps the entry's form variables in step with the text; Form definition
// opens the form of the variables.
#include <QDialog>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace catalog {
class CSparqlStruct;
class Catalog;
}  // namespace catalog
namespace rdf {
class MessageSink;
}

namespace ui {

class CEditNoTabs;

class CSPARQLeditorDialog : public QDialog {
    Q_OBJECT
public:
    // `firstGraph` is the first graph of the store's list, named in the text
    // given to a new entry ("http://localhost/mygraph#" when empty).
    CSPARQLeditorDialog(catalog::CSparqlStruct& entry, catalog::Catalog& catalog,
                        rdf::MessageSink& messages, const std::string& firstGraph,
                        QWidget* parent = nullptr);

    // Checks the text: the message box shows why it is refused, or is emptied
    // and the form variables follow the text. "Error: empty sparql CONSTRUCT"
    // for an empty text.
    bool Check();
    // Whether name, comment or text of the entry changed on OK.
    bool Changed() const { return m_changed; }

    QLineEdit* NameBox() const { return m_nameBox; }
    CEditNoTabs* CommentBox() const { return m_commentBox; }
    CEditNoTabs* TextBox() const { return m_textBox; }
    QPlainTextEdit* MessageBox() const { return m_messageBox; }
    QPushButton* FormButton() const { return m_formButton; }

    // Numbers the default names of new entries ("SPARQL_1", ...), from 1.
    static int s_sparqlNameCounter;

public slots:
    void accept() override;
    void OnFormDefinition();

private:
    std::string m_text;  // the text as last read by a check
    catalog::CSparqlStruct& m_entry;
    catalog::Catalog& m_catalog;
    rdf::MessageSink& m_messages;
    bool m_changed = false;
    QLineEdit* m_nameBox = nullptr;
    CEditNoTabs* m_commentBox = nullptr;
    CEditNoTabs* m_textBox = nullptr;
    QPlainTextEdit* m_messageBox = nullptr;
    QPushButton* m_formButton = nullptr;
};

// Edits a catalog entry in the SPARQL editor, on a copy: OK puts the copy
// back (the catalog is marked modified when name, comment or text changed, or
// when the form definition changed the form). True on OK.
bool EditCatalogEntry(QWidget* parent, catalog::Catalog& catalog, catalog::CSparqlStruct& entry,
                      rdf::MessageSink& messages, const std::string& firstGraph);

}  // namespace ui
