#include "tests/assets/SceneChecker.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "engine/base/AffineTransform.h"
#include "tests/assets/AssetChecker.h"

namespace assettest {

namespace {

constexpr float kPi = 3.14159265358979f;

using Value = rapidjson::Value;

bool isPair(const Value& v) { return v.IsArray() && v.Size() == 2 && v[0].IsNumber() && v[1].IsNumber(); }

bool isColour(const Value& v) {
    if (!v.IsArray() || v.Size() != 3) {
        return false;
    }
    for (const Value& c : v.GetArray()) {
        if (!c.IsNumber() || c.GetDouble() < 0 || c.GetDouble() > 255) {
            return false;
        }
    }
    return true;
}

double number(const Value& node, const char* key, double fallback) {
    auto it = node.FindMember(key);
    return it != node.MemberEnd() && it->value.IsNumber() ? it->value.GetDouble() : fallback;
}

std::string text(const Value& node, const char* key) {
    auto it = node.FindMember(key);
    return it != node.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

// The first child of each name along a '/'-separated path.
const Value* findPath(const Value& root, const std::string& path, std::vector<const Value*>* chain = nullptr) {
    const Value* node = &root;
    if (chain) {
        chain->push_back(node);
    }
    std::size_t begin = 0;
    while (begin < path.size()) {
        const std::size_t slash = path.find('/', begin);
        const std::string step = path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
        const Value* next = nullptr;
        auto children = node->FindMember("children");
        if (children != node->MemberEnd() && children->value.IsArray()) {
            for (const Value& child : children->value.GetArray()) {
                if (child.IsObject() && text(child, "name") == step) {
                    next = &child;
                    break;
                }
            }
        }
        if (!next) {
            return nullptr;
        }
        node = next;
        if (chain) {
            chain->push_back(node);
        }
        begin = slash == std::string::npos ? path.size() : slash + 1;
    }
    return node;
}

} // namespace

SceneChecker::SceneChecker(const AssetChecker& files) : files_(files) {}

testing::AssertionResult SceneChecker::check(const std::string& path, const Expectations& expect) const {
    std::string json;
    if (!AssetChecker::readFile(path, json)) {
        return testing::AssertionFailure() << "cannot read " << path;
    }
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError()) {
        return testing::AssertionFailure() << path << " is not JSON: " << rapidjson::GetParseError_En(doc.GetParseError())
                                           << " at byte " << doc.GetErrorOffset();
    }
    if (!doc.IsObject() || text(doc, "format") != "panfeast-scene" || number(doc, "version", 0) != 1) {
        return testing::AssertionFailure() << path << " is not a version 1 scene file";
    }
    double designW = 680, designH = 1024;
    if (doc.HasMember("designSize")) {
        if (!isPair(doc["designSize"])) {
            return testing::AssertionFailure() << path << ": designSize is not [w, h]";
        }
        designW = doc["designSize"][0].GetDouble();
        designH = doc["designSize"][1].GetDouble();
    }
    if (!doc.HasMember("root") || !doc["root"].IsObject()) {
        return testing::AssertionFailure() << path << " has no root node";
    }
    const Value& root = doc["root"];
    if (text(root, "type") != "Node" || (root.HasMember("anchor") && !(isPair(root["anchor"]) &&
                                                                        root["anchor"][0].GetDouble() == 0 &&
                                                                        root["anchor"][1].GetDouble() == 0))) {
        return testing::AssertionFailure() << path << ": the root must be a Node anchored at (0, 0)";
    }
    if (!root.HasMember("contentSize") || !isPair(root["contentSize"]) ||
        root["contentSize"][0].GetDouble() != designW || root["contentSize"][1].GetDouble() != designH) {
        return testing::AssertionFailure() << path << ": the root's content size must be the design size";
    }

