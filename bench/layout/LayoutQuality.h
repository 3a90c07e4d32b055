#pragma once
// Measures of a drawing's quality, side by side for our layouts and the
// reference tools: overlapping boxes, crossings of straight centre lines,
// area per node (bounding box over n mean box areas) and mean edge length
// (in sides of the mean box, the square root of its area).
#include <cstddef>
#include <string>
#include <vector>

#include "layout/LayoutEngine.h"

namespace bench {

struct Quality {
    size_t overlaps = 0;
    double crossings = 0;
    bool crossingsEstimated = false;  // from a sample of the edges
    double areaPerNode = 0;
    double edgeLength = 0;
};

Quality MeasureQuality(const layout::EngineGraph& graph,
                       const std::vector<layout::PointF>& centres);

// One row of the quality table (markdown).
void PrintQualityRow(const std::string& graphName, const std::string& layoutName,
                     const Quality& quality, double seconds);
void PrintQualityHeader();

}  // namespace bench
