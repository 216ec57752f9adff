#include "jobbook/estimation/earthworkreport.h"

#include <tuple>

#include "jobbook/estimation/archivetext.h"
#include "jobbook/estimation/estimationlists.h"
#include "jobbook/estimation/reportlist.h"

IMPLEMENT_DYNAMIC(SEarthWorkReport, CObject)

namespace {

// The nine lists in declaration order, which is also the stored order.
constexpr auto kLists = std::make_tuple(&SEarthWorkReport::m_Excavation, &SEarthWorkReport::m_BackFill,
                                        &SEarthWorkReport::m_HeapFill, &SEarthWorkReport::m_Sheathing,
                                        &SEarthWorkReport::m_Rubble, &SEarthWorkReport::m_BrokenStone,
                                        &SEarthWorkReport::m_LevelingConcrete, &SEarthWorkReport::m_UnderSlab,
                                        &SEarthWorkReport::m_GirderBottom);

constexpr DWORD kAnyFloor = 0x7fffffffu;
constexpr int kAnyKind = -1;
// Rubble ground counts under the column part.
constexpr int kRubbleKind = 2;
// The older layout: the version written, the first with the five later
// lists, and the first without schedule copies.
constexpr int32_t kOldStoreVersion = 12;
constexpr int32_t kOldLayersVersion = 11;
constexpr int32_t kOldNoListsVersion = 12;

bool Matches(const SReportData& r, DWORD floor, int kind) {
    return (floor == kAnyFloor || r.GetFloorID() == floor) && (kind == kAnyKind || r.GetParts() == kind);
}

template <class R>
SArray<int> Labels(const SPArray<R>& list, DWORD floor, int kind = kAnyKind) {
    SArray<int> labels;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (Matches(*list[i], floor, kind)) labels.Add(static_cast<int>(i));
    return labels;
}

template <class R, class V>
double Sum(const SPArray<R>& list, DWORD floor, int kind, V value) {
    double sum = 0.0;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (Matches(*list[i], floor, kind)) sum += value(*list[i]);
    return sum;
}

constexpr auto kVolume = [](const auto& r) { return r.GetVolume(); };
constexpr auto kSpace = [](const auto& r) { return r.GetSpace(); };
constexpr auto kBottom = [](const auto& r) { return r.GetBottomSpace(); };
auto Layer(int layer) {
    return [layer](const SUnderSlabData& r) { return r.GetSpace(layer); };
}

}  // namespace

template <class F>
void SEarthWorkReport::ForEachList(F f) {
    std::apply([&](auto... list) { (f(this->*list), ...); }, kLists);
}

template <class F>
void SEarthWorkReport::ForEachList(F f) const {
    std::apply([&](auto... list) { (f(this->*list), ...); }, kLists);
}

template <class F>
void SEarthWorkReport::ForEachList(const SEarthWorkReport& o, F f) {
    std::apply([&](auto... list) { (f(this->*list, o.*list), ...); }, kLists);
}

SEarthWorkReport::SEarthWorkReport(SEstimationLists* owner) : m_pOwner(owner) {}

SEarthWorkReport::SEarthWorkReport(const SEarthWorkReport& o) : CObject(), m_Notes(o.m_Notes) {
    ForEachList(o, [](auto& list, const auto& source) { estimation::CopyRecords(list, source); });
}

SEarthWorkReport& SEarthWorkReport::operator=(const SEarthWorkReport& o) {
    if (this == &o) return *this;
    ForEachList(o, [](auto& list, const auto& source) { estimation::CopyRecords(list, source); });
    m_Notes = o.m_Notes;
    return *this;
}

SEarthWorkReport::~SEarthWorkReport() { InitializeReport(); }

void SEarthWorkReport::Initialize() {
    InitializeReport();
    m_Notes.RemoveAll();
}

void SEarthWorkReport::InitializeReport() {
    ForEachList([](auto& list) { estimation::DeleteRecords(list); });
}

// ---- queries ----------------------------------------------------------------------

