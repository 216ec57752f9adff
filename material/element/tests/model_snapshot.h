// A test's picture of one building as its user sees it: every live element
// by ID with its class, parent, floor, schedule row, children and its own
// stored record (geometry, heights, an opening's place on its host and
// every property the element keeps), the place of its fix point, the volume
// and area of the body it holds where asked (none: both 0), the floors
// with their levels, the spans and the schedules as they are stored. Two
// pictures are equal when nothing the user could see or save differs; the
// element order in the container, run-time marks and the solids built from
// the records are no part of it. Header-only: include it in any test.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "object/solid.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"

namespace modelsnapshot {

constexpr DWORD kNone = 0x7fffffffu;

struct Element {
    std::string cls;
    DWORD parent = kNone;
    DWORD floor = kNone;
    DWORD list = kNone;
    std::vector<DWORD> children;  // the live children in its children array, sorted
    GPoint3d fixPoint;            // where the element's fix point lies (global)
    std::vector<BYTE> record;     // the element's stored record
    double volume = 0.0;          // of its body (mm3; 0 without one)
    double area = 0.0;            // of its body's faces (mm2)
    // Two measures of bodies built from one record: the same up to the
    // rounding of the order the faces were summed in.
    static bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)}); }
    bool SameBody(const Element& o) const { return Near(volume, o.volume) && Near(area, o.area); }
    bool operator==(const Element& o) const {
        return cls == o.cls && parent == o.parent && floor == o.floor && list == o.list && children == o.children &&
               fixPoint.x == o.fixPoint.x && fixPoint.y == o.fixPoint.y && fixPoint.z == o.fixPoint.z &&
               record == o.record && SameBody(o);
    }
};

struct Floor {
    std::u16string name;
    int type = 0;
    DWORD parent = kNone;
    double bottom = 0.0, top = 0.0, excavationGL = 0.0;
    bool operator==(const Floor&) const = default;
};

struct Snapshot {
    std::map<DWORD, Element> elements;
    std::vector<std::pair<DWORD, Floor>> floors;  // in the list's order, rows marked deleted left out
    std::vector<std::pair<DWORD, std::u16string>> spans;
    std::vector<BYTE> schedules;  // every schedule as the building stores it
    bool bodies = false;          // whether the elements' bodies were measured
    bool operator==(const Snapshot&) const = default;
};

struct Options {
    // The time of an element's last change is part of its record; it is
    // left out unless asked for (undo and redo stamp what they write back).
    bool updateTimes = false;
    // The schedules' stored bytes (floors and spans are compared apart).
    bool schedules = true;
    // Which live elements take part (null: all), e.g. to leave out what a
    // store parks elsewhere; children arrays list only those that do.
    std::function<bool(const SMaterials&, const SMaterial&)> include;
    // The picture of the model brought up to date as the program does
    // before it shows it (a copy refreshed: derived values such as an
    // opening's place taken from its moved wall or a group's common parts
    // code worked out anew, children arrays made from the parent IDs, the
    // remains of deleted elements gone, with `bodies` every body built);
    // the model itself is left as it is. Without it, the values the model
    // holds now.
    bool refreshed = false;
    // The volume and area of each element's body as it holds it (left out:
    // 0, as for an element without one).
    bool bodies = false;
};

namespace detail {

template <class Write>
std::vector<BYTE> Stored(const Write& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}

inline std::string Utf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        if (c < 0x80 && c >= 0x20) {
            out += static_cast<char>(c);
        } else {
            char buf[12];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out;
}

inline std::string Number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

inline std::string Point(const GPoint3d& p) { return "(" + Number(p.x) + ", " + Number(p.y) + ", " + Number(p.z) + ")"; }

inline std::string Ids(const std::vector<DWORD>& ids) {
    std::string out = "[";
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? " " : "") + std::to_string(ids[i]);
    return out + "]";
}

inline std::string Bytes(const std::vector<BYTE>& b, size_t from, size_t n) {
    std::string out;
    for (size_t i = from; i < b.size() && i < from + n; ++i) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02x", b[i]);
        out += buf;
    }
    return out.empty() ? "(end)" : out;
}

// Where two byte strings part, as text.
inline std::string Parting(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const size_t from = i >= 4 ? i - 4 : 0;
    return "from byte " + std::to_string(i) + " of " + std::to_string(a.size()) + " / " + std::to_string(b.size()) +
           ": " + Bytes(a, from, 16) + " / " + Bytes(b, from, 16);
}

}  // namespace detail

// The model brought up to date as the program does between commands: the
// derived values worked out anew, the bodies of the changed elements (or of
// all) built, the update marks taken over.
inline void Refresh(SMaterials& ms, bool all = false) {
    ms.PostUpdateAll();
    for (int i = 0; i < ms.GetSize(); ++i) {
        SMaterial* m = ms.GetDataByIndex(i);
        if (all || m->IsUpdate()) m->MakeObject();
        m->SetUpdate(false);
    }
}

// A copy of the model (into `copy`, empty) brought up to date as the
// program does before it shows it (see Options::refreshed), with every
// body built or none; the model is left as it is.
inline void RefreshedCopy(const SList& list, const SMaterials& ms, SMaterials& copy, bool bodies = false) {
    copy.Setup(const_cast<SList*>(&list));
    copy = ms;
    copy.PostUpdateAll();
    if (bodies)
        for (int i = 0; i < copy.GetSize(); ++i)
            if (SMaterial* m = copy.GetDataByIndex(i)) m->MakeObject();
}

