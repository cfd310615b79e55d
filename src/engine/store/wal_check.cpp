#include "engine/store/wal_check.h"

#include <array>
#include <fstream>
#include <iterator>
#include <vector>

namespace bt {
namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kMagic = 0x377f0682;  // the low bit says the checksum words are big-endian
constexpr std::uint32_t kVersion = 3007000;
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;

std::uint32_t big32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t little32(const unsigned char* p) {
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

using Sum = std::array<std::uint32_t, 2>;

// The log's running checksum over `bytes` (a multiple of 8), continued from `s`.
Sum checksum(const unsigned char* bytes, std::size_t size, bool big_endian, Sum s) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const std::uint32_t a = big_endian ? big32(bytes + i) : little32(bytes + i);
        const std::uint32_t b = big_endian ? big32(bytes + i + 4) : little32(bytes + i + 4);
        s[0] += a + s[1];
        s[1] += b + s[0];
    }
    return s;
}

}  // namespace

std::optional<WalBreak> find_wal_break(const fs::path& wal) {
    std::ifstream in(wal, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < kHeaderBytes) return std::nullopt;
    const unsigned char* h = data.data();
    const std::uint32_t magic = big32(h);
    const std::uint32_t page = big32(h + 8);
    const bool page_ok = page >= 512 && page <= 65536 && (page & (page - 1)) == 0;
    const std::size_t frame_bytes = kFrameHeaderBytes + (page_ok ? page : 512);
    WalBreak found;
    found.frames = (data.size() - kHeaderBytes) / frame_bytes;
    const bool big_endian = (magic & 1) != 0;
    const Sum header_sum = checksum(h, 24, big_endian, {0, 0});
    const bool header_ok = (magic & ~1u) == kMagic && big32(h + 4) == kVersion && page_ok &&
                           header_sum[0] == big32(h + 24) && header_sum[1] == big32(h + 28);
    if (!header_ok) {
        if (found.frames == 0) return std::nullopt;
        found.commits_lost = found.frames;  // unknown: none of it can be read
        return found;
    }
    const std::uint32_t salt1 = big32(h + 16), salt2 = big32(h + 20);
    auto frame = [&](std::uint64_t i) { return h + kHeaderBytes + i * frame_bytes; };
    auto ours = [&](const unsigned char* f) { return big32(f + 8) == salt1 && big32(f + 12) == salt2 && big32(f) != 0; };
    // Whether frame `f` checks out continuing from the checksum `s` before it.
    auto checks = [&](const unsigned char* f, Sum s) {
        s = checksum(f, 8, big_endian, s);
        s = checksum(f + kFrameHeaderBytes, page, big_endian, s);
        return s[0] == big32(f + 16) && s[1] == big32(f + 20);
    };
    Sum s = header_sum;
    std::uint64_t i = 0;
    for (; i < found.frames; ++i) {
        const unsigned char* f = frame(i);
        if (!ours(f) || !checks(f, s)) break;
        s = {big32(f + 16), big32(f + 20)};
    }
    found.trusted = i;
    // Past the break, a frame of this log that checks out against the one before it shows the
    // log went on; a commit among them is a transaction that was saved and is now dropped.
    for (std::uint64_t j = i + 1; j < found.frames; ++j) {
        const unsigned char* before = frame(j - 1);
        const unsigned char* f = frame(j);
        if (ours(f) && checks(f, {big32(before + 16), big32(before + 20)}) && big32(f + 4) != 0) ++found.commits_lost;
    }
    if (found.commits_lost == 0) return std::nullopt;
    return found;
}

}  // namespace bt
