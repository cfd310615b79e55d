#include "scenes/content/nearest_name.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace bt {
namespace {

// Edits from a to b, a swap of two neighbours counting as one ("waypionts" is one from
// "waypoints"). Names are short; the table is (|a|+1) x (|b|+1).
std::size_t edits(std::string_view a, std::string_view b) {
    const std::size_t w = b.size() + 1;
    std::vector<std::size_t> d((a.size() + 1) * w);
    auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * w + j]; };
    for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
    for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    return at(a.size(), b.size());
}

}  // namespace

std::string_view nearest_name(std::string_view name, std::initializer_list<std::string_view> known) {
    std::string_view best;
    std::size_t fewest = std::numeric_limits<std::size_t>::max();
    // A key as long as a whole file costs no more than its first letters.
    const std::string_view cut = name.substr(0, 64);
    for (std::string_view k : known)
        if (const std::size_t e = edits(cut, k); e < fewest) fewest = e, best = k;
    return best;
}

}  // namespace bt
