// Owning handles for the Recast/Detour objects the navigation service keeps.
#pragma once

#include <memory>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace bt {

struct DetourMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct DetourQueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

using DetourMeshPtr = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;
using DetourQueryPtr = std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter>;

}  // namespace bt
