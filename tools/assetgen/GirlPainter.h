#pragma once
// The girl of the game, as the home screen shows her at the window and the
// serving scene at her table: pigtails with bows, a chef's hat, a pink top
// with a white apron. Her eyes are separate pictures laid over the face,
// and the mouth can be left off so a scene can give her other faces.
#include "tools/assetgen/Canvas.h"

namespace assetgen {

class GirlPainter {
public:
    // The figure's picture (head and shoulders).
    static constexpr int kW = 300, kH = 380;
    // The centre of the face in it, from the top-left corner.
    static constexpr double kFaceX = 150, kFaceY = 200;
    // The eyes' picture and where it sits on the figure.
    static constexpr int kEyesW = 150, kEyesH = 60;
    static constexpr double kEyesCx = 150, kEyesCy = 208;
    static constexpr double kEyeGap = 40; // from the centre to each eye
    // The middle of her smile, from the top-left corner of the figure.
    static constexpr double kMouthX = kFaceX, kMouthY = kFaceY + 62;

    // Head and shoulders on a kW x kH canvas: hair, face, cheeks and nose,
    // and her big smile when smile is true.
    static void figure(Canvas& c, bool smile);
    // On a kEyesW x kEyesH canvas: big shiny open eyes, or happy closed lids.
    static void openEyes(Canvas& c);
    static void closedEyes(Canvas& c);

private:
    static void drawSmile(Canvas& c);
};

} // namespace assetgen
