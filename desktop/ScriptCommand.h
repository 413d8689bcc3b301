#pragma once
// One parsed line of an automation script. The parser checks every argument
// (numbers, paths, names) when the file is read, so running a command never
// meets a malformed one; only the fields its kind uses are filled in.
#include <optional>
#include <string>
#include <vector>

#include "desktop/NodePath.h"
#include "engine/base/Vec2.h"

namespace desktop {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Tap,
        Press,
        Release,
        Drag,
        Move,
        TouchDown,
        TouchMove,
        TouchUp,
        KeyBack,
        Host,
        ExpectScene,
        ExpectVisible,
        ExpectHidden,
        ExpectExists,
        ExpectMissing,
        ExpectOpacity,
        ExpectTag,
        ExpectText,
        ExpectSetting,
        ExpectHostCall,
        ExpectSound,
        Shot,
        Snap,
        Dump,
    };
    // What an expected setting is compared as.
    enum class ValueType { Bool, Integer, Text };

    Kind kind = Kind::Wait;
    // 1-based line in the script file.
    int line = 0;
    // The command's words ("tap", "expect opacity"), for messages.
    std::string words;

    // tap, press, move, expect ...: one path; drag: two.
    std::vector<NodePath> paths;
    // wait, drag and move.
    double seconds = 0;
    // touch down|move|up: the point; move: the offset from the node's centre.
    engine::Vec2 point;
    // host: the callback; expect setting: the key; expect hostcall: the
    // method; expect sound, shot, dump: the file; snap: what it shows.
    std::string name;
    // host appList, expect text, expect setting of a text value.
    std::string text;
    // expect scene, opacity, tag; expect setting of a number.
    long long number = 0;
    // expect setting of a bool.
    bool flag = false;
    ValueType valueType = ValueType::Bool;
    // expect hostcall and sound: exactly this many; unset means at least one.
    std::optional<long long> count;
};

} // namespace desktop
