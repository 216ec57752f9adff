// Building solids from polygons, orienting their faces and merging faces.

#include "object/solid.h"

#include <algorithm>
#include <cstdint>
#include <queue>
#include <unordered_map>
#include <vector>

namespace {

const int kRefused = 0x7fffffff;

// Removes, from the back, each position whose vertex equals the next one, and
// each spike (a vertex whose neighbours are the same vertex) with the vertex
// before it.
void RemoveRepeatsAndSpikes(SArray<int>& idx)
{
    int k = int(idx.GetSize()) - 1;
    while (k >= 0 && idx.GetSize() > 0) {
        const int n = int(idx.GetSize());
        const int next = (k + 1) % n, prev = (k - 1 + n) % n;
        if (idx[k] == idx[next]) {
            idx.RemoveAt(k);
            k -= 1;
        } else if (idx[prev] == idx[next]) {
            idx.RemoveAt(k);
            if (k > 0) {
                idx.RemoveAt(k - 1);
                k -= 2;
            } else {
                // At the first position the one that moved into it goes too.
                if (idx.GetSize() > 0)
                    idx.RemoveAt(0);
                k = -1;
            }
        } else {
            k -= 1;
        }
    }
}

// The key of the edge between vertices a and b, either way round.
uint64_t EdgeKey(int a, int b)
{
    const auto lo = uint32_t(std::min(a, b)), hi = uint32_t(std::max(a, b));
    return (uint64_t(lo) << 32) | hi;
}

// Every edge of the faces (by EdgeKey) to the faces that have its two
// vertices side by side, in face order, each face once.
std::unordered_map<uint64_t, std::vector<int>> EdgeHolders(const SFaces& faces)
{
    std::unordered_map<uint64_t, std::vector<int>> holders;
    for (int g = 0; g < int(faces.GetSize()); ++g) {
        const SFace& f = faces[g];
        const int n = int(f.GetSize());
        for (int k = 0; k < n; ++k) {
            std::vector<int>& held = holders[EdgeKey(f[k], f[(k + 1) % n])];
            if (held.empty() || held.back() != g)
                held.push_back(g);
        }
    }
    return holders;
}

// Position of v in face, or -1.
int PositionOf(const SFace& face, int v)
{
    for (int i = 0; i < int(face.GetSize()); ++i)
        if (face[i] == v)
            return i;
    return -1;
}

} // namespace

int SObject::AddFace(const GPoints3d& polygon, const SFaceData& data)
{
    if (polygon.GetSize() < 3)
        return kRefused;
    SFace face(this);
    for (int i = 0; i < int(polygon.GetSize()); ++i)
        face.Add(InitPoint(polygon[i]));
    RemoveRepeatsAndSpikes(face);
    if (face.GetSize() < 3)
        return kRefused;
    face.CopyData(&data);
    return int(m_faces.Add(face));
}

SObject& SObject::operator+=(const SObject& other)
{
    if (&other == this) {
        const SObject copy(other);
        return *this += copy;
    }
    const int base = int(m_points.GetSize());
    for (int i = 0; i < int(other.m_points.GetSize()); ++i) {
        const bool first = m_points.GetSize() == 0;
        m_points.Add(other.m_points[i]);
        Grow(other.m_points[i], first);
    }
    for (int f = 0; f < int(other.m_faces.GetSize()); ++f) {
        const SFace& src = other.m_faces[f];
        SFace face(this);
        face.m_normal = src.m_normal;
        face.CopyData(&src);
        for (int k = 0; k < int(src.GetSize()); ++k)
            face.Add(src[k] + base);
        m_faces.Add(face);
    }
    return *this;
}

SObject& SObject::operator+=(const SFace& src)
{
    if (!src.GetParent())
        return *this;
    SFace face(this);
    face.m_normal = src.m_normal;
    face.CopyData(&src);
    for (int k = 0; k < int(src.GetSize()); ++k)
        face.Add(InitPoint(src.GetPoint(k)));
    m_faces.Add(face);
    return *this;
}

