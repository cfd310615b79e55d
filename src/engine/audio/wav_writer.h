// WavWriter: the mix written to a 16-bit stereo PCM .wav file as it is made, the header's
// lengths filled in when it closes, so a person can listen to a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace bt {

class WavWriter {
public:
    // Null with `error` naming the file and the reason when it cannot be made.
    static std::unique_ptr<WavWriter> create(const std::filesystem::path& file, int rate, std::string& error);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void write(const float* stereo, std::size_t frames);  // samples within -1..1
    std::uint64_t frames() const { return frames_; }

private:
    WavWriter(std::FILE* file, std::filesystem::path path) : file_(file), path_(std::move(path)) {}
    void write_header();

    std::FILE* file_;
    std::filesystem::path path_;
    std::uint64_t frames_ = 0;
    int rate_ = 48000;
    bool failed_ = false;
};

}  // namespace bt
