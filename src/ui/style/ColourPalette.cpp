/*
 * Holds the palette as static tables: ten theme colours, ten standard colours and a 5-by-10 table
 * of tints, each tint given only its shade wording. At static initialisation MakeTints joins each
 * tint to the name of the theme colour in its column. The three accessors hand out read-only spans
 * over vectors that live for the whole program.
 */
#include "ui/style/ColourPalette.h"

#include <vector>

namespace ui {
namespace {

// One tint cell: the shade wording alone; MakeTints puts the theme colour's name in front of it.
struct Tint {
    const char* shade;  // "Darker 5%", "Lighter 80%", ...
    std::uint32_t rgb;
};

const std::vector<NamedColour> kTheme = {
    {"White, Background 1", 0xFFFFFF},   {"Black, Text 1", 0x000000},
    {"Tan, Background 2", 0xEEECE1},     {"Dark Blue, Text 2", 0x1F497D},
    {"Blue, Accent 1", 0x4F81BD},        {"Red, Accent 2", 0xC0504D},
    {"Olive Green, Accent 3", 0x9BBB59}, {"Purple, Accent 4", 0x8064A2},
    {"Aqua, Accent 5", 0x4BACC6},        {"Orange, Accent 6", 0xF59646},
};

const std::vector<NamedColour> kStandard = {
    {"Dark Red", 0xC80F12},    {"Red", 0xFF1418},    {"Orange", 0xFFBF28},     {"Yellow", 0xFFFF31},
    {"Light Green", 0x8ACF57}, {"Green", 0x00AF54},  {"Light Blue", 0x00AEEE}, {"Blue", 0x006FBD},
    {"Black", 0x00245F},       {"Purple", 0x72329D},
};

// Five rows, one column per theme colour.
constexpr Tint kTints[5][10] = {
    {{"Darker 5%", 0xF2F2F2},
     {"Lighter 50%", 0x7F7F7F},
     {"Darker 10%", 0xD6D4CA},
     {"Lighter 80%", 0xD2DAE5},
     {"Lighter 80%", 0xD9E4F0},
     {"Lighter 80%", 0xF4DBDA},
     {"Lighter 80%", 0xEAF1DD},
     {"Lighter 80%", 0xE5DFEB},
     {"Lighter 80%", 0xD8EDF2},
     {"Lighter 80%", 0xFFEADA}},
    {{"Darker 15%", 0xD7D7D7},
     {"Lighter 35%", 0x595959},
     {"Darker 25%", 0xB1B0A7},
     {"Lighter 60%", 0xA1B4C9},
     {"Lighter 60%", 0xB3CAE2},
     {"Lighter 60%", 0xE9B8B6},
     {"Lighter 60%", 0xD5E2BC},
     {"Lighter 60%", 0xCBBFD7},
     {"Lighter 60%", 0xB0DCE7},
     {"Lighter 60%", 0xFFD4B5}},
    {{"Darker 25%", 0xBEBEBE},
     {"Lighter 25%", 0x414141},
     {"Darker 35%", 0x767570},
     {"Lighter 40%", 0x738FAF},
     {"Lighter 40%", 0x8FB1D5},
     {"Lighter 40%", 0xDE9593},
     {"Lighter 40%", 0xC0D59B},
     {"Lighter 40%", 0xB1A0C5},
     {"Lighter 40%", 0x89CBDA},
     {"Lighter 40%", 0xFFBF91}},
    {{"Darker 35%", 0xA3A3A3},
     {"Lighter 15%", 0x2A2A2A},
     {"Darker 50%", 0x3D3D3B},
     {"Darker 25%", 0x14395C},
     {"Darker 25%", 0x36608B},
     {"Darker 25%", 0x953F3C},
     {"Darker 25%", 0x728B47},
     {"Darker 25%", 0x614C77},
     {"Darker 25%", 0x298092},
     {"Darker 25%", 0xBE703B}},
    {{"Darker 50%", 0x7E7E7E},
     {"Lighter 5%", 0x141414},
     {"Darker 90%", 0x1D1D1C},
     {"Darker 50%", 0x112840},
     {"Darker 50%", 0x26425E},
     {"Darker 50%", 0x642C2B},
     {"Darker 50%", 0x4D5D31},
     {"Darker 50%", 0x433551},
     {"Darker 50%", 0x1F5663},
     {"Darker 50%", 0x7E4D2A}},
};

// Walks the table row by row and each row column by column, so the list order matches the palette
// grid: item 13 is row 1, column 3, named "Dark Blue, Text 2, Lighter 60%" from kTheme[3]. It
// indexes kTheme up to column 9, which relies on kTheme's ten entries.
std::vector<NamedColour> MakeTints() {
    std::vector<NamedColour> tints;
    for (const auto& row : kTints) {
        for (int column = 0; column < 10; ++column) {
            tints.push_back({kTheme[column].name + ", " + row[column].shade, row[column].rgb});
        }
    }
    return tints;
}

// Built once at static initialisation; it must stay defined after kTheme, which MakeTints reads,
// since statics in one file are initialised in order of definition.
const std::vector<NamedColour> kTintList = MakeTints();

}  // namespace

// Each span views a vector that lives for the whole program, so callers may keep it.
std::span<const NamedColour> ThemeColours() {
    return kTheme;
}
std::span<const NamedColour> TintColours() {
    return kTintList;
}
std::span<const NamedColour> StandardColours() {
    return kStandard;
}

}  // namespace ui
