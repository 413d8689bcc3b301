/*
 * Turns float samples into MP3 bytes in memory and hands them to the asset writer. Encoding runs
 * in LAME's required order: set the options, initialise, feed blocks, flush, close. The encoder
 * handle is a raw pointer, so every exit after its creation has to close it. An empty result is
 * how encode reports failure to save.
 */
#include "tools/assetgen/Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

std::vector<std::uint8_t> Mp3Encoder::encode(const std::vector<float>& samples, int sampleRate, int kbps,
                                             std::string& error)
{
    lame_global_flags* lame = lame_init();
    if (!lame) {
        error = "LAME cannot start";
        return {};
    }
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_in_samplerate(lame, sampleRate);
    // Equal input and output rates keep LAME from resampling.
    lame_set_out_samplerate(lame, sampleRate);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 3);
    lame_set_bWriteVbrTag(lame, 0);
    lame_set_write_id3tag_automatic(lame, 0);
    // Checks and applies the settings above, so it must follow them and precede the first block.
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        error = "LAME rejects the encoder settings";
        return {};
    }

    std::vector<std::uint8_t> out;
    std::vector<unsigned char> buffer;
    const std::size_t chunk = 4096;
    for (std::size_t offset = 0; offset < samples.size(); offset += chunk) {
        const int count = static_cast<int>(std::min(chunk, samples.size() - offset));
        // LAME's worst case for a block, 1.25 times the samples plus 7200 bytes: 4096 samples need
        // 12320.
        buffer.resize(static_cast<std::size_t>(count) * 5 / 4 + 7200);
        const float* pcm = samples.data() + offset;
        // Mono input uses one channel, so the same pointer serves for both. A result of 0 is
        // normal while LAME is still collecting a frame.
        const int written =
            lame_encode_buffer_ieee_float(lame, pcm, pcm, count, buffer.data(), static_cast<int>(buffer.size()));
        if (written < 0) {
            lame_close(lame);
            error = "LAME encoding failed (" + std::to_string(written) + ")";
            return {};
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    // Flushing pads and emits the samples LAME still holds; without it the end of the sound would
    // be lost.
    buffer.resize(7200);
    const int tail = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (tail < 0) {
        lame_close(lame);
        error = "LAME flush failed";
        return {};
    }
    out.insert(out.end(), buffer.begin(), buffer.begin() + tail);
    lame_close(lame);
    return out;
}

bool Mp3Encoder::save(AssetWriter& out, const std::string& name, const Synth& synth)
{
    std::string error;
    const std::vector<std::uint8_t> bytes = encode(synth.samples(), Synth::kRate, 96, error);
    if (bytes.empty()) {
        // An empty result without a message is reported as missing audio.
        out.fail(name + ": " + (error.empty() ? "no audio" : error));
        return false;
    }
    return out.write(name, bytes);
}

} // namespace assetgen
