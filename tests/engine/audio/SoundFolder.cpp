/*
 * Builds small sound files as byte strings in memory and hands them to writeBytes, which stores
 * them in the temporary folder. The WAV is a full header followed by a computed tone; the MP3 is
 * one silent frame repeated.
 */
#include "tests/engine/audio/SoundFolder.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>

namespace audiotest {

namespace {

// Low byte first, whatever the host's byte order, as WAV requires: 0x1234 is written as 34 12.
void put16(std::string& out, uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, uint32_t value)
{
    put16(out, static_cast<uint16_t>(value & 0xffff));
    put16(out, static_cast<uint16_t>(value >> 16));
}

} // namespace

void SoundFolder::makeFolder(const std::string& name) const
{
    std::filesystem::create_directories(file(name));
}

std::string SoundFolder::writeWav(const std::string& name, double seconds) const
{
    const uint32_t rate = 22050;
    // The fraction is cut off. The default half second gives 11025 samples, or 22050 bytes.
    const auto samples = static_cast<uint32_t>(seconds * rate);
    std::string pcm;
    for (uint32_t i = 0; i < samples; ++i) {
        double wave = std::sin(2.0 * std::numbers::pi * 440.0 * i / rate);
        // Goes through int16_t first, because converting a negative double straight to an unsigned
        // type is undefined.
        put16(pcm, static_cast<uint16_t>(static_cast<int16_t>(wave * 8000.0)));
    }
    std::string wav = "RIFF";
    // The bytes after this field: 4 for "WAVE", 24 for the format chunk and 8 for the data header,
    // plus the samples.
    put32(wav, static_cast<uint32_t>(36 + pcm.size()));
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);         // PCM
    put16(wav, 1);         // mono
    put32(wav, rate);
    put32(wav, rate * 2);  // bytes per second
    put16(wav, 2);         // bytes per frame
    put16(wav, 16);        // bits per sample
    wav += "data";
    put32(wav, static_cast<uint32_t>(pcm.size()));
    wav += pcm;
    return writeBytes(name, wav);
}

std::string SoundFolder::writeMp3(const std::string& name, int frames) const
{
    // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, mono, no CRC: 417-byte frames.
    // All-zero side information and main data decode to silence.
    const int frameBytes = 144 * 128000 / 44100;
    std::string mp3;
    for (int i = 0; i < frames; ++i) {
        std::string frame(static_cast<size_t>(frameBytes), '\0');
        frame[0] = static_cast<char>(0xFF);
        frame[1] = static_cast<char>(0xFB);
        frame[2] = static_cast<char>(0x90);
        frame[3] = static_cast<char>(0xC0);
        mp3 += frame;
    }
    return writeBytes(name, mp3);
}

} // namespace audiotest
