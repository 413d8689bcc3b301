#pragma once
// The text of an emitter file, built from its keys, so each particle test
// states only the keys it is about.
#include <map>
#include <string>
#include <variant>

namespace effecttest {

// The keys of an emitter file, with numbers written as <real> and text as
// <string>. Starts as a plain gravity emitter with no motion and no
// variance, so each test states only what it is about.
struct EmitterFile {
    std::map<std::string, std::variant<double, std::string>> values = {
        {"emitterType", 0.0},
        {"maxParticles", 10.0},
        {"duration", -1.0},
        {"particleLifespan", 1.0},
        {"particleLifespanVariance", 0.0},
        {"angle", 0.0},
        {"angleVariance", 0.0},
        {"speed", 0.0},
        {"speedVariance", 0.0},
        {"startParticleSize", 4.0},
        {"finishParticleSize", -1.0},
        {"startColorRed", 1.0},
        {"startColorGreen", 1.0},
        {"startColorBlue", 1.0},
        {"startColorAlpha", 1.0},
        {"finishColorRed", 1.0},
        {"finishColorGreen", 1.0},
        {"finishColorBlue", 1.0},
        {"finishColorAlpha", 1.0},
        {"blendFuncSource", 770.0},
        {"blendFuncDestination", 771.0},
    };

    EmitterFile& set(const std::string& key, double value)
    {
        values[key] = value;
        return *this;
    }
    EmitterFile& set(const std::string& key, const std::string& value)
    {
        values[key] = value;
        return *this;
    }
    EmitterFile& erase(const std::string& key)
    {
        values.erase(key);
        return *this;
    }

    std::string xml() const
    {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
        for (const auto& [key, value] : values) {
            out += "<key>" + key + "</key>";
            if (const double* number = std::get_if<double>(&value))
                out += "<real>" + std::to_string(*number) + "</real>\n";
            else
                out += "<string>" + std::get<std::string>(value) + "</string>\n";
        }
        return out + "</dict></plist>\n";
    }
};

} // namespace effecttest
