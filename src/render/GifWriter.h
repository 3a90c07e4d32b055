#pragma once
// GIF encoding through giflib. A GIF holds at most 256 colours: the 256 most
// frequent colours of the image are kept exactly, every other colour becomes
// the nearest of them. Drawings have few colours (fills, borders, text and
// the grey of anti-aliased edges), so most pictures come out exact.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace render {

// The image as a GIF file; empty with `error` set when giflib fails.
QByteArray EncodeGif(const QImage& image, QString* error = nullptr);

}  // namespace render
