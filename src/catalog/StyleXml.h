#pragma once
// The `style` element of the catalog file: one named drawing style.
//
//   <style name="S">
//   <resources> node lines </resources>
//   <literals> node lines </literals>
//   	<relations a=".." r=".." g=".." b=".."
//   	width=".." dash=""  />
//   </style>
//
// Node lines are label, fill and text (each only when its alpha is not 0),
// font, and box (only when the border width is above 0). The link label
// settings are not part of the element: they come back as the default.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "style/DrawStyle.h"

namespace catalog {

// Appends the element for `style`, every line ended by a line feed.
void WriteDrawStyle(std::string& out, const style::CDrawStyle& style);

// Attributes of one element in document order: (name, value).
using XmlAttributes = std::vector<std::pair<std::string_view, std::string_view>>;

// Reads the elements inside `style` elements for one catalog reading. The
// node style chosen by the latest `resources` or `literals` element carries
// over from one style element to the next, as the reading goes; before any
// such element, node lines go to the resources.
class CStyleReader {
public:
    // A `style` element starts: the working style becomes the default style
    // named `name`.
    void BeginStyle(std::string_view name);
    // An element at `depth` (the `style` element itself is at depth 2) inside
    // a style. Returns false with `error` set for an element it does not know.
    bool StartElement(int depth, std::string_view element, const XmlAttributes& attributes,
                      std::string& error);
    // The style read so far.
    const style::CDrawStyle& Working() const { return m_working; }

private:
    style::CNodeStyle& ChosenNodeStyle();

    style::CDrawStyle m_working;
    bool m_literalsChosen = false;
};

}  // namespace catalog
