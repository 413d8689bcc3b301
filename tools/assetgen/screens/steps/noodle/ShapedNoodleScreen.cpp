/*
 * Draws and writes the pictures, the sounds, the rolling skeleton and the two scenes for pressing
 * noodles out of a rolled sheet of dough. Pictures and scene meet through path strings and the
 * layout constants below, so a path or size changed on one side has to match on the other. The
 * function spot() gives the six places to the holes in the leftover and to the scene's pieces,
 * noodles and hints, which keeps them in line. The scene does not name the skeleton; it leaves an
 * empty holder at the board's centre for it.
 */
#include "tools/assetgen/screens/steps/noodle/ShapedNoodleScreen.h"

#include <string>
#include <vector>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/DoughPainter.h"
#include "tools/assetgen/JsonWriter.h"
#include "tools/assetgen/MouldPainter.h"
#include "tools/assetgen/Mp3Encoder.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/SceneDocument.h"
#include "tools/assetgen/ScenePreview.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

// The board in the middle of the screen; the dough, the rolled sheet and
// the spots share its centre.
constexpr double kBoardX = 340, kBoardY = 560;
constexpr int kBoardW = 600, kBoardH = 440;
// The sheet rolled out, and the dough ball it starts as.
constexpr int kSheetW = 500, kSheetH = 330;
constexpr int kBallW = 200, kBallH = 150;
// Six spots in two rows of three over the sheet, each a fingertip or more.
constexpr int kSpots = 6;
// Centres lie 160 apart across and 2 * 78 = 156 apart up and down, so pieces of 124 leave gaps of
// 36 and 32. The outer ones end 160 + 62 = 222 from the centre, inside the sheet's half width of
// 250; check both when changing a size.
constexpr int kPieceSize = 124;
constexpr double kSpotDx = 160, kSpotDy = 78;
// The pin and the cutters wait on the worktop below the board.
constexpr double kToolX = 340, kToolY = 150;
constexpr int kPinW = 330, kPinH = 100;
constexpr int kCutterSize = 136;
// The skeleton's first animation is stepped through frames 1 to 143.
constexpr int kRollFrames = 150;

struct Spot {
    double x, y;
};

// Counts from the upper left along the row, with y up: index 0 is column 0, row 0 at (180, 638),
// and index 4 is column 1, row 1 at (340, 482). The index must stay within 0 to 5, since 6 would
// land on the lower row again.
Spot spot(int i)
{
    const int column = i % 3, row = i / 3;
    return {kBoardX + (column - 1) * kSpotDx, kBoardY + (row == 0 ? kSpotDy : -kSpotDy)};
}

// The picture writer and the scene both take the path from here, so they cannot drift apart. Any
// kind but 5 gets the second path; a further kind would need its own case.
std::string mouldImage(int kind)
{
    return kind == 5 ? "1/moju1_1.png" : "1/moju2_01.png";
}

void pictures(AssetWriter& out)
{
    {
        Canvas c(680, 1024);
        MouldPainter::backdrop(c, 330);
        c.save(out, "2_56/bj.png");
    }
    {
        Canvas c(kBoardW, kBoardH);
        MouldPainter::board(c);
        c.save(out, "2_56/taizi.png");
    }
    {
        Canvas c(kBallW, kBallH);
        DoughPainter::doughBall(c);
        c.save(out, "2_56/roumian.png");
    }
    {
        Canvas c(kPinW, kPinH);
        MouldPainter::rollingPin(c);
        c.save(out, "2_56/ganmianzhang.png");
    }
    // The kind number goes into the file names, and workScene() builds the same names from the
    // same range, 5 to 6.
    for (int kind = 5; kind <= 6; ++kind) {
        Canvas cutter(kCutterSize, kCutterSize);
        MouldPainter::cutter(cutter, kind);
        cutter.save(out, mouldImage(kind));
        const std::string k = std::to_string(kind);
        Canvas piece(kPieceSize, kPieceSize);
        MouldPainter::pressedPiece(piece, kind);
        piece.save(out, "2_56/mian" + k + ".png");
        Canvas noodle(kPieceSize, kPieceSize);
        MouldPainter::noodle(noodle, kind);
        noodle.save(out, "2_56/miantiao" + k + ".png");
        // The leftover: the sheet with the pieces pressed out of it. The
        // sheet's picture has y down; the spots are laid out y up.
        std::vector<MouldPainter::Hole> holes;
        for (int i = 0; i < kSpots; ++i) {
            const Spot s = spot(i);
            // Spot 0 at (180, 638) is 160 left of the board's centre and 78 above it, so its hole
            // is at (250 - 160, 165 - 78) = (90, 87), in the upper left of the sheet's picture.
            holes.push_back({kSheetW / 2.0 + (s.x - kBoardX), kSheetH / 2.0 - (s.y - kBoardY)});
        }
        Canvas leftover(kSheetW, kSheetH);
        // The count is passed apart from the pointer, so the list must hold kSpots holes, as the
        // loop above ensures.
        MouldPainter::sheet(leftover, holes.data(), kSpots, kind, kPieceSize * 0.8);
        leftover.save(out, "2_56/miantuan" + k + ".png");
    }
    {
        Canvas c(kPieceSize + 16, kPieceSize + 16);
        MouldPainter::spotHint(c);
        c.save(out, "2_56/tishi.png");
    }
    {
        Canvas c(kPieceSize + 26, kPieceSize);
        MouldPainter::pinchHint(c);
        c.save(out, "2_56/nietishi.png");
    }
}