    // Every node: a known type, sound properties, and the files it uses.
    std::string problem;
    std::function<void(const Value&, const std::string&)> walk = [&](const Value& node, const std::string& where) {
        if (!problem.empty()) {
            return;
        }
        if (!node.IsObject()) {
            problem = where + " is not an object";
            return;
        }
        static const std::set<std::string> types = {"Node", "Sprite", "Text", "BitmapText", "Particle"};
        const std::string type = text(node, "type");
        if (!types.count(type)) {
            problem = where + " has unknown type '" + type + "'";
            return;
        }
        if (text(node, "name").find('/') != std::string::npos) {
            problem = where + ": a name must not contain '/'";
            return;
        }
        for (const char* key : {"position", "anchor", "contentSize"}) {
            if (node.HasMember(key) && !isPair(node[key])) {
                problem = where + ": '" + key + "' is not a pair of numbers";
                return;
            }
        }
        if (node.HasMember("color") && !isColour(node["color"])) {
            problem = where + ": bad color";
            return;
        }
        if (node.HasMember("opacity") && (!node["opacity"].IsInt() || node["opacity"].GetInt() < 0 ||
                                          node["opacity"].GetInt() > 255)) {
            problem = where + ": opacity must be an integer 0..255";
            return;
        }
        if (node.HasMember("visible") && !node["visible"].IsBool()) {
            problem = where + ": visible must be true or false";
            return;
        }
        const char* fileKey = type == "Sprite" ? "image" : type == "BitmapText" ? "font" : type == "Particle" ? "file" : nullptr;
        if (fileKey) {
            const std::string file = text(node, fileKey);
            const std::string found = files_.resolve(file);
            if (found.empty()) {
                problem = where + " uses '" + file + "', which is missing";
                return;
            }
            if (type == "Sprite") {
                auto picture = files_.png(found, {});
                if (!picture) {
                    problem = where + ": " + picture.message();
                    return;
                }
            }
        }
        auto children = node.FindMember("children");
        if (children != node.MemberEnd()) {
            if (!children->value.IsArray()) {
                problem = where + ": children is not an array";
                return;
            }
            for (const Value& child : children->value.GetArray()) {
                walk(child, where + "/" + (child.IsObject() ? text(child, "name") : "?"));
            }
        }
    };
    walk(root, "root");
    if (!problem.empty()) {
        return testing::AssertionFailure() << path << ": " << problem;
    }

    for (const std::string& wanted : expect.nodes) {
        if (!findPath(root, wanted)) {
            return testing::AssertionFailure() << path << " has no node '" << wanted << "'";
        }
    }

    // Items and their shadows, and choice lists, are found by tag.
    for (const auto& [wanted, expectedTags] : expect.tags) {
        const std::size_t slash = wanted.rfind('/');
        const std::string parentPath = slash == std::string::npos ? "" : wanted.substr(0, slash);
        const std::string name = slash == std::string::npos ? wanted : wanted.substr(slash + 1);
        const Value* parent = findPath(root, parentPath);
        if (!parent) {
            return testing::AssertionFailure() << path << " has no node '" << parentPath << "'";
        }
        std::vector<int> found;
        auto children = parent->FindMember("children");
        if (children != parent->MemberEnd() && children->value.IsArray()) {
            for (const Value& child : children->value.GetArray()) {
                if (child.IsObject() && text(child, "name") == name) {
                    found.push_back(static_cast<int>(std::lround(number(child, "tag", -1))));
                }
            }
        }
        std::vector<int> sortedFound = found, sortedExpected = expectedTags;
        std::sort(sortedFound.begin(), sortedFound.end());
        std::sort(sortedExpected.begin(), sortedExpected.end());
        if (sortedFound != sortedExpected) {
            auto list = [](const std::vector<int>& v) {
                std::string out;
                for (int t : v) {
                    out += (out.empty() ? "" : ", ") + std::to_string(t);
                }
                return "[" + out + "]";
            };
            return testing::AssertionFailure() << path << ": the nodes '" << wanted << "' carry the tags "
                                               << list(sortedFound) << ", not " << list(sortedExpected);
        }
    }

