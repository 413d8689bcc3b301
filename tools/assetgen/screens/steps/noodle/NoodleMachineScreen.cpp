#include "tools/assetgen/screens/steps/noodle/NoodleMachineScreen.h"

#include <string>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/DoughPainter.h"
#include "tools/assetgen/KitchenBackdropPainter.h"
#include "tools/assetgen/Mp3Encoder.h"
#include "tools/assetgen/NoodleMachinePainter.h"
#include "tools/assetgen/NoodlePainter.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/SceneDocument.h"
#include "tools/assetgen/ScenePreview.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

using P = SceneTrack::Property;
using M = NoodleMachinePainter;

// The machine's face centre; the rest follows from the face picture.
constexpr double kFaceX = 360, kFaceY = 560;
constexpr double kFaceTop = kFaceY + M::kFaceH / 2.0;
constexpr double kMouthY = kFaceTop - M::kMouthY; // where the noodles come out
// The dough in the hopper: its home pokes out above the front lip; the game
// sinks it to y 712.8, below the lip, while the machine runs.
constexpr int kDoughW = 180, kDoughH = 130;
constexpr double kHopperDoughY = 800;
// The switch, on the face's panel.
constexpr double kSwitchX = kFaceX - M::kFaceW / 2.0 + 278, kSwitchY = kFaceTop - 295;
// The plate under the nozzle and the dough's board.
constexpr double kPlateY = 170, kBoardX = 105, kBoardY = 175;

void pictures(AssetWriter& out)
{
    {
        Canvas c(680, 1024);
        KitchenBackdropPainter::paint(c, KitchenBackdropPainter::Style::Machine, 560);
        c.save(out, "2/bj.png");
    }
    for (int kind = 1; kind <= 4; ++kind) {
        Canvas face(M::kFaceW, M::kFaceH);
        NoodleMachinePainter::face(face, kind);
        face.save(out, "2/jiqi" + std::to_string(kind) + ".png");
        Canvas hanging(110, 150);
        NoodlePainter::hanging(hanging, kind);
        hanging.save(out, "2/miantiao_chu" + std::to_string(kind) + ".png");
        Canvas heap(280, 110);
        NoodlePainter::heap(heap, kind);
        heap.save(out, "2/miantiao_dui" + std::to_string(kind) + ".png");
    }
    {
        Canvas c(300, 112);
        NoodleMachinePainter::hopperBack(c);
        c.save(out, "2/jiqi_hou.png");
    }
    for (const bool on : {false, true}) {
        Canvas c(96, 130);
        NoodleMachinePainter::lever(c, on);
        c.save(out, on ? "2/kaiguan_on.png" : "2/kaiguan_off.png");
    }
    {
        Canvas c(kDoughW, kDoughH);
        DoughPainter::doughBall(c);
        c.save(out, "2/miantuan.png");
    }
    {
        // A white plate with a blue rim, seen from the side.
        Canvas c(320, 96);
        c.ellipse(160, 52, 152, 38);
        c.dropShadow(0, 6, 0.2);
        c.inked(Palette::kPorcelain.vertical(14, 90));
        c.ellipse(160, 48, 118, 26);
        c.shape(Paint::vertical(22, 74, Palette::kGlass.light, Palette::kWhite), Rgba::hex(0x3F8FCB), 3);
        c.save(out, "2/panzi.png");
    }
    {
        // A wooden board for the dough.
        Canvas c(220, 84);
        c.panel(6, 14, 208, 60, 22, Palette::kWood);
        for (int i = 0; i < 3; ++i) {
            c.moveTo(30, 30 + i * 14);
            c.curveTo(80, 24 + i * 14, 140, 38 + i * 14, 190, 30 + i * 14);
            c.outline(Rgba::hex(0xB9753E, 0.5), 2.5);
        }
        c.save(out, "2/muban.png");
    }
}

void workScene(SceneDocument& doc)
{
    SceneNode& root = doc.root();
    // The back wall of the hopper shows 26 units above the front lip.
    root.sprite("jiqi_hou", "2/jiqi_hou.png").at(kFaceX, kFaceTop - M::kLipY + 26 - 56);
    root.sprite("miantuan_jiqi", "2/miantuan.png").at(kFaceX, kHopperDoughY).opacity(1);
    SceneNode& machine = root.node("jiqi", 680, 1024);
    for (int kind = 1; kind <= 4; ++kind) {
        SceneNode& face = machine.sprite("jiqi", "2/jiqi" + std::to_string(kind) + ".png").at(kFaceX, kFaceY).tag(kind);
        if (kind != 1) {
            face.hidden();
        }
    }
    machine.sprite("off", "2/kaiguan_off.png").at(kSwitchX, kSwitchY);
    machine.sprite("on", "2/kaiguan_on.png").at(kSwitchX, kSwitchY).hidden();
    root.sprite("panzi", "2/panzi.png").at(kFaceX, kPlateY);
    root.sprite("muban", "2/muban.png").at(kBoardX, kBoardY);
    root.sprite("miantuan", "2/miantuan.png").at(kBoardX, kBoardY + 62).scale(0.85);
}

