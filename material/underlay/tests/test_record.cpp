// The underlay's values, its content body byte for byte, and its record
// with the compressed body.
#include <gtest/gtest.h>

#include "material/underlay/tests/underlay_fixture.h"
#include <memory>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "platform/core/exceptions.h"

using namespace underlaytest;

namespace {

// The body of a new underlay, written by hand.
Golden EmptyBodyHead() {
    Golden g;
    g.u32(101).u32(8);                                  // body version, base position
    g.f64(0).f64(0).f64(0).u32(0x7fffffff);             // stored position
    g.f64(0).f64(0).f64(0).f64(0).f64(1.0).f64(0.0);    // height, width, base sizes, scale, angle
    g.u16(0);                                           // base intersect snap points
    return g;
}

Golden EmptyBodyTail(Golden g) {
    g.u8(0).u8(1).u32(10).wide(u"").u8(1);  // monochrome, text, brightness complement, name, visible
    return g;
}

}  // namespace

TEST(UnderlayValues, DefaultsAndSetterRules) {
    SUnderlay u;
    EXPECT_EQ(u.GetBaseParts(), 27);
    EXPECT_EQ(u.GetMaterialIndex(), 4);
    EXPECT_EQ(u.GetBasePosition(), 8);
    EXPECT_EQ(u.GetScale(), 1.0);
    EXPECT_EQ(u.GetBrightnessColor(), 0);
    EXPECT_EQ(u.GetRoundingMode(), 3);
    EXPECT_TRUE(u.GetVisible());
    EXPECT_TRUE(u.GetDisplayText());
    EXPECT_FALSE(u.GetDisplayMonoChrome());
    EXPECT_TRUE(u.IsMakeObject(0));
    EXPECT_FALSE(u.IsMakeObject(1));
    EXPECT_NE(u.GetObjectW(0), nullptr);
    EXPECT_EQ(u.GetObjectW(1), nullptr);

    u.SetScale(0.005);
    EXPECT_EQ(u.GetScale(), 1.0);
    EXPECT_FALSE(u.IsUpdate());
    u.SetScale(0.01);
    EXPECT_EQ(u.GetScale(), 0.01);
    EXPECT_TRUE(u.IsUpdate());

    u.SetScale(2.0);
    u.SetBaseSize(123.456, 78.905);
    EXPECT_DOUBLE_EQ(u.GetBaseWidth(), 123.46);
    EXPECT_DOUBLE_EQ(u.GetBaseHeight(), 78.91);
    EXPECT_DOUBLE_EQ(u.GetWidth(), 246.92);
    EXPECT_DOUBLE_EQ(u.GetHeight(), 157.82);

    u.SetBaseSize(200, 100);
    u.SetWidth(1);
    EXPECT_EQ(u.GetWidth(), 2.0);
    u.SetHeight(0.5);
    EXPECT_EQ(u.GetHeight(), 1.0);
    u.SetWidth(150);
    EXPECT_EQ(u.GetWidth(), 150.0);

    u.SetBrightnessColor(3);
    EXPECT_EQ(u.GetBrightnessComplement(), 7u);
    EXPECT_EQ(u.GetBrightnessColor(), 3);
}

TEST(UnderlayValues, CopiesKeepTheirOwnPenAndFonts) {
    SUnderlay a;
    a.SetName(u"plan.dxf");
    a.SetBaseSize(10, 20);
    a.SetFlagRealTime(true);
    a.GetFont(10, 0, SRadian(0.0));
    ASSERT_EQ(a.GetFontCacheSize(), 1);

    SUnderlay b;
    b = a;
    EXPECT_EQ(b.GetName(), CStringW(u"plan.dxf"));
    EXPECT_EQ(b.GetBaseHeight(), 20.0);
    EXPECT_TRUE(b.GetFlagRealTime());
    EXPECT_EQ(b.GetFontCacheSize(), 0);
    EXPECT_NE(b.m_pPen.get(), a.m_pPen.get());

    // The element assignment leaves the real-time flag and asks for new conversions.
    SUnderlay c;
    static_cast<SMaterial&>(c) = static_cast<const SMaterial&>(a);
    EXPECT_EQ(c.GetName(), CStringW(u"plan.dxf"));
    EXPECT_FALSE(c.GetFlagRealTime());
    EXPECT_TRUE(c.IsConversionPending());
    EXPECT_TRUE(c.IsSnapPointsPending());
}

TEST(UnderlayBody, EmptyBodyBytes) {
    SUnderlay u;
    Golden g = EmptyBodyHead();
    for (int i = 0; i < 7; ++i) g.u32(0);  // the seven lists
    g.u32(0).u32(0);                        // layer and group maps
    EXPECT_EQ(BodyOf(u), EmptyBodyTail(g).b);
}

