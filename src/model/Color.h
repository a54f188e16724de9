#pragma once

#include <QtGlobal>

// Colours are kept as 0xAARRGGBB (the layout of QRgb), alpha always opaque.
// Stored colour values of the old format pack red in the low byte, then
// green, then blue; these two helpers convert.
using Rgb = quint32;

constexpr Rgb rgbFromTColor(quint32 tcolor) {
    return 0xff000000u | ((tcolor & 0xffu) << 16) | (tcolor & 0xff00u) | ((tcolor >> 16) & 0xffu);
}

constexpr quint32 tcolorFromRgb(Rgb rgb) {
    return ((rgb >> 16) & 0xffu) | (rgb & 0xff00u) | ((rgb & 0xffu) << 16);
}

constexpr Rgb makeRgb(int r, int g, int b) {
    return 0xff000000u | (quint32(r & 0xff) << 16) | (quint32(g & 0xff) << 8) | quint32(b & 0xff);
}
