/*
 * Turns style commands into changes of a CDrawStyle without any widgets. ApplyStyleCommand edits
 * either the resources or the literals node style, chosen by the EditedNodes value, and its
 * StyleChange result tells the caller how much to redo. StyleCommandEnabled and
 * StyleCommandChecked give the enable and check rules and return no value for ids outside their
 * sets. ControlsFor maps a node style back to control values, the reverse of what
 * ApplyStyleCommand reads.
 */
#include "ui/style/StyleCommands.h"

#include <cstdlib>

#include "ui/frame/CommandTable.h"

namespace ui {

// Any value other than Literals selects the resources style.
style::CNodeStyle& EditedStyle(style::CDrawStyle& style, EditedNodes edited) {
    return edited == EditedNodes::Literals ? style.literals : style.resources;
}

const style::CNodeStyle& EditedStyle(const style::CDrawStyle& style, EditedNodes edited) {
    return edited == EditedNodes::Literals ? style.literals : style.resources;
}

// atoi skips leading blanks, reads an optional sign and then digits, and stops at the first other
// character: "12pt" gives 12, while "abc" and "" give 0.
int LeadingInteger(const std::string& text) {
    return std::atoi(text.c_str());
}

namespace {
// Sets the alpha byte to FF and leaves the colour bits alone: 0x00336699 becomes 0xFF336699.
style::Argb Opaque(style::Argb colour) {
    return colour | 0xFF000000u;
}
}  // namespace

StyleChange ApplyStyleCommand(int id, const StyleControls& controls, style::CDrawStyle& style,
                              EditedNodes& edited) {
    // Bound before NodeType can change `edited`; NodeType itself writes no style, so this
    // reference is never used after that change.
    style::CNodeStyle& node = EditedStyle(style, edited);
    switch (id) {
        case cmd::NodeType:
            // Any combo text other than the resources choice, an empty one included, switches to
            // literals; Controls asks the caller only to show the other style, not to redraw.
            edited = controls.nodeType == kResourcesChoice ? EditedNodes::Resources
                                                           : EditedNodes::Literals;
            return StyleChange::Controls;
        case cmd::ShowNodeLabel:
            // Toggles the stored flag; no control value is read.
            node.showLabel = !node.showLabel;
            return StyleChange::Redraw;
        case cmd::FillColour:
            node.fill = Opaque(controls.fill);
            return StyleChange::Redraw;
        case cmd::BoxWidth:
            // An exact "0" gives 0; other text goes through LeadingInteger, so "3px" gives 3 and
            // text with no leading number also gives 0.
            node.boxWidth = controls.boxWidthText == "0"
                                ? 0.0f
                                : static_cast<float>(LeadingInteger(controls.boxWidthText));
            return StyleChange::Redraw;
        case cmd::BoxColour:
            node.boxColour = Opaque(controls.boxColour);
            return StyleChange::Redraw;
        case cmd::FontFamily:
            node.fontFamily = controls.fontFamily;
            return StyleChange::Remeasure;
        case cmd::FontNormal:
            // fontStyle codes are 0 normal, 1 bold and 2 italic, the same values
            // StyleCommandChecked compares.
            node.fontStyle = 0;
            return StyleChange::Remeasure;
        case cmd::FontBold:
            node.fontStyle = 1;
            return StyleChange::Remeasure;
        case cmd::FontItalic:
            node.fontStyle = 2;
            return StyleChange::Remeasure;
        case cmd::FontSize:
            // Font changes return Remeasure because the label boxes depend on the text's size and
            // face.
            node.fontSize = static_cast<float>(LeadingInteger(controls.fontSizeText));
            return StyleChange::Remeasure;
        case cmd::FontColour:
            node.textColour = Opaque(controls.textColour);
            return StyleChange::Redraw;
        case cmd::ShowPredicate:
            // The predicate label flag belongs to the whole style's relations, not to the edited
            // node style.
            style.relations.showLabel = !style.relations.showLabel;
            return StyleChange::Redraw;
        default:
            return StyleChange::None;
    }
}

std::optional<bool> StyleCommandEnabled(int id, const style::CDrawStyle& style,
                                        EditedNodes edited) {
    switch (id) {
        case cmd::BoxWidth:
        case cmd::BoxColour:
        case cmd::FontFamily:
        case cmd::FontBold:
        case cmd::FontNormal:
        case cmd::FontItalic:
        case cmd::FontSize:
        case cmd::FontColour:
            // These commands are enabled only while the edited node style shows its label, so
            // hiding the label disables its box and font controls.
            return EditedStyle(style, edited).showLabel != 0;
        case cmd::NodeType:
        case cmd::ShowNodeLabel:
        case cmd::FillColour:
        case cmd::ShowPredicate:
            return true;
        default:
            // No value means the id is not a style command; callers choose their own default.
            return std::nullopt;
    }
}

std::optional<bool> StyleCommandChecked(int id, const style::CDrawStyle& style,
                                        EditedNodes edited) {
    // Only the two toggles and the three font-style choices have a check state; since they compare
    // one fontStyle value with 0, 1 and 2, at most one of the three is checked.
    const style::CNodeStyle& node = EditedStyle(style, edited);
    switch (id) {
        case cmd::ShowNodeLabel:
            return node.showLabel != 0;
        case cmd::FontBold:
            return node.fontStyle == 1;
        case cmd::FontNormal:
            return node.fontStyle == 0;
        case cmd::FontItalic:
            return node.fontStyle == 2;
        case cmd::ShowPredicate:
            return style.relations.showLabel != 0;
        default:
            return std::nullopt;
    }
}

StyleControls ControlsFor(const style::CDrawStyle& style, EditedNodes edited) {
    const style::CNodeStyle& node = EditedStyle(style, edited);
    StyleControls controls;
    controls.nodeType = edited == EditedNodes::Resources ? kResourcesChoice : kLiteralsChoice;
    controls.fill = node.fill;
    controls.boxColour = node.boxColour;
    controls.textColour = node.textColour;
    controls.fontFamily = node.fontFamily;
    // Widths and sizes are truncated to whole numbers: a size of 10.7 shows as "10", which reads
    // back as 10.
    controls.boxWidthText = std::to_string(static_cast<int>(node.boxWidth));
    controls.fontSizeText = std::to_string(static_cast<int>(node.fontSize));
    return controls;
}

}  // namespace ui
