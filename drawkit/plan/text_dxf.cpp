// Texts to and from DXF: export as one MTEXT (with the two LINEs of a
// leader), import from TEXT and MTEXT entities.
#include <cmath>

#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfmtext.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/dxftext.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/dxf_convert.h"
#include "drawkit/plan/linetype.h"
#include "drawkit/plan/style.h"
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

// The anchor of an MTEXT attachment point (1 top left ... 9 bottom right),
// and back; -1 for an attachment without one.
int AnchorOfAttachment(int attachment) {
    static const int anchors[] = {2, 7, 3, 5, 8, 6, 0, 4, 1};
    return attachment >= 1 && attachment <= 9 ? anchors[attachment - 1] : -1;
}
int AttachmentOfAnchor(int anchor) {
    static const int attachments[] = {7, 9, 1, 3, 8, 4, 6, 2, 5};
    return anchor >= 0 && anchor <= 8 ? attachments[anchor] : 5;
}

}  // namespace

void SPlanText::MakeDxfData(SDxfObjects* objects) {
    if (!objects || m_strText.IsEmpty()) return;
    const SDxfData* data = objects->GetDxfData();
    const GBase base = GetParentBase();
    SDxfColor color = m_Color.ToDxfColor();
    // Inside a group (a block being written) coordinates keep the group's own
    // scale; on a layer they go to the drawing's scale.
    double k = 1.0, s = 1.0;
    const bool inGroup = m_pParent && m_pParent != GetLayer();
    if (inGroup) {
        k = base.scale != 0.0 ? 1.0 / base.scale : 1.0;
        s = m_pParent->GetScale();
    } else {
        s = data ? data->GetScale() : 1.0;
        k = s != 0.0 ? GetLayerScale() / s : GetLayerScale();
        if (static_cast<int>(color) == 0) color = SDxfColor(SDxfColor::ByLayer);
    }
    if (s == 0.0) s = 1.0;
    const CString lineType = PlanDxfLineTypeName(*this, m_nLineTypeID);
    const CString layerName = PlanDxfLayerName(*this);

    SArray<CString> lines;
    ConvertText(lines);
    CString joined;
    for (int i = 0; i < lines.GetSize(); ++i) {
        if (i) joined += u"\n";
        joined += lines[i];
    }
    const GPoint2d global = m_Position.ToGlobal(base);
    const GPoint2d at = global * k;
    auto* mtext = new SDxfMultiText(u"", GPoint3d(at.x, at.y, 0.0), AttachmentOfAnchor(m_nAnchor), layerName, u"",
                                    color);
    mtext->SetConvertText(joined);
    // A width factor of 0 stands for 1 (the height alone).
    if (m_dWidth > 0.0 && std::fabs(m_dWidth - 1.0) > 0.0001) mtext->SetWidthFactor(m_dWidth);
    mtext->SetWidth(0.0);
    mtext->SetHeight(m_dHeight / s);
    mtext->SetVector(GlobalAngle(base) + SRadian(90.0));
    objects->Add(mtext);

    if (!m_pArrow) return;
    // The leader: the block laid out at the exported height around the
    // global point, then scaled like the points.
    const GVector2d d = Direction(base);
    SRectangle block(GPoint2d(), GPoint2d(), d);
    if (const SPlanStyle* style = GetStyle()) {
        GPoints2d positions;
        SArray<SRectangle> rects;
        style->GetTextPosition(lines, m_dHeight / s, m_dWidth, global, d, m_nAnchor, positions, rects, block);
        block = SRectangle(block[0] * k, block[3] * k, d);
    }
    const GVector2d down(d, true);
    const GPoint2d p0 = block[0] + down * (0.4 / s);
    const GPoint2d p1 = block[1] + down * (0.4 / s);
    const GPoint2d arrow = m_pArrow->ToGlobal(base) * k;
    const GPoint2d toArrow = arrow - block[8];
    const GPoint2d nearEnd = toArrow.x * d.x + toArrow.y * d.y < 0.0 ? p0 : p1;
    objects->Add(new SDxfLine(arrow, nearEnd, layerName, lineType, color));
    objects->Add(new SDxfLine(p0, p1, layerName, lineType, color));
}

bool SPlanText::MakeDrawkit(const SDxfObject* entity) {
    const SDxfText* text = dynamic_cast<const SDxfText*>(entity);
    const SDxfMultiText* mtext = text ? nullptr : dynamic_cast<const SDxfMultiText*>(entity);
    if (!text && !mtext) return false;
    const SDrawkit* doc = GetDrawkit();
    const double scale = GetLayerScale();
    const SDxfData* data = entity->GetDxfData();
    const CString styleName = text ? text->GetStyle() : mtext->GetStyle();
    const SDxfStyle* dxfStyle = data ? data->GetStyle(styleName.GetString()) : nullptr;
    const double height = text ? text->GetHeight() : mtext->GetHeight();
    GPoint3d p3;
    int anchor = -1;

    if (text) {
        m_strText = PlanKeptText(text->GetConvertText());
        if (std::fabs(text->GetRatio()) > 0.0001)
            m_dWidth = text->GetRatio();
        else if (dxfStyle)
            m_dWidth = dxfStyle->GetRatio();
        // Mirrored text (backward or upside down) becomes text that is not
        // mirrored over the same place: the plan's texts never are.
        int base = 0;
        text->GetReadable(base, m_Angle);
        anchor = AnchorOfJustification(base);
        p3 = text->GetPosition();
    } else {
        // The multiline text's lines still carry the single-line codes (%%d,
        // %%%, ...): they are decoded too, so that the plan shows the characters.
        m_strText = PlanKeptText(SDxfText::ConvertText(mtext->ConvertText()));
        m_dWidth = mtext->GetWidthFactor();
        // A text written seen from below is taken as it reads from above.
        GVector3d v;
        int attachment = 0;
        mtext->GetReadable(v, attachment);
        m_Angle.Setup(v.y, -v.x, true);
        anchor = AnchorOfAttachment(attachment);
        p3 = mtext->GetPosition();
    }
    m_Color = SPlanColor(entity->GetColor());
    m_nStyleID = doc ? doc->GetStyleID(styleName.GetString()) : kPlanNoID;
    if (std::fabs(height) > 0.0001)
        m_dHeight = scale * height;
    else if (dxfStyle)
        m_dHeight = scale * dxfStyle->GetHeight();
    if (anchor >= 0) m_nAnchor = anchor;

    GPoint2d p(p3.x, p3.y);
    if (data && !dynamic_cast<const SDxfBlock*>(entity->GetParent())) {
        const SRect2d& limits = data->GetLimits();
        p -= GPoint2d(limits.left, limits.top);
    }
    m_Position = LPoint2d(p.x, p.y, static_cast<int>(kPlanNoID));
    m_nFocusPointID = static_cast<DWORD>(m_nAnchor);
    return true;
}
