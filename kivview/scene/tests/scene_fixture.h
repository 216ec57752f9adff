// Buildings for the scene tests and the benchmark: boxes set up as solids,
// their display geometry filled in directly (every face one convex polygon
// with its loop), and a scene that draws a fixed list of buffers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kivview/buffer/buildingbuffer.h"
#include "kivview/scene/perspectivescene.h"
#include "kivview/scene/scenesink.h"
#include "object/solid.h"
#include "object/solids.h"

namespace scenetest {

// A box lo..hi with the face attributes given (lids and bottoms type 0,
// sides type 2), set up (normals into the solid).
inline SObject* MakeBox(const GPoint3d& lo, const GPoint3d& hi, const SFaceData& data = SFaceData()) {
    auto* s = new SObject;
    const GPoint3d c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                           {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {3, 0, 4, 7}, {1, 2, 6, 5}};
    for (const auto& f : faces) {
        GPoints3d poly;
        for (int k : f) poly.Add(c[k]);
        s->AddFace(poly, data);
    }
    s->Setup();
    return s;
}

// One building: its solids per group and the buffer over them.
struct Building {
    SObjects groups[SBuildingBuffer::kGroups];
    SBuildingBuffer buffer;

    explicit Building(DWORD id = 1) { buffer.m_dwBuildingID = id; }
    ~Building() {
        for (auto& g : groups)
            for (INT_PTR i = 0; i < g.GetSize(); ++i) delete g[int(i)];
    }
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

    // Adds a solid to a group (owned) and rebuilds that group's geometry.
    SObject* Add(int group, SObject* s) {
        groups[group].Add(s);
        Fill(group);
        return s;
    }
    void Fill(int group) {
        SObjects& g = groups[group];
        buffer.m_apGroups[group] = g.GetSize() ? &g : nullptr;
        std::vector<int> counts;
        for (INT_PTR i = 0; i < g.GetSize(); ++i) counts.push_back(int(g[int(i)]->m_faces.GetSize()));
        SPolygonSet& set = buffer.m_aPolygons[group];
        set.Free();
        set.Allocate(counts);
        for (INT_PTR i = 0; i < g.GetSize(); ++i) {
            const SObject* s = g[int(i)];
            for (INT_PTR j = 0; j < s->m_faces.GetSize(); ++j) {
                const SFace& f = s->m_faces[j];
                SFacePolygons& p = set.GetFace(int(i), int(j));
                p.loop = SLines3d(f.m_normal);
                GPoints3d poly;
                for (INT_PTR k = 0; k < f.GetSize(); ++k) {
                    poly.Add(s->m_points[f[k]]);
                    p.loop.Add(SLine3d(s->m_points[f[k]], s->m_points[f[(k + 1) % f.GetSize()]]));
                }
                p.polygons.Add(poly);
            }
        }
    }
    void AddGridLine(const GPoint2d& a, const GPoint2d& b) {
        GPoints2d line;
        line.Add(a);
        line.Add(b);
        buffer.m_aGridLines.Add(line);
        if (buffer.m_aGridLines.GetSize() == 1)
            buffer.m_rcGrid = SRect2d(a, b);
        else
            buffer.m_rcGrid |= a, buffer.m_rcGrid |= b;
        buffer.m_rcGrid.NormalizeRect();
    }
};

// A scene over a fixed list of buffers (null slots allowed).
class Scene : public SPerspectiveScene {
public:
    std::vector<const SBuildingBuffer*> buffers;
    int GetBufferCount() const override { return int(buffers.size()); }
    const SBuildingBuffer* GetBufferAt(int i) const override { return buffers[size_t(i)]; }
};

// Records the calls of a list compilation as text, one call a line.
class RecordingSink : public SSceneSink {
public:
    std::vector<std::string> calls;
    int list = 0;
    void BeginList(int n) override { list = n, Push("list " + std::to_string(n)); }
    void EndList() override { Push("end list"); }
    void DepthMask(bool w) override { Push(w ? "depth on" : "depth off"); }
    void ColorMaterial(bool on) override { Push(on ? "colour material on" : "colour material off"); }
    void Color(COLORREF c) override { Push("colour " + Hex(c)); }
    void MaterialSetup(float r, float g, float b, float a) override {
        Push("material " + F(r) + " " + F(g) + " " + F(b) + " " + F(a));
    }
    void MaterialColor(COLORREF c, float a) override { Push("diffuse " + Hex(c) + " " + F(a)); }
    void Begin(Primitive p) override { Push(p == kPolygon ? "polygon" : p == kLines ? "lines" : "strip"); }
    void End() override { Push("end"); }
    void Normal(double x, double y, double z) override { Push("normal " + F(x) + " " + F(y) + " " + F(z)); }
    void Vertex(double x, double y, double z) override { Push("vertex " + F(x) + " " + F(y) + " " + F(z)); }

    // The calls of one list, without its opening and closing lines.
    std::vector<std::string> List(int n) const {
        std::vector<std::string> out;
        bool in = false;
        for (const auto& c : calls) {
            if (c == "list " + std::to_string(n)) in = true;
            else if (c == "end list") in = false;
            else if (in) out.push_back(c);
        }
        return out;
    }
    static int Count(const std::vector<std::string>& calls, const std::string& prefix) {
        int n = 0;
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }

private:
    void Push(const std::string& s) { calls.push_back(s); }
    static std::string Hex(COLORREF c) {
        char b[16];
        snprintf(b, sizeof b, "%06X", unsigned(c));
        return b;
    }
    static std::string F(double v) {
        char b[32];
        snprintf(b, sizeof b, "%g", v);
        return b;
    }
};

}  // namespace scenetest
