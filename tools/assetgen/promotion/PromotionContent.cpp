/*
 * Builds the reply files and icons that a sample promotion server hands out, all derived from one
 * fixed table of apps. build() is the way in: it turns a list name into table indices, copies
 * those rows into a JSON reply, writes the policy reply and then draws one icon per table row. An
 * app's position in the table is the key that ties the lists, the icon motifs and the icon file
 * names together. Apart from constant tables, no state is kept between calls.
 */
#include "tools/assetgen/promotion/PromotionContent.h"

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/JsonWriter.h"

namespace assetgen {

namespace {

constexpr const char* kStoreLink = "https://play.google.com/store/apps/details?id=org.panfeast.sample.";

// Which apps each list carries, by index into apps().
const std::vector<int>& listIndices(const std::string& list)
{
    // Every third app from index 0 on: 0, 3 and 6 give the ids 101, 104 and 107. The lists are
    // static because the function returns a reference, which has to outlive the call.
    static const std::vector<int> tuichu = {0, 3, 6, 9, 12, 15, 18, 21};
    // First the indices that leave remainder 1 when divided by 3, then four that leave remainder
    // 2, so this list shares no app with the one above.
    static const std::vector<int> xin = {1, 4, 7, 10, 13, 16, 19, 22, 2, 5, 8, 11};
    // The lambda runs once, on the first call, and counts down from 23 to 0, which shows the whole
    // table in reverse. The 23 has to follow the size of the table.
    static const std::vector<int> huobao = [] {
        std::vector<int> all;
        for (int i = 23; i >= 0; --i)
            all.push_back(i);
        return all;
    }();
    static const std::vector<int> none;
    if (list == "tuichu")
        return tuichu;
    if (list == "xin")
        return xin;
    if (list == "huobao")
        return huobao;
    // An unknown name is not an error here: it gives an empty list, and so a reply whose "apps"
    // array is empty.
    return none;
}

std::string listJson(const std::string& list)
{
    JsonWriter json;
    json.beginObject();
    json.key("code");
    json.value(200);
    json.key("msg");
    json.value("ok");
    json.key("data");
    json.beginObject();
    json.key("apps");
    json.beginArray();
    for (const PromotionContent::SampleApp& app : PromotionContent::listApps(list)) {
        // The braces go into the file as they are. The rest of the path has to match the name
        // under which build() saves the icon.
        const std::string icon = std::string("{{base}}/icons/") + app.slug + ".png";
        json.beginObject();
        json.key("app_id");
        json.value(app.id);
        json.key("app_name");
        json.value(app.name);
        json.key("app_link");
        // The constant ends with a dot, so the slug completes the package name.
        json.value(std::string(kStoreLink) + app.slug);
        json.key("app_image");
        json.value(icon);
        json.key("ac_image1");
        json.value(icon);
        json.key("ac_image2");
        json.value(icon);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    json.endObject();
    return json.text() + "\n";
}

} // namespace

// Row i holds id 101 + i, and paintIcon() draws motif i for it: index 3 is id 104, "fishpond", and
// gets the fish. A row added, removed or moved therefore also changes the index lists and the
// motif table.
const std::vector<PromotionContent::SampleApp>& PromotionContent::apps()
{
    // Two apps per language of the game, named in its own script; the
    // order matches the icon motifs of PromotionIcons.cpp.
    static const std::vector<SampleApp> list = {
        {101, "cakeshop", "蛋糕小店", "zhongwen"},
        {102, "pandapark", "熊猫乐园", "zhongwen"},
        {103, "rockettrip", "Rocket Trip", "yingyu"},
        {104, "fishpond", "Fish Pond", "yingyu"},
        {105, "starworld", "عالم النجوم", "alaboyu"},
        {106, "funcars", "سيارات مرحة", "alaboyu"},
        {107, "flowergarden", "Jardim das Flores", "putaoyayu"},
        {108, "icecream", "Sorveteria Feliz", "putaoyayu"},
        {109, "littlehouse", "Pinta tu Casita", "xibanyayu"},
        {110, "happyapple", "Manzana Feliz", "xibanyayu"},
        {111, "pizzachef", "Bé Làm Bánh Pizza", "yuenanyu"},
        {112, "littleboat", "Thuyền Nhỏ Ra Khơi", "yuenanyu"},
        {113, "balloons", "Balon Warna-warni", "yinniyu"},
        {114, "musicfun", "Musik Ceria", "yinniyu"},
        {115, "moonnight", "Лунная ночь", "eyu"},
        {116, "newyeartree", "Весёлая ёлочка", "eyu"},
        {117, "littlecat", "Petit Chat", "fayu"},
        {118, "butterfly", "Le Papillon", "fayu"},
        {119, "babybear", "아기 곰", "hanyu"},
        {120, "rainbow", "무지개 색칠", "hanyu"},
        {121, "sushishop", "おすし屋さん", "riyu"},
        {122, "donutshop", "ドーナツ屋さん", "riyu"},
        {123, "beachball", "ลูกบอลชายหาด", "taiyu"},
        {124, "littleprince", "มงกุฎเจ้าชาย", "taiyu"},
    };
    return list;
}

std::vector<PromotionContent::SampleApp> PromotionContent::listApps(const std::string& list)
{
    std::vector<SampleApp> result;
    // The index is not range-checked, so each number in the lists must stay below the size of the
    // table.
    for (int index : listIndices(list))
        result.push_back(apps()[static_cast<size_t>(index)]);
    return result;
}

std::string PromotionContent::policyHtml()
{
    return "<p><strong>Privacy Policy of Pan Feast</strong></p>"
           "<p>Pan Feast is a cooking game for young children. We made it so that a child can play it "
           "without telling us anything.</p>"
           "<p><strong>1. What we collect</strong><br/>Nothing about your child. The game asks for no name, "
           "no photo, no e-mail address and no location.<br/>The progress of the game (stars, cards and the "
           "chosen language) stays on this device.</p>"
           "<p><strong>2. Advertising</strong><br/>The game shows advertising. Our advertising partners may "
           "use the advertising identifier of the device to count how often an advertisement was shown. "
           "They do not show personalised advertising in this game.</p>"
           "<p><strong>3. Other apps</strong><br/>The game shows pictures of our other apps. Tapping one "
           "opens the app store; a parent decides what to install.</p>"
           "<p><strong>4. Pictures</strong><br/>A photo of the finished dish is saved only when you ask for "
           "it, and only in the place you choose.</p>"
           "<p><strong>5. Parents and guardians</strong><br/>You can delete all data of the game by "
           "removing it from the device.&nbsp;If you have a question, write to us from the "
           "customer-service panel of the game.</p>"
           "<p>Thank you for playing&nbsp;Pan&nbsp;Feast!</p>";
}

void PromotionContent::build(AssetWriter& out)
{
    for (const char* list : {"tuichu", "xin", "huobao"})
        out.write(std::string("lists/") + list + ".json", listJson(list));

    JsonWriter policy;
    policy.beginObject();
    policy.key("code");
    policy.value(200);
    policy.key("msg");
    policy.value("ok");
    policy.key("data");
    policy.beginObject();
    policy.key("p_type");
    policy.value(1);
    policy.key("p_content");
    policy.value(policyHtml());
    policy.endObject();
    policy.endObject();
    out.write("policy/protocal.json", policy.text() + "\n");

    // The loop index picks the motif while the slug of the same row names the file; this is where
    // the two orders meet.
    for (size_t i = 0; i < apps().size(); ++i) {
        Canvas icon(kIconSize, kIconSize);
        paintIcon(icon, static_cast<int>(i));
        icon.save(out, std::string("icons/") + apps()[i].slug + ".png");
    }
}

} // namespace assetgen
