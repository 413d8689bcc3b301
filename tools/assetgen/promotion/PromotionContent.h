#pragma once
// The sample promotion server's content: the three app lists, the policy
// text and one icon per app, written into a folder of its own (not the
// game's assets: the game never ships them, it downloads them). The layout
// is the one docs/promotion-server.md describes:
//
//   lists/tuichu.json  lists/xin.json  lists/huobao.json
//   policy/protocal.json
//   icons/SLUG.png
//
// Links to icons are written as "{{base}}/icons/SLUG.png"; the server fills
// in its own address.
#include <string>
#include <vector>

namespace assetgen {

class AssetWriter;
class Canvas;

class PromotionContent {
public:
    struct SampleApp {
        int id;
        const char* slug;     // icon file and package name
        const char* name;     // display name, in one of the game's twelve languages
        const char* language; // the language word of the name
    };
    static constexpr int kIconSize = 192;

    // The 24 sample apps, in id order.
    static const std::vector<SampleApp>& apps();
    // The apps of one list, in server order: tuichu 8, xin 12, huobao 24.
    static std::vector<SampleApp> listApps(const std::string& list);

    // Writes every file; a problem goes to out.fail().
    static void build(AssetWriter& out);
    // The policy reply and its HTML-like text.
    static std::string policyHtml();
    // Draws the icon of app index (0..23) onto a kIconSize canvas.
    static void paintIcon(Canvas& c, int index);
};

} // namespace assetgen
