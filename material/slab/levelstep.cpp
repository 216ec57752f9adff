// The level step: data, options, cross-section limits, record, creation and
// the fixed answers of the element interface.
#include "material/slab/levelstep.h"

#include <cmath>

#include "material/element/materials.h"
#include "material/kit/axisedit.h"
#include "material/lists/list.h"

IMPLEMENT_SERIAL(SStep, SMaterial, VERSIONABLE_SCHEMA | 10)

namespace {
struct StepClass {
    StepClass() { SMaterials::RegisterMadeClass(10, -1, RUNTIME_CLASS(SStep)); }
};
const StepClass s_class;

constexpr double kMaxSize = 10000.0;
bool InSize(double v) { return v > 0.0 && v <= kMaxSize; }

int FloorType(const SMaterial& m) {
    const SList* list = m.List();
    return list ? list->m_Floor.GetType(m.m_dwFloorID) : 0;
}
}  // namespace

SStep::SStep() {
    m_pObject = new SObject;
    m_pExcavation = new SObject;
    m_pLevelingConcrete = new SObject;
    m_pBrokenStone = new SObject;
    m_nParts = 3;
    m_dwFlag |= kBrokenStone | kLevelingConcrete;
    m_Frame.SetType(kCircleSpiral);
    m_Frame.SetLoop(false);
}

SStep::~SStep() {
    delete m_pObject;
    m_pObject = nullptr;
    delete m_pExcavation;
    delete m_pLevelingConcrete;
    delete m_pBrokenStone;
}

SMaterial& SStep::operator=(const SMaterial& o) {
    if (const auto* s = dynamic_cast<const SStep*>(&o); s && s != this) {
        m_Frame = s->m_Frame;
        m_dWidth = s->m_dWidth;
        m_dHeight = s->m_dHeight;
        m_dThicknessTop = s->m_dThicknessTop;
        m_dThicknessBottom = s->m_dThicknessBottom;
        m_Slope = s->m_Slope;
    }
    SMaterial::operator=(o);
    return *this;
}

// ---- record ----

void SStep::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        m_Frame.Serialize(ar, 0);
        ar << m_dWidth << m_dHeight << m_dThicknessTop << m_dThicknessBottom << m_Slope.GetRadian();
        return;
    }
    int32_t version = 0;
    ar >> version;
    LFrame3d frame;
    if (version < 11)
        frame.SerializeOld(ar, 1);
    else
        frame.Serialize(ar, 0);
    double width = 0.0, height = 0.0, top = 0.0, bottom = 0.0, slope = 0.0;
    ar >> width >> height >> top >> bottom >> slope;
    m_Frame = frame;
    m_dWidth = width;
    m_dHeight = height;
    m_dThicknessTop = top;
    m_dThicknessBottom = bottom;
    m_Slope.SetRadian(slope);
}

// ---- options ----

void SStep::SetOption(DWORD bit, bool b, bool current, bool refile) {
    if (current == b) return;
    SMaterial* self = this;
    const DWORD changed = b ? (m_dwFlag | bit) : (m_dwFlag & ~bit);
    m_dwFlag = changed;
    if (refile && m_pMaterials) m_pMaterials->UpdateObjectList(self);
    SetUpdate(true);
}

void SStep::SetEarthWork(bool b) { SetOption(kEarthWork, b, (m_dwFlag & kEarthWork) != 0, true); }
void SStep::SetExcavateExtra(bool b) { SetOption(kExtraExcavation, b, (m_dwFlag & kExtraExcavation) != 0, false); }
void SStep::SetExcavateSlope(bool b) { SetOption(kSlopeExcavation, b, (m_dwFlag & kSlopeExcavation) != 0, false); }
void SStep::SetBrokenStone(bool b) { SetOption(kBrokenStone, b, (m_dwFlag & kBrokenStone) != 0, true); }
void SStep::SetLevelingConcrete(bool b) { SetOption(kLevelingConcrete, b, IsLevelingConcrete(), true); }
void SStep::SetInsulation(bool b) { SetOption(kInsulation, b, IsInsulation(), false); }
void SStep::SetVapourproof(bool b) { SetOption(kVapourproof, b, IsVapourproof(), false); }

