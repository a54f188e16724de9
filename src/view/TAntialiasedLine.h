#pragma once

#include "model/Color.h"

#include <array>

class Canvas;

// Draws one-pixel lines with Wu's anti-aliasing: along the line the two pixels
// that straddle the ideal line share the pen colour, each shaded towards the
// brush colour by its distance from the line.
class TAntialiasedLine {
public:
    TAntialiasedLine() = default;

    // Draws from the surface's pen position to (x, y) and moves the pen there.
    void LineTo(Canvas& surface, int x, int y);

    // The 256-entry ramp from the pen colour (entry 0) to the brush colour (255).
    static std::array<Rgb, 256> ramp(Rgb pen, Rgb brush);

private:
    // The ramp of the last line: a redraw draws long runs in one colour.
    const std::array<Rgb, 256>& rampFor(Rgb pen, Rgb brush);
    std::array<Rgb, 256> m_ramp{};
    Rgb m_rampPen = 0, m_rampBrush = 0;
    bool m_rampValid = false;
};
