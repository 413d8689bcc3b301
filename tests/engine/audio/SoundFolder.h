#pragma once
// Small sound files written by the tests themselves: a sine-tone WAV and an
// MP3 of silent frames (valid MPEG-1 Layer III that any decoder reads), in a
// temporary folder removed afterwards.
#include <string>

#include "tests/support/TempFolder.h"

namespace audiotest {

class SoundFolder : public testsupport::TempFolder {
public:
    SoundFolder() : TempFolder("pf-audio") {}

    // Writes name and returns its full path.
    std::string writeWav(const std::string& name, double seconds = 0.5) const;
    std::string writeMp3(const std::string& name, int frames = 40) const;
    std::string writeBytes(const std::string& name, const std::string& bytes) const { return write(name, bytes); }
    void makeFolder(const std::string& name) const;
};

} // namespace audiotest
