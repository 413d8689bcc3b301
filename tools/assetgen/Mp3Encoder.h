#pragma once
// Encodes a mono 44.1 kHz buffer as MP3 with LAME: constant bit rate, no
// ID3 or Xing tag, so the file starts with an audio frame and holds nothing
// that changes from run to run.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class AssetWriter;
class Synth;

class Mp3Encoder {
public:
    // The MP3 bytes; empty (with a message in error) when LAME fails.
    static std::vector<std::uint8_t> encode(const std::vector<float>& samples, int sampleRate, int kbps,
                                            std::string& error);
    // Encodes the synthesiser's mix at 96 kbit/s and writes it as name;
    // failures go to out.fail().
    static bool save(AssetWriter& out, const std::string& name, const Synth& synth);
};

} // namespace assetgen