void SObject::Setup()
{
    m_setup = 1;
    Compile();
    m_faces.SetParent(this);
    m_faces.Setup();
    if (m_faces.GetSize() > 0) {
        std::vector<int> reached(size_t(m_faces.GetSize()), 0);
        reached[0] = 1;
        Turn(0, reached.data());
    }
    if (GetVolume() < 0)
        Turn();
}

void SObject::Turn(int start, int* reached)
{
    // Depth-first walk over shared edges from face start: a neighbour that
    // runs a shared edge the same way is turned over, then walked at once.
    // The walk keeps its own stack so that large solids cannot exhaust the
    // thread's stack. The neighbours of an edge are looked up among the faces
    // that have its two vertices side by side (turning a face over keeps
    // them so), in face order, as a look at every face would meet them.
    const auto sharing = EdgeHolders(m_faces);
    static const std::vector<int> none;
    struct Frame {
        int face, edge;
        const std::vector<int>* others;
        size_t next;
    };
    std::vector<Frame> stack{{start, 0, nullptr, 0}};
    while (!stack.empty()) {
        Frame& fr = stack.back();
        const SFace& f = m_faces[fr.face];
        const int n = int(f.GetSize());
        if (fr.edge >= n) {
            stack.pop_back();
            continue;
        }
        const int a = f[fr.edge], b = f[(fr.edge + 1) % n];
        if (!fr.others) {
            const auto it = sharing.find(EdgeKey(a, b));
            fr.others = it == sharing.end() ? &none : &it->second;
            fr.next = 0;
        }
        if (fr.next >= fr.others->size()) {
            ++fr.edge;
            fr.others = nullptr;
            continue;
        }
        const int g = (*fr.others)[fr.next++];
        SFace& h = m_faces[g];
        if (reached[g] || h.GetSize() == 0)
            continue;
        const int p = PositionOf(h, a);
        if (p < 0)
            continue;
        const int m = int(h.GetSize());
        if (h[(p + 1) % m] == b) {
            h.Turn();
        } else if (h[(p - 1 + m) % m] != b) {
            continue;
        }
        reached[g] = 1;
        stack.push_back({g, 0, nullptr, 0});
    }
}

void SObject::Turn()
{
    for (int i = 0; i < int(m_faces.GetSize()); ++i)
        m_faces[i].Turn();
}

void SObject::Correct()
{
    m_faces.SetParent(this);
    m_faces.Setup();
}

void SObject::AdvancedSetup()
{
    // From the second last face down, each face takes in the later faces of
    // its plane, normal and attributes that run one of its edges the other
    // way, the last such face first, as comparing it with every later face
    // would meet them. Only faces with an edge in common can merge, so each
    // face is compared only with those its edges lead to: an index from every
    // edge (either way round) to the faces that held it at the start. A face
    // taken in lives on in the face that took it: its edges lead there. (A
    // face's edges always come from the faces it took in and its own.) Taken
    // faces are dropped at the end, the rest keep their order.
    const int count = int(m_faces.GetSize());
    if (count < 2)
        return;
    const auto holders = EdgeHolders(m_faces);
    // The face that holds what face g held: g itself until taken in.
    std::vector<int> into(static_cast<size_t>(count));
    for (int g = 0; g < count; ++g)
        into[size_t(g)] = g;
    auto holderOf = [&](int g) {
        int root = g;
        while (into[size_t(root)] != root)
            root = into[size_t(root)];
        while (into[size_t(g)] != root) {
            const int up = into[size_t(g)];
            into[size_t(g)] = root;
            g = up;
        }
        return root;
    };
    std::vector<int> offered(size_t(count), -1);
    std::priority_queue<int> next;
    // Offers face i the faces after it and before `below` that hold an edge of f.
    auto offer = [&](int i, int below, const SFace& f) {
        const int n = int(f.GetSize());
        for (int k = 0; k < n; ++k) {
            const auto it = holders.find(EdgeKey(f[k], f[(k + 1) % n]));
            if (it == holders.end())
                continue;
            for (const int held : it->second) {
                const int g = holderOf(held);
                if (g > i && g < below && offered[size_t(g)] != i) {
                    offered[size_t(g)] = i;
                    next.push(g);
                }
            }
        }
    };
    for (int i = count - 2; i >= 0; --i) {
        SFace& a = m_faces[i];
        offer(i, count, a);
        for (; !next.empty(); next.pop()) {
            const int j = next.top();
            const SFace& b = m_faces[j];
            // A face of fewer than 3 vertices has no edge to give.
            if (a != b || a.GetSize() == 0 || b.GetSize() < 3)
                continue;
            const int m = int(b.GetSize());
            int k = 0, p = -1;
            for (; k < int(a.GetSize()); ++k) {
                p = PositionOf(b, a[k]);
                if (p >= 0 && a[(k + 1) % a.GetSize()] == b[(p - 1 + m) % m])
                    break;
                p = -1;
            }
            if (p < 0)
                continue;
            offer(i, j, b);
            for (int t = 1; t <= m - 2; ++t)
                a.InsertAt(k + t, b[(p + t) % m]);
            // Remove spikes: a vertex whose neighbours two apart are the same.
            for (int t = 0; t < int(a.GetSize());) {
                const int n = int(a.GetSize());
                if (n <= 2) {
                    a.RemoveAll();
                    break;
                }
                if (a[t] != a[(t + 2) % n]) {
                    ++t;
                    continue;
                }
                if (t + 1 < n) {
                    a.RemoveAt(t, 2);
                } else {
                    a.RemoveAt(t);
                    a.RemoveAt(0);
                }
                t = 0;
            }
            into[size_t(j)] = i;
        }
    }
    int kept = 0;
    for (int g = 0; g < count; ++g) {
        if (into[size_t(g)] != g)
            continue;
        if (kept != g)
            m_faces[kept] = m_faces[g];
        ++kept;
    }
    if (kept < count)
        m_faces.RemoveAt(kept, count - kept);
}

