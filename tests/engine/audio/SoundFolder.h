#pragma once
// Small sound files written by the tests themselves: a sine-tone WAV and an
// MP3 of silent frames (valid MPEG-1 Layer III that any decoder reads), in a
// temporary folder removed afterwards.
#include <string>

namespace audiotest {

class SoundFolder {
public:
    SoundFolder();
    ~SoundFolder();
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Writes name (folders inside must exist) and returns its full path.
    std::string writeWav(const std::string& name, double seconds = 0.5) const;
    std::string writeMp3(const std::string& name, int frames = 40) const;
    std::string writeBytes(const std::string& name, const std::string& bytes) const;
    void makeFolder(const std::string& name) const;

private:
    std::string path_;
};

} // namespace audiotest
