#include "render/LabelFont.h"

#include <QRawFont>
#include <map>
#include <memory>
#include <mutex>

namespace render {

namespace {

struct ItalicFace {
    QRawFont face;  // the italic face alone, without the families Qt falls back to
    QFont upright;
};

const ItalicFace& FaceOf(const QFont& font) {
    static std::mutex mutex;
    static std::map<QString, std::unique_ptr<ItalicFace>> faces;
    const std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<ItalicFace>& face = faces[font.key()];
    if (!face) {
        QFont upright = font;
        upright.setItalic(false);
        face = std::make_unique<ItalicFace>(ItalicFace{QRawFont::fromFont(font), upright});
    }
    return *face;
}

}  // namespace

const QFont& LabelFont(const QFont& font, const QString& text) {
    if (!font.italic())
        return font;
    // Every face has the ASCII letters: only a label with others is looked at.
    bool plain = true;
    for (QChar c : text)
        plain = plain && c.unicode() < 0x80;
    if (plain)
        return font;
    const ItalicFace& face = FaceOf(font);
    for (char32_t c : text.toUcs4()) {
        if (c >= 0x80 && !face.face.supportsCharacter(c))
            return face.upright;
    }
    return font;
}

}  // namespace render