TEST(UnderlayBody, LayerStringAndMapOrder) {
    SUnderlay u;
    u.GetUnderlayInfo().layers[u"壁"] = false;
    Golden g = EmptyBodyHead();
    for (int i = 0; i < 7; ++i) g.u32(0);
    g.u32(1).u8(0xFF).u16(0xFFFE).u8(1).u16(0x58C1).u8(0);  // "壁", hidden
    g.u32(0);
    EXPECT_EQ(BodyOf(u), EmptyBodyTail(g).b);

    // Names are written in code-unit order and numbered in that order on loading.
    SUnderlay v;
    v.GetUnderlayInfo().layers[u"B"] = true;
    v.GetUnderlayInfo().layers[u"A"] = false;
    const Bytes body = BodyOf(v);
    Golden maps;
    maps.u32(2).wide(u"A").u8(0).wide(u"B").u8(1).u32(0);
    const Bytes& m = maps.b;
    EXPECT_NE(std::search(body.begin(), body.end(), m.begin(), m.end()), body.end());

    SUnderlay w;
    Load(body, [&](CArchive& ar) { w.SerializeBody(ar); });
    const UnderlayNumberMap numbers = w.GetMappingLayer();
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers.at(u"A"), CStringW(u"1"));
    EXPECT_EQ(numbers.at(u"B"), CStringW(u"2"));
    EXPECT_FALSE(w.GetLayer().at(u"A"));
    EXPECT_TRUE(w.GetLayer().at(u"B"));
}

TEST(UnderlayBody, EntityRecordsByHand) {
    // A polyline of one point and a solid fill of three loops.
    SUnderlay u;
    UnderlayInfo& info = u.GetUnderlayInfo();
    UnderlayPolyline p = Polyline({{1, 2, 3}}, u"L", u"G");
    p.color = 0x00112233;
    p.snapPoints.Add(GPoint3d(4, 5, 6));
    p.selected = true;
    p.removed = true;  // stored like any other
    info.polylines.Add(p);
    UnderlaySolidFill f;
    f.loops.SetSize(3);
    f.loops[1].Add(GPoint3d(7, 8, 9));
    f.layer = u"L";
    info.solidFills.Add(f);

    Golden g = EmptyBodyHead();
    g.u32(1);                                           // polylines
    g.u16(1).f64(1).f64(2).f64(3).u32(0x00112233);      // points, colour
    g.u16(1).f64(4).f64(5).f64(6);                      // snap points
    g.wide(u"L").wide(u"G").u8(0).u8(1);                // layer, group, hidden, selected
    g.u32(0).u32(0).u32(0).u32(0);                      // curves, splines, ellipses, arcs
    g.u32(1).u32(3).u16(0).u16(1).f64(7).f64(8).f64(9).u16(0);  // one fill of three loops
    g.u32(0).u16(0).wide(u"L").wide(u"").u8(0).u8(0);
    g.u32(0);                                           // texts
    g.u32(0).u32(0);
    const Bytes body = BodyOf(u);
    EXPECT_EQ(body, EmptyBodyTail(g).b);

    SUnderlay back;
    Load(body, [&](CArchive& ar) { back.SerializeBody(ar); });
    const UnderlayInfo& r = back.GetUnderlayInfo();
    ASSERT_EQ(r.polylines.GetSize(), 1);
    EXPECT_FALSE(r.polylines[0].removed);
    EXPECT_TRUE(r.polylines[0].selected);
    EXPECT_EQ(r.polylines[0].color, 0x00112233u);
    ASSERT_EQ(r.solidFills.GetSize(), 1);
    EXPECT_EQ(r.solidFills[0].loops.GetSize(), 3);
    EXPECT_EQ(BodyOf(back), body);
}

