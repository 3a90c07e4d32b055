#pragma once
// The text protocol between Orb and its layout worker process (`orb
// layout-worker`): one request on the worker's standard input, one reply on
// its standard output, then the worker exits. Numbers are decimal; floats are
// written with 9 significant digits, so they read back exactly.
//
// Request:
//   orb-layout-request 1
//   kind K                      291 to 295
//   quality Q                   0 to 2
//   parameters U L N F D S A C T B R
//       unitEdgeLength layerDistance nodeDistance fixedLayerDistance
//       orthoDirection orthoSeparation orthoAlign orthoScaling
//       orthoTraditional boxMargin removeOverlaps
//   nodes N                     then N lines "width height"
//   edges M                     then M lines "source target" (node indexes)
//   starts S                    S is 0 or N; then S lines "x y"
//   end
//
// Reply, on success:
//   orb-layout-result 1
//   ok
//   nodes N                     then N lines "x y" (box centres, y down)
//   routes M                    then M lines "k x1 y1 ... xk yk"
//   end
// and on failure:
//   orb-layout-result 1
//   error TEXT                  the rest of the line
//   end
#include <string>
#include <string_view>

#include "layout/LayoutEngine.h"

namespace layout {

std::string WriteLayoutRequest(const EngineGraph& graph, LayoutKind kind,
                               const EngineSettings& settings);
// False with `error` set when the text is not a well-formed request.
bool ReadLayoutRequest(std::string_view text, EngineGraph& graph, LayoutKind& kind,
                       EngineSettings& settings, std::string& error);

std::string WriteLayoutResult(const EngineResult& result);
// A malformed reply becomes a failed result that says so.
EngineResult ReadLayoutResult(std::string_view text);

// The worker's whole job: a request on `input`, the engine's reply as text.
std::string RunLayoutWorker(std::string_view input, LayoutEngine& engine);

}  // namespace layout