SArray<int> SEarthWorkReport::GetExcavationLabels(DWORD floor, int kind) const { return Labels(m_Excavation, floor, kind); }
double SEarthWorkReport::GetExcavationVolume(DWORD floor, int kind) const {
    return Sum(m_Excavation, floor, kind, kVolume);
}
SArray<int> SEarthWorkReport::GetBackFillLabels(DWORD floor) const { return Labels(m_BackFill, floor); }
double SEarthWorkReport::GetBackFillVolume(DWORD floor) const { return Sum(m_BackFill, floor, kAnyKind, kVolume); }
SArray<int> SEarthWorkReport::GetHeapFillLabels(DWORD floor) const { return Labels(m_HeapFill, floor); }
double SEarthWorkReport::GetHeapFillVolume(DWORD floor) const { return Sum(m_HeapFill, floor, kAnyKind, kVolume); }
SArray<int> SEarthWorkReport::GetSheathingLabels(DWORD floor, int kind) const { return Labels(m_Sheathing, floor, kind); }
double SEarthWorkReport::GetSheathingSpace(DWORD floor, int kind) const {
    return Sum(m_Sheathing, floor, kind, kSpace);
}
SArray<int> SEarthWorkReport::GetRubbleLabels(DWORD floor) const { return Labels(m_Rubble, floor); }
double SEarthWorkReport::GetRubbleSpace(DWORD floor) const { return Sum(m_Rubble, floor, kAnyKind, kSpace); }
double SEarthWorkReport::GetRubbleVolume(DWORD floor) const { return Sum(m_Rubble, floor, kAnyKind, kVolume); }
SArray<int> SEarthWorkReport::GetBrokenStoneLabels(DWORD floor, int kind) const {
    return Labels(m_BrokenStone, floor, kind);
}
double SEarthWorkReport::GetBrokenStoneSpace(DWORD floor, int kind) const {
    return Sum(m_BrokenStone, floor, kind, kSpace);
}
double SEarthWorkReport::GetBrokenStoneVolume(DWORD floor, int kind) const {
    return Sum(m_BrokenStone, floor, kind, kVolume);
}
SArray<int> SEarthWorkReport::GetLevelingConcreteLabels(DWORD floor, int kind) const {
    return Labels(m_LevelingConcrete, floor, kind);
}
double SEarthWorkReport::GetLevelingConcreteSpace(DWORD floor, int kind) const {
    return Sum(m_LevelingConcrete, floor, kind, kSpace);
}
double SEarthWorkReport::GetLevelingConcreteVolume(DWORD floor, int kind) const {
    return Sum(m_LevelingConcrete, floor, kind, kVolume);
}
SArray<int> SEarthWorkReport::GetUnderSlabLabels(DWORD floor, int kind) const { return Labels(m_UnderSlab, floor, kind); }
double SEarthWorkReport::GetCramSpace(DWORD floor) const { return Sum(m_UnderSlab, floor, kAnyKind, Layer(0)); }
double SEarthWorkReport::GetVapourproofSpace(DWORD floor) const { return Sum(m_UnderSlab, floor, kAnyKind, Layer(1)); }
double SEarthWorkReport::GetInsulationSpace(DWORD floor) const { return Sum(m_UnderSlab, floor, kAnyKind, Layer(2)); }
SArray<int> SEarthWorkReport::GetGirderBottomLabels(DWORD floor) const { return Labels(m_GirderBottom, floor); }
double SEarthWorkReport::GetGirderBottomSpace(DWORD floor) const {
    return Sum(m_GirderBottom, floor, kAnyKind, kSpace);
}

double SEarthWorkReport::GetLevelingGroundSpace(DWORD floor, int kind) const {
    double space = Sum(m_BrokenStone, floor, kind, kBottom);
    if (kind == kAnyKind || kind == kRubbleKind) space += Sum(m_Rubble, floor, kAnyKind, kBottom);
    return space;
}

std::set<DWORD> SEarthWorkReport::GetSpanIDsByReport() const {
    std::set<DWORD> spans;
    ForEachList([&](const auto& list) { estimation::InsertSpanIDs(spans, list); });
    return spans;
}

// ---- stored layouts ---------------------------------------------------------------

void SEarthWorkReport::Serialize(CArchive& ar, int version) {
    ForEachList([&](auto& list) { estimation::SerializeRecords(ar, list, version); });
    m_Notes.Serialize(ar, SSpecialMention::Version(0));
}

void SEarthWorkReport::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kOldStoreVersion;
        ForEachList([&](auto& list) {
            if (static_cast<const void*>(&list) != &m_HeapFill) estimation::SerializeOldRecords(ar, list);
        });
        ar << int32_t(0);  // no note texts
        return;
    }
    int32_t version = 0;
    ar >> version;
    SFloor floors;
    SPartsList parts;
    SUnderConcreteList settings;
    if (version < kOldNoListsVersion) {
        floors.Serialize(ar);
        parts.Serialize(ar, 0);
        settings.Serialize(ar);
    }
    estimation::SerializeOldRecords(ar, m_Excavation);
    estimation::SerializeOldRecords(ar, m_BackFill);
    estimation::SerializeOldRecords(ar, m_Sheathing);
    if (version >= kOldLayersVersion) {
        estimation::SerializeOldRecords(ar, m_Rubble);
        estimation::SerializeOldRecords(ar, m_BrokenStone);
        estimation::SerializeOldRecords(ar, m_LevelingConcrete);
        estimation::SerializeOldRecords(ar, m_UnderSlab);
        estimation::SerializeOldRecords(ar, m_GirderBottom);
    }
    // Note texts: each one that is not empty becomes a text note.
    int32_t count = 0;
    ar >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    ar.CheckCount(static_cast<ULONGLONG>(count), 1);
    for (int32_t i = 0; i < count; ++i) {
        CStringW text;
        estimation::LoadText(ar, text);
        if (!text.IsEmpty()) m_Notes.Add(new SSpecialMentionText(text.GetString()));
    }
    if (version < kOldNoListsVersion && m_Excavation.GetSize() > 0 && m_pOwner) {
        m_pOwner->m_Floor = floors;
        m_pOwner->m_Parts = parts;
        m_pOwner->m_UnderConcrete = settings;
    }
}
