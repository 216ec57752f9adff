#include "jobbook/estimation/earthworkdata.h"

#include "material/earthwork/site.h"
#include "material/lists/earthwork.h"
#include "material/others/others.h"
#include "material/slab/levelstep.h"
#include "material/slab/normalslab.h"
#include "material/stair/staircase.h"
#include "object/face.h"
#include "object/partstable.h"
#include "object/solid.h"

IMPLEMENT_DYNAMIC(SExcavationVolumeData, SReportData)
IMPLEMENT_DYNAMIC(SBackFillVolumeData, SReportData)
IMPLEMENT_DYNAMIC(SHeapFillVolumeData, SReportData)
IMPLEMENT_DYNAMIC(SSheathingSpaceData, SReportData)
IMPLEMENT_DYNAMIC(SRubbleData, SReportData)
IMPLEMENT_DYNAMIC(SBrokenStoneData, SReportData)
IMPLEMENT_DYNAMIC(SLevelingConcreteData, SReportData)
IMPLEMENT_DYNAMIC(SUnderSlabData, SReportData)
IMPLEMENT_DYNAMIC(SGirderBottomSpaceData, SReportData)

namespace {

constexpr int32_t kOldVersion = 10;
// From this older record version on, excavation records carry a parts
// code; before it they carried an older base parts code.
constexpr int32_t kOldExcavationVersion = 11;

// The record's own values in their stored order.
template <class... T>
void Values(CArchive& ar, T&... values) {
    if (ar.IsStoring())
        (ar << ... << values);
    else
        (ar >> ... >> values);
}

// The current layout: the base, then the values.
template <class... T>
void Current(SReportData& r, CArchive& ar, int version, T&... values) {
    r.SReportData::Serialize(ar, version);
    Values(ar, values...);
}

// The older layout: the base in its older form, a record version, then the
// values. Returns the record version written or read.
template <class... T>
int32_t Old(SReportData& r, CArchive& ar, int32_t version, T&... values) {
    r.SReportData::SerializeOld(ar);
    if (ar.IsStoring())
        ar << version;
    else
        ar >> version;
    Values(ar, values...);
    return version;
}

// The earthwork part index of a parts code, or of a base parts code of the
// older numbering.
BYTE PartOfParts(BYTE parts) { return static_cast<BYTE>(SUnderConcreteList::fromParts(parts)); }
BYTE PartOfOldBaseParts(BYTE code) {
    return static_cast<BYTE>(SUnderConcreteList::fromBaseParts(SBaseParts::From(code, 1)));
}

double VolumeOf(const SObject* solid) { return solid ? solid->GetVolume() : 0.0; }

// Calls f with each face of the solid, in the solid's order.
template <class F>
void ForEachFace(const SObject* solid, F f) {
    if (!solid) return;
    for (INT_PTR i = 0; i < solid->m_faces.GetSize(); ++i) f(solid->m_faces[i]);
}

bool TouchesNothing(const SFace& face) { return face.m_contact == 0; }

// Bottom faces touching no other part.
double FreeBottomSpace(const SObject* solid) {
    double space = 0.0;
    ForEachFace(solid, [&](const SFace& f) {
        if (TouchesNothing(f) && f.m_type == kFaceBottom) space += f.GetSpace();
    });
    return space;
}

// The layer options of an element that has them: leveling concrete,
// vapour-proof sheet, insulation.
struct Layers {
    bool leveling = false, sheet = false, insulation = false;
};

template <class E>
bool LayersOf(const SMaterial* element, Layers& out) {
    const E* e = dynamic_cast<const E*>(element);
    if (!e) return false;
    out = {e->IsLevelingConcrete(), e->IsVapourproof(), e->IsInsulation()};
    return true;
}

DWORD UnderSlabFlags(const SMaterial* element) {
    Layers l;
    if (!LayersOf<SNormalSlab>(element, l) && !LayersOf<SStep>(element, l) && !LayersOf<SStaircase>(element, l) &&
        !LayersOf<SOthers>(element, l))
        return 0;
    DWORD flags = 0;
    if (!l.leveling && (l.sheet || l.insulation)) flags |= SUnderSlabData::kCram;
    if (l.sheet) flags |= SUnderSlabData::kVapourproof;
    if (l.insulation) flags |= SUnderSlabData::kInsulation;
    return flags;
}

}  // namespace

// ---- element constructors ----------------------------------------------------

SEarthVolumeRecord::SEarthVolumeRecord(const SMaterial* element, const SObject* solid)
    : SReportData(element, solid), m_dVolume(VolumeOf(solid)) {
    m_nParts = static_cast<BYTE>(SUnderConcreteList::from(element));
}

SExcavationVolumeData::SExcavationVolumeData(const SMaterial* element, const SObject* solid)
    : SEarthVolumeRecord(element, solid) {}

SBackFillVolumeData::SBackFillVolumeData(const SMaterial* element, const SObject* solid)
    : SEarthVolumeRecord(element, solid) {}

SHeapFillVolumeData::SHeapFillVolumeData(const SMaterial* element, const SObject* solid)
    : SEarthVolumeRecord(element, solid) {}

SSheathingSpaceData::SSheathingSpaceData(const SMaterial* element)
    : SReportData(element, static_cast<const SObject*>(nullptr)) {
    m_nParts = static_cast<BYTE>(SUnderConcreteList::from(element));
    if (const SSite* site = dynamic_cast<const SSite*>(element)) m_dSpace = site->GetSheathingSpace();
}