TEST(UnderlayBody, EveryKindRoundTripsAndLongCounts) {
    SUnderlay u;
    UnderlayInfo& info = u.GetUnderlayInfo();
    UnderlayPolyline big;
    big.points.SetSize(70000);
    info.curves.Add(big);
    UnderlaySpline s;
    s.degree = 3;
    s.flag2 = true;
    s.knots.Add(0.5);
    s.weights.Add(1.0);
    s.weights.Add(2.0);
    s.tolerance1 = 1e-6;
    s.controlPoints.Add(GPoint3d(1, 1, 0));
    info.splines.Add(s);
    UnderlayEllipse e;
    e.rotation = SRadian(30.0);
    e.axisRatio = 0.5;
    e.startAngle = SRadian(10.0);
    e.bounds.Add(GPoint3d(2, 2, 0));
    info.ellipses.Add(e);
    UnderlayArc a;
    a.radius = 7;
    a.center = GPoint3d(1, 2, 0);
    info.arcs.Add(a);
    UnderlayText t;
    t.text = u"通り芯 X1";
    t.height = 2.5;
    t.angle = SRadian(90.0);
    info.texts.Add(t);
    info.groups[u"G"] = true;
    u.SetName(u"一階.dxf");
    u.SetBrightnessColor(4);
    u.AddSnapPoint(GPoint3d(3, 4, 0));

    const Bytes body = BodyOf(u);
    // The 70,000-point count: 0xFFFF, then the 32-bit count.
    Golden count;
    count.u32(1).u16(0xFFFF).u32(70000);
    EXPECT_NE(std::search(body.begin(), body.end(), count.b.begin(), count.b.end()), body.end());

    SUnderlay back;
    Load(body, [&](CArchive& ar) { back.SerializeBody(ar); });
    EXPECT_EQ(BodyOf(back), body);
    EXPECT_EQ(back.GetName(), CStringW(u"一階.dxf"));
    EXPECT_EQ(back.GetBrightnessColor(), 4);
    EXPECT_EQ(back.GetUnderlayInfo().splines[0].weights.GetSize(), 2);
    EXPECT_EQ(back.GetUnderlayInfo().texts[0].text, CStringW(u"通り芯 X1"));
    EXPECT_EQ(back.GetBaseIntersectSnapPoints().GetSize(), 1);
}

TEST(UnderlayBody, ImpossibleCountsRaiseAndLeaveTheElement) {
    SUnderlay u;
    u.GetUnderlayInfo().polylines.Add(Polyline({{1, 1, 0}, {2, 2, 0}}));
    Bytes body = BodyOf(u);
    SUnderlay target;
    target.SetName(u"keep");
    // Cut inside the polyline and claim a huge count for it.
    for (Bytes bad : {Bytes(body.begin(), body.begin() + static_cast<long>(body.size()) - 20), body}) {
        if (bad.size() == body.size()) {
            const size_t at = EmptyBodyHead().b.size();
            bad[at] = 0xFF, bad[at + 1] = 0xFF, bad[at + 2] = 0xFF, bad[at + 3] = 0x7F;
        }
        EXPECT_THROW(Load(bad, [&](CArchive& ar) { target.SerializeBody(ar); }), CArchiveException);
        EXPECT_EQ(target.GetName(), CStringW(u"keep"));
        EXPECT_TRUE(target.GetUnderlayInfo().IsEmpty());
    }
}

TEST(UnderlayRecord, CompressedRoundTripAndLengths) {
    SUnderlay u;
    u.GetUnderlayInfo() = Visible();
    u.GetUnderlayInfo().polylines.Add(Polyline({{0, 0, 0}, {10, 0, 0}}));
    u.SetBaseSize(100, 50);
    u.SetName(u"A");
    const Bytes body = BodyOf(u);

    const Bytes record = Store([&](CArchive& ar) { u.Serialize(ar); });
    SUnderlay back;
    Load(record, [&](CArchive& ar) { back.Serialize(ar); });
    // zlib's output may differ between versions: compare the bodies.
    EXPECT_EQ(BodyOf(back), body);
    EXPECT_TRUE(back.IsConversionPending());
    EXPECT_TRUE(back.IsSnapPointsPending());
    EXPECT_EQ(back.GetPosition(), back.GetStoredPosition());

    // The element part, then raw and compressed length, then the stream.
    const Bytes part = Store([&](CArchive& ar) { u.SMaterial::Serialize(ar); });
    ASSERT_GT(record.size(), part.size() + 8);
    DWORD raw = 0, packed = 0;
    std::memcpy(&raw, record.data() + part.size(), 4);
    std::memcpy(&packed, record.data() + part.size() + 4, 4);
    EXPECT_EQ(raw, body.size());
    EXPECT_EQ(record.size(), part.size() + 8 + packed);
    SArray<BYTE> in, out;
    in.SetSize(packed);
    std::memcpy(in.GetData(), record.data() + part.size() + 8, packed);
    ASSERT_TRUE(SUnderlay::DecompressData(in, out, raw));
    EXPECT_EQ(Bytes(out.GetData(), out.GetData() + out.GetSize()), body);
}

