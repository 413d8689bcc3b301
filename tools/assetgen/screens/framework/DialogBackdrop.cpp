#include "tools/assetgen/screens/framework/DialogBackdrop.h"

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

void DialogBackdrop::build(AssetWriter& out, const FontLibrary&)
{
    // Dialogs stretch it over the whole window, so one flat colour is all
    // it needs: a deep plum dims more kindly than grey.
    Canvas dim(16, 16);
    dim.fillCanvas(Rgba{0.09, 0.04, 0.12, 0.62});
    dim.save(out, "common/hui.png");
}

} // namespace assetgen