SStoneLayerRecord::SStoneLayerRecord(const SMaterial* element, const SObject* solid)
    : SReportData(element, solid), m_dVolume(VolumeOf(solid)) {
    m_nParts = static_cast<BYTE>(SUnderConcreteList::from(element));
}

SRubbleData::SRubbleData(const SMaterial* element, const SObject* solid)
    : SStoneLayerRecord(element, solid) {
    ForEachFace(solid, [&](const SFace& f) {
        if (!TouchesNothing(f)) return;
        if (f.IsCalculate()) m_dSpace += f.GetSpace();
        if (f.m_type == kFaceBottom) m_dBottomSpace += f.GetSpace();
    });
}

SBrokenStoneData::SBrokenStoneData(const SMaterial* element, const SObject* solid)
    : SStoneLayerRecord(element, solid) {
    ForEachFace(solid, [&](const SFace& f) {
        if (!TouchesNothing(f)) return;
        if (f.m_type == kFaceBottom)
            m_dBottomSpace += f.GetSpace();
        else if (f.m_type == kFaceSide && f.IsCalculate())
            m_dSpace += f.GetSpace();
    });
}

SLevelingConcreteData::SLevelingConcreteData(const SMaterial* element, const SObject* solid)
    : SReportData(element, solid), m_dVolume(VolumeOf(solid)) {
    m_nParts = static_cast<BYTE>(SUnderConcreteList::from(element));
    ForEachFace(solid, [&](const SFace& f) {
        if (f.IsCalculate() && !f.IsSubtract() && f.m_type == kFaceSide) m_dSpace += f.GetSpace();
    });
}

SUnderSlabData::SUnderSlabData(const SMaterial* element, const SObject* solid)
    : SReportData(element, solid), m_dSpace(FreeBottomSpace(solid)), m_dwFlags(UnderSlabFlags(element)) {
    m_nParts = static_cast<BYTE>(SUnderConcreteList::fromBaseParts(element->GetBaseParts()));
}

SGirderBottomSpaceData::SGirderBottomSpaceData(const SMaterial* element, const SObject* solid)
    : SReportData(element, solid), m_dSpace(FreeBottomSpace(solid)) {
    m_nParts = static_cast<BYTE>(SUnderConcreteList::from(element));
}

double SUnderSlabData::GetSpace(int kind) const {
    if (kind < 0 || kind > 2) return 0.0;
    return (m_dwFlags & (1u << kind)) ? m_dSpace : 0.0;
}

// ---- stored layouts ------------------------------------------------------------

void SExcavationVolumeData::Serialize(CArchive& ar, int version) { Current(*this, ar, version, m_dVolume); }
void SBackFillVolumeData::Serialize(CArchive& ar, int version) { Current(*this, ar, version, m_dVolume); }
void SHeapFillVolumeData::Serialize(CArchive& ar, int version) { Current(*this, ar, version, m_dVolume); }
void SSheathingSpaceData::Serialize(CArchive& ar, int version) { Current(*this, ar, version, m_dSpace); }
void SRubbleData::Serialize(CArchive& ar, int version) {
    Current(*this, ar, version, m_dSpace, m_dVolume, m_dBottomSpace);
}
void SBrokenStoneData::Serialize(CArchive& ar, int version) {
    Current(*this, ar, version, m_dSpace, m_dVolume, m_dBottomSpace);
}
void SLevelingConcreteData::Serialize(CArchive& ar, int version) {
    Current(*this, ar, version, m_dSpace, m_dVolume);
}
void SUnderSlabData::Serialize(CArchive& ar, int version) { Current(*this, ar, version, m_dSpace, m_dwFlags); }
void SGirderBottomSpaceData::Serialize(CArchive& ar, int version) { Current(*this, ar, version, m_dSpace); }

void SExcavationVolumeData::SerializeOld(CArchive& ar) {
    const int32_t version = Old(*this, ar, kOldExcavationVersion, m_dVolume);
    if (ar.IsLoading())
        m_nParts = version >= kOldExcavationVersion ? PartOfParts(m_nParts) : PartOfOldBaseParts(m_nParts);
}

void SBackFillVolumeData::SerializeOld(CArchive& ar) {
    Old(*this, ar, kOldVersion, m_dVolume);
    if (ar.IsLoading()) m_nParts = PartOfParts(m_nParts);
}

void SSheathingSpaceData::SerializeOld(CArchive& ar) {
    Old(*this, ar, kOldVersion, m_dSpace);
    if (ar.IsLoading()) m_nParts = PartOfOldBaseParts(m_nParts);
}

void SBrokenStoneData::SerializeOld(CArchive& ar) {
    Old(*this, ar, kOldVersion, m_dSpace, m_dVolume, m_dBottomSpace);
    if (ar.IsLoading()) m_nParts = PartOfOldBaseParts(m_nParts);
}

void SLevelingConcreteData::SerializeOld(CArchive& ar) {
    Old(*this, ar, kOldVersion, m_dSpace, m_dVolume);
    if (ar.IsLoading()) m_nParts = PartOfOldBaseParts(m_nParts);
}

// These three kept the parts byte as the older base layout gives it.
void SRubbleData::SerializeOld(CArchive& ar) { Old(*this, ar, kOldVersion, m_dSpace, m_dVolume, m_dBottomSpace); }
void SUnderSlabData::SerializeOld(CArchive& ar) { Old(*this, ar, kOldVersion, m_dSpace, m_dwFlags); }
void SGirderBottomSpaceData::SerializeOld(CArchive& ar) { Old(*this, ar, kOldVersion, m_dSpace); }
