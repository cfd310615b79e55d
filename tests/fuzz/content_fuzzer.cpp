// Fuzzes the content loader one file at a time: the first byte picks which content file the
// rest of the input replaces, and the other files stay as shipped, so the loader gets past them
// and reads the fuzzed one. A refusal must name that file and stay short, on one line.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "scenes/content/content_loader.h"

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 6> kFiles = {"levels.json", "quests.json", "ads.json",
                                               "dogs.json",   "wallet.json", "links.json"};
// Error texts quote at most a short excerpt of the bad value and path.
constexpr std::size_t kLongestMessage = 1024;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "content_fuzzer: cannot read %s\n", path.string().c_str());
        std::abort();
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        std::fprintf(stderr, "content_fuzzer: cannot write %s\n", path.string().c_str());
        std::abort();
    }
}

// A private copy of the shipped content, removed when the fuzzer exits.
struct ContentCopy {
    fs::path dir;
    std::array<std::string, kFiles.size()> shipped;

    ContentCopy() {
        std::string pattern = (fs::temp_directory_path() / "barktown-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("content_fuzzer: mkdtemp");
            std::abort();
        }
        dir = pattern;
        for (std::size_t i = 0; i < kFiles.size(); ++i) {
            shipped[i] = read_text(bt::shipped_content_dir() / kFiles[i]);
            write_text(dir / kFiles[i], shipped[i]);
        }
    }
    ~ContentCopy() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

ContentCopy& content_copy() {
    static ContentCopy copy;
    return copy;
}

// Each file is written by a function of its own, so that each takes its own branch and the
// fuzzer keeps a seed per file: the shipped files all load alike and would otherwise count as one.
template <std::size_t I>
[[gnu::noinline]] void write_fuzzed(const fs::path& dir, std::string_view text) {
    write_text(dir / kFiles[I], text);
}

template <std::size_t... I>
constexpr auto make_writers(std::index_sequence<I...>) {
    return std::array<void (*)(const fs::path&, std::string_view), sizeof...(I)>{&write_fuzzed<I>...};
}
constexpr auto kWriters = make_writers(std::make_index_sequence<kFiles.size()>());

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    content_copy();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return -1;
    ContentCopy& copy = content_copy();
    const std::size_t which = data[0] % kFiles.size();
    kWriters[which](copy.dir, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

    const auto loaded = bt::load_content(copy.dir);
    if (const auto* message = std::get_if<std::string>(&loaded)) {
        if (message->find(kFiles[which]) == std::string::npos) {
            std::fprintf(stderr, "content_fuzzer: refusal of %s names another file: %s\n", kFiles[which],
                         message->c_str());
            std::abort();
        }
        if (message->find_first_of("\n\r") != std::string::npos) {
            std::fprintf(stderr, "content_fuzzer: refusal of more than one line: %.300s\n", message->c_str());
            std::abort();
        }
        if (message->size() > kLongestMessage) {
            std::fprintf(stderr, "content_fuzzer: refusal of %zu bytes: %.300s...\n", message->size(),
                         message->c_str());
            std::abort();
        }
    }
    write_text(copy.dir / kFiles[which], copy.shipped[which]);
    return 0;
}
