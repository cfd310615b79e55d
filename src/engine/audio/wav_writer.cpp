/*
 * Turns blocks of float stereo samples into 16-bit little-endian PCM and appends them to a file.
 * The header goes out first with a length of zero; the destructor seeks back and writes it again
 * with the real count, so the lengths are right only once the writer is destroyed. The first
 * failure sets failed_, after which write does nothing.
 */
#include "engine/audio/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/log.h"

namespace bt {
namespace {
void put16(std::vector<unsigned char>& b, uint32_t v) {
    b.push_back(static_cast<unsigned char>(v & 0xff));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}
void put32(std::vector<unsigned char>& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
void tag(std::vector<unsigned char>& b, const char* t) { b.insert(b.end(), t, t + 4); }
// 4 bytes a frame: (4294967295 - 36) / 4 = 1073741814 frames, the last count for which 36 + bytes
// still fits 32 bits.
constexpr uint64_t kMostFrames = (0xffffffffull - 36) / 4;  // what a RIFF size can say
}  // namespace

std::unique_ptr<WavWriter> WavWriter::create(const std::filesystem::path& file, int rate, std::string& error) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        error = "cannot write the sound to " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<WavWriter> w(new WavWriter(f, file));
    w->rate_ = rate;
    w->write_header();
    return w;
}

WavWriter::~WavWriter() {
    std::fseek(file_, 0, SEEK_SET);
    write_header();
    // fclose stands first so that it runs even after a failure; it also flushes buffered samples,
    // so its result counts.
    if (std::fclose(file_) != 0 || failed_) log("Audio: the sound written to ", path_.string(), " is incomplete");
    else log("Audio: wrote ", frames_, " frames of sound to ", path_.string());
}

void WavWriter::write_header() {
    const auto bytes = static_cast<uint32_t>(frames_ * 4);
    std::vector<unsigned char> h;
    tag(h, "RIFF");
    // The RIFF size leaves out its own 8 bytes: 44 of header less 8 is 36.
    put32(h, 36 + bytes);
    tag(h, "WAVE");
    tag(h, "fmt ");
    put32(h, 16);
    put16(h, 1);  // PCM
    put16(h, 2);
    put32(h, static_cast<uint32_t>(rate_));
    put32(h, static_cast<uint32_t>(rate_) * 4);
    put16(h, 4);
    put16(h, 16);
    tag(h, "data");
    put32(h, bytes);
    if (std::fwrite(h.data(), 1, h.size(), file_) != h.size()) failed_ = true;
}

void WavWriter::write(const float* stereo, std::size_t frames) {
    if (failed_) return;
    if (frames_ + frames > kMostFrames) {
        log("Audio: ", path_.string(), " is full (4 GiB); the rest of the run is not written");
        failed_ = true;
        return;
    }
    std::vector<unsigned char> b;
    b.reserve(frames * 4);
    for (std::size_t i = 0; i < 2 * frames; ++i) {
        // NaN passes through clamp unchanged and has no integer value, so it becomes silence.
        const float s = std::isnan(stereo[i]) ? 0.0f : std::clamp(stereo[i], -1.0f, 1.0f);
        put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))));
    }
    if (std::fwrite(b.data(), 1, b.size(), file_) != b.size()) {
        log("Audio: cannot write the sound to ", path_.string(), ": ", std::strerror(errno));
        failed_ = true;
        return;
    }
    // Counted only after a full write, so the header never claims a block that failed.
    frames_ += frames;
}

}  // namespace bt