// The rolling: a skeleton of two pictures on two bones. The ball squashes
// and fades in the first frames while the sheet shows under it; the sheet
// then grows wider (over the small area the pin works first) and finally
// to its full size at frame 143, where the game stops.
void rollingSkeleton(AssetWriter& out)
{
    {
        // The sheet fills rows 0 to 329 and the ball starts at row 332, which makes the atlas 482
        // high. The two empty rows keep smooth sampling at the edge of one picture from picking up
        // the other.
        Canvas atlas(kSheetW, kSheetH + 2 + kBallH);
        Canvas sheet(kSheetW, kSheetH);
        MouldPainter::sheet(sheet);
        Canvas ball(kBallW, kBallH);
        DoughPainter::doughBall(ball);
        atlas.place(sheet, 0, 0);
        atlas.place(ball, 0, kSheetH + 2);
        atlas.save(out, "dragonbone/ganmian/ganmian_tex.png");
    }
    {
        JsonWriter j;
        j.beginObject();
        j.key("name");
        j.value("ganmian");
        j.key("imagePath");
        j.value("ganmian_tex.png");
        j.key("width");
        j.value(kSheetW);
        j.key("height");
        j.value(kSheetH + 2 + kBallH);
        j.key("SubTexture");
        j.beginArray();
        // These rectangles must repeat the two place() calls above, or the skeleton would cut its
        // pictures from the wrong part of the atlas. The names are the ones the skin's displays
        // ask for.
        const struct {
            const char* name;
            int y, w, h;
        } regions[] = {{"sheet", 0, kSheetW, kSheetH}, {"ball", kSheetH + 2, kBallW, kBallH}};
        for (const auto& r : regions) {
            j.beginObject();
            j.key("name");
            j.value(r.name);
            j.key("x");
            j.value(0);
            j.key("y");
            j.value(r.y);
            j.key("width");
            j.value(r.w);
            j.key("height");
            j.value(r.h);
            j.endObject();
        }
        j.endArray();
        j.endObject();
        out.write("dragonbone/ganmian/ganmian_tex.json", j.text() + "\n");
    }

    struct ScaleKey {
        int frame;
        double x, y;
    };
    struct AlphaKey {
        int frame;
        int alpha; // percent
    };
    // The sheet starts at 210 by 148.5, close to the ball's 200 by 150, so the change from one to
    // the other is hard to see. The last two keys are equal: stepping a little past frame 143
    // still shows the full size.
    const std::vector<ScaleKey> sheetScale = {{0, 0.42, 0.45},   {12, 0.5, 0.5}, {49, 0.7, 0.6},
                                              {100, 0.88, 0.84}, {143, 1, 1},    {kRollFrames, 1, 1}};
    const std::vector<ScaleKey> ballScale = {{0, 1, 1}, {30, 1.3, 0.55}, {kRollFrames, 1.3, 0.55}};
    // The sheet is opaque at frame 14, when the ball has faded to about two thirds (8 of the 24
    // frames from 6 to 30). The dough therefore never disappears between the two pictures.
    const std::vector<AlphaKey> sheetAlpha = {{0, 0}, {14, 100}, {kRollFrames, 100}};
    const std::vector<AlphaKey> ballAlpha = {{0, 100}, {6, 100}, {30, 0}, {kRollFrames, 0}};

    JsonWriter j;
    // Writes a key with any number, not just a count; sizes, scales and percentages go through it
    // too.
    auto keyCount = [&](const char* name, double v) {
        j.key(name);
        j.value(v);
    };
    auto scaleFrames = [&](const std::vector<ScaleKey>& keys) {
        j.key("scaleFrame");
        j.beginArray();
        for (size_t i = 0; i < keys.size(); ++i) {
            j.beginObject();
            // The format stores how long a key lasts, not its frame, so each length is the
            // distance to the next key. For the sheet that gives 12, 37, 51, 43, 7 and 0, which
            // adds up to the animation's 150; the final key has nothing to run towards.
            keyCount("duration", i + 1 < keys.size() ? keys[i + 1].frame - keys[i].frame : 0);
            if (i + 1 < keys.size()) {
                // An easing of 0 means an even change in DragonBones, while leaving it out means
                // no tween at all, so it is left out for the last key alone.
                keyCount("tweenEasing", 0);
            }
            keyCount("x", keys[i].x);
            keyCount("y", keys[i].y);
            j.endObject();
        }
        j.endArray();
    };
    auto alphaFrames = [&](const std::vector<AlphaKey>& keys) {
        j.key("colorFrame");
        j.beginArray();
        for (size_t i = 0; i < keys.size(); ++i) {
            j.beginObject();
            keyCount("duration", i + 1 < keys.size() ? keys[i + 1].frame - keys[i].frame : 0);
            if (i + 1 < keys.size()) {
                keyCount("tweenEasing", 0);
            }
            j.key("value");
            j.beginObject();
            keyCount("aM", keys[i].alpha);
            j.endObject();
            j.endObject();
        }
        j.endArray();
    };
    // Serves bones, slots and displays alike. A slot's parent is the bone that carries it; a null
    // parent leaves the key out, as for the root bone and the displays.
    auto named = [&](const char* name, const char* parent) {
        j.beginObject();
        j.key("name");
        j.value(name);
        if (parent) {
            j.key("parent");
            j.value(parent);
        }
        j.endObject();
    };

    j.beginObject();
    keyCount("frameRate", 24);
    j.key("name");
    j.value("ganmian");
    j.key("version");
    j.value("5.5");
    j.key("compatibleVersion");
    j.value("5.5");
    j.key("armature");
    j.beginArray();
    j.beginObject();
    j.key("type");
    j.value("Armature");
    keyCount("frameRate", 24);
    j.key("name");
    j.value("ganmian");
    j.key("bone");
    j.beginArray();
    // Sheet and ball hang side by side on the root, so the scale of one does not carry over to the
    // other.
    named("root", nullptr);
    named("sheet", "root");
    named("ball", "root");
    j.endArray();
    // The sheet is drawn under the ball.
    j.key("slot");
    j.beginArray();
    named("sheet", "sheet");
    named("ball", "ball");
    j.endArray();
    j.key("skin");
    j.beginArray();
    j.beginObject();
    j.key("name");
    j.value("");
    j.key("slot");
    j.beginArray();
    // One name runs through bone, slot, display and atlas region, so renaming a part means
    // changing it in each list, including the timelines below.
    for (const char* slot : {"sheet", "ball"}) {
        j.beginObject();
        j.key("name");
        j.value(slot);
        j.key("display");
        j.beginArray();
        named(slot, nullptr);
        j.endArray();
        j.endObject();
    }
    j.endArray();
    j.endObject();
    j.endArray();
    j.key("animation");
    j.beginArray();
    j.beginObject();
    j.key("name");
    j.value("roll");
    keyCount("duration", kRollFrames);
    // In DragonBones 0 means playing without end, so the animation does not stop at the full sheet
    // by itself.
    keyCount("playTimes", 0);
    j.key("bone");
    j.beginArray();
    j.beginObject();
    j.key("name");
    j.value("sheet");
    scaleFrames(sheetScale);
    j.endObject();
    j.beginObject();
    j.key("name");
    j.value("ball");
    scaleFrames(ballScale);
    j.endObject();
    j.endArray();
    j.key("slot");
    j.beginArray();
    j.beginObject();
    j.key("name");
    j.value("sheet");
    alphaFrames(sheetAlpha);
    j.endObject();
    j.beginObject();
    j.key("name");
    j.value("ball");
    alphaFrames(ballAlpha);
    j.endObject();
    j.endArray();
    j.endObject();
    j.endArray();
    j.endObject();
    j.endArray();
    j.endObject();
    out.write("dragonbone/ganmian/ganmian_ske.json", j.text() + "\n");
}

