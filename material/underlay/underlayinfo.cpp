#include "material/underlay/underlayinfo.h"

#include <cstdio>

bool UnderlayNameLess::operator()(const CStringW& a, const CStringW& b) const {
    const int na = a.GetLength(), nb = b.GetLength();
    const char16_t* pa = a.GetString();
    const char16_t* pb = b.GetString();
    for (int i = 0; i < na && i < nb; ++i)
        if (pa[i] != pb[i]) return static_cast<uint16_t>(pa[i]) < static_cast<uint16_t>(pb[i]);
    return na < nb;
}

DWORD ReadUnderlayCount(CArchive& ar, UINT minBytesEach) {
    DWORD n = 0;
    ar >> n;
    ar.CheckCount(n, minBytesEach);
    return n;
}

namespace {

// One stored field in either direction: numbers, bools and strings as the
// archive writes them.
template <class T>
void Field(CArchive& ar, T& v) {
    if (ar.IsStoring())
        ar << v;
    else
        ar >> v;
}
void Field(CArchive& ar, GPoint3d& p) {
    Field(ar, p.x);
    Field(ar, p.y);
    Field(ar, p.z);
}
void Field(CArchive& ar, SRadian& a) {
    double r = a.GetRadian();
    Field(ar, r);
    if (ar.IsLoading()) a.SetRadian(r);
}
void Field(CArchive& ar, GPoints3d& points) { points.Serialize(ar, 0); }

void Field(CArchive& ar, SArray<double>& values) {
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(values.GetSize());
    } else {
        values.SetSize(0);
        values.SetSize(ReadUnderlayCount(ar, 8));
    }
    for (INT_PTR i = 0; i < values.GetSize(); ++i) Field(ar, values[i]);
}

void Field(CArchive& ar, SArray<GPoints3d>& loops) {
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(loops.GetSize());
    } else {
        loops.SetSize(0);
        loops.SetSize(ReadUnderlayCount(ar, 1));
    }
    for (INT_PTR i = 0; i < loops.GetSize(); ++i) Field(ar, loops[i]);
}

template <class T>
void SerializeList(CArchive& ar, SArray<T>& list) {
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(list.GetSize());
    } else {
        list.SetSize(0);
        list.SetSize(ReadUnderlayCount(ar, T::kMinBytes));
    }
    for (INT_PTR i = 0; i < list.GetSize(); ++i) list[i].Serialize(ar);
}

// A visibility map: u32 count, then name and a byte per entry.
void SerializeVisibility(CArchive& ar, std::map<CStringW, bool, UnderlayNameLess>& map) {
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(map.size());
        for (const auto& [name, visible] : map) ar << name << visible;
        return;
    }
    map.clear();
    const DWORD n = ReadUnderlayCount(ar, 2);
    for (DWORD i = 0; i < n; ++i) {
        CStringW name;
        bool visible = false;
        ar >> name >> visible;
        map[name] = visible;
    }
}

}  // namespace

bool UnderlayEntity::IsVisible(const UnderlayLayerMap& layers, const UnderlayGroupMap& groups) const {
    if (hidden || removed) return false;
    const auto l = layers.find(layer);
    if (l == layers.end() || !l->second) return false;
    const auto g = groups.find(group);
    return g != groups.end() && g->second;
}

void UnderlayEntity::SerializeTail(CArchive& ar) {
    Field(ar, color);
    Field(ar, snapPoints);
    Field(ar, layer);
    Field(ar, group);
}

void UnderlayEntity::SerializeFlags(CArchive& ar) {
    Field(ar, hidden);
    Field(ar, selected);
    if (ar.IsLoading()) removed = false;
}

void UnderlayPolyline::Serialize(CArchive& ar) {
    Field(ar, points);
    SerializeTail(ar);
    SerializeFlags(ar);
}

void UnderlaySpline::Serialize(CArchive& ar) {
    Field(ar, degree);
    Field(ar, flag1);
    Field(ar, flag2);
    Field(ar, flag3);
    Field(ar, knots);
    Field(ar, weights);
    Field(ar, tolerance1);
    Field(ar, tolerance2);
    Field(ar, controlPoints);
    SerializeTail(ar);
    SerializeFlags(ar);
}

void UnderlayEllipse::Serialize(CArchive& ar) {
    Field(ar, points);
    Field(ar, rotation);
    Field(ar, color);
    Field(ar, center);
    Field(ar, axisRatio);
    Field(ar, majorAxis);
    Field(ar, startAngle);
    Field(ar, endAngle);
    Field(ar, snapPoints);
    Field(ar, layer);
    Field(ar, group);
    Field(ar, bounds);
    SerializeFlags(ar);
}

void UnderlayArc::Serialize(CArchive& ar) {
    Field(ar, points);
    Field(ar, color);
    Field(ar, center);
    Field(ar, radius);
    Field(ar, startAngle);
    Field(ar, endAngle);
    Field(ar, snapPoints);
    Field(ar, layer);
    Field(ar, group);
    Field(ar, bounds);
    SerializeFlags(ar);
}

void UnderlaySolidFill::Serialize(CArchive& ar) {
    Field(ar, loops);
    SerializeTail(ar);
    SerializeFlags(ar);
}

void UnderlayText::Serialize(CArchive& ar) {
    Field(ar, text);
    Field(ar, position);
    Field(ar, secondPoint);
    Field(ar, angle);
    Field(ar, height);
    SerializeTail(ar);
    SerializeFlags(ar);
}

void UnderlayInfo::RemoveAll() {
    polylines.RemoveAll();
    curves.RemoveAll();
    splines.RemoveAll();
    ellipses.RemoveAll();
    arcs.RemoveAll();
    solidFills.RemoveAll();
    texts.RemoveAll();
    layers.clear();
    layerNumbers.clear();
    groups.clear();
}

bool UnderlayInfo::IsEmpty() const {
    return polylines.IsEmpty() && curves.IsEmpty() && splines.IsEmpty() && ellipses.IsEmpty() && arcs.IsEmpty() &&
           solidFills.IsEmpty() && texts.IsEmpty() && layers.empty() && layerNumbers.empty() && groups.empty();
}

void UnderlayInfo::SerializeEntities(CArchive& ar) {
    SerializeList(ar, polylines);
    SerializeList(ar, curves);
    SerializeList(ar, splines);
    SerializeList(ar, ellipses);
    SerializeList(ar, arcs);
    SerializeList(ar, solidFills);
    SerializeList(ar, texts);
}

void UnderlayInfo::SerializeMaps(CArchive& ar) {
    SerializeVisibility(ar, layers);
    NumberLayers();
    SerializeVisibility(ar, groups);
}

void UnderlayInfo::NumberLayers() {
    int number = 1;
    for (const auto& entry : layers) {
        if (layerNumbers.find(entry.first) == layerNumbers.end()) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", number);
            CStringW n;
            for (const char* c = text; *c; ++c) n += static_cast<char16_t>(*c);
            layerNumbers[entry.first] = n;
        }
        ++number;
    }
}
