#pragma once
// Colour checks for pictures read back from a renderer. The GPU rounds
// blends and filters a unit or two differently from one driver to the
// next, so most checks allow a small tolerance per channel.
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Color4B.h"

namespace engine {
class Image;
}

namespace testsupport {

// The plain colours drawing tests paint with and look for.
namespace colours {
constexpr engine::Color4B kClear{0, 0, 0, 0};
constexpr engine::Color4B kBlack{0, 0, 0, 255};
constexpr engine::Color4B kWhite{255, 255, 255, 255};
constexpr engine::Color4B kRed{255, 0, 0, 255};
constexpr engine::Color4B kGreen{0, 255, 0, 255};
constexpr engine::Color4B kBlue{0, 0, 255, 255};
} // namespace colours

// "(r,g,b,a)"
std::string toString(const engine::Color4B& colour);

// Every channel, alpha included, within tolerance of the wanted one.
::testing::AssertionResult near(const engine::Color4B& got, const engine::Color4B& want, int tolerance = 2);
// Red, green and blue only: for frames read back from an opaque window,
// whose alpha says nothing.
::testing::AssertionResult nearRgb(const engine::Color4B& got, const engine::Color4B& want, int tolerance = 2);
// The pixel (x, y) of the picture, in the picture's own row order; exact
// unless a tolerance is given. The failure names the position.
::testing::AssertionResult colourAt(const engine::Image& image, int x, int y, const engine::Color4B& want,
                                    int tolerance = 0);

// Pixels whose alpha is above zero.
int coveredPixels(const engine::Image& image);

// Two frames read back from the window, drawn in two ways that should
// look the same: the same to within tolerance a channel (alpha says
// nothing there). Names the first few pixels that differ.
void expectSamePicture(const engine::Image& drawn, const engine::Image& whole, int tolerance);

} // namespace testsupport