void workScene(SceneDocument& doc)
{
    SceneNode& root = doc.root();
    SceneNode& board = root.sprite("taizi", "2_56/taizi.png").at(kBoardX, kBoardY);
    const double cx = kBoardW / 2.0, cy = kBoardH / 2.0;
    // The holder's centre is the board's: the rolling is placed there.
    board.node("miantuan", kBoardW, kBoardH);
    board.sprite("roumian", "2_56/roumian.png").at(cx, cy);
    // Where the pin must work: over the ball first, then over the sheet.
    board.node("mian1", 320, 230).anchor(0.5, 0.5).at(cx, cy);
    // Larger than the sheet by 20 at each side and 25 above and below, so strokes along its rim
    // still count as inside. A plain node's anchor is its corner, hence the explicit centre.
    board.node("mian2", 540, 380).anchor(0.5, 0.5).at(cx, cy);

    for (int kind = 5; kind <= 6; ++kind) {
        const std::string k = std::to_string(kind);
        SceneNode& group = root.node("mian" + k, 680, 1024);
        // The leftover slides off; its picture is a child, so the group's
        // see-through state does not dim it.
        group.node("miantuan").at(kBoardX, kBoardY).hidden().sprite("sheet", "2_56/miantuan" + k + ".png");
        // Tag n stands for spot(n - 1) in the pieces, the noodles and both kinds of hint. Pieces
        // and noodles share a parent and the tags 1 to 6, so the name is needed to tell them
        // apart.
        for (int i = 0; i < kSpots; ++i) {
            const Spot s = spot(i);
            group.sprite("mian", "2_56/mian" + k + ".png").at(s.x, s.y).tag(i + 1);
        }
        for (int i = 0; i < kSpots; ++i) {
            const Spot s = spot(i);
            group.sprite("miantiao", "2_56/miantiao" + k + ".png").at(s.x, s.y).tag(i + 1);
        }
    }
    SceneNode& hints = root.node("tishi", 680, 1024);
    // The reference to the first group is still used after this sibling is added, so adding nodes
    // must not move existing ones.
    SceneNode& pinches = root.node("nietishi", 680, 1024);
    for (int i = 0; i < kSpots; ++i) {
        const Spot s = spot(i);
        hints.sprite("tishi", "2_56/tishi.png").at(s.x, s.y).tag(i + 1);
        pinches.sprite("nietishi", "2_56/nietishi.png").at(s.x, s.y).tag(i + 1);
    }
    root.sprite("ganmianzhang", "2_56/ganmianzhang.png").at(kToolX, kToolY);
    root.sprite("moju5", mouldImage(5)).at(kToolX, kToolY);
    root.sprite("moju6", mouldImage(6)).at(kToolX, kToolY);
}

