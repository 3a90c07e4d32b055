#pragma once
// The command table: every command the window offers, with its texts, its
// accelerators and who runs it, and the ribbon's element list that places
// those commands on categories and panels. The ribbon, the tool-tips, the
// status-bar descriptions, the accelerators and the stubs for commands whose
// code is not built yet are all driven from these two tables.
#include <span>
#include <string_view>

#include "layout/LayoutKind.h"

namespace ui {

// Who runs a command.
enum class CommandOwner {
    Frame,        // the main frame itself
    Application,  // open file, about
    Catalog,      // the catalog file (save, save as) and its panel
    Document,     // the active graph document
    View,         // the active graph view
    Platform,     // window management the shell provides (close, exit, new window, panes)
    None,         // no handler: shown disabled
};

struct CommandInfo {
    int id;
    const char* label;         // the element's text ("" when it has none)
    const char* description;   // first half of the command string; shown under the tool-tip
    const char* tooltip;       // second half; the action's tool-tip
    const char* accelerators;  // portable key sequences separated by "; " ("" for none)
    bool checkable;
    CommandOwner owner;
};

enum class ElementKind {
    LargeButton,
    SmallButton,
    CheckBox,
    ComboEdit,  // combo box with an edit field
    FontCombo,
    SpinEdit,  // edit with a spin range
    ColourButton,
    Gallery,
    MenuButton,  // button carrying a menu (its items follow with the same panel and menuItem set)
    MenuItem,    // item of the preceding MenuButton
    MenuLabel,   // caption inside the preceding MenuButton's menu
    Label,
    Separator,
    ButtonGroup,  // start of a row of small image-only buttons; the following GroupItems join it
    GroupItem,
};

struct RibbonElement {
    const char* category;
    const char* panel;
    ElementKind kind;
    int id;             // command id; 0 for elements without a command
    const char* label;  // overrides the command's label when not null
    int width;          // pixels for combos and edits, 0 otherwise
    int spinMin;
    int spinMax;
    const char* text;    // initial text of edits, selected font of the font combo
    const char* member;  // name of the frame's pointer to this control ("" for none)
};

// Commands in no particular order; every id is unique.
std::span<const CommandInfo> Commands();
const CommandInfo* FindCommand(int id);

// The ribbon's categories ("&Home", "Exploration", "Style") and their panels,
// element by element in display order.
std::span<const RibbonElement> RibbonElements();

// The application button's menu (the main "File" category).
std::span<const RibbonElement> ApplicationMenuElements();

// The label an element shows: its own label, else its command's.
std::string_view ElementLabel(const RibbonElement& element);

// Well-known ids used by code outside the tables.
namespace cmd {
inline constexpr int Connect = 32778;
inline constexpr int Open = 57601;
inline constexpr int OpenRdfFile = 57610;
inline constexpr int SaveDrawing = 57611;
inline constexpr int SaveDrawingAs = 57612;
inline constexpr int ReloadFromSource = 57613;
inline constexpr int Close = 57602;
inline constexpr int Save = 57603;
inline constexpr int SaveAs = 57604;
inline constexpr int Print = 57607;
inline constexpr int QuickPrint = 57608;
inline constexpr int NewWindow = 57648;
inline constexpr int About = 57664;
inline constexpr int Exit = 57665;
inline constexpr int NextPane = 57680;
inline constexpr int PreviousPane = 57681;
inline constexpr int ExportRdf = 334;
inline constexpr int ExportSvg = 335;
inline constexpr int ExportGraphMl = 382;
inline constexpr int ExportDot = 383;
inline constexpr int ExportGif = 336;
inline constexpr int ExportPng = 337;
inline constexpr int ExportJpeg = 338;
inline constexpr int LayoutForce = layout::CommandId(layout::kForceDirected);
inline constexpr int LayoutForest = layout::CommandId(layout::kHierarchical);
inline constexpr int LayoutOrthogonal = layout::CommandId(layout::kOrthogonal);
inline constexpr int LayoutEnergy = layout::CommandId(layout::kEnergy);
inline constexpr int LayoutCircular = layout::CommandId(layout::kCircular);
inline constexpr int Layout3D = layout::CommandId(layout::k3D);
inline constexpr int ZoomIn = 320;
inline constexpr int ZoomOut = 321;
inline constexpr int ZoomFit = 322;
inline constexpr int ZoomRealSize = 323;
inline constexpr int GraphPrefixes = 324;
inline constexpr int GlobalPrefixes = 370;
inline constexpr int MiniMap = 333;
inline constexpr int ShowPredicate = 359;
inline constexpr int HideLiterals = 380;
inline constexpr int HideTypeLinks = 381;
inline constexpr int FullScreen = 190;
inline constexpr int WindowsManager = 131;
inline constexpr int WebLink = 193;
inline constexpr int SelectionBack = 379;
inline constexpr int SelectionForward = 378;
inline constexpr int SelectResources = 374;
inline constexpr int AddResources = 375;
inline constexpr int SelectLiterals = 376;
inline constexpr int AddLiterals = 377;
inline constexpr int InEdges = 371;
inline constexpr int OutEdges = 372;
inline constexpr int InOutEdges = 373;
inline constexpr int RefreshLayout = 367;
inline constexpr int SaveStyle = 365;
inline constexpr int SaveStyleAs = 366;
inline constexpr int NodeType = 349;
inline constexpr int ShowNodeLabel = 363;
inline constexpr int FillColour = 339;
inline constexpr int BoxWidth = 340;
inline constexpr int BoxColour = 341;
inline constexpr int FontFamily = 343;
inline constexpr int FontBold = 344;
inline constexpr int FontNormal = 345;
inline constexpr int FontItalic = 346;
inline constexpr int FontSize = 347;
inline constexpr int FontColour = 348;
inline constexpr int LinkWidth = 360;
inline constexpr int LinkStyle = 361;
inline constexpr int LinkColour = 362;
inline constexpr int ExecuteRequest = 1007;
inline constexpr int RequestSave = 1010;
inline constexpr int Preferences = 1101;
inline constexpr int FindInStore = 1201;
inline constexpr int DetailsPane = 1202;
inline constexpr int KeyboardShortcuts = 1102;
inline constexpr int ClassOverview = 1110;
inline constexpr int LookFirst = 210;
inline constexpr int LookLast = 218;
}  // namespace cmd

}  // namespace ui