    // The box of a node, carried up to the root.
    auto boxOnRoot = [&](const std::string& wanted, engine::Rect& onRoot) -> testing::AssertionResult {
        std::vector<const Value*> chain;
        if (!findPath(root, wanted, &chain)) {
            return testing::AssertionFailure() << path << " has no node '" << wanted << "'";
        }
        engine::AffineTransform toRoot;
        engine::Rect box;
        for (std::size_t i = chain.size(); i-- > 1;) {
            const Value& node = *chain[i];
            const std::string type = text(node, "type");
            float w = 0, h = 0;
            if (type == "Sprite") {
                int pw = 0, ph = 0;
                AssetChecker::pngSize(files_.resolve(text(node, "image")), pw, ph);
                w = static_cast<float>(pw);
                h = static_cast<float>(ph);
            } else if (type == "Node" && node.HasMember("contentSize")) {
                w = static_cast<float>(node["contentSize"][0].GetDouble());
                h = static_cast<float>(node["contentSize"][1].GetDouble());
            }
            const float defaultAnchor = type == "Node" ? 0.0f : 0.5f;
            const float ax = node.HasMember("anchor") ? static_cast<float>(node["anchor"][0].GetDouble()) : defaultAnchor;
            const float ay = node.HasMember("anchor") ? static_cast<float>(node["anchor"][1].GetDouble()) : defaultAnchor;
            const float x = node.HasMember("position") ? static_cast<float>(node["position"][0].GetDouble()) : 0;
            const float y = node.HasMember("position") ? static_cast<float>(node["position"][1].GetDouble()) : 0;
            const float rotation = static_cast<float>(number(node, "rotation", 0));
            const engine::AffineTransform local =
                engine::AffineTransform::translation(-ax * w, -ay * h)
                    .then(engine::AffineTransform::scaling(static_cast<float>(number(node, "scaleX", 1)),
                                                           static_cast<float>(number(node, "scaleY", 1))))
                    .then(engine::AffineTransform::rotation(-rotation * kPi / 180))
                    .then(engine::AffineTransform::translation(x, y));
            if (i == chain.size() - 1) {
                box = engine::Rect(0, 0, w, h);
            }
            toRoot = toRoot.then(local);
        }
        onRoot = toRoot.apply(box);
        return testing::AssertionSuccess();
    };

    // Nodes that must be on screen.
    for (const std::string& wanted : expect.onScreen) {
        engine::Rect onRoot;
        if (testing::AssertionResult found = boxOnRoot(wanted, onRoot); !found) {
            return found;
        }
        const float slack = 1;
        if (onRoot.getMinX() < -slack || onRoot.getMinY() < -slack || onRoot.getMaxX() > designW + slack ||
            onRoot.getMaxY() > designH + slack) {
            return testing::AssertionFailure() << path << ": '" << wanted << "' spans (" << onRoot.getMinX() << ", "
                                               << onRoot.getMinY() << ") to (" << onRoot.getMaxX() << ", "
                                               << onRoot.getMaxY() << "), outside the design";
        }
    }

    // What a child drags or taps is at least a fingertip wide and high.
    for (const std::string& wanted : expect.touchable) {
        engine::Rect onRoot;
        if (testing::AssertionResult found = boxOnRoot(wanted, onRoot); !found) {
            return found;
        }
        if (onRoot.size.width < kFingertip || onRoot.size.height < kFingertip) {
            return testing::AssertionFailure() << path << ": '" << wanted << "' is " << onRoot.size.width << " x "
                                               << onRoot.size.height << ", smaller than a fingertip ("
                                               << kFingertip << " x " << kFingertip << ")";
        }
    }

