#pragma once
// A small headless renderer for tests of the renderer itself (no director,
// no scene): non-square, so a swapped width and height shows, with helpers
// to fill rectangles. The renderer's log lines are captured, and the last
// one explains a renderer that could not be made.
#include <array>
#include <memory>

#include <gtest/gtest.h>

#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "tests/support/ColourMatch.h"
#include "tests/support/LogCapture.h"

namespace testsupport {

// A headless renderer of the size, or a failed test when none can be made;
// the failure quotes the last line logs captured, which says why.
std::unique_ptr<engine::Renderer> makeHeadlessRenderer(int width, int height, const LogCapture* logs = nullptr);

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 30;

    void SetUp() override;
    void TearDown() override;

    static std::array<engine::Vec2, 4> corners(const engine::Rect& r);
    // The whole texture, upright.
    static constexpr std::array<engine::Vec2, 4> kFullUv = {engine::Vec2{0, 1}, engine::Vec2{1, 1},
                                                           engine::Vec2{1, 0}, engine::Vec2{0, 0}};

    // The rectangle in one colour, no texture.
    void fill(const engine::Rect& r, const engine::Color4B& colour,
              engine::BlendFunc blend = engine::BlendFunc::NORMAL);

    LogCapture logs;
    std::unique_ptr<engine::Renderer> renderer;
};

} // namespace testsupport
