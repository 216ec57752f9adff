// Frames per second of a generated building of 10,000 elements (columns and
// girders on a grid of floors) drawn through the scene's display lists,
// beside the same triangles drawn by a plain OpenGL 1.1 loop (vertex, normal
// and colour arrays with the scene's lights) in the same run. The ratio
// benchmark draws one frame of each in turn and reports the scene's frame
// time over the plain loop's as "ours_per_peer" (goal: at most 1.25) with
// both frame rates for the record.
// Needs an OpenGL platform (run under xvfb-run); reports an error without one.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <memory>
#include <vector>

#include "kivview/scene/tests/scene_fixture.h"
#include "kivview/ui/glscene.h"
#include "platform/gfx/dc.h"
#include "platform/bench/ratio.h"

using namespace scenetest;

namespace {

constexpr int kSide = 512;
constexpr int kElements = 10000;

// 25 x 20 places on as many floors as it takes, a column and a girder in turn.
Building& GeneratedBuilding() {
    static Building* building = [] {
        auto* b = new Building(1);
        int n = 0;
        for (int floor = 0; n < kElements; ++floor)
            for (int i = 0; i < 25 && n < kElements; ++i)
                for (int j = 0; j < 20 && n < kElements; ++j, ++n) {
                    const double x = i * 6000.0, y = j * 6000.0, z = floor * 3500.0;
                    SObject* s = n % 2 ? MakeBox(GPoint3d(x, y, z), GPoint3d(x + 600, y + 600, z + 3500))
                                       : MakeBox(GPoint3d(x, y, z + 2800), GPoint3d(x + 6000, y + 400, z + 3500));
                    s->m_baseParts = BYTE(n % 2 ? 3 : 4);
                    s->m_elementID = DWORD(n);
                    b->groups[0].Add(s);
                }
        b->Fill(0);
        return b;
    }();
    return *building;
}

// The same faces as plain triangles: a fan per polygon, the face normal and
// the face colour at every vertex.
struct PlainTriangles {
    std::vector<GLfloat> vertices, normals;
    std::vector<GLubyte> colours;

    explicit PlainTriangles(const Building& b) {
        const SObjects& solids = b.groups[0];
        const SPolygonSet& set = b.buffer.m_aPolygons[0];
        for (int i = 0; i < int(solids.GetSize()); ++i) {
            const SObject* s = solids[i];
            const COLORREF c = SFaceColoring::PartsColor(s->m_baseParts);
            for (int j = 0; j < set.GetFaceCount(i); ++j) {
                const SFacePolygons& p = set.GetFace(i, j);
                const GVector3d& n = s->m_faces[j].m_normal;
                for (INT_PTR k = 0; k < p.polygons.GetSize(); ++k) {
                    const GPoints3d& poly = p.polygons[k];
                    for (INT_PTR v = 2; v < poly.GetSize(); ++v)
                        for (const GPoint3d* q : {&poly[0], &poly[v - 1], &poly[v]}) {
                            vertices.insert(vertices.end(), {GLfloat(q->x * 0.001), GLfloat(q->y * 0.001),
                                                             GLfloat(q->z * 0.001)});
                            normals.insert(normals.end(), {GLfloat(n.x), GLfloat(n.y), GLfloat(n.z)});
                            colours.insert(colours.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
                        }
                }
            }
        }
    }
    void Draw(const SFramePlan& plan) const {
        // The scene's frame set-up with no list, then one array draw.
        SFramePlan bare = plan;
        bare.lists.clear();
        DrawScenePlan(bare, kSide, kSide);
        glEnable(GL_COLOR_MATERIAL);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, vertices.data());
        glNormalPointer(GL_FLOAT, 0, normals.data());
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, colours.data());
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / 3));
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisable(GL_COLOR_MATERIAL);
        glFinish();
    }
};

// The context, the scene with its lists and the plain arrays, made once.
struct Fixture {
    SGLOffscreen gl;
    Scene scene;
    std::unique_ptr<PlainTriangles> plain;
    SFramePlan plan;
    bool ok = false;

    Fixture() {
        platform::gfx::EnsureGuiApplication();
        scene.buffers = {&GeneratedBuilding().buffer};
        scene.m_view = SView(GPoint2d(kSide / 2, kSide / 2), GPoint3d(75000, 60000, 35000), 0.003, 30, -30);
        scene.m_dwFlags |= SPerspectiveScene::kPerspective;
        scene.m_nDisplayMode = SPerspectiveScene::kPolygons;
        if (!gl.Create(kSide, kSide) || !gl.MakeCurrent()) return;
        InitSceneContext();
        BuildSceneLists(scene, false);
        plan = scene.PlanFrame(kSide, kSide, HiMetricHeight(scene, CRect(0, 0, kSide, kSide)), false);
        plain = std::make_unique<PlainTriangles>(GeneratedBuilding());
        ok = true;
    }
    void SceneFrame() {
        DrawScenePlan(plan, kSide, kSide);
        glFinish();
    }
    static Fixture& Get() {
        static Fixture f;
        return f;
    }
};

void BM_SceneDisplayLists(benchmark::State& state) {
    Fixture& f = Fixture::Get();
    if (!f.ok) return state.SkipWithError("no OpenGL context");
    for (auto _ : state) f.SceneFrame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PlainGL11Loop(benchmark::State& state) {
    Fixture& f = Fixture::Get();
    if (!f.ok) return state.SkipWithError("no OpenGL context");
    for (auto _ : state) f.plain->Draw(f.plan);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = double(f.plain->vertices.size() / 9);
}

// One frame of each in turn: scene frame time / plain frame time.
void BM_SceneToPlainRatio(benchmark::State& state) {
    Fixture& f = Fixture::Get();
    if (!f.ok) return state.SkipWithError("no OpenGL context");
    using clock = std::chrono::steady_clock;
    double sceneSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        f.SceneFrame();
        const auto t1 = clock::now();
        f.plain->Draw(f.plan);
        const auto t2 = clock::now();
        sceneSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["scene_fps"] = n / sceneSeconds;
    state.counters["plain_fps"] = n / plainSeconds;
    kivbench::SetOursPerPeer(state, sceneSeconds, plainSeconds);
}

BENCHMARK(BM_SceneDisplayLists)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainGL11Loop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneToPlainRatio)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
