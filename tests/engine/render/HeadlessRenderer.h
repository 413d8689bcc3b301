/*
 * Gives each test a renderer of its own, 40 x 30 pixels, made in SetUp and dropped in TearDown,
 * and captures the log meanwhile. corners and kFullUv list their four points in matching order, so
 * fill can hand both to drawQuad; near compares a pixel with the colour expected and explains a
 * mismatch.
 */
#pragma once
// A fixture with a small headless renderer (non-square, so a swapped width
// and height shows) and helpers to draw and inspect pixels.
#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Rect.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "tests/support/LogCapture.h"

namespace rendertest {

class HeadlessRenderer : public ::testing::Test {
protected:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 30;

    void SetUp() override
    {
        renderer = engine::Renderer::createHeadless(kWidth, kHeight);
        // On failure the last log line is shown, the likeliest place for the cause.
        ASSERT_TRUE(renderer) << (logs.lines().empty() ? "no log" : logs.lines().back());
    }
    void TearDown() override
    {
        // The pool goes first, so that objects waiting in it are released while the renderer still
        // exists.
        engine::AutoreleasePool::getInstance().clear();
        renderer.reset();
    }

    static std::array<engine::Vec2, 4> corners(const engine::Rect& r)
    {
        return {engine::Vec2{r.getMinX(), r.getMinY()}, engine::Vec2{r.getMaxX(), r.getMinY()},
                engine::Vec2{r.getMaxX(), r.getMaxY()}, engine::Vec2{r.getMinX(), r.getMaxY()}};
    }
    // The whole texture, upright.
    static constexpr std::array<engine::Vec2, 4> kFullUv = {engine::Vec2{0, 1}, engine::Vec2{1, 1},
                                                           engine::Vec2{1, 0}, engine::Vec2{0, 0}};

    void fill(const engine::Rect& r, const engine::Color4B& colour,
              engine::BlendFunc blend = engine::BlendFunc::NORMAL)
    {
        renderer->drawQuad(nullptr, corners(r), kFullUv, colour, blend);
    }

    testsupport::LogCapture logs;
    std::unique_ptr<engine::Renderer> renderer;
};

inline std::string toString(const engine::Color4B& c)
{
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Colour within tolerance per channel (GPU rounding differs by a unit or two).
inline ::testing::AssertionResult near(const engine::Color4B& got, const engine::Color4B& want, int tolerance = 2)
{
    // Both directions are tested, so with a tolerance of 2 a 253 passes for 255 and a 252 does
    // not.
    auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure() << "got " << toString(got) << ", want " << toString(want);
    return ::testing::AssertionSuccess();
}

} // namespace rendertest
