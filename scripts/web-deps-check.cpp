// Smoke check for the web build's libraries (scripts/web-deps): one program that calls into each
// of them, built with em++ against the prefix and run under node. Exits non-zero on any failure.
// Recast/Detour are checked only when the prefix has them; a missing one is reported as failed.
#if __has_include(<DetourCrowd.h>)
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
// Selects the real check_recast_detour() below; without it the version that reports two failures
// is built.
#define BT_HAVE_RECAST 1
#endif
#include <SDL.h>
#include <SDL_mixer.h>
#include <btBulletDynamicsCommon.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {
int passes = 0;
int failures = 0;

// The conditional yields the chosen counter itself, so the increment lands on passes or failures;
// main() takes its exit status from the latter.
void report(const char* what, bool ok, const char* detail) {
    std::printf("%-8s %s  %s\n", what, ok ? "ok  " : "FAIL", detail);
    ++(ok ? passes : failures);
}

// A sphere dropped on a ground plane must come to rest on it.
void check_bullet() {
    // The world keeps pointers to these parts, so they are declared before it and destroyed after
    // it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));

    // An upward normal with constant 0 puts the surface at y = 0. The zero mass given to the body
    // below makes it static.
    btStaticPlaneShape ground_shape(btVector3(0, 1, 0), 0);
    btDefaultMotionState ground_motion;
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, &ground_motion, &ground_shape));
    world.addRigidBody(&ground);

    btSphereShape ball_shape(0.5f);
    btVector3 inertia;
    // A body with mass needs its inertia worked out from the shape, or contacts could not turn it.
    ball_shape.calculateLocalInertia(1, inertia);
    btDefaultMotionState ball_motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 5, 0)));
    btRigidBody ball(btRigidBody::btRigidBodyConstructionInfo(1, &ball_motion, &ball_shape, inertia));
    world.addRigidBody(&ball);

    // 240 steps of 1/60 s make four seconds. The ball's centre falls 4.5 m, from 5 to 0.5, in just
    // under one second, which leaves about three to settle.
    for (int i = 0; i < 240; ++i) world.stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
    float y = ball.getCenterOfMassPosition().y();
    char detail[64];
    std::snprintf(detail, sizeof detail, "ball rests at y=%.3f (expected 0.5)", y);
    // At rest the centre sits one radius above the plane; the tolerance leaves room for the
    // solver's small overlap or gap.
    report("bullet", std::fabs(y - 0.5f) < 0.05f, detail);
    // Both bodies are destroyed before the world, being declared after it, so they are taken out
    // first and it never holds pointers to dead bodies.
    world.removeRigidBody(&ball);
    world.removeRigidBody(&ground);
}

#ifdef BT_HAVE_RECAST
// Recast rasterises a triangle; Detour makes an empty tiled mesh, a query and a crowd on it.
void check_recast_detour() {
    rcContext context(false);
    std::unique_ptr<rcHeightfield, decltype(&rcFreeHeightField)> field(rcAllocHeightfield(), rcFreeHeightField);
    const float bmin[3] = {0, 0, 0}, bmax[3] = {4, 2, 4};
    // A level triangle at y = 1 covering half of the 4 by 4 footprint, inside the bounds above.
    const float verts[9] = {0, 1, 0, 0, 1, 4, 4, 1, 0};
    const int tris[3] = {0, 1, 2};
    const unsigned char areas[1] = {RC_WALKABLE_AREA};
    // The grid has to match the bounds: 4 units at a cell size of 0.25 is 16 cells each way. A
    // failed allocation stops the chain before the field is dereferenced.
    bool recast_ok = field && rcCreateHeightfield(&context, *field, 16, 16, bmin, bmax, 0.25f, 0.1f) &&
                     rcRasterizeTriangles(&context, verts, 3, tris, areas, 1, *field);
    int spans = 0;
    if (recast_ok)
        for (int i = 0; i < field->width * field->height; ++i)
            for (const rcSpan* s = field->spans[i]; s; s = s->next) ++spans;
    char detail[64];
    std::snprintf(detail, sizeof detail, "%d spans from one triangle", spans);
    report("recast", recast_ok && spans > 0, detail);

    // Query and crowd point into the mesh, so it is declared first and freed last.
    std::unique_ptr<dtNavMesh, decltype(&dtFreeNavMesh)> mesh(dtAllocNavMesh(), dtFreeNavMesh);
    std::unique_ptr<dtNavMeshQuery, decltype(&dtFreeNavMeshQuery)> query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery);
    std::unique_ptr<dtCrowd, decltype(&dtFreeCrowd)> crowd(dtAllocCrowd(), dtFreeCrowd);
    dtNavMeshParams params{};
    params.tileWidth = params.tileHeight = 8;
    params.maxTiles = 4;
    params.maxPolys = 64;
    // The order matters: the mesh must be initialised before the query and the crowd are given it.
    // No tile is added, so this tests setup and linking, not path finding.
    bool detour_ok = mesh && query && crowd && dtStatusSucceed(mesh->init(&params)) &&
                     dtStatusSucceed(query->init(mesh.get(), 256)) && crowd->init(4, 0.5f, mesh.get());
    report("detour", detour_ok, "nav mesh, query and crowd initialised");
}
#else
void check_recast_detour() {
    report("recast", false, "Recast headers are not in the prefix");
    report("detour", false, "Detour headers are not in the prefix");
}
#endif

// An in-memory database answers a query.
void check_sqlite() {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open(":memory:", &raw);
    // sqlite3_open can hand back a handle even when it fails, so ownership is taken before rc is
    // examined.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
    rc = rc == SQLITE_OK ? sqlite3_exec(db.get(), "CREATE TABLE t(v INTEGER); INSERT INTO t VALUES (1), (2), (3);",
                                        nullptr, nullptr, nullptr)
                         : rc;
    sqlite3_stmt* stmt = nullptr;
    // Stays -1, which the rows can't add up to, if a step below fails.
    long long sum = -1;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db.get(), "SELECT sum(v) FROM t", -1, &stmt, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) sum = sqlite3_column_int64(stmt, 0);
    // The statement must go before the database closes, since sqlite3_close refuses while one is
    // open. Finalizing null does nothing.
    sqlite3_finalize(stmt);
    char detail[96];
    std::snprintf(detail, sizeof detail, "%s, threadsafe=%d, sum=%lld (expected 6)", sqlite3_libversion(),
                  sqlite3_threadsafe(), sum);
    report("sqlite", rc == SQLITE_OK && sum == 6, detail);
}

// SDL's timer starts; SDL_mixer is linked and reports its version.
void check_sdl() {
    // The timer subsystem alone needs no display or sound device, so this can run under node.
    bool ok = SDL_Init(SDL_INIT_TIMER) == 0;
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    const SDL_version* mixer = Mix_Linked_Version();
    char detail[96];
    std::snprintf(detail, sizeof detail, "SDL %d.%d.%d timer %s, SDL_mixer %d.%d.%d", sdl.major, sdl.minor, sdl.patch,
                  ok ? "started" : SDL_GetError(), mixer->major, mixer->minor, mixer->patch);
    report("sdl", ok && mixer->major == 2, detail);
    SDL_Quit();
}
}  // namespace

// The checks run regardless of earlier failures, so one run reports on all the libraries.
int main() {
    check_bullet();
    check_recast_detour();
    check_sqlite();
    check_sdl();
    std::printf("%d passed, %d failed\n", passes, failures);
    return failures == 0 ? 0 : 1;
}