    // The timeline.
    auto timeline = doc.FindMember("timeline");
    if (timeline == doc.MemberEnd()) {
        return expect.timeline ? testing::AssertionFailure() << path << " has no timeline"
                               : testing::AssertionSuccess();
    }
    const Value& tl = timeline->value;
    if (!tl.IsObject() || number(tl, "frameRate", 60) <= 0 || !tl.HasMember("duration") || !tl["duration"].IsInt() ||
        tl["duration"].GetInt() <= 0) {
        return testing::AssertionFailure() << path << ": the timeline needs a frame rate and a positive duration";
    }
    const int duration = tl["duration"].GetInt();
    std::set<std::string> animationNames;
    if (tl.HasMember("animations")) {
        if (!tl["animations"].IsArray()) {
            return testing::AssertionFailure() << path << ": animations is not an array";
        }
        for (const Value& a : tl["animations"].GetArray()) {
            if (!a.IsObject() || text(a, "name").empty() || !a.HasMember("start") || !a["start"].IsInt() ||
                !a.HasMember("end") || !a["end"].IsInt() || a["start"].GetInt() < 0 ||
                a["start"].GetInt() > a["end"].GetInt() || a["end"].GetInt() > duration ||
                !animationNames.insert(text(a, "name")).second) {
                return testing::AssertionFailure() << path << ": animation '" << text(a, "name")
                                                   << "' is malformed, outside the timeline or named twice";
            }
        }
    }
    static const std::set<std::string> eases = {"linear",  "constant",  "sineIn",     "sineOut",    "sineInOut",
                                                "quadIn",  "quadOut",   "quadInOut",  "cubicIn",    "cubicOut",
                                                "cubicInOut", "backIn", "backOut",    "backInOut",  "elasticOut",
                                                "bounceOut"};
    if (tl.HasMember("tracks")) {
        if (!tl["tracks"].IsArray()) {
            return testing::AssertionFailure() << path << ": tracks is not an array";
        }
        for (const Value& track : tl["tracks"].GetArray()) {
            const std::string target = text(track, "target"), property = text(track, "property");
            const std::string where = "track " + property + " of '" + target + "'";
            const Value* node = findPath(root, target);
            if (!node) {
                return testing::AssertionFailure() << path << ": " << where << " targets a missing node";
            }
            if (!track.HasMember("keyframes") || !track["keyframes"].IsArray() || track["keyframes"].Empty()) {
                return testing::AssertionFailure() << path << ": " << where << " has no keyframes";
            }
            int previous = -1;
            for (const Value& k : track["keyframes"].GetArray()) {
                if (!k.IsObject() || !k.HasMember("frame") || !k["frame"].IsInt() || !k.HasMember("value")) {
                    return testing::AssertionFailure() << path << ": " << where << " has a malformed keyframe";
                }
                const int frame = k["frame"].GetInt();
                if (frame <= previous || frame > duration) {
                    return testing::AssertionFailure() << path << ": " << where << " frame " << frame
                                                       << " out of order or past the end";
                }
                previous = frame;
                const Value& v = k["value"];
                bool fits = false;
                if (property == "position" || property == "scale") {
                    fits = isPair(v);
                } else if (property == "rotation") {
                    fits = v.IsNumber();
                } else if (property == "opacity") {
                    fits = v.IsNumber() && v.GetDouble() >= 0 && v.GetDouble() <= 255;
                } else if (property == "color") {
                    fits = isColour(v);
                } else if (property == "visible") {
                    fits = v.IsBool();
                } else if (property == "image") {
                    fits = v.IsString() && text(*node, "type") == "Sprite" && !files_.resolve(v.GetString()).empty();
                } else {
                    return testing::AssertionFailure() << path << ": unknown track property '" << property << "'";
                }
                if (!fits) {
                    return testing::AssertionFailure() << path << ": " << where << " frame " << frame
                                                       << " has a value that does not fit the property";
                }
                if (k.HasMember("ease") && (!k["ease"].IsString() || !eases.count(k["ease"].GetString()))) {
                    return testing::AssertionFailure() << path << ": " << where << " has an unknown ease";
                }
            }
        }
    }
    return testing::AssertionSuccess();
}

} // namespace assettest
