#pragma once
// Drawing styles: how resource boxes, literal boxes and links look. Colours are
// 0xAARRGGBB; a fill or text colour with alpha 0 counts as absent. A document's
// current style and the catalog's named styles are separate copies.
#include <cstdint>
#include <map>
#include <string>

namespace style {

using Argb = std::uint32_t;

// Dash names matched exactly: "dash", "dot", "dashdot", "dashdotdot"; anything else is solid.
struct CNodeStyle {
    int showLabel = 1;
    Argb fill = 0xFFFFFFFF;
    Argb textColour = 0xFF000000;
    std::string fontFamily = "Arial";
    float fontSize = 10;
    int fontStyle = 0;  // 0 regular, 1 bold, 2 italic
    Argb boxColour = 0xFF000000;
    float boxWidth = 0;  // 0 or less: no border
    std::string boxDash;
    friend bool operator==(const CNodeStyle&, const CNodeStyle&) = default;
};

struct CLinkStyle {
    Argb colour = 0xFF000000;
    float width = 1.0f;
    std::string dash;
    int showLabel = 0;
    Argb labelColour = 0xFF0000FF;
    std::string fontFamily = "Times";
    float fontSize = 10;
    int fontStyle = 0;
    friend bool operator==(const CLinkStyle&, const CLinkStyle&) = default;
};

struct CDrawStyle {
    std::string name;
    CLinkStyle relations;
    CNodeStyle resources;
    CNodeStyle literals = {.boxWidth = 1.0f, .boxDash = {}};  // literals are framed
    friend bool operator==(const CDrawStyle&, const CDrawStyle&) = default;
};

// The default style: borderless resource labels on white, literals in a
// one-pixel black frame, predicate labels hidden.
// A default-constructed CDrawStyle is the same style.
inline CDrawStyle DefaultDrawStyle() {
    return CDrawStyle{};
}

// Named styles by byte order of the name (the catalog's g_drawStyles).
using DrawStyleMap = std::map<std::string, CDrawStyle>;

// The style under `name`, created as the default style carrying that name when
// there is none yet (looking a name up for reading never fails).
inline CDrawStyle& DrawStyleFor(DrawStyleMap& styles, const std::string& name) {
    auto [it, inserted] = styles.try_emplace(name);
    if (inserted)
        it->second.name = name;
    return it->second;
}

}  // namespace style
