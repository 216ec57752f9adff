#include "jobbook/estimation/entityreport.h"

#include <tuple>

#include "jobbook/estimation/reportlist.h"

IMPLEMENT_DYNAMIC(SEntityReport, CObject)

namespace {

// The thirteen lists in declaration order, which is also the stored order.
constexpr auto kLists = std::make_tuple(
    &SEntityReport::m_FoundationPiece, &SEntityReport::m_FoundationLength, &SEntityReport::m_ColumnPiece,
    &SEntityReport::m_ColumnLength, &SEntityReport::m_GirderLength, &SEntityReport::m_WallLength,
    &SEntityReport::m_OthersPiece, &SEntityReport::m_OthersLength, &SEntityReport::m_OpeningPiece,
    &SEntityReport::m_Handrail, &SEntityReport::m_Step, &SEntityReport::m_Drain, &SEntityReport::m_GirderPCLength);

// The column pieces came with this version.
constexpr int kColumnPieceVersion = 27;

}  // namespace

template <class F>
void SEntityReport::ForEachList(F f) {
    std::apply([&](auto... list) { (f(this->*list), ...); }, kLists);
}

template <class F>
void SEntityReport::ForEachList(F f) const {
    std::apply([&](auto... list) { (f(this->*list), ...); }, kLists);
}

template <class F>
void SEntityReport::ForEachList(const SEntityReport& o, F f) {
    std::apply([&](auto... list) { (f(this->*list, o.*list), ...); }, kLists);
}

SEntityReport::SEntityReport(SEstimationLists* owner) : m_pOwner(owner) {}

SEntityReport::SEntityReport(const SEntityReport& o) : CObject(), m_Notes(o.m_Notes), m_pOwner(o.m_pOwner) {
    ForEachList(o, [](auto& list, const auto& source) { estimation::CopyRecords(list, source); });
}

SEntityReport& SEntityReport::operator=(const SEntityReport& o) {
    if (this == &o) return *this;
    InitializeReport();
    m_Notes.RemoveAll();
    ForEachList(o, [](auto& list, const auto& source) { estimation::CopyRecords(list, source); });
    m_Notes = o.m_Notes;
    return *this;
}

SEntityReport::~SEntityReport() { InitializeReport(); }

void SEntityReport::Initialize() {
    InitializeReport();
    m_Notes.RemoveAll();
}

void SEntityReport::InitializeReport() {
    ForEachList([](auto& list) { estimation::DeleteRecords(list); });
}

std::set<DWORD> SEntityReport::GetSpanIDsByReport() const {
    std::set<DWORD> spans;
    ForEachList([&](const auto& list) { estimation::InsertSpanIDs(spans, list); });
    return spans;
}

void SEntityReport::Serialize(CArchive& ar, int version) {
    ForEachList([&](auto& list) {
        if (static_cast<const void*>(&list) == &m_ColumnPiece && version < kColumnPieceVersion) return;
        estimation::SerializeRecords(ar, list, version);
    });
    m_Notes.Serialize(ar, SSpecialMention::Version(0));
}
