// Generated objects: entity points and segments, update tables, the part's
// stored record (current and older layouts) and the solid set-up.
#include <gtest/gtest.h>

#include <memory>

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/objectsetup.h"
#include "jobbook/project/tests/project_test.h"
#include "material/others/type0others.h"
#include "object/lines.h"
#include "object/points.h"

using namespace projecttest;

namespace {

constexpr DWORD kNone = 0x7fffffff;

SEntityPoint* Point(double x, DWORD lead, DWORD object, DWORD floor, DWORD span) {
    return new SEntityPoint(GPoint3d(x, 2 * x, 3 * x), lead, object, floor, span);
}

SEntitySegment* Segment(DWORD object, DWORD span, std::initializer_list<SLine3d> lines) {
    SLines3d l;
    for (const auto& s : lines) l.Add(s);
    return new SEntitySegment(l, 9, object, 4, span);
}

COleDateTime Date(double d, COleDateTime::DateTimeStatus s = COleDateTime::valid) {
    COleDateTime t;
    t.m_dt = d;
    t.SetStatus(s);
    return t;
}

template <class T>
T Reload(const Bytes& bytes, int version) {
    T t;
    EXPECT_TRUE(Load(bytes, [&](CArchive& ar) { t.Serialize(ar, version); }));
    return t;
}

}  // namespace

// ---- entity items ----

TEST(EntityItems, PointsEqualityRectAndPiece) {
    SEntityPoint a(GPoint3d(1, 2, 3), 1, 2, 3, 4), b(GPoint3d(7, 8, 9), 1, 2, 3, 4);
    EXPECT_TRUE(a == b);  // positions take no part
    EXPECT_TRUE(a != SEntityPoint(GPoint3d(1, 2, 3), 0, 2, 3, 4));  // lead
    EXPECT_TRUE(a != SEntityPoint(GPoint3d(1, 2, 3), 1, 2, 0, 4));  // floor
    EXPECT_EQ(a.GetPiece(), 1.0);
    const SRect3d r = a.GetRect();
    EXPECT_EQ(r, SRect3d(-499, -498, -497, 501, 502, 503));
    EXPECT_EQ(SEntitySegment().GetRect(), SRect3d());
    EXPECT_EQ(SEntityObject().GetRect(), SRect3d());
    EXPECT_EQ(SEntitySegment().GetLength(), 0.0);
}

TEST(EntityItems, SegmentLengthAndRect) {
    std::unique_ptr<SEntitySegment> s(Segment(1, 2, {SLine3d(GPoint3d(3, 4, 0), GPoint3d(0, 0, 0)),
                                                     SLine3d(GPoint3d(0, 0, 0), GPoint3d(0, -2, 5))}));
    EXPECT_EQ(s->GetSize(), 2);
    EXPECT_DOUBLE_EQ(s->GetLength(), 5.0 + std::sqrt(29.0));
    EXPECT_EQ(s->GetRect(), SRect3d(0, -2, 0, 3, 4, 5));
}

TEST(EntityItems, Queries) {
    SEntityPoints list;
    list.Add(Point(1, 0, 10, 0, 100));
    list.Add(Point(2, 0, 11, 0, 200));
    list.Add(Point(3, 0, 10, 0, 100));
    list.Add(Point(4, 0, 10, 0, 300));
    SArray<DWORD> ids;
    EXPECT_EQ(list.GetObjectIDs(ids, 100), 2);
    EXPECT_EQ(ids[0], 10u);
    EXPECT_EQ(ids[1], 10u);  // duplicates kept
    EXPECT_EQ(list.GetSpanIDs(ids), 3);
    EXPECT_EQ(ids[0], 100u);
    EXPECT_EQ(ids[1], 200u);
    EXPECT_EQ(ids[2], 300u);

    SPArray<SEntityPoint> out;
    EXPECT_EQ(list.GetPoint(out, 10), 3);
    EXPECT_EQ(out[2]->x, 4.0);
    SArray<DWORD> spans;
    EXPECT_EQ(list.GetPoint(out, 10, spans), 0);
    EXPECT_EQ(out.GetSize(), 0);
    spans.Add(300);
    spans.Add(100);
    EXPECT_EQ(list.GetPoint(out, 10, spans), 3);
    SEntityPoint* one = nullptr;
    EXPECT_TRUE(list.GetPoint(one, 10, 300));
    EXPECT_EQ(one->x, 4.0);
    EXPECT_FALSE(list.GetPoint(one, 10, kNone));  // no wildcard
    EXPECT_EQ(one->x, 4.0);

    SEntityPoints copy(list);
    EXPECT_EQ(copy.GetSize(), 4);
    EXPECT_NE(copy[0], list[0]);
    EXPECT_TRUE(*copy[0] == *list[0]);
}

