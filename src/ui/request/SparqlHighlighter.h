#pragma once
// Colours a request text the way the checker reads it, with Orb's own lexer:
// keywords, variables, form variables ($name), IRIs, prefixed names,
// literals and comments. A long string ("""...""") may run over lines. The
// line a check stopped on can be marked.
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QPlainTextEdit;

namespace ui {

class SparqlHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    // What a piece of text is, as the highlighter colours it.
    enum class Kind { Keyword, Variable, FormVariable, Iri, PrefixedName, Literal, Comment };

    explicit SparqlHighlighter(QTextDocument* document);

    // The format used for each kind (tests read the colours back from the blocks).
    const QTextCharFormat& Format(Kind kind) const;

protected:
    void highlightBlock(const QString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The colours for the application's current palette (light or dark).
    void SetColours();
    QTextCharFormat m_formats[7];
};

// Marks `line` (from 1) of the edit with a red band (light or dark, as the edit is) and puts the
// caret there; 0 removes the mark.
void MarkErrorLine(QPlainTextEdit* edit, int line);

}  // namespace ui