TEST(UnderlayRecord, DamagedStreamIsRefusedAndZeroLengthsSkipTheContent) {
    SUnderlay u;
    u.GetUnderlayInfo() = Visible();
    u.SetName(u"damaged");
    SUnderlay next;
    next.SetName(u"next");
    const Bytes whole = Store([&](CArchive& ar) {
        u.Serialize(ar);
        next.Serialize(ar);
    });
    const Bytes part = Store([&](CArchive& ar) { u.SMaterial::Serialize(ar); });
    DWORD raw = 0, packed = 0;
    std::memcpy(&raw, whole.data() + part.size(), 4);
    std::memcpy(&packed, whole.data() + part.size() + 4, 4);
    const auto loads = [&](const Bytes& record, SUnderlay& a, SUnderlay& b) {
        try {
            Load(record, [&](CArchive& ar) {
                a.Serialize(ar);
                b.Serialize(ar);
            });
            return true;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
            return false;
        }
    };
    // A stream that does not expand to its raw length: its bytes changed,
    // or a raw length shorter than it gives.
    Bytes changed = whole;
    for (DWORD i = 0; i < packed; ++i) changed[part.size() + 8 + i] ^= 0x5A;
    Bytes shorter = whole;
    const DWORD less = raw - 1;
    std::memcpy(shorter.data() + part.size(), &less, 4);
    for (const Bytes* damaged : {&changed, &shorter}) {
        SUnderlay a, b;
        EXPECT_FALSE(loads(*damaged, a, b));
    }
    // Two zero lengths (what a writer that could not compress stores): no
    // content, and the next object loads.
    Bytes zero(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(part.size()));
    zero.insert(zero.end(), 8, 0);
    zero.insert(zero.end(), whole.begin() + static_cast<std::ptrdiff_t>(part.size() + 8 + packed), whole.end());
    SUnderlay a, b;
    ASSERT_TRUE(loads(zero, a, b));
    EXPECT_EQ(a.GetName(), CStringW());
    EXPECT_TRUE(a.GetUnderlayInfo().IsEmpty());
    EXPECT_FALSE(a.IsConversionPending());
    EXPECT_EQ(b.GetName(), CStringW(u"next"));
}

TEST(UnderlayRecord, RawLengthsTheStreamCannotGiveAreRefused) {
    const BYTE data[64] = {1, 2, 3};
    SArray<BYTE> packed, out;
    ASSERT_TRUE(SUnderlay::CompressData(data, sizeof data, packed));
    ASSERT_TRUE(SUnderlay::DecompressData(packed, out, sizeof data));
    EXPECT_EQ(out.GetSize(), 64);
    // A raw length beyond what zlib can expand the bytes to is refused before any room is made.
    EXPECT_FALSE(SUnderlay::DecompressData(packed, out, 0xFFFFFFF0u));
    // Too small a raw length fails like zlib does.
    EXPECT_FALSE(SUnderlay::DecompressData(packed, out, 10));
    SArray<BYTE> none;
    EXPECT_FALSE(SUnderlay::DecompressData(none, out, 0));
    // Beyond a gigabyte nothing is tried, whatever the stream's length.
    SArray<BYTE> big;
    big.SetSize(2000000);
    out.SetSize(0);
    EXPECT_FALSE(SUnderlay::DecompressData(big, out, SUnderlay::kMaxRawLength + 1));
    EXPECT_EQ(out.GetSize(), 0);
}

TEST(UnderlayRecord, MadeByTheFactoryParkedByTheContainerAndReadByClass) {
    EXPECT_EQ(SMaterials::GetMadeClass(27, 0), RUNTIME_CLASS(SUnderlay));
    EXPECT_EQ(SMaterials::GetMaterialClass(27), RUNTIME_CLASS(SUnderlay));

    SList list;
    const DWORD floor = list.m_Floor.Add(u"1F");
    SMaterials ms;
    ms.Setup(&list);
    SMaterial* made = ms.MakeMaterial(27, 0, floor, 0x7fffffffu);
    auto* u = dynamic_cast<SUnderlay*>(made);
    ASSERT_NE(u, nullptr);
    ms.Add(u);
    u->New(GPoint3d(100, 200, 0));
    u->SetBaseSize(40, 30);
    u->SetMapObject(Visible());
    u->SetName(u"一階平面図");

    Store([&](CArchive& ar) { ms.Serialize(ar); });
    ASSERT_EQ(ms.GetUnderlayArray().GetSize(), 1);
    EXPECT_EQ(ms.GetUnderlayArray()[0], u);

    // The project store writes the parked underlays as objects of their own.
    const Bytes chunk = Store([&](CArchive& ar) { ar.WriteObject(u); });
    CObject* read = nullptr;
    Load(chunk, [&](CArchive& ar) { read = ar.ReadObject(RUNTIME_CLASS(SUnderlay)); });
    std::unique_ptr<SUnderlay> back(dynamic_cast<SUnderlay*>(read));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName(), CStringW(u"一階平面図"));
    EXPECT_EQ(back->GetFloorID(), floor);
    EXPECT_EQ(BodyOf(*back), BodyOf(*u));
}
