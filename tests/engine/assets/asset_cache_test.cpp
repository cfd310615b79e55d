// The asset cache: procedural makers share one asset per set of parameters, an unload frees
// exactly what nothing uses, and an asset's lifetime follows its users, not the cache.
#include "engine/assets/asset_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace assets_test {

// An asset that counts how many of its kind are alive.
struct Probe {
    static inline int alive = 0;
    Probe() { ++alive; }
    ~Probe() { --alive; }
};
// Stays in Probe's namespace, where argument-dependent lookup can find it from a template whose
// header came before Probe. One freed probe therefore adds exactly 100 to the byte figures.
std::size_t asset_bytes(const Probe&) { return 100; }

namespace {

int lines_holding(const std::string& part) {
    const auto& lines = bt::Log::captured();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

class AssetCacheTest : public ::testing::Test {
protected:
    // The engine and cache members are built before this body runs, so the clear also drops what
    // their creation logged, and each test counts its lines from zero.
    AssetCacheTest() {
        bt::Log::set_echo(false);
        bt::Log::clear_capture();
    }
    ~AssetCacheTest() override { bt::Log::set_echo(true); }

    // Must stay above the cache: members are initialised in declaration order, and the cache
    // reference comes out of this engine.
    bt::Engine engine;
    bt::AssetCache& cache = engine.add_service<bt::AssetCache>();
};

using Maker = std::function<std::shared_ptr<const void>()>;

TEST_F(AssetCacheTest, MakersShareOneAssetPerSetOfParameters) {
    using bt::synth::Wave;
    const bt::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    struct Case {
        const char* what;
        // Both makers erase the type to const void, so meshes, textures and clips fit one table
        // and are compared by address alone.
        Maker first, second;
        bool shared;
    };
    const Case cases[] = {
        {"equal boxes", [] { return bt::Mesh::box({1, 2, 3}); }, [] { return bt::Mesh::box({1, 2, 3}); }, true},
        {"boxes of other sizes", [] { return bt::Mesh::box({1, 2, 3}); }, [] { return bt::Mesh::box({1, 2, 4}); }, false},
        {"spheres of other segments", [] { return bt::Mesh::sphere(1, 8, 4); }, [] { return bt::Mesh::sphere(1, 8, 5); },
         false},
        {"a count clamped to the same value", [] { return bt::Mesh::cylinder(1, 1, 2); },
         [] { return bt::Mesh::cylinder(1, 1, 3); }, true},
        {"equal planes", [] { return bt::Mesh::plane({4, 4}, 2, 2); }, [] { return bt::Mesh::plane({4, 4}, 2, 2); }, true},
        {"equal checkers", [&] { return bt::Texture::checker("Coat", 8, 8, 2, red, blue); },
         [&] { return bt::Texture::checker("Coat", 8, 8, 2, red, blue); }, true},
        {"checkers with the colours swapped", [&] { return bt::Texture::checker("Coat", 8, 8, 2, red, blue); },
         [&] { return bt::Texture::checker("Coat", 8, 8, 2, blue, red); }, false},
        {"textures of another name", [&] { return bt::Texture::solid("A", 2, 2, red); },
         [&] { return bt::Texture::solid("B", 2, 2, red); }, false},
        {"solid and gradient of one colour", [&] { return bt::Texture::solid("A", 2, 2, red); },
         [&] { return bt::Texture::gradient("A", 2, 2, red, red); }, false},
        {"equal tones", [] { return bt::synth::tone("click", Wave::Square, 1200, 0.04f); },
         [] { return bt::synth::tone("click", Wave::Square, 1200, 0.04f); }, true},
        {"tones of other pitch", [] { return bt::synth::tone("click", Wave::Square, 1200, 0.04f); },
         [] { return bt::synth::tone("click", Wave::Square, 1201, 0.04f); }, false},
        {"noise of another seed", [] { return bt::synth::noise_burst("hit", 0.1f, 0.5f, 1); },
         [] { return bt::synth::noise_burst("hit", 0.1f, 0.5f, 2); }, false},
        {"equal tunes", [] { return bt::synth::sequence("tune", {{440, 0.1f}, {0, 0.1f}}, Wave::Sine); },
         [] { return bt::synth::sequence("tune", {{440, 0.1f}, {0, 0.1f}}, Wave::Sine); }, true},
        {"tunes with a note moved", [] { return bt::synth::sequence("tune", {{440, 0.1f}, {0, 0.1f}}, Wave::Sine); },
         [] { return bt::synth::sequence("tune", {{0, 0.1f}, {440, 0.1f}}, Wave::Sine); }, false},
    };
    // The rows run against one cache, so a row may be served an asset an earlier row made, as with
    // the red solid "A". Only the two results within a row are compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = c.first();
        // The first asset is still held here, so a second, separate one cannot be given the same
        // address and pass for shared.
        auto b = c.second();
        // Two nulls would compare equal and let a sharing row pass without any asset, so null ends
        // the test first.
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a == b, c.shared);
    }
}