TEST(EntityItems, StoredLayouts) {
    SEntityPoints points;
    points.Add(Point(1, 7, 8, 9, 10));
    const Bytes point = Bytes().u16(1).u32(7).u32(8).u32(9).u32(10).f64(1).f64(2).f64(3);
    EXPECT_EQ(Stored([&](CArchive& ar) { points.Serialize(ar, 16); }), point);

    // Version 15 holds no floor ID; storing again at 16 writes none-ID.
    const Bytes old = Bytes().u16(1).u32(7).u32(8).u32(10).f64(1).f64(2).f64(3);
    SEntityPoints read = Reload<SEntityPoints>(old, 15);
    ASSERT_EQ(read.GetSize(), 1);
    EXPECT_EQ(read[0]->GetFloorID(), kNone);
    EXPECT_EQ(read[0]->GetSpanID(), 10u);
    EXPECT_EQ(Stored([&](CArchive& ar) { read.Serialize(ar, 16); }),
              Bytes().u16(1).u32(7).u32(8).u32(kNone).u32(10).f64(1).f64(2).f64(3));

    SEntitySegments segments;
    segments.Add(Segment(5, 6, {SLine3d(GPoint3d(1, 2, 3), GPoint3d(4, 5, 6))}));
    const Bytes segment =
        Bytes().u16(1).u32(9).u32(5).u32(4).u32(6).u16(1).f64(1).f64(2).f64(3).f64(4).f64(5).f64(6);
    EXPECT_EQ(Stored([&](CArchive& ar) { segments.Serialize(ar, 16); }), segment);
    SEntitySegments back = Reload<SEntitySegments>(segment, 16);
    ASSERT_EQ(back.GetSize(), 1);
    EXPECT_EQ((*back[0])[0].end.z, 6.0);

    // Loading replaces what the list held.
    SEntityPoints full;
    full.Add(Point(5, 0, 0, 0, 0));
    full.Add(Point(6, 0, 0, 0, 0));
    EXPECT_TRUE(Load(point, [&](CArchive& ar) { full.Serialize(ar, 16); }));
    EXPECT_EQ(full.GetSize(), 1);

    // A count beyond the data and a cut record raise the archive error.
    for (const Bytes& bad : {Bytes().u16(500).u32(1), Bytes(std::vector<BYTE>(point.begin(), point.end() - 3))}) {
        SEntityPoints l;
        EXPECT_THROW(Load(bad, [&](CArchive& ar) { l.Serialize(ar, 16); }), CArchiveException);
    }
}

// ---- update tables ----

