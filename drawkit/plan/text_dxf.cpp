// Texts from DXF TEXT entities.
#include <cmath>

#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/dxftext.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/text.h"

namespace {

// The anchor of a TEXT justification (vertical × 256 + horizontal); -1 for
// a justification without one.
int AnchorOfJustification(int base) {
    switch (base) {
        case 0x000: case 0x100: return 0;
        case 0x001: case 0x101: return 4;
        case 0x002: case 0x102: return 1;
        case 0x200: return 5;
        case 0x201: return 8;
        case 0x202: return 6;
        case 0x300: return 2;
        case 0x301: return 7;
        case 0x302: return 3;
        default: return -1;
    }
}

}  // namespace

bool SPlanText::MakeDrawkit(const SDxfObject* entity) {
    const SDxfText* text = dynamic_cast<const SDxfText*>(entity);
    if (!text) return false;
    const SDrawkit* doc = GetDrawkit();
    const double scale = GetLayerScale();
    const SDxfData* data = text->GetDxfData();
    const CString styleName = text->GetStyle();
    const SDxfStyle* dxfStyle = data ? data->GetStyle(styleName.GetString()) : nullptr;

    m_strText = text->GetConvertText();
    m_Color = SPlanColor(text->GetColor());
    m_Angle = text->GetAngle();
    m_nStyleID = doc ? doc->GetStyleID(styleName.GetString()) : kPlanNoID;
    if (std::fabs(text->GetHeight()) > 0.0001)
        m_dHeight = scale * text->GetHeight();
    else if (dxfStyle)
        m_dHeight = scale * dxfStyle->GetHeight();
    if (std::fabs(text->GetRatio()) > 0.0001)
        m_dWidth = text->GetRatio();
    else if (dxfStyle)
        m_dWidth = dxfStyle->GetRatio();
    const int anchor = AnchorOfJustification(text->GetBase());
    if (anchor >= 0) m_nAnchor = anchor;

    GPoint2d p(text->GetPosition().x, text->GetPosition().y);
    if (data && !dynamic_cast<const SDxfBlock*>(text->GetParent())) {
        const SRect2d& limits = data->GetLimits();
        p -= GPoint2d(limits.left, limits.top);
    }
    m_Position = LPoint2d(p.x, p.y, static_cast<int>(kPlanNoID));
    m_nFocusPointID = static_cast<DWORD>(m_nAnchor);
    return true;
}