// Uses no fixture, since that would add a cache. Both temporaries live until their comparison is
// done, so unequal addresses do mean two assets.
TEST(AssetCacheAbsent, WithoutACacheEachRequestMakesItsOwnAsset) {
    EXPECT_NE(bt::Mesh::box({1, 1, 1}), bt::Mesh::box({1, 1, 1}));  // no engine
    bt::Engine bare;
    EXPECT_EQ(bt::AssetCache::current(), nullptr);
    EXPECT_NE(bt::Mesh::box({1, 1, 1}), bt::Mesh::box({1, 1, 1}));  // an engine without one
}

// A refused mesh comes back as an empty object, a refused tone as null. Asking twice and finding
// two log lines shows that the second request was examined afresh instead of being answered from
// the cache.
TEST_F(AssetCacheTest, RefusedRequestsAreNotKeptAndSayWhyEveryTime) {
    EXPECT_TRUE(bt::Mesh::box({-1, 1, 1})->empty());
    EXPECT_TRUE(bt::Mesh::box({-1, 1, 1})->empty());
    EXPECT_EQ(bt::synth::tone("bad", bt::synth::Wave::Sine, -5, 1), nullptr);
    EXPECT_EQ(bt::synth::tone("bad", bt::synth::Wave::Sine, -5, 1), nullptr);
    EXPECT_EQ(lines_holding("is not a positive size"), 2);
    EXPECT_EQ(lines_holding("refused: frequency -5"), 2);
    EXPECT_EQ(cache.held().total().count, 0u);
}

TEST_F(AssetCacheTest, AnUnloadFreesWhatNothingUsesAndKeepsTheRest) {
    bt::MeshPtr kept = bt::Mesh::box({1, 1, 1});
    bt::MeshPtr dropped = bt::Mesh::sphere(1, 8, 4);
    bt::TexturePtr coat = bt::Texture::solid("Coat", 16, 16, {1, 1, 1, 1});
    // A raw address, because another MeshPtr would count as a user and keep the sphere out of the
    // unused figures.
    const bt::Mesh* dropped_address = dropped.get();
    dropped.reset();
    coat.reset();

    // Let go but still cached: asked again, the same asset comes back without a rebuild.
    EXPECT_EQ(bt::Mesh::sphere(1, 8, 4).get(), dropped_address);
    EXPECT_EQ(cache.held().total().count, 3u);
    // The sphere fetched for the address check was held only by a temporary, which is gone by now,
    // so it is unused again: one mesh and one texture, with the box making three held.
    EXPECT_EQ(cache.unused().meshes.count, 1u);
    EXPECT_EQ(cache.unused().textures.count, 1u);
    const std::size_t coat_bytes = cache.unused().textures.bytes;
    EXPECT_GE(coat_bytes, 16u * 16u * 4u);

    const bt::AssetCache::Figures freed = cache.unload_unused();
    EXPECT_EQ(freed.meshes.count, 1u);
    EXPECT_EQ(freed.textures.count, 1u);
    EXPECT_EQ(freed.textures.bytes, coat_bytes);
    EXPECT_EQ(cache.held().total().count, 1u);
    EXPECT_EQ(cache.unused().total().count, 0u);
    EXPECT_EQ(cache.unloads(), 1);
    EXPECT_EQ(lines_holding("Assets: unloaded 2 unused (1 meshes, 1 textures, 0 clips; "), 1);
    EXPECT_EQ(lines_holding("; 1 in use ("), 1);

    // The user's box is untouched and still the one handed out.
    EXPECT_EQ(bt::Mesh::box({1, 1, 1}), kept);
    EXPECT_EQ(kept->triangle_count(), 12u);
}

TEST(AssetShelf, AnAssetLivesWhileAUserOrTheShelfHoldsIt) {
    Probe::alive = 0;
    auto make = [] { return std::make_shared<const Probe>(); };
    // Declared outside the block so that it outlives the shelf.
    std::shared_ptr<const Probe> survivor;
    {
        bt::AssetShelf<Probe> shelf;
        std::shared_ptr<const Probe> user = shelf.get("probe", make);
        EXPECT_EQ(shelf.get("probe", make), user);
        std::weak_ptr<const Probe> watcher = user;  // as the GPU cache watches an asset
        // The handed-out pointer has a count of its own, apart from the shelf's hold on the probe.
        // Dropping it expires the watcher while the probe itself stays alive.
        user.reset();
        EXPECT_TRUE(watcher.expired()) << "the last user is gone";
        EXPECT_EQ(Probe::alive, 1) << "but the shelf keeps the asset until it is told to let go";
        EXPECT_EQ(shelf.unused().count, 1u);
        EXPECT_EQ(shelf.release_unused().bytes, 100u);
        EXPECT_EQ(Probe::alive, 0) << "freed although a weak_ptr to its lease remains";

        // The first probe was freed above, so this call runs make again and brings the count back
        // from 0 to 1.
        survivor = shelf.get("probe", make);
        EXPECT_EQ(shelf.release_unused().count, 0u) << "in use: kept";
        EXPECT_EQ(Probe::alive, 1);
    }
    EXPECT_EQ(Probe::alive, 1) << "the shelf is gone, its user's asset stays good";
    survivor.reset();
    EXPECT_EQ(Probe::alive, 0);
}

}  // namespace
}  // namespace assets_test
