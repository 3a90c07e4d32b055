#include "ui/request/SparqlHighlighter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "sparql/CSparqlScanner.h"
#include "sparql/TokenCodes.h"
#include "ui/request/EditorColours.h"

namespace ui {

namespace {

// Block state: the block ends inside a long string.
constexpr int kInLongString = 1;

bool IsKeyword(int code) {
    // The keywords, the word `a`, true and false; not the operators between them.
    return (code >= sparql::K_SELECT && code <= sparql::K_FALSE) ||
           (code >= sparql::K_RULES && code <= sparql::K_SILENT);
}

// UTF-16 index of each byte of the UTF-8 text (and one past the end).
std::vector<int> Utf16Positions(const std::string& utf8) {
    std::vector<int> at(utf8.size() + 1);
    int unit = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        at[i] = unit;
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & 0xC0) != 0x80)
            unit += byte >= 0xF0 ? 2 : 1;  // a lead byte starts one or two UTF-16 units
    }
    at[utf8.size()] = unit;
    return at;
}

// End (byte index past the closing quotes) of a long string that began on an
// earlier line, searched from `from`; npos when it runs on.
size_t LongStringEnd(const std::string& text, size_t from) {
    int quotes = 0;
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            quotes = 0;
            continue;
        }
        quotes = text[i] == '"' ? quotes + 1 : 0;
        if (quotes == 3)
            return i + 1;
    }
    return std::string::npos;
}

}  // namespace

SparqlHighlighter::SparqlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    SetColours();
    // A new look may turn the editors from light to dark: the colours follow.
    QCoreApplication::instance()->installEventFilter(this);
}

void SparqlHighlighter::SetColours() {
    const EditorColours colours =
        EditorColoursFor(QGuiApplication::palette().color(QPalette::Base));
    auto set = [this](Kind kind, QColor colour, bool bold = false, bool italic = false) {
        QTextCharFormat& format = m_formats[static_cast<int>(kind)];
        format.setForeground(colour);
        if (bold)
            format.setFontWeight(QFont::Bold);
        format.setFontItalic(italic);
    };
    set(Kind::Keyword, colours.keyword, true);
    set(Kind::Variable, colours.variable);
    set(Kind::FormVariable, colours.formVariable, true);
    set(Kind::Iri, colours.iri);
    set(Kind::PrefixedName, colours.prefixedName);
    set(Kind::Literal, colours.literal);
    set(Kind::Comment, colours.comment, false, true);
}

bool SparqlHighlighter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() &&
        event->type() == QEvent::ApplicationPaletteChange) {
        SetColours();
        rehighlight();
    }
    return false;
}

const QTextCharFormat& SparqlHighlighter::Format(Kind kind) const {
    return m_formats[static_cast<int>(kind)];
}

void SparqlHighlighter::highlightBlock(const QString& block) {
    const std::string text = block.toStdString();
    const std::vector<int> at = Utf16Positions(text);
    auto paint = [&](size_t from, size_t to, Kind kind) {
        to = std::min(to, text.size());
        if (to > from)
            setFormat(at[from], at[to] - at[from], Format(kind));
    };
    setCurrentBlockState(0);
    size_t start = 0;
    if (previousBlockState() == kInLongString) {
        const size_t end = LongStringEnd(text, 0);
        if (end == std::string::npos) {
            paint(0, text.size(), Kind::Literal);
            setCurrentBlockState(kInLongString);
            return;
        }
        paint(0, end, Kind::Literal);
        start = end;
    }

    sparql::CSparqlScanner scanner;
    scanner.SetText(text.data() + start, static_cast<int>(text.size() - start));
    size_t gapStart = start;
    size_t skipTo = 0;
    for (;;) {
        const int code = scanner.NextToken();
        const size_t from = start + static_cast<size_t>(scanner.tokenStart);
        const size_t to = start + static_cast<size_t>(scanner.pos);
        // Between tokens there are only blanks and a comment to the line's end.
        if (const size_t hash = text.find('#', gapStart); hash < from)
            paint(hash, from, Kind::Comment);
        if (code == sparql::T_EOF)
            break;
        if (from < skipTo)
            continue;  // the rest of a prefixed name coloured already
        gapStart = to;
        if (IsKeyword(code)) {
            paint(from, to, Kind::Keyword);
        } else if (code == sparql::T_VARIABLE) {
            paint(from, to, text[from] == '$' ? Kind::FormVariable : Kind::Variable);
        } else if (code == sparql::T_IRIREF) {
            paint(from, to, Kind::Iri);
        } else if (code == sparql::T_NAME || code == ':') {
            // A prefixed name (`lib:title`, `:x`) is read as name, colon, name;
            // it is coloured whole. A bare word stays plain.
            size_t end = to;
            if (code == sparql::T_NAME && end < text.size() && text[end] == ':')
                ++end;
            if (end > from && text[end - 1] == ':') {
                while (end < text.size() &&
                       (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_' ||
                        text[end] == '-' || static_cast<unsigned char>(text[end]) >= 0x80))
                    ++end;
                paint(from, end, Kind::PrefixedName);
                skipTo = end;
                gapStart = end;
            }
        } else if (code == sparql::T_STRING || code == sparql::T_INTEGER ||
                   code == sparql::T_DOUBLE || code == sparql::T_LANGTAG) {
            paint(from, to, Kind::Literal);
            const std::string_view token = std::string_view(text).substr(from, to - from);
            const bool longString = code == sparql::T_STRING && token.starts_with("\"\"\"");
            if (longString && (token.size() < 6 || !token.ends_with("\"\"\"")))
                setCurrentBlockState(kInLongString);
        }
    }
}

void MarkErrorLine(QPlainTextEdit* edit, int line) {
    QList<QTextEdit::ExtraSelection> marks;
    const QTextBlock block = edit->document()->findBlockByNumber(line - 1);
    if (line > 0 && block.isValid()) {
        QTextEdit::ExtraSelection mark;
        // A band of the editor's own colour set: every text colour stays readable on it.
        mark.format.setBackground(
            EditorColoursFor(edit->palette().color(QPalette::Base)).errorBand);
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        marks.append(mark);
        QTextCursor caret(block);
        edit->setTextCursor(caret);
        edit->ensureCursorVisible();
    }
    edit->setExtraSelections(marks);
}

}  // namespace ui