// Three seconds of noodles: three bundles grow out of the nozzle one after
// the other; the first two drop onto the plate, where the heap grows, and
// the last one still hangs from the nozzle when the machine stops.
void noodleTimeline(SceneDocument& doc, int kind)
{
    SceneNode& root = doc.root();
    const std::string heap = "2/miantiao_dui" + std::to_string(kind) + ".png";
    const std::string strand = "2/miantiao_chu" + std::to_string(kind) + ".png";
    root.sprite("dui", heap).at(kFaceX, kPlateY + 4).anchor(0.5, 0.15).scale(0);
    for (int i = 1; i <= 3; ++i) {
        root.sprite("tiao" + std::to_string(i), strand).at(kFaceX, kMouthY + 2).anchor(0.5, 1).scale(1, 0);
    }
    SceneTimeline& tl = doc.timeline(60, 180);
    tl.animation("press", 0, 180);
    const int starts[3] = {10, 66, 122};
    for (int i = 0; i < 3; ++i) {
        const std::string t = "tiao" + std::to_string(i + 1);
        const int s = starts[i], full = s + 50;
        tl.track(t, P::Scale).key(0, 1.0, 0.0).key(s, 1.0, 0.0).key(full, 1.0, 1.0);
        if (i < 2) {
            tl.track(t, P::Position).key(full, kFaceX, kMouthY + 2, "quadIn").key(full + 14, kFaceX, kMouthY - 50);
            tl.track(t, P::Opacity).key(full, 255).key(full + 14, 0);
        }
    }
    tl.track("dui", P::Scale)
        .key(0, 0.0, 0.0)
        .key(60, 0.0, 0.0, "backOut")
        .key(76, 0.7, 0.7)
        .key(116, 0.7, 0.7, "backOut")
        .key(132, 1.0, 1.0);
}

void sounds(AssetWriter& out)
{
    using Wave = Synth::Wave;
    using Envelope = Synth::Envelope;
    {
        // The switch: a firm double click.
        Synth s(0.35);
        Rng rng(61);
        s.noise(0, 0.012, 0.8, 8000, 4000, Envelope{0.0005, 0.006, 0.3, 0.008}, rng);
        s.note(0, 0.03, 1900, 900, Wave::Triangle, 0.6, Envelope{0.001, 0.02, 0.2, 0.02});
        s.noise(0.07, 0.015, 0.7, 6000, 2500, Envelope{0.0005, 0.008, 0.3, 0.01}, rng);
        s.note(0.07, 0.04, 700, 350, Wave::Sine, 0.7, Envelope{0.001, 0.03, 0.2, 0.03});
        s.normalize(0.85);
        Mp3Encoder::save(out, "sound/kaiguan.mp3", s);
    }
    {
        // The machine running: a low motor with a clunk on every beat of the
        // press and a little squeak; one second, whole cycles, loops cleanly.
        Synth s(1.3);
        Rng rng(67);
        const Envelope steady{0.0, 0.0, 1.0, 0.0};
        s.note(0, 1.3, 90, 90, Wave::Saw, 0.25, steady);
        s.note(0, 1.3, 180, 180, Wave::Triangle, 0.15, steady);
        for (int i = 0; i < 4; ++i) {
            s.kick(i * 0.25, 0.6);
            s.noise(i * 0.25 + 0.02, 0.05, 0.25, 1800, 700, Envelope{0.002, 0.03, 0.3, 0.03}, rng);
        }
        s.note(0.6, 0.08, 1400, 1700, Wave::Sine, 0.08, Envelope{0.02, 0.03, 0.6, 0.04});
        s.foldTail(1.0);
        s.normalize(0.6);
        Mp3Encoder::save(out, "sound/miantiaoji.mp3", s);
    }
}

} // namespace

void NoodleMachineScreen::build(AssetWriter& out, const FontLibrary& fonts)
{
    pictures(out);
    sounds(out);
    SceneDocument background;
    background.root().sprite("bj", "2/bj.png").at(340, 512);
    background.save(out, "2_bj.csb");
    SceneDocument work;
    workScene(work);
    work.save(out, "2.csb");
    for (int kind = 1; kind <= 4; ++kind) {
        SceneDocument anim;
        noodleTimeline(anim, kind);
        const std::string name = "2_" + std::to_string(kind) + "_animate.csb";
        anim.save(out, name);
        ScenePreview::render(out, fonts, {&background, &work, &anim}, "noodle_machine_" + std::to_string(kind),
                             {0, 60, 100, 180});
    }
}

} // namespace assetgen
