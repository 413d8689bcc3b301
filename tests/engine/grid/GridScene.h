#pragma once
// A running scene with a small headless renderer that the director does not
// draw with: frames only run actions, and drawScene() reads back what the
// grid nodes draw, pixel by pixel.
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "tests/support/PatchNode.h"
#include "tests/support/SceneRenderFixture.h"

namespace gridtest {

class GridScene : public testsupport::SceneRenderFixture {
protected:
    static constexpr int kSize = kRenderSize;

    GridScene() { rendererUse = RendererUse::Detached; }

    // The scene drawn into a transparent picture of the renderer's size.
    engine::RefPtr<engine::Image> drawScene() { return drawAlone(*scene(), kSize, kSize); }
};

} // namespace gridtest