void sounds(AssetWriter& out)
{
    using Wave = Synth::Wave;
    using Envelope = Synth::Envelope;
    {
        // A cutter slides in: a rising swish and a bright "ta-da" ping.
        Synth s(0.9);
        Rng rng(71);
        s.noise(0, 0.35, 0.5, 800, 5000, Envelope{0.05, 0.1, 0.6, 0.15}, rng);
        s.note(0, 0.3, 300, 900, Wave::Sine, 0.35, Envelope{0.02, 0.1, 0.6, 0.1});
        s.bell(0.3, 1568, 0.6, 0.35);
        s.bell(0.38, 2093, 0.5, 0.4);
        // Levelling comes after the last layer is mixed in, because it has to see the whole sound.
        s.normalize(0.8);
        Mp3Encoder::save(out, "sound/daojuchuxian.mp3", s);
    }
    {
        // Pressing into soft dough: a low, round "pomf" with a little pop.
        Synth s(0.45);
        Rng rng(73);
        s.note(0, 0.12, 220, 90, Wave::Sine, 0.9, Envelope{0.002, 0.08, 0.3, 0.1});
        s.noise(0, 0.06, 0.35, 1500, 400, Envelope{0.001, 0.04, 0.2, 0.05}, rng);
        // The pop begins at 0.1, before the thump's 0.12 is over, so the two are heard as one
        // press.
        s.note(0.1, 0.04, 900, 1300, Wave::Sine, 0.3, Envelope{0.002, 0.02, 0.3, 0.04});
        s.normalize(0.85);
        Mp3Encoder::save(out, "sound/gai.mp3", s);
    }
}

} // namespace

// Background and work go to separate files and are put together again for the preview, the
// background first.
void ShapedNoodleScreen::build(AssetWriter& out, const FontLibrary& fonts)
{
    pictures(out);
    rollingSkeleton(out);
    sounds(out);
    SceneDocument background;
    background.root().sprite("bj", "2_56/bj.png").at(340, 512);
    background.save(out, "2_56_bj.csb");
    SceneDocument work;
    workScene(work);
    work.save(out, "2_56.csb");
    ScenePreview::render(out, fonts, {&background, &work}, "shaped_noodles", {0});
}

} // namespace assetgen
