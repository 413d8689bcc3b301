#include "tools/assetgen/screens/framework/DialogBackdrop.h"

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

void DialogBackdrop::build(AssetWriter& out, const FontLibrary&)
{
    // Dialogs stretch it over the whole window, so one flat colour is all
    // it needs. Plain black: the engine then darkens the scene under it
    // instead of filling the window once more with it (a tinted backdrop
    // would have to be drawn). A little less dense than a grey would be,
    // so the scene behind stays friendly.
    Canvas dim(16, 16);
    dim.fillCanvas(Rgba{0.0, 0.0, 0.0, 0.58});
    dim.save(out, "common/hui.png");
}

} // namespace assetgen