void SObject::Merge(const SObject* a, const SObject* b)
{
    CopyShape(a);
    const int own = int(a->m_points.GetSize());
    std::vector<int> map(size_t(b->m_points.GetSize()));
    for (int i = 0; i < int(b->m_points.GetSize()); ++i) {
        const GPoint3d& p = b->m_points[i];
        int index = -1;
        for (int j = 0; j < own && index < 0; ++j)
            if (GPoint3d::ComparePrecision(m_points[j], p))
                index = j;
        map[size_t(i)] = index >= 0 ? index : int(m_points.Add(p));
    }
    for (int f = 0; f < int(b->m_faces.GetSize()); ++f) {
        const SFace& src = b->m_faces[f];
        SFace face(this);
        face.m_normal = src.m_normal;
        face.CopyData(&src);
        for (int k = 0; k < int(src.GetSize()); ++k) {
            const int v = src[k];
            face.Add(v >= 0 && v < int(map.size()) ? map[size_t(v)] : v);
        }
        m_faces.Add(face);
    }
    AdvancedSetup();
    Compile();
}

bool SObject::Validate() const
{
    for (int f = 0; f < int(m_faces.GetSize()); ++f)
        if (m_faces[f].GetSpace() < 0)
            return false;
    // Every directed edge needs one opposite edge, each used once.
    std::vector<std::vector<char>> matched(size_t(m_faces.GetSize()));
    for (int f = 0; f < int(m_faces.GetSize()); ++f)
        matched[size_t(f)].assign(size_t(m_faces[f].GetSize()), 0);
    for (int f = 0; f < int(m_faces.GetSize()); ++f) {
        const SFace& face = m_faces[f];
        const int n = int(face.GetSize());
        for (int k = 0; k < n; ++k) {
            if (matched[size_t(f)][size_t(k)])
                continue;
            matched[size_t(f)][size_t(k)] = 1;
            const int from = face[(k - 1 + n) % n], to = face[k];
            bool found = false;
            for (int g = 0; g < int(m_faces.GetSize()) && !found; ++g) {
                const SFace& other = m_faces[g];
                const int m = int(other.GetSize());
                for (int q = 0; q < m; ++q) {
                    if (!matched[size_t(g)][size_t(q)] && other[(q - 1 + m) % m] == to && other[q] == from) {
                        matched[size_t(g)][size_t(q)] = 1;
                        found = true;
                        break;
                    }
                }
            }
            if (!found)
                return false;
        }
    }
    return true;
}
