// The content generator: draws, synthesises and lays out every file the
// game loads by name and writes them under the folder given on the command
// line (the build passes build/assets).
//
//     pf_assetgen OUTPUT_DIR [--contact-sheet SHEET.png] [--preview DIR]
//
// The two options make proofs for looking at the content: a sheet of every
// picture, and renderings of the scene files (with a proof of the drawing
// kit, kit.png).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/ContentSet.h"
#include "tools/assetgen/FontLibrary.h"
#include "tools/assetgen/KitSheet.h"
#include "tools/assetgen/screens/app/BannerPlaceholders.h"
#include "tools/assetgen/screens/app/HomeScreen.h"
#include "tools/assetgen/screens/app/LoadingScreen.h"
#include "tools/assetgen/screens/app/LogoScreen.h"
#include "tools/assetgen/screens/extras/ExtrasScreens.h"
#include "tools/assetgen/screens/framework/ButtonBar.h"
#include "tools/assetgen/screens/framework/DialogBackdrop.h"
#include "tools/assetgen/screens/framework/Effects.h"
#include "tools/assetgen/screens/framework/GuideHands.h"
#include "tools/assetgen/screens/framework/SoundEffects.h"
#include "tools/assetgen/screens/interaction/StepEndScreen.h"
#include "tools/assetgen/screens/language/LanguageFiles.h"
#include "tools/assetgen/screens/privacy/ConsentScreen.h"
#include "tools/assetgen/screens/steps/noodle/CookNoodleScreen.h"
#include "tools/assetgen/screens/steps/noodle/MakeDoughScreen.h"
#include "tools/assetgen/screens/steps/noodle/NoodleMachineScreen.h"
#include "tools/assetgen/screens/steps/noodle/SelectNoodleScreen.h"
#include "tools/assetgen/screens/steps/noodle/ShapedNoodleScreen.h"
#include "tools/assetgen/screens/steps/noodle/TakeMaterialScreen.h"
#include "tools/assetgen/screens/steps/sauce/MakeSauceBurnScreen.h"
#include "tools/assetgen/screens/steps/sauce/MakeSauceCutScreen.h"
#include "tools/assetgen/screens/steps/sauce/UseSauceScreen.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: pf_assetgen OUTPUT_DIR [--contact-sheet SHEET.png] [--preview DIR]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace assetgen;
    std::string outputDir;
    std::string sheet;
    std::string preview;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--contact-sheet") == 0 && i + 1 < argc) {
            sheet = argv[++i];
        } else if (std::strcmp(argv[i], "--preview") == 0 && i + 1 < argc) {
            preview = argv[++i];
        } else if (argv[i][0] == '-' || !outputDir.empty()) {
            return usage();
        } else {
            outputDir = argv[i];
        }
    }
    if (outputDir.empty()) {
        return usage();
    }

    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    {
        FontLibrary fonts;
        std::string error;
        if (!fonts.load(FontLibrary::kBoldFontPath, error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }

        // Shared pictures first: scene files check that what they use exists.
        std::vector<std::unique_ptr<ContentSet>> sets;
        sets.push_back(std::make_unique<BannerPlaceholders>());
        sets.push_back(std::make_unique<DialogBackdrop>());
        sets.push_back(std::make_unique<Effects>());
        sets.push_back(std::make_unique<SoundEffects>());
        sets.push_back(std::make_unique<ButtonBar>());
        sets.push_back(std::make_unique<GuideHands>());
        sets.push_back(std::make_unique<LogoScreen>());
        sets.push_back(std::make_unique<LoadingScreen>());
        sets.push_back(std::make_unique<HomeScreen>());
        sets.push_back(std::make_unique<ConsentScreen>());
        sets.push_back(std::make_unique<LanguageFiles>());
        sets.push_back(std::make_unique<StepEndScreen>());
        sets.push_back(std::make_unique<MakeDoughScreen>());
        sets.push_back(std::make_unique<SelectNoodleScreen>());
        sets.push_back(std::make_unique<NoodleMachineScreen>());
        sets.push_back(std::make_unique<ShapedNoodleScreen>());
        sets.push_back(std::make_unique<TakeMaterialScreen>());
        sets.push_back(std::make_unique<CookNoodleScreen>());
        sets.push_back(std::make_unique<MakeSauceCutScreen>());
        sets.push_back(std::make_unique<MakeSauceBurnScreen>());
        sets.push_back(std::make_unique<UseSauceScreen>());
        sets.push_back(std::make_unique<ExtrasScreens>());

        AssetWriter out(outputDir);
        out.setPreviewFolder(preview);
        for (const auto& set : sets) {
            set->build(out, fonts);
            if (out.failed()) {
                std::fprintf(stderr, "assetgen: content set '%s' failed\n", set->name());
                status = 1;
                break;
            }
        }
        if (status == 0) {
            KitSheet::write(out, fonts);
        }
        if (status == 0) {
            // The build's stamp (it touches the file after each run).
            out.write(".generated", std::string("Generated by pf_assetgen; do not edit.\n"));
            // Last: the list of every file above, checked by the game at start-up.
            out.writeContentList();
            const int removed = out.removeStale();
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            std::printf("assetgen: %zu files in %s (%d changed, %d stale removed) in %lld ms\n", out.written().size(),
                        outputDir.c_str(), out.changedCount(), removed, static_cast<long long>(elapsed.count()));
        }
        if (status == 0 && !sheet.empty()) {
            std::vector<std::string> pictures;
            for (const std::string& name : out.written()) {
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
                    pictures.push_back(name);
                }
            }
            if (!ContactSheet::write(outputDir, pictures, fonts, sheet, error)) {
                std::fprintf(stderr, "assetgen: %s\n", error.c_str());
                status = 1;
            }
        }
    }
    return status;
}