TEST(PreviousUpdate, LookupsAndTouches) {
    SPreviousUpdate t;
    kivPreviousUpdate r;
    r.MaterialID = 5;
    r.Update = Date(100);
    t.Add(r);
    r.Update = Date(200);
    t.Add(r);  // a second record of the same element
    int index = -1;
    EXPECT_TRUE(t.Find(index, 5));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(t[DWORD(5)]->m_dt, 100.0);
    EXPECT_EQ(t[DWORD(6)], nullptr);
    EXPECT_TRUE(t.SetTouchID(5, 1));
    EXPECT_TRUE(t.SetTouchID(5, 1));  // present: true, nothing added
    EXPECT_TRUE(t.SetTouchID(5, 2));
    EXPECT_EQ(t[0].TouchIDs.GetSize(), 2);
    EXPECT_EQ(t[1].TouchIDs.GetSize(), 0);
    EXPECT_TRUE(t.IsObjectTouched(5, 2));
    EXPECT_TRUE(t.RemoveTouchID(5, 1));
    EXPECT_FALSE(t.RemoveTouchID(5, 1));
    EXPECT_FALSE(t.SetTouchID(6, 1));
    SArray<DWORD> ids;
    EXPECT_TRUE(t.GetTouchIDs(5, ids));
    EXPECT_EQ(ids.GetSize(), 1);
    EXPECT_TRUE(t.RemoveAllTouchIDs(5));
    EXPECT_FALSE(t.IsObjectTouched(5, 2));
    t.SetSize(3);
    EXPECT_EQ(t[2].MaterialID, kNone);
    EXPECT_TRUE(t[2].Update.IsValid());
}

TEST(PreviousUpdate, StoredLayouts) {
    SPreviousUpdate t;
    kivPreviousUpdate r;
    r.MaterialID = 3;
    r.BaseParts = 4;
    r.Update = Date(45000.5);
    r.TouchIDs.Add(8);
    t.Add(r);
    const Bytes current = Bytes().u16(1).u32(3).i32(4).date(0, 45000.5).u16(1).u32(8);
    EXPECT_EQ(Stored([&](CArchive& ar) { t.Serialize(ar, 16); }), current);
    const Bytes old = Bytes().i32(11).i32(1).u32(3).i32(4).date(0, 45000.5).i32(1).u32(8);
    EXPECT_EQ(Stored([&](CArchive& ar) { t.SerializeOld(ar); }), old);
    for (const Bytes* b : {&current, &old}) {
        SPreviousUpdate back;
        EXPECT_TRUE(Load(*b, [&](CArchive& ar) {
            if (b == &old) back.SerializeOld(ar); else back.Serialize(ar, 16);
        }));
        ASSERT_EQ(back.GetSize(), 1);
        EXPECT_EQ(back[0].BaseParts, 4);
        EXPECT_EQ(back[0].TouchIDs[0], 8u);
    }
    // Version 10: material ID and date only, then the table is emptied.
    SPreviousUpdate ten;
    ten.Add(r);
    EXPECT_TRUE(Load(Bytes().i32(10).i32(2).u32(3).date(0, 1).u32(4).date(2, 0),
                     [&](CArchive& ar) { ten.SerializeOld(ar); }));
    EXPECT_EQ(ten.GetSize(), 0);
    SPreviousUpdate bad;
    EXPECT_THROW(Load(Bytes().u16(3).u32(1), [&](CArchive& ar) { bad.Serialize(ar, 16); }), CArchiveException);
    EXPECT_THROW(Load(Bytes().i32(11).i32(-1), [&](CArchive& ar) { bad.SerializeOld(ar); }), CArchiveException);
}

