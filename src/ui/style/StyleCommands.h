#pragma once
// The style commands of a graph view, apart from the widgets: how each command
// changes the document's current style from the values of the ribbon's
// controls, when the commands are enabled and checked, and what the controls
// show for the node style being edited.
#include <optional>
#include <string>

#include "style/DrawStyle.h"

namespace ui {

inline constexpr const char* kResourcesChoice = "-resources-";
inline constexpr const char* kLiteralsChoice = "-literals-";

// The values of the Style category's controls. Colours are 0xAARRGGBB.
struct StyleControls {
    std::string nodeType = kResourcesChoice;  // the node-kind combo's text
    style::Argb fill = 0xFFFFFFFF;
    style::Argb boxColour = 0xFF000000;
    style::Argb textColour = 0xFF000000;
    std::string fontFamily = "Arial";
    std::string boxWidthText = "0";
    std::string fontSizeText = "10";
};

// Which node style the view edits.
enum class EditedNodes { Resources, Literals };

style::CNodeStyle& EditedStyle(style::CDrawStyle& style, EditedNodes edited);
const style::CNodeStyle& EditedStyle(const style::CDrawStyle& style, EditedNodes edited);

enum class StyleChange {
    None,       // not a style command
    Controls,   // only which style is edited changed: refresh the controls
    Redraw,     // rebuild the drawing objects and repaint
    Remeasure,  // the label font changed: also measure the boxes again
};

// Runs style command `id` (349, 363, 339, 340, 341, 343, 344, 345, 346, 347,
// 348, 359) on `style`. Colours picked in the controls are stored opaque.
StyleChange ApplyStyleCommand(int id, const StyleControls& controls, style::CDrawStyle& style,
                              EditedNodes& edited);

// Enable rule: 340 to 348 only while the edited style shows its label; the
// other style commands always. Null for ids that are not style commands.
std::optional<bool> StyleCommandEnabled(int id, const style::CDrawStyle& style, EditedNodes edited);
// Check rule of 363, 344, 345, 346 and 359; null for other ids.
std::optional<bool> StyleCommandChecked(int id, const style::CDrawStyle& style, EditedNodes edited);

// What the controls show for the edited node style (the node-kind text comes
// from `edited`).
StyleControls ControlsFor(const style::CDrawStyle& style, EditedNodes edited);

// The leading decimal integer of a text, 0 when it has none (as atoi reads).
int LeadingInteger(const std::string& text);

}  // namespace ui
