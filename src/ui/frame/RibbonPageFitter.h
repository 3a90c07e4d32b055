#pragma once
// Keeps a ribbon category's controls whole when the window is narrow. First
// buttons lose their words (keeping icon and tool-tip) from the right end;
// if the panels still do not fit, whole panels from the right fold into one
// button with the panel's title, which opens the panel under it. Words are
// never cut. When there is room again, panels and words come back.
//
// A panel is a QFrame child of the page named "panel_<title>" with a label
// named "panelCaption"; the page's layout is a row of them.
#include <QObject>
#include <vector>

class QFrame;
class QToolButton;
class QWidget;

namespace ui {

class RibbonPageFitter : public QObject {
public:
    explicit RibbonPageFitter(QWidget* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Folded {
        QFrame* panel;
        QToolButton* button;  // stands in the row for the panel while folded
        QFrame* popup;        // shows the panel under the button
    };

    void Fit();
    void UnfoldAll();
    void Fold(QFrame* panel);
    void ShowFolded(Folded& folded);
    void PutBack(Folded& folded);
    Folded& FoldedFor(QFrame* panel);
    std::vector<QFrame*> PanelsInRow() const;
    bool TooWide() const;

    QWidget* m_page;
    std::vector<Folded> m_folded;
    bool m_fitting = false;
};

}  // namespace ui
