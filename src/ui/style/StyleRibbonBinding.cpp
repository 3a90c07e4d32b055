/*
 * Connects the ribbon's Style controls to whichever graph window the ActiveFrame callback returns.
 * The constructor finds the controls by their object names and registers a handler and an enable
 * rule for each style command, plus a check rule where one exists. A command copies the document's
 * current style, applies what it reads from the controls, stores the copy back and then redraws,
 * remeasures or refreshes the controls. Refresh runs the other way, writing the edited style into
 * the controls while m_refreshing and signal blockers keep them from running commands. Each method
 * does nothing, or returns false, when there is no active window.
 */
#include "ui/style/StyleRibbonBinding.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QSignalBlocker>
#include <QSpinBox>

#include "catalog/Catalog.h"
#include "ui/common/UserPrompts.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/Ribbon.h"
#include "ui/style/ColourButton.h"

namespace ui {

namespace {

// Drops the alpha byte, so 0x80336699 becomes an opaque #336699; FromQColor puts FF back, so a
// round trip always yields an opaque colour.
QColor ToQColor(style::Argb argb) {
    return QColor::fromRgb(argb & 0xFFFFFFu);
}
style::Argb FromQColor(const QColor& colour) {
    return 0xFF000000u | (colour.rgb() & 0xFFFFFFu);
}

// Looks a control up by its member name; qobject_cast gives null when none is found or it has
// another type.
template <typename Widget>
Widget* RibbonControl(const RibbonBar& ribbon, const char* member) {
    return qobject_cast<Widget*>(ribbon.Control(member));
}

}  // namespace

StyleRibbonBinding::StyleRibbonBinding(RibbonBar& ribbon, CommandRegistry& commands,
                                       UserPrompts& prompts, catalog::Catalog& catalog,
                                       ActiveFrame activeFrame, QWidget* dialogParent)
    : QObject(dialogParent),
      m_prompts(prompts),
      m_catalog(catalog),
      m_activeFrame(std::move(activeFrame)),
      m_dialogParent(dialogParent),
      m_nodeTypeCombo(RibbonControl<QComboBox>(ribbon, "m_nodeTypeCombo")),
      m_fontCombo(RibbonControl<QFontComboBox>(ribbon, "m_fontCombo")),
      m_boxWidthEdit(RibbonControl<QSpinBox>(ribbon, "m_boxWidthEdit")),
      m_fontSizeEdit(RibbonControl<QSpinBox>(ribbon, "m_fontSizeEdit")),
      m_fillColorButton(RibbonControl<ColourButton>(ribbon, "m_fillColorButton")),
      m_boxColorButton(RibbonControl<ColourButton>(ribbon, "m_boxColorButton")),
      m_fontColorButton(RibbonControl<ColourButton>(ribbon, "m_fontColorButton")) {
    for (int id : {cmd::NodeType, cmd::ShowNodeLabel, cmd::FillColour, cmd::BoxWidth,
                   cmd::BoxColour, cmd::FontFamily, cmd::FontNormal, cmd::FontBold, cmd::FontItalic,
                   cmd::FontSize, cmd::FontColour, cmd::ShowPredicate}) {
        // id is captured by value, so each handler runs its own command.
        commands.SetHandler(id, [this, id] { RunStyleCommand(id); });
        commands.SetEnableRule(id, [this, id] {
            CGraphFrame* frame = m_activeFrame();
            if (!frame)
                return false;
            // With no graph window a command is disabled; an id unknown to StyleCommandEnabled
            // counts as enabled.
            return StyleCommandEnabled(id, frame->Document().CurrentStyle(), frame->m_edited)
                .value_or(true);
        });
        // This tests whether the optional has a value, not the bool inside it, so the style used
        // does not matter: only ids that StyleCommandChecked knows get a check rule.
        if (StyleCommandChecked(id, style::DefaultDrawStyle(), EditedNodes::Resources)) {
            commands.SetCheckRule(id, [this, id] {
                CGraphFrame* frame = m_activeFrame();
                return frame &&
                       StyleCommandChecked(id, frame->Document().CurrentStyle(), frame->m_edited)
                           .value_or(false);
            });
        }
    }
    commands.SetHandler(cmd::SaveStyleAs, [this] { SaveStyleAs(); });
    // The reset fills the node-kind combo, which starts empty.
    Refresh(true);
}

StyleControls StyleRibbonBinding::Read() const {
    StyleControls controls;
    // The combo's text is compared with kResourcesChoice by ApplyStyleCommand.
    controls.nodeType = m_nodeTypeCombo->currentText().toStdString();
    controls.fill = FromQColor(m_fillColorButton->Colour());
    controls.boxColour = FromQColor(m_boxColorButton->Colour());
    controls.textColour = FromQColor(m_fontColorButton->Colour());
    controls.fontFamily = m_fontCombo->currentFont().family().toStdString();
    // Spin boxes are read as text, including any prefix or suffix they show; ApplyStyleCommand
    // takes the leading number from it.
    controls.boxWidthText = m_boxWidthEdit->text().toStdString();
    controls.fontSizeText = m_fontSizeEdit->text().toStdString();
    return controls;
}

void StyleRibbonBinding::Refresh(bool reset) {
    // m_refreshing stops RunStyleCommand while the controls are set, and the blockers silence the
    // combos and spin boxes; the colour buttons are not blocked, since SetColour triggers nothing.
    m_refreshing = true;
    const QSignalBlocker b1(m_nodeTypeCombo), b2(m_fontCombo), b3(m_fontSizeEdit),
        b4(m_boxWidthEdit);
    CGraphFrame* frame = m_activeFrame();
    if (reset) {
        m_nodeTypeCombo->clear();
        m_nodeTypeCombo->addItem(QString::fromLatin1(kResourcesChoice));
        m_nodeTypeCombo->addItem(QString::fromLatin1(kLiteralsChoice));
        m_nodeTypeCombo->setCurrentIndex(0);
        // A reset also sets the active window back to editing resources, matching index 0.
        if (frame)
            frame->m_edited = EditedNodes::Resources;
    }
    if (frame) {
        const StyleControls controls =
            ControlsFor(frame->Document().CurrentStyle(), frame->m_edited);
        // Index 0 or 1 relies on the resources and literals items having been added in that order.
        m_nodeTypeCombo->setCurrentIndex(frame->m_edited == EditedNodes::Resources ? 0 : 1);
        m_fillColorButton->SetColour(ToQColor(controls.fill));
        m_boxColorButton->SetColour(ToQColor(controls.boxColour));
        m_fontColorButton->SetColour(ToQColor(controls.textColour));
        m_fontCombo->setCurrentFont(QFont(QString::fromStdString(controls.fontFamily)));
        // Values pass through text, so a size of 10.7 reaches the spin box as 10.
        m_fontSizeEdit->setValue(LeadingInteger(controls.fontSizeText));
        m_boxWidthEdit->setValue(LeadingInteger(controls.boxWidthText));
    }
    m_refreshing = false;
}

void StyleRibbonBinding::RunStyleCommand(int id) {
    // Changes made by Refresh itself must not run commands.
    if (m_refreshing)
        return;
    CGraphFrame* frame = m_activeFrame();
    if (!frame)
        return;
    // Works on a copy, which goes back to the document only when the command changed something;
    // NodeType changes the window's m_edited in place.
    style::CDrawStyle style = frame->Document().CurrentStyle();
    const StyleChange change = ApplyStyleCommand(id, Read(), style, frame->m_edited);
    if (change != StyleChange::None)
        frame->Document().SetStyle(std::move(style));
    switch (change) {
        case StyleChange::None:
            return;
        case StyleChange::Controls:
            // Only the edited kind changed: the controls show the other node style and nothing is
            // redrawn.
            Refresh(false);
            break;
        case StyleChange::Redraw:
            // false only repaints; true, after a font change, also measures the label boxes again.
            frame->StyleChanged(false);
            break;
        case StyleChange::Remeasure:
            frame->StyleChanged(true);
            break;
    }
}

void StyleRibbonBinding::SaveStyleAs() {
    CGraphFrame* frame = m_activeFrame();
    if (!frame)
        return;
    style::CDrawStyle style = frame->Document().CurrentStyle();
    // The prompt opens with the style's current name.
    const auto name = m_prompts.AskStyleName(m_dialogParent, QString::fromStdString(style.name));
    // A cancelled prompt or a failed save leaves the document's style as it was; only after a
    // successful save is the copy stored back and styleSaved emitted.
    if (!name || !m_catalog.SaveStyleAs(style, name->toStdString()))
        return;
    frame->Document().SetStyle(std::move(style));
    emit styleSaved();
}

bool StyleRibbonBinding::ApplyStyle(const std::string& name) {
    CGraphFrame* frame = m_activeFrame();
    if (!frame)
        return false;
    // Looking a name up creates a default-style entry when there is none.
    frame->Document().SetStyle(style::DrawStyleFor(m_catalog.g_drawStyles, name));
    // Boxes are measured again because the new style's fonts may change their sizes; Refresh(true)
    // then sets editing back to resources and fills the controls.
    frame->StyleChanged(true);
    Refresh(true);
    emit changed();
    return true;
}

}  // namespace ui