TEST(PreviousUpdate, RecordCurrency) {
    const double second = 1.0 / 86400.0;
    const auto null = Date(0, COleDateTime::null), invalid = Date(0, COleDateTime::invalid);
    struct Case {
        COleDateTime record, element;
        bool current;
    } cases[] = {
        {Date(45000.0), Date(45000.0), true},
        {Date(45000.0 + 0.4 * second), Date(45000.0), true},
        {Date(45000.0 - 0.4 * second), Date(45000.0), true},
        {Date(45000.0 + 10 * second), Date(45000.0), true},
        {Date(45000.0 - second), Date(45000.0), false},
        {null, null, true},
        {null, Date(45000.0), false},
        {Date(45000.0), null, false},
        {invalid, invalid, false},
        // Before 1899-12-30 the fraction is still the time of day:
        // -1.75 (29 Dec, 18:00) is later than -1.25 (29 Dec, 06:00).
        {Date(-1.75), Date(-1.25), true},
        {Date(-1.25), Date(-1.75), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRecordCurrent(c.record, c.element), c.current) << c.record.m_dt << " " << c.element.m_dt;
}

// ---- the part's record ----

namespace {

SObject* Solid(DWORD id, int baseParts = 1) {
    auto* s = new SObject;
    s->m_elementID = id;
    s->m_baseParts = BYTE(baseParts);
    return s;
}

// A solid with one calculated face touching a part of `contact`.
SObject* FacedSolid(DWORD id, int baseParts, int contact) {
    SObject* s = Solid(id, baseParts);
    GPoints3d square;
    square.Add(GPoint3d(0, 0, 0));
    square.Add(GPoint3d(1, 0, 0));
    square.Add(GPoint3d(1, 1, 0));
    square.Add(GPoint3d(0, 1, 0));
    s->AddFace(square, SFaceData(0, true, 0, 0, contact));
    return s;
}

Bytes EmptyCurrent(int version) {
    Bytes b;
    b.i32(version);
    for (int i = 0; i < 8; ++i) b.u16(0);
    for (int i = 0; i < (version >= 15 ? 13 : 12); ++i) b.u16(0);
    for (int i = 0; i < 9; ++i) b.u16(0);
    return b;
}

}  // namespace

TEST(ObjectsData, EmptyRecordAndMemoryOnlyParts) {
    SObjectsData part;
    part.GetObjects(9)->Add(Solid(1));
    part.GetUpdate(8)->Add(kivPreviousUpdate());
    part.GetUpdate(9)->Add(kivPreviousUpdate());
    const Bytes bytes = Stored([&](CArchive& ar) { part.Serialize(ar); });
    EXPECT_EQ(bytes, EmptyCurrent(16));
    SObjectsData back;
    EXPECT_TRUE(Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetObjects(9)->GetSize(), 0);
    EXPECT_EQ(back.GetUpdate(8)->GetSize(), 0);
    EXPECT_EQ(part.GetEntityPoints(1), nullptr);
    EXPECT_EQ(part.GetEntitySegments(2), nullptr);
    EXPECT_EQ(part.GetObjects(10), nullptr);
}

TEST(ObjectsData, ColumnPiecesFromVersion15) {
    for (int version : {14, 15}) {
        SObjectsData part;
        part.GetEntityPoints(2)->Add(Point(1, 0, 1, 0, 0));
        EXPECT_TRUE(Load(EmptyCurrent(version), [&](CArchive& ar) { part.Serialize(ar); }));
        EXPECT_EQ(part.GetEntityPoints(2)->GetSize(), version == 14 ? 1 : 0) << version;
    }
}

TEST(ObjectsData, RoundTripSortsAndCopies) {
    SObjectsData part;
    for (DWORD id : {30u, 10u, 20u}) part.GetObjects(3)->Add(Solid(id));
    // Stored out of order: loading sorts by the solid order.
    std::swap((*part.GetObjects(3))[0], (*part.GetObjects(3))[2]);
    part.GetEntitySegments(12)->Add(Segment(1, 2, {}));
    kivPreviousUpdate r;
    r.MaterialID = 30;
    part.GetUpdate(7)->Add(r);
    const Bytes bytes = Stored([&](CArchive& ar) { part.Serialize(ar); });
    SObjectsData back;
    EXPECT_TRUE(Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }));
    ASSERT_EQ(back.GetObjects(3)->GetSize(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ((*back.GetObjects(3))[i]->m_elementID, DWORD(10 * (i + 1)));
    EXPECT_EQ(back.GetEntitySegments(12)->GetSize(), 1);
    EXPECT_EQ(back.GetUpdate(7)->GetSize(), 1);

    SObjectsData copy(nullptr, &back);
    EXPECT_EQ(Stored([&](CArchive& ar) { copy.Serialize(ar); }), Stored([&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_NE((*copy.GetObjects(3))[0], (*back.GetObjects(3))[0]);
    SObjectsData empty;
    copy.CopyData(&empty);
    EXPECT_EQ(copy.GetObjects(3)->GetSize(), 0);
    EXPECT_EQ(copy.GetEntitySegments(12)->GetSize(), 0);

    // A cut record raises the archive error; what was read stays owned.
    const Bytes cut(std::vector<BYTE>(bytes.begin(), bytes.end() - 5));
    SObjectsData broken;
    EXPECT_THROW(Load(cut, [&](CArchive& ar) { broken.Serialize(ar); }), CArchiveException);
}

TEST(ObjectsData, OldLayoutFaceConversion) {
    // A version-12 or -13 record: tables 0, 1, 2, 3, 4, 6, 7, then groups
    // 0, 1, 2, 3, 4, 6, 7, 8 in the older layouts.
    const auto record = [](int version, int own, int contact) {
        return Stored([&](CArchive& ar) {
            ar << version;
            SPreviousUpdate t;
            for (int i = 0; i < 7; ++i) t.SerializeOld(ar);
            SObjects group, empty;
            group.Add(FacedSolid(1, own, contact));
            group.SerializeOld(ar);
            for (int i = 0; i < 7; ++i) empty.SerializeOld(ar);
            delete group[0];
        });
    };
    struct Case {
        int version, own, contact;
        bool calculate, subtract;
    } cases[] = {
        {12, 4, 6, true, true},   // touching a later part: deducted
        {12, 6, 4, false, false}, // touching an earlier part: no formwork
        {12, 4, 0, true, false},  // touching nothing
        {13, 4, 6, true, false},  // not converted
    };
    for (const Case& c : cases) {
        SObjectsData part;
        EXPECT_TRUE(Load(record(c.version, c.own, c.contact), [&](CArchive& ar) { part.Serialize(ar); }));
        ASSERT_EQ(part.GetObjects(0)->GetSize(), 1);
        const SFace& face = (*part.GetObjects(0))[0]->m_faces[0];
        EXPECT_EQ(face.IsCalculate(), c.calculate) << c.version << " " << c.own << " " << c.contact;
        EXPECT_EQ(face.IsSubtract(), c.subtract) << c.version << " " << c.own << " " << c.contact;
    }
}

TEST(ObjectsData, OlderRecordsReadTheirGroups) {
    // Version 10: tables 0, 1, 3, 6, 7 and groups 0, 1, 3, 6, 7; version 11
    // adds group 8.
    for (int version : {10, 11}) {
        const Bytes b = Stored([&](CArchive& ar) {
            ar << version;
            SPreviousUpdate t;
            for (int i = 0; i < 5; ++i) t.SerializeOld(ar);
            SObjects empty, one;
            one.Add(Solid(5));
            for (int g = 0; g < (version == 11 ? 6 : 5); ++g) (g == (version == 11 ? 5 : 2) ? one : empty).SerializeOld(ar);
            delete one[0];
        });
        SObjectsData part;
        EXPECT_TRUE(Load(b, [&](CArchive& ar) { part.Serialize(ar); })) << version;
        EXPECT_EQ(part.GetObjects(version == 11 ? 8 : 3)->GetSize(), 1) << version;
    }
}

// ---- the solid set-up ----

namespace {

class CountingElement : public SType0Others {
public:
    bool IsMakeObject(int kind) const override { return kind == 0 || kind == 1; }
    SObject* GetObjectW(int kind) override { return kind >= 0 && kind < 4 ? &solids[kind] : nullptr; }
    const SObject* GetObjectW(int kind) const override { return kind >= 0 && kind < 4 ? &solids[kind] : nullptr; }
    void MakeObject(SObject* solid, int kind, int) override {
        ++made[kind];
        solid->RemoveAll();
        solid->m_elementID = GetMaterialID();
        solid->m_extraID = 1;  // marks a made solid
    }
    void MakeObject() override { ++all; }
    void MakeOthersObject() override { ++others; }
    void PostUpdate() override {}
    void SetTime(const COleDateTime& t) { m_dtUpdate = t; }

    SObject solids[4];
    int made[4] = {};
    int all = 0, others = 0;
};

struct SetupFixture {
    SBuildingData building;
    CountingElement* element = new CountingElement;
    SetupFixture() {
        building.CreateInputData();
        building.GetInputData()->GetMaterials().Add(element);
        element->SetTime(Date(45000.0));
    }
    // A stored body (group 0) and excavation (group 3) of the element with
    // records of time t.
    static void Store(SObjectsData* part, DWORD id, const COleDateTime& t, bool withSolid = true) {
        for (int group : {0, 3}) {
            kivPreviousUpdate r;
            r.MaterialID = id;
            r.Update = t;
            part->GetUpdate(group)->Add(r);
            if (withSolid) {
                SObject* s = Solid(id);
                s->m_extraID = 2;  // marks a stored solid
                part->GetObjects(group)->Add(s);
            }
        }
    }
};

}  // namespace

TEST(SetupObjects, CopyOrRebuildByTime) {
    const double second = 1.0 / 86400.0;
    const auto null = Date(0, COleDateTime::null), invalid = Date(0, COleDateTime::invalid);
    struct Case {
        COleDateTime record, element;
        bool copied;
    } cases[] = {
        {Date(45000.0 - 0.4 * second), Date(45000.0), true},
        {Date(45001.0), Date(45000.0), true},
        {Date(45000.0 - second), Date(45000.0), false},
        {null, null, true},
        {null, Date(45000.0), false},
        {invalid, invalid, false},
    };
    for (const Case& c : cases) {
        SetupFixture f;
        f.element->SetTime(c.element);
        f.building.CreateActualObjectsData();
        SetupFixture::Store(f.building.GetActualObjectsData(), f.element->GetMaterialID(), c.record);
        EXPECT_TRUE(SetupBuildingObjects(f.building));
        EXPECT_EQ(f.element->made[0], c.copied ? 0 : 1);
        EXPECT_EQ(f.element->made[1], c.copied ? 0 : 1);
        EXPECT_EQ(f.element->solids[0].m_extraID, c.copied ? 2u : 1u);
        EXPECT_EQ(f.element->made[2] + f.element->made[3], 0);
        EXPECT_EQ(f.element->others, 1);
    }
}

TEST(SetupObjects, SourcesAndMissingSolids) {
    {  // the actual part wins over the standard one
        SetupFixture f;
        f.building.CreateActualObjectsData();
        f.building.CreateStandardObjectsData();
        SetupFixture::Store(f.building.GetStandardObjectsData(), f.element->GetMaterialID(), Date(45001));
        EXPECT_TRUE(SetupBuildingObjects(f.building));
        EXPECT_EQ(f.element->made[0], 1);
    }
    {  // the standard part alone is used
        SetupFixture f;
        f.building.CreateStandardObjectsData();
        SetupFixture::Store(f.building.GetStandardObjectsData(), f.element->GetMaterialID(), Date(45001));
        EXPECT_TRUE(SetupBuildingObjects(f.building));
        EXPECT_EQ(f.element->made[0], 0);
    }
    {  // a current record without its solid
        SetupFixture f;
        f.building.CreateActualObjectsData();
        SetupFixture::Store(f.building.GetActualObjectsData(), f.element->GetMaterialID(), Date(45001), false);
        EXPECT_TRUE(SetupBuildingObjects(f.building));
        EXPECT_EQ(f.element->made[0], 1);
    }
    {  // no generated objects: everything made
        SetupFixture f;
        EXPECT_TRUE(SetupBuildingObjects(f.building));
        EXPECT_EQ(f.element->all, 1);
    }
    SBuildingData none;
    EXPECT_FALSE(SetupBuildingObjects(none));
}
