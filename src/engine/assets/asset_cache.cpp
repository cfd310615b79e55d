/*
 * Finds the running engine's asset cache, adds up its three shelves and releases what nobody uses,
 * logging the result.
 */
#include "engine/assets/asset_cache.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace bt {

namespace {

std::string kilobytes(std::size_t bytes) {
    char text[32];
    // The largest 64-bit count gives 17 digits before the point, so the text fits the buffer; 1536
    // bytes reads "1.5 KB".
    std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / 1024.0);
    return text;
}

}  // namespace

AssetCache* AssetCache::current() {
    Engine* engine = Engine::current();
    return engine ? engine->service<AssetCache>() : nullptr;
}

AssetCache::Figures AssetCache::held() const { return {meshes_.held(), textures_.held(), clips_.held()}; }

AssetCache::Figures AssetCache::unused() const { return {meshes_.unused(), textures_.unused(), clips_.unused()}; }

AssetCache::Figures AssetCache::unload_unused() {
    // Counts every call, including those that free nothing.
    ++unloads_;
    Figures freed{meshes_.release_unused(), textures_.release_unused(), clips_.release_unused()};
#if defined(__GLIBC__)
    // Small blocks freed above stay with the allocator otherwise; give them back to the system.
    if (freed.total().count > 0) malloc_trim(0);
#endif
    // held() is read after the release, so the second figure covers only what remains.
    const AssetTally gone = freed.total(), kept = held().total();
    log("Assets: unloaded ", gone.count, " unused (", freed.meshes.count, " meshes, ", freed.textures.count,
        " textures, ", freed.clips.count, " clips; ", kilobytes(gone.bytes), "); ", kept.count, " in use (",
        kilobytes(kept.bytes), ")");
    return freed;
}

}  // namespace bt
