#pragma once
// Global Prefixes (370) and Graph Prefixes (324): the namespaces dialog on
// the catalog's global table, or on the active graph document's table, whose
// node labels then follow the new prefixes.
#include <functional>

class QWidget;

namespace ui {

class CGraphFrame;
class COrbApp;
class CommandRegistry;

void WireNamespaceCommands(CommandRegistry& commands, COrbApp& app,
                           std::function<CGraphFrame*()> activeFrame, QWidget* parent);

}  // namespace ui