// The picture of the building. Storing changes nothing an element or a
// schedule keeps, so both are taken as they are.
inline Snapshot Take(const SList& list, const SMaterials& ms, const Options& options = {}) {
    if (options.refreshed) {
        SMaterials copy;
        RefreshedCopy(list, ms, copy, options.bodies);
        Options plain = options;
        plain.refreshed = false;
        return Take(list, copy, plain);
    }
    Snapshot s;
    s.bodies = options.bodies;
    for (int i = 0; i < ms.GetSize(); ++i) {
        SMaterial* m = ms.GetDataByIndex(i);
        if (!m || m->IsDelete()) continue;
        if (options.include && !options.include(ms, *m)) continue;
        Element e;
        e.cls = m->GetRuntimeClass()->m_lpszClassName;
        e.parent = m->GetParentID();
        e.floor = m->GetFloorID();
        e.list = m->GetListID();
        for (INT_PTR c = 0; c < m->GetChildArray().GetSize(); ++c)
            if (const SMaterial* child = m->GetChildArray()[c];
                child && !child->IsDelete() && (!options.include || options.include(ms, *child)))
                e.children.push_back(child->GetMaterialID());
        std::sort(e.children.begin(), e.children.end());
        e.fixPoint = m->GetFocusPoint();
        if (const SObject* body = options.bodies ? m->GetObjectW(SMaterial::kBody) : nullptr) {
            e.volume = body->GetVolume();
            e.area = body->GetSpace();
        }
        const COleDateTime stamp = m->m_dtUpdate;
        if (!options.updateTimes) m->m_dtUpdate = COleDateTime();
        e.record = detail::Stored([&](CArchive& ar) { m->Serialize(ar); });
        m->m_dtUpdate = stamp;
        // Of two live elements of one ID the one every lookup finds counts.
        s.elements[m->GetMaterialID()] = std::move(e);
    }
    for (int i = 0; i < list.m_Floor.GetSize(); ++i) {
        const kivFloor* f = list.m_Floor.GetAt(i);
        if (!f || f->IsDelete()) continue;
        s.floors.emplace_back(f->m_dwID, Floor{std::u16string(f->m_strName.GetString()), f->m_nType, f->m_dwParentID,
                                               f->m_dBottom, f->m_dTop, f->m_dExcavationGL});
    }
    SArray<DWORD> spans;
    list.m_Span.GetListIDs(spans);
    for (INT_PTR i = 0; i < spans.GetSize(); ++i)
        s.spans.emplace_back(spans[i], std::u16string(list.m_Span.GetName(spans[i]).GetString()));
    if (options.schedules)
        s.schedules = detail::Stored([&](CArchive& ar) { const_cast<SList&>(list).Serialize(ar); });
    return s;
}

// The same picture with the bodies left out (as if not measured).
inline Snapshot WithoutBodies(Snapshot s) {
    s.bodies = false;
    for (auto& [id, e] : s.elements) e.volume = e.area = 0.0;
    return s;
}

// The first differences of b from a, one line each ("" when equal): at most
// `most` lines.
inline std::string Differences(const Snapshot& a, const Snapshot& b, size_t most = 5) {
    std::vector<std::string> lines;
    auto note = [&](std::string line) {
        if (lines.size() < most) lines.push_back(std::move(line));
    };
    for (const auto& [id, e] : a.elements) {
        const auto it = b.elements.find(id);
        const std::string name = "element " + std::to_string(id) + " " + e.cls;
        if (it == b.elements.end()) {
            note(name + " missing");
            continue;
        }
        const Element& o = it->second;
        if (e == o) continue;
        std::string d;
        if (e.cls != o.cls) d += " class " + e.cls + " / " + o.cls + ";";
        if (e.parent != o.parent) d += " parent " + std::to_string(e.parent) + " / " + std::to_string(o.parent) + ";";
        if (e.floor != o.floor) d += " floor " + std::to_string(e.floor) + " / " + std::to_string(o.floor) + ";";
        if (e.list != o.list) d += " row " + std::to_string(e.list) + " / " + std::to_string(o.list) + ";";
        if (e.children != o.children) d += " children " + detail::Ids(e.children) + " / " + detail::Ids(o.children) + ";";
        if (!(e.fixPoint.x == o.fixPoint.x && e.fixPoint.y == o.fixPoint.y && e.fixPoint.z == o.fixPoint.z))
            d += " fix point " + detail::Point(e.fixPoint) + " / " + detail::Point(o.fixPoint) + ";";
        if (e.record != o.record) d += " record " + detail::Parting(e.record, o.record) + ";";
        if (!e.SameBody(o))
            d += " body " + detail::Number(e.volume) + " mm3 " + detail::Number(e.area) + " mm2 / " +
                 detail::Number(o.volume) + " mm3 " + detail::Number(o.area) + " mm2;";
        note(name + " differs:" + d);
    }
    for (const auto& [id, e] : b.elements)
        if (!a.elements.count(id)) note("element " + std::to_string(id) + " " + e.cls + " added");
    if (a.floors != b.floors) {
        std::string d = "floors:";
        for (const auto* side : {&a.floors, &b.floors}) {
            d += side == &a.floors ? "" : " /";
            for (const auto& [id, f] : *side)
                d += " " + std::to_string(id) + " \"" + detail::Utf8(f.name) + "\" " + detail::Number(f.bottom) + ".." +
                     detail::Number(f.top);
        }
        note(d);
    }
    if (a.spans != b.spans) {
        std::string d = "spans:";
        for (const auto* side : {&a.spans, &b.spans}) {
            d += side == &a.spans ? "" : " /";
            for (const auto& [id, name] : *side) d += " " + std::to_string(id) + " \"" + detail::Utf8(name) + "\"";
        }
        note(d);
    }
    if (a.schedules != b.schedules) note("schedules " + detail::Parting(a.schedules, b.schedules));
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

}  // namespace modelsnapshot
