/*
 * Holds the command table and the layouts of the ribbon and the application menu as constexpr
 * arrays, and gives read access to them. Each command row fixes an id, a label, a description,
 * tool-tip text, an accelerator string, whether it is checkable and which part of the program owns
 * it. CommandRegistry turns every row into a QAction and leaves rows owned by None disabled.
 * Ribbon and menu rows refer to commands by id, so one command can appear in several places: the
 * four zoom commands appear on both the Home and Exploration tabs. ElementLabel falls back to the
 * command's label when a row gives none.
 */
#include "ui/frame/CommandTable.h"

#include <algorithm>
#include <iterator>

namespace ui {
namespace {

using O = CommandOwner;

// id, label, description, tool-tip, accelerators, checkable, owner
// The zoom keys carry the plain key beside the keypad one: on X11 the keypad
// key arrives without its keypad flag in the shortcut match, so "Num++" alone
// never fires there.
constexpr CommandInfo kCommands[] = {
    {32778, "Connect to RDFstore", "Get available graphs in RDFstore", "RDFstore graphs", "", false,
     O::Frame},
    {57601, "&Open...", "Open a request definition file", "Open file", "Ctrl+O", false,
     O::Application},
    {57610, "Open &RDF File...",
     "Open an RDF file as a graph (RDF/XML, Turtle, TriG, N-Triples, N-Quads, also gzipped)",
     "Open RDF file", "Ctrl+Shift+O", false, O::Application},
    {57611, "Save &Drawing",
     "Save the drawing (statements, boxes, style, view) to reopen it without the store",
     "Save drawing", "", false, O::Document},
    {57612, "Save Drawing &As...", "Save the drawing under a new name", "Save drawing as", "",
     false, O::Document},
    {57613, "Reload from Source",
     "Load the graph of this drawing again from its store, request or file, in a new window",
     "Reload from source", "", false, O::Document},
    {57602, "&Close", "Close the active document", "Close", "", false, O::Platform},
    {57603, "Save", "Save the catalogs(SPARQL request, styles,...)", "Save", "Ctrl+S", false,
     O::Catalog},
    {57604, "Save As...", "Save the catalogs(SPARQL request, styles,...) with a new name",
     "Save As", "", false, O::Catalog},
    {57607, "&Print...", "Print the active document", "Print", "Ctrl+P", false, O::Platform},
    {57608, "Quick Print", "Print the active document using current options", "Quick Print", "",
     false, O::Platform},
    {57648, "&New Window", "Open another window for the active document", "New Window", "", false,
     O::Platform},
    {57664, "About", "Display program information, version number and copyright", "About", "",
     false, O::Application},
    {57665, "E&xit", "Quit the application; prompts to save documents", "Exit", "", false,
     O::Platform},
    {57680, "Next Pane", "Switch to the next window pane", "Next Pane", "F6", false, O::Platform},
    {57681, "Previous Pane", "Switch back to the previous window pane", "Previous Pane", "Shift+F6",
     false, O::Platform},
    {334, "RDF", "Export graph in XML/RDF, Turtle, N-Triples, N-Quads or TriG", "RDF", "", false,
     O::Document},
    {335, "SVG", "Output graph in Scalable Vector Graphics", "SVG", "", false, O::View},
    {382, "GraphML", "Export the drawing as GraphML (yEd, Gephi, Cytoscape, NetworkX)", "GraphML",
     "", false, O::View},
    {383, "DOT", "Export the drawing as Graphviz DOT with its positions", "DOT", "", false,
     O::View},
    {336, "GIF", "Output graph in Graphics Interchange Format", "GIF", "", false, O::View},
    {337, "PNG", "Output graph in Portable Network Graphics", "PNG", "", false, O::View},
    {338, "JPEG", "Output graph in JPEG", "JPG", "", false, O::View},
    {291, "Force Directed", "(for all graphs)", "MultiLevel Force directed Layout", "", true,
     O::View},
    {292, "Forest", "(best for tree or forests)", "Hierarchical Layout", "", true, O::View},
    {293, "Orthogonal", "(only for small graphs)", "Orthogonal layout", "", true, O::View},
    {294, "Energy", "(Fruchterman-Reingold)", "Energy-based Layout", "", true, O::View},
    {295, "Circular", "", "Circular Layout", "", true, O::View},
    {296, "3D", "", "3D (OpenGl)Layout", "", true, O::View},
    {320, "Zoom In", "Zoom in (Closer View)", "Zoom in", "Num++; +", false, O::View},
    {321, "Zoom Out", "Zoom out", "Zoom out", "Num+-; -", false, O::View},
    {322, "Fit", "Fit zoom to show all the graph", "Zoom Fit", "Num+*; *", false, O::View},
    {323, "RealSize", "Clear zoom (zoom=1:1)", "Real size", "Num+/; /", false, O::View},
    {324, "Graph Prefixes", "Edit graph namespaces and prefixes", "graph prefixes", "", false,
     O::Document},
    {370, "Global Prefixes", "Edit global namespaces and prefixes", "global prefixes", "", false,
     O::Frame},
    {333, "MiniMap", "Show/hide navigation window", "Navigation minimap", "", true, O::Frame},
    {359, "Show predicate", "", "Show/hide predicate label", "", true, O::View},
    {380, "Hide literals",
     "Hide the literal boxes; their values show in the tool-tip of their subject", "Hide literals",
     "", true, O::View},
    {381, "Hide types", "Hide the rdf:type links; each resource is tinted with its type's colour",
     "Hide type links", "", true, O::View},
    {190, "Full Screen", "Toggles full screen mode", "Full Screen", "F11", true, O::Frame},
    {131, "Windows", "", "", "", false, O::Frame},
    {193, "Link to website", "", "", "", false, O::Frame},
    {379, "Previous", "Show previous nodes selection", "Selection Back", "Backspace; Ctrl+Z", false,
     O::View},
    {378, "Next", "Show next nodes selection", "Selection Forward", "Ctrl+Y", false, O::View},
    {374, "Select", "Select resources from pattern", "Select resources", "", false, O::View},
    {375, "Add to Select", "Add from pattern to selected resources", "Add resources", "", false,
     O::View},
    {376, "Select", "Select literals from pattern and datatype", "Select literals", "", false,
     O::View},
    {377, "Add to Select", "Add from pattern to selected literals and datatype", "Add literals", "",
     false, O::View},
    {371, "In edges", "Highligth in edges from selection", "In edges", "", true, O::View},
    {372, "Out edges", "Highligth out edges from selection", "Out edges", "", true, O::View},
    {373, "In/Out", "Highligth In and Out edges from selection", "In and Out edges", "", true,
     O::View},
    {367, "Refresh", "Refresh (compute and draw Layout)", "Compute Layout", "F5", false, O::View},
    {365, "Save Style", "", "", "", false, O::None},
    {366, "Save As...", "", "", "", false, O::Document},
    {349, "", "", "Type of node", "", false, O::View},
    {363, "Show", "", "Show/hide node label", "", true, O::View},
    {339, "Fill", "", "Background fill Color", "", false, O::View},
    {340, "Width", "(width=0 disable box)", "Box width pen", "", false, O::View},
    {341, "Color", "", "Box pen color", "", false, O::View},
    {343, "", "", "Label font family", "", false, O::View},
    {345, "", "", "normal font", "", true, O::View},
    {344, "", "", "bold font", "", true, O::View},
    {346, "", "", "italic font", "", true, O::View},
    {347, "", "", "Label font size", "", false, O::View},
    {348, "", "", "Label font color", "", false, O::View},
    {360, "Width", "", "Link (predicate) line width", "", false, O::None},
    {361, "style", "", "Link line style", "", false, O::None},
    {362, "Color", "", "Link line color", "", false, O::None},
    {1101, "Preferences...", "Change the store, the size and time limits and the network settings",
     "Preferences", "Ctrl+,", false, O::Application},
    {1110, "Class Overview",
     "Draw the classes of the graph in front and how they link, with their counts",
     "Class overview", "", false, O::Application},
    {1102, "Keyboard Shortcuts", "List the keys of every command", "Keyboard shortcuts", "", false,
     O::Application},
    {1201, "Find", "Find a resource of the store by a word of its label or IRI", "Find in store",
     "Ctrl+F", false, O::Application},
    {1202, "Details", "Show/hide the statements of the selected resource", "Details pane", "", true,
     O::Application},
    {1007, "Execute request", "", "", "", false, O::Frame},
    {1010, "Save", "", "", "", false, O::Frame},
    {210, "Windows &2000", "", "", "", true, O::Frame},
    {211, "Office &XP", "", "", "", true, O::Frame},
    {212, "&Windows XP", "", "", "", true, O::Frame},
    {213, "Office 200&3", "", "", "", true, O::Frame},
    {214, "Visual Studio.NET 200&5", "", "", "", true, O::Frame},
    {215, "Office 2007 (&Blue Style)", "", "", "", true, O::Frame},
    {216, "Office 2007 (B&lack Style)", "", "", "", true, O::Frame},
    {217, "Office 2007 (&Silver Style)", "", "", "", true, O::Frame},
    {218, "Office 2007 (&Aqua Style)", "", "", "", true, O::Frame},
};

using K = ElementKind;

// category, panel, kind, id, label, width, spin min, spin max, text, member
constexpr RibbonElement kApplicationMenu[] = {
    {"File", "", K::LargeButton, 32778, nullptr, 0, 0, 0, nullptr, ""},
    {"File", "", K::LargeButton, 57601, nullptr, 0, 0, 0, nullptr, ""},
    {"File", "", K::LargeButton, 57610, nullptr, 0, 0, 0, nullptr, ""},
    {"File", "", K::LargeButton, 57611, nullptr, 0, 0, 0, nullptr, ""},
    {"File", "", K::LargeButton, 57612, nullptr, 0, 0, 0, nullptr, ""},
    {"File", "", K::LargeButton, 57613, nullptr, 0, 0, 0, nullptr, ""},
    {"File", "", K::MenuButton, 0, "Export", 0, 0, 0, nullptr, ""},
    {"File", "", K::MenuLabel, 0, "Export current graph layout", 0, 0, 0, nullptr, ""},
    {"File", "", K::MenuItem, 334, nullptr, 0, 0, 0, nullptr, ""},
    {"File", "", K::MenuItem, 335, nullptr, 0, 0, 0, nullptr, ""},
    {"File", "", K::MenuItem, 382, nullptr, 0, 0, 0, nullptr, ""},
    {"File", "", K::MenuItem, 383, nullptr, 0, 0, 0, nullptr, ""},
    {"File", "", K::MenuLabel, 0, "Export what you see", 0, 0, 0, nullptr, ""},
    {"File", "", K::MenuItem, 336, nullptr, 0, 0, 0, nullptr, ""},
    {"File", "", K::MenuItem, 337, nullptr, 0, 0, 0, nullptr, ""},
    {"File", "", K::MenuItem, 338, nullptr, 0, 0, 0, nullptr, ""},
    {"File", "", K::Separator, 0, nullptr, 0, 0, 0, nullptr, ""},
    {"File", "", K::LargeButton, 1101, nullptr, 0, 0, 0, nullptr, ""},
    {"File", "", K::LargeButton, 57602, nullptr, 0, 0, 0, nullptr, ""},
    {"File", "", K::LargeButton, 57665, nullptr, 0, 0, 0, nullptr, ""},
};

// Each ribbon row gives a category, a panel, a control kind, a command id, an optional label that
// replaces the command's, a width, a spin minimum and maximum, initial text, and a member name.
// Some rows reuse an id for a different control: the "resource" combo shares 374 with its Select
// button. Rows whose control runs no command use id 0, such as the Datatype combo, the datatype
// label, the separators and the button group. The font size spin row, for example, has minimum 8,
// maximum 16 and initial text "10".
constexpr RibbonElement kRibbon[] = {
    // Home
    {"&Home", "Catalog", K::LargeButton, 57601, "Open", 0, 0, 0, nullptr, ""},
    {"&Home", "Catalog", K::LargeButton, 57603, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Catalog", K::LargeButton, 57604, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Store", K::LargeButton, 1201, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Store", K::LargeButton, 1202, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Layout", K::LargeButton, 291, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Layout", K::LargeButton, 292, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Layout", K::LargeButton, 293, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Layout", K::LargeButton, 295, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Layout", K::LargeButton, 294, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Layout", K::LargeButton, 296, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Zoom", K::SmallButton, 320, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Zoom", K::SmallButton, 321, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Zoom", K::SmallButton, 323, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Zoom", K::SmallButton, 322, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "namespaces", K::SmallButton, 324, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "namespaces", K::SmallButton, 370, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Show/Hide", K::LargeButton, 333, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Show/Hide", K::CheckBox, 359, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Show/Hide", K::CheckBox, 380, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Show/Hide", K::CheckBox, 381, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Show/Hide", K::SmallButton, 190, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Show/Hide", K::MenuButton, 131, nullptr, 0, 0, 0, nullptr, ""},
    {"&Home", "Show/Hide", K::MenuItem, 57648, nullptr, 0, 0, 0, nullptr, ""},
    // Exploration
    {"Exploration", "Overview", K::SmallButton, 1110, nullptr, 0, 0, 0, nullptr, ""},
    {"Exploration", "Find/Select", K::LargeButton, 379, nullptr, 0, 0, 0, nullptr, ""},
    {"Exploration", "Find/Select", K::LargeButton, 378, nullptr, 0, 0, 0, nullptr, ""},
    {"Exploration", "Find/Select", K::Separator, 0, nullptr, 0, 0, 0, nullptr, ""},
    {"Exploration", "Find/Select", K::SmallButton, 374, nullptr, 0, 0, 0, nullptr, ""},
    {"Exploration", "Find/Select", K::SmallButton, 375, nullptr, 0, 0, 0, nullptr, ""},
    {"Exploration", "Find/Select", K::ComboEdit, 374, "resource", 100, 0, 0, nullptr,
     "m_resourcePatternCombo"},
    {"Exploration", "Find/Select", K::Separator, 0, nullptr, 0, 0, 0, nullptr, ""},
    {"Exploration", "Find/Select", K::SmallButton, 376, nullptr, 0, 0, 0, nullptr, ""},
    {"Exploration", "Find/Select", K::SmallButton, 377, nullptr, 0, 0, 0, nullptr, ""},
    {"Exploration", "Find/Select", K::ComboEdit, 376, "Literal", 100, 0, 0, nullptr,
     "m_literalPatternCombo"},
    {"Exploration", "Find/Select", K::ComboEdit, 0, "Datatype", 100, 0, 0, nullptr,
     "m_datatypeCombo"},
    {"Exploration", "Show with selection", K::LargeButton, 372, nullptr, 0, 0, 0, nullptr, ""},
    {"Exploration", "Show with selection", K::LargeButton, 371, nullptr, 0, 0, 0, nullptr, ""},
    {"Exploration", "Show with selection", K::LargeButton, 373, nullptr, 0, 0, 0, nullptr, ""},
    {"Exploration", "Zoom", K::SmallButton, 320, nullptr, 0, 0, 0, nullptr, ""},
    {"Exploration", "Zoom", K::SmallButton, 321, nullptr, 0, 0, 0, nullptr, ""},
    {"Exploration", "Zoom", K::SmallButton, 323, nullptr, 0, 0, 0, nullptr, ""},
    {"Exploration", "Zoom", K::SmallButton, 322, nullptr, 0, 0, 0, nullptr, ""},
    // Style
    {"Style", "Manage", K::SmallButton, 367, nullptr, 0, 0, 0, nullptr, ""},
    {"Style", "Manage", K::SmallButton, 365, nullptr, 0, 0, 0, nullptr, ""},
    {"Style", "Manage", K::SmallButton, 366, nullptr, 0, 0, 0, nullptr, ""},
    {"Style", "Nodes Style", K::Label, 0, "datatype", 0, 0, 0, nullptr, ""},
    {"Style", "Nodes Style", K::ComboEdit, 349, "", 70, 0, 0, nullptr, "m_nodeTypeCombo"},
    {"Style", "Nodes Style", K::CheckBox, 363, nullptr, 0, 0, 0, nullptr, ""},
    {"Style", "Nodes Style", K::ColourButton, 339, nullptr, 0, 0, 0, nullptr, "m_fillColorButton"},
    {"Style", "Nodes Style", K::SpinEdit, 340, nullptr, 40, 0, 5, "0", "m_boxWidthEdit"},
    {"Style", "Nodes Style", K::ColourButton, 341, nullptr, 0, 0, 0, nullptr, "m_boxColorButton"},
    {"Style", "Nodes Style", K::FontCombo, 343, nullptr, 0, 0, 0, "Arial", "m_fontCombo"},
    {"Style", "Nodes Style", K::ButtonGroup, 0, nullptr, 0, 0, 0, nullptr, ""},
    {"Style", "Nodes Style", K::GroupItem, 345, nullptr, 0, 0, 0, nullptr, ""},
    {"Style", "Nodes Style", K::GroupItem, 344, nullptr, 0, 0, 0, nullptr, ""},
    {"Style", "Nodes Style", K::GroupItem, 346, nullptr, 0, 0, 0, nullptr, ""},
    {"Style", "Nodes Style", K::SpinEdit, 347, nullptr, 40, 8, 16, "10", "m_fontSizeEdit"},
    {"Style", "Nodes Style", K::ColourButton, 348, nullptr, 0, 0, 0, nullptr, "m_fontColorButton"},
    {"Style", "Link Style", K::CheckBox, 359, nullptr, 0, 0, 0, nullptr, ""},
    {"Style", "Link Style", K::SpinEdit, 360, nullptr, 40, 1, 5, "1", "m_linkWidthEdit"},
    {"Style", "Link Style", K::ColourButton, 362, nullptr, 0, 0, 0, nullptr, "m_linkColorButton"},
    {"Style", "Link Style", K::Gallery, 361, nullptr, 0, 0, 0, nullptr, "m_linkStyleGallery"},
};

}  // namespace

// Returns a view of the whole command table. The array has static storage, so the span stays valid
// for the program's lifetime and can be kept. CommandRegistry walks it in table order, creating
// and adding actions in that same order.
std::span<const CommandInfo> Commands() {
    return kCommands;
}

// A linear search where the first row with the id wins. It returns nullptr for an id not in the
// table, including 0, the id that ribbon labels and separators carry. A pointer it returns refers
// into the static array and stays valid for the program's lifetime. ElementLabel and
// CommandRegistry::Dispatch call it on each lookup.
const CommandInfo* FindCommand(int id) {
    auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                           [id](const CommandInfo& c) { return c.id == id; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

// Returns the ribbon rows as a view of static storage, valid for the program's lifetime like the
// command table's span.
std::span<const RibbonElement> RibbonElements() {
    return kRibbon;
}

// Returns the application menu rows as a view of static storage. All of them are in the File
// category. They run from buttons to an "Export" menu button, then two menu labels with export
// items after each, a separator and three more buttons.
std::span<const RibbonElement> ApplicationMenuElements() {
    return kApplicationMenu;
}

// A row's own label wins whenever it is not null, even when it is empty. The "resource" combo
// returns "resource" rather than "Select", and the Home tab's 57601 row returns "Open" rather than
// "&Open...". A null label falls back to the command's, so the application menu's 57601 row gives
// "&Open..." with its mnemonic marker. A null label with id 0 or an id not in the table gives an
// empty view. Each returned view points into static strings, so it outlives the call.
std::string_view ElementLabel(const RibbonElement& element) {
    if (element.label)
        return element.label;
    const CommandInfo* info = FindCommand(element.id);
    return info ? info->label : "";
}

}  // namespace ui
