#pragma once
// The ribbon's Style category bound to the active graph window: the controls
// show the node style being edited, and the style commands change the
// window's current style from them. Saving the current style under a name and
// applying a catalog style go through here too.
#include <QObject>
#include <functional>
#include <string>

#include "ui/style/StyleCommands.h"

class QComboBox;
class QFontComboBox;
class QSpinBox;
class QWidget;

namespace catalog {
class Catalog;
}

namespace ui {

class CGraphFrame;
class ColourButton;
class CommandRegistry;
class RibbonBar;
class UserPrompts;

class StyleRibbonBinding : public QObject {
    Q_OBJECT
public:
    using ActiveFrame = std::function<CGraphFrame*()>;
    // Wires the style commands and Save Style As; `dialogParent` owns the name prompt.
    StyleRibbonBinding(RibbonBar& ribbon, CommandRegistry& commands, UserPrompts& prompts,
                       catalog::Catalog& catalog, ActiveFrame activeFrame, QWidget* dialogParent);

    // Shows the edited node style of the active window; with `reset`, the
    // node-kind combo is filled again and resources are edited.
    void Refresh(bool reset);
    StyleControls Read() const;
    // Applies the catalog's style of that name to the active window's document
    // (positions stay; boxes are measured again). False without a graph window.
    bool ApplyStyle(const std::string& name);

signals:
    // A style was saved under a name: the catalog pane lists the styles again.
    void styleSaved();
    // The active window's style changed outside a command.
    void changed();

private:
    void RunStyleCommand(int id);
    void SaveStyleAs();

    UserPrompts& m_prompts;
    catalog::Catalog& m_catalog;
    ActiveFrame m_activeFrame;
    QWidget* m_dialogParent;
    QComboBox* m_nodeTypeCombo;
    QFontComboBox* m_fontCombo;
    QSpinBox* m_boxWidthEdit;
    QSpinBox* m_fontSizeEdit;
    ColourButton* m_fillColorButton;
    ColourButton* m_boxColorButton;
    ColourButton* m_fontColorButton;
    bool m_refreshing = false;  // the controls are being set: their signals run no command
};

}  // namespace ui
