// The DXF steps that the straight and the arc dimensions share.
#include <cmath>

#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimension.h"
#include "drawkit/dxf/dxfdimstyle.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/plan/dimension.h"
#include "drawkit/plan/dxf_convert.h"

void SPlanDimension::SetDxfTexts(SDxfDimension& dim, int j, const char16_t* placeholder, double textScale,
                                 double s) const {
    if (j < m_Texts.GetSize() && m_Texts[j] != GetDefaultText()) {
        CString over = m_Texts[j];
        over.Replace(placeholder, u"<>");
        dim.SetText(over);
    }
    dim.SetTextHeight(m_dTextHeight / textScale);
    if (std::fabs(s - textScale) > 0.0001) dim.SetDimRatio(textScale / s);
}

void SPlanDimension::TakeDxfSettings(const SDxfDimension& dim, const SDxfDimStyle& style,
                                     const char16_t* placeholder, double s) {
    const SDxfData* data = dim.GetDxfData();
    const SDxfStyle* textStyle = data ? data->GetStyle(style.GetTextStyle().GetString()) : nullptr;
    if (dim.GetDimRatio() != 0.0) m_dRatio = dim.GetDimRatio();
    const double h = dim.GetTextHeight() > 0.0001 ? dim.GetTextHeight() : style.GetTextHeight();
    const double k = dim.GetDimScale() > 0.0001 ? dim.GetDimScale() : style.GetDimScale();
    m_dTextHeight = h * k * s;
    if (textStyle) m_dWidthFactor = textStyle->GetRatio();
    if (!dim.GetText().IsEmpty() && m_Texts.GetSize() > 0) {
        CString text = dim.GetText();
        text.Replace(u"<>", placeholder);
        m_Texts[0] = PlanTextOfDxfName(text);
    }
    m_Color = SPlanColor(dim.GetColor());
    m_nLineTypeID = PlanLineTypeByDxfName(*this, dim.GetLineType(), m_nLineTypeID);
}

void SPlanDimension::FitDxfTextOffset(const SDxfDimStyle& style, double s) {
    if (m_TextOffsets.GetSize() == 0) return;
    const double scale = style.GetDimScale();
    const double g = s * style.GetGap() / (scale != 0.0 ? scale : 1.0);
    GPoint2d& offset = m_TextOffsets[0];
    switch (style.GetFitPos()) {
        case 0: case 1: case 2: case 3: offset.y = -g; break;
        case 4: offset.y -= g; break;
        case 5: offset.y += m_dTextHeight * 0.5; break;
        default: break;
    }
}
