#pragma once
// A small JSON text writer for the scene files: objects one member per
// line, short arrays of numbers on one line, numbers with at most three
// decimals. The files stay readable in a diff, and the same content always
// gives the same bytes.
#include <initializer_list>
#include <string>
#include <vector>

namespace assetgen {

class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The name of the next member of the current object.
    void key(const std::string& name);

    void value(const std::string& text);
    void value(const char* text) { value(std::string(text)); }
    void value(double number);
    void value(int number) { value(static_cast<double>(number)); }
    void value(bool flag);
    // An array of numbers written on one line: [340, 512.5].
    void numbers(std::initializer_list<double> values);

    const std::string& text() const { return out_; }

    static std::string formatNumber(double number);
    static std::string quote(const std::string& text);

private:
    void beforeValue();
    void newline();

    std::string out_;
    std::vector<bool> first_; // per open container: nothing written in it yet
    bool afterKey_ = false;
};

} // namespace assetgen
