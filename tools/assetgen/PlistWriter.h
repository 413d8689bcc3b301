#pragma once
// Writes XML property lists (the format of the language files and the
// particle emitter files), indented one tab per level like the files that
// editors write, with text escaped for XML.
#include <string>
#include <vector>

namespace assetgen {

class PlistWriter {
public:
    PlistWriter();

    void beginDict();
    void endDict();
    void beginArray();
    void endArray();
    void key(const std::string& name);
    void string(const std::string& text);
    void integer(long long value);
    void real(double value);
    void boolean(bool value);

    // Closes the document and returns its text.
    std::string finish();

    static std::string escape(const std::string& text);

private:
    void line(const std::string& text);

    std::string out_;
    int depth_ = 0;
};

} // namespace assetgen