// ---- cross-section ----

bool SStep::SetSpecify(double width, double height, double top, double bottom, const SRadian& slope) {
    if (!InSize(width) || !InSize(height) || !InSize(top) || !InSize(bottom)) return false;
    if (!(slope >= 5.0 && slope <= 90.0)) return false;
    if (!(top < height + bottom)) return false;
    if (width == m_dWidth && height == m_dHeight && top == m_dThicknessTop && bottom == m_dThicknessBottom &&
        slope == m_Slope)
        return true;
    m_dWidth = width;
    m_dHeight = height;
    m_dThicknessTop = top;
    m_dThicknessBottom = bottom;
    m_Slope = slope;
    SetUpdate(true);
    return true;
}

// ---- creation ----

DWORD SStep::New(const GPoint3d& p) {
    const GBase base = GetBase();
    const SRadian a = GetAngle();  // the element's angle with the base's
    m_Frame.SetAngle(a, p, base);
    m_Frame.Add(p, base, 1);
    const double r = a.GetRadian();
    m_Frame.Add(GPoint3d(p.x + 6000.0 * std::cos(r), p.y + 6000.0 * std::sin(r), p.z), base, 1);
    SetLid(false);
    SetBottom(FloorType(*this) != 2);
    SetSide(true);
    SetConcrete(true);
    m_dwFixPointID = MakePointID(2);
    return MakePointID(2);
}

bool SStep::NewDirect(const GFrame3d& line, double height, double width, double thickness) {
    const int n = line.GetSize();
    if (n == 0) return false;
    if (n == 1 && !(line.IsLoop() && line.IsCircle(0))) return false;
    if (n == 2 && line.IsLoop() && !line.IsCircle(0) && !line.IsCircle(1)) return false;
    m_Frame.GlobalTo(line, GetBase());
    m_dWidth = width;
    m_dHeight = height;
    m_dThicknessTop = thickness;
    m_dThicknessBottom = thickness;
    m_Slope = SRadian(45.0);
    SetLid(false);
    SetSide(true);
    SetBottom(FloorType(*this) != 2);
    m_dwFixPointID = MakePointID(0);
    return true;
}

// ---- the element interface ----

bool SStep::IsMakeObject(int kind) const {
    if (kind == kBody) return true;
    if (kind < 1 || kind > 3 || FloorType(*this) == 0) return false;
    switch (kind) {
        case kExcavationSolid: return IsEarthWork();
        case kLevelingSolid: return IsLevelingConcrete();
        default: return IsBrokenStone();
    }
}

SObject* SStep::GetObjectW(int kind) {
    return const_cast<SObject*>(static_cast<const SStep*>(this)->GetObjectW(kind));
}

const SObject* SStep::GetObjectW(int kind) const {
    switch (kind) {
        case kBody: return m_pObject;
        case kExcavationSolid: return m_pExcavation;
        case kLevelingSolid: return m_pLevelingConcrete;
        case kBrokenStoneSolid: return m_pBrokenStone;
        default: return nullptr;
    }
}

double SStep::GetTopHeight() const { return kit::AxisLowestZ(m_Frame, GetBase()); }

bool SStep::SetTopHeight(double h) { return kit::AxisSetTopHeight(*this, m_Frame, h); }

bool SStep::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    return kit::AxisSetParent(*this, m_Frame, oldParent, newParent);
}

bool SStep::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    SetUpdate(true);
    return true;
}

bool SStep::SetAngle(const SRadian& angle, const GPoint3d& centre) {
    return kit::AxisSetAngle(*this, m_Frame, angle, centre);
}
