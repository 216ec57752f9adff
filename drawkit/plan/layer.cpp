#include "drawkit/plan/layer.h"

#include "drawkit/plan/document.h"

IMPLEMENT_SERIAL(SPlanLayer, SPlanObjects, kPlanSchema)
IMPLEMENT_DYNAMIC(SPlanGroupList, SPlanLayer)

namespace {
bool NearZero(double v) { return v >= -0.0001 && v <= 0.0001; }
}  // namespace

// ---- SPlanLayer -----------------------------------------------------------------

SPlanLayer::SPlanLayer() : SPlanObjects(kPlanNoID, SPlanColor::White) {}

SPlanLayer::SPlanLayer(DWORD lineTypeID, SPlanColor) : SPlanObjects(lineTypeID, SPlanColor::White) {}

SPlanLayer::SPlanLayer(const CString& name, DWORD lineTypeID, SPlanColor color)
    : SPlanObjects(lineTypeID, color == SPlanColor::ByParent ? SPlanColor(SPlanColor::White) : color),
      m_strName(PlanKeptText(name)) {}

SPlanLayer::SPlanLayer(const SPlanLayer& other) : SPlanObjects(other) { CopyLayerFields(other); }

void SPlanLayer::CopyLayerFields(const SPlanLayer& other) {
    m_strName = other.m_strName;
    m_dScale = other.m_dScale;
    m_nDefaultType = other.m_nDefaultType;
    m_nFlags = other.m_nFlags;
}

void SPlanLayer::Copy(const SPlanObject* other) {
    const SPlanLayer* layer = dynamic_cast<const SPlanLayer*>(other);
    if (!layer || layer == this) return;
    CopyLayerFields(*layer);
    SPlanObjects::Copy(other);
}

SPlanObject& SPlanLayer::operator=(const SPlanObject& other) {
    const SPlanLayer* layer = dynamic_cast<const SPlanLayer*>(&other);
    if (layer == this) return *this;
    if (layer) CopyLayerFields(*layer);
    return SPlanObjects::operator=(other);
}

void SPlanLayer::SerializeLayer(CArchive& ar) {
    SerializeContainer(ar);
    if (ar.IsStoring()) {
        ar << int32_t(12) << PlanTextToStore(m_strName) << m_dScale << int32_t(m_nDefaultType) << int32_t(m_nFlags);
        return;
    }
    int32_t version = 0;
    CStringA name;
    ar >> version >> name >> m_dScale;
    m_strName = PlanTextFromStore(name);
    if (version >= 12) ar >> m_nDefaultType;
    if (version >= 11) ar >> m_nFlags;
}

void SPlanLayer::Serialize(CArchive& ar) { SerializeLayer(ar); }

bool SPlanLayer::SetColor(SPlanColor c) {
    if (c == SPlanColor::ByLayer) return false;
    m_Color = c;
    return true;
}

double SPlanLayer::GetScale() const {
    if (!NearZero(m_dScale)) return m_dScale;
    return SPlanObjects::GetScale();
}

bool SPlanLayer::SetName(const CString& name) {
    if (name.IsEmpty()) return false;
    m_strName = PlanKeptText(name);
    return true;
}

bool SPlanLayer::SetScale(double scale) {
    if (scale != 0.0 && !(scale >= 0.0001 && scale <= 100.0)) return false;
    m_dScale = scale;
    return true;
}

void SPlanLayer::SetShow(bool b) {
    if (b)
        m_nFlags |= kShow;
    else
        m_nFlags &= ~(kShow | kSelect);
}

void SPlanLayer::SetSelect(bool b) {
    if (b)
        m_nFlags |= kShow | kSelect;
    else
        m_nFlags &= ~kSelect;
}

void SPlanLayer::SetPrint(bool b) {
    if (b)
        m_nFlags |= kPrint;
    else
        m_nFlags &= ~kPrint;
}

void SPlanLayer::SetShowKeyplan(bool b) {
    if (b)
        m_nFlags |= kShowKeyplan;
    else
        m_nFlags &= ~kShowKeyplan;
}

// ---- SPlanGroupList -------------------------------------------------------------

DWORD SPlanGroupList::GetShowLineTypeID() const {
    const SDrawkit* doc = GetDrawkit();
    if (!doc) return kPlanNoID;
    const SPlanObject* first = doc->GetLineType(kPlanNoID);
    return first ? first->GetObjectID() : kPlanNoID;
}

// ---- kivPlanStockLayer ----------------------------------------------------------

kivPlanStockLayer& kivPlanStockLayer::operator=(const SPlanLayer* layer) {
    if (!layer) return *this;
    name = layer->GetName();
    defaultType = layer->GetDefaultType();
    flags = layer->GetFlags();
    lineTypeID = layer->GetLineTypeID();
    color = layer->GetColor();
    scale = layer->GetOwnScale();
    return *this;
}

bool kivPlanStockLayer::operator==(const kivPlanStockLayer& o) const {
    return name == o.name && defaultType == o.defaultType && flags == o.flags && lineTypeID == o.lineTypeID &&
           color == o.color && scale == o.scale;
}
