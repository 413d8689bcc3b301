/*
 * Lays the letters out in a row, centres the row, then paints it in two passes. The first gathers
 * the letters into one path for the common shadow and outline; the second colours them one by one
 * on top. Both passes build their shapes through letterPath, so the fills land exactly on the
 * outline.
 */
#include "tools/assetgen/TitlePainter.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/FontLibrary.h"

namespace assetgen {

namespace {

// x is the left edge, lift the rise above the baseline and tilt the turn in degrees.
struct Letter {
    std::string text;
    double x;
    double lift;
    double tilt;
};

} // namespace

void TitlePainter::draw(Canvas& c, const FontLibrary& fonts, const std::string& text, double cx, double y, double size)
{
    const double spacing = size * 0.02;

    std::vector<Letter> letters;
    double width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A letter is one byte here, so the text has to use a single-byte character set such as
        // ASCII.
        const std::string ch = text.substr(i, 1);
        const double advance = c.textWidth(fonts, ch, size);
        letters.push_back(Letter{ch, width, 0, 0});
        width += advance + spacing;
    }
    // Takes off the gap after the last letter, which would push the row off centre.
    width -= spacing;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        letters[i].x += cx - width / 2;
        // Sines of the index look random but repeat exactly on each run. At size 100 the second
        // letter rises by about 5.8.
        letters[i].lift = std::sin(static_cast<double>(i) * 1.3) * size * 0.06;
        letters[i].tilt = std::sin(static_cast<double>(i) * 2.1 + 0.5) * 7;
    }

    auto letterPath = [&](const Letter& l) {
        const double w = c.textWidth(fonts, l.text, size);
        {
            // The letter turns about a point 0.35 of its size above the baseline. The inner block
            // ends the frame before painting, so gradients and shine use canvas coordinates.
            Canvas::Local frame(c, l.x + w / 2, y - l.lift - size * 0.35, l.tilt);
            c.text(fonts, l.text, size, 0, size * 0.35, Canvas::Align::Center);
        }
    };

    // Shadow and the shared thick outline first, so touching letters merge.
    for (const Letter& l : letters) {
        letterPath(l);
    }
    c.dropShadow(size * 0.02, size * 0.09, 0.35);
    c.outline(Palette::kInk, size * 0.16);

    int colour = 0;
    for (const Letter& l : letters) {
        if (l.text == " ") {
            continue;
        }
        // Spaces were skipped before this count, so they use up no colour; the remainder starts
        // the colours again when they run out.
        const Rgba base = Palette::kRainbow[colour++ % std::size(Palette::kRainbow)];
        letterPath(l);
        c.fillPreserve(Paint::vertical(y - size * 0.8, y, base.lighter(0.45), base.darker(0.12)));
        c.outline(base.lighter(0.75).withAlpha(0.5), size * 0.025);
        // A shine on the upper left of each letter.
        letterPath(l);
        // Keeps the shine inside the letter; the clip has to be undone before the next letter is
        // drawn.
        c.clipToPath();
        const double w = c.textWidth(fonts, l.text, size);
        c.gloss(l.x + w * 0.4, y - l.lift - size * 0.62, w * 0.45, size * 0.16, 0.55);
        c.unclip();
    }
}

} // namespace assetgen
