// Straight dimensions to and from DXF DIMENSION entities, taken apart into
// simpler objects, and clipped to a rectangle.
#include <cmath>
#include <utility>

#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimension.h"
#include "drawkit/dxf/dxfdimstyle.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxfsection.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/dxftext.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/dxf_convert.h"
#include "drawkit/plan/layer.h"
#include "drawkit/plan/linetype.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/strdim.h"
#include "drawkit/plan/text.h"
#include "morv/numbers.h"
#include "object/intersect.h"

namespace {

double Dot(const GPoint2d& a, const GPoint2d& b) { return a.x * b.x + a.y * b.y; }

bool Differs(const GPoint2d& a, const GPoint2d& b) {
    return std::fabs(a.x - b.x) > 0.0001 || std::fabs(a.y - b.y) > 0.0001;
}

GPoint3d At(const GPoint2d& p) { return GPoint3d(p.x, p.y, 0.0); }

}  // namespace

SPlanStrDim* SPlanStrDim::NewPiece() const {
    auto* piece = new SPlanStrDim(m_nLineTypeID, m_Color);
    piece->m_pParent = m_pParent;
    return piece;
}

// ---- DXF -----------------------------------------------------------------------

void SPlanStrDim::MakeDxfData(SDxfObjects* objects) {
    const int n = GetSize();
    if (!objects || n < 2) return;
    SDxfData* data = objects->GetDxfData();
    SDxfSection* blocks = data ? data->GetSection(2) : nullptr;
    if (!blocks) return;
    const double s = GetLayerScale();
    SDxfColor color = m_Color.ToDxfColor();
    double sigma = 1.0;
    double k = 1.0;
    // Inside a group (a container below the layer) coordinates keep the
    // group's own scale; on a layer they go to the drawing's scale.
    const bool inGroup = m_pParent && m_pParent != GetLayer();
    if (!inGroup) {
        sigma = data->GetScale();
        k = s / sigma;
        if (static_cast<int>(color) == 0) color = SDxfColor(SDxfColor::ByLayer);
    } else {
        sigma = m_pParent->GetScale();
        const double baseScale = GetParentBase().scale;
        k = baseScale != 0.0 ? 1.0 / baseScale : 1.0;
    }
    if (!(sigma != 0.0) || !std::isfinite(k)) return;
    const CString layerName = PlanDxfLayerName(*this);
    const CString lineTypeName = PlanDxfLineTypeName(*this, m_nLineTypeID);

    const Line line = GetModelLine();
    const SRadian theta = GetAngle();
    const double arrow = 0.6 / sigma;
    const GPoints2d p = GetGlobalPoints();
    const auto foot = [&line](const GPoint2d& q) { return line.a + line.d * Dot(q - line.a, line.d); };
    const int count = IsShowTotal() ? n : n - 1;
    for (int j = 0; j < count; ++j) {
        const bool total = j == n - 1;
        const GPoint2d p1 = total ? p[0] : p[j];
        const GPoint2d p2 = total ? p[n - 1] : p[j + 1];
        const GPoint2d shift = line.r * (m_dTotalOffset / s);
        const GPoint2d f1 = total ? line.a - shift : foot(p1);
        const GPoint2d f2 = total ? line.b - shift : foot(p2);
        const auto gap = [&line](const GPoint2d& from, const GPoint2d& to) {
            if (!Differs(from, to)) return GPoint2d();
            return Dot(to - from, line.r) > 0.0 ? line.r : line.r * -1.0;
        };
        const GPoint2d e1 = gap(p1, f1), e2 = gap(p2, f2);
        const GPoint2d offset = m_TextOffsets[j];
        const GPoint2d t = (f1 + f2) / 2.0 + line.d * (offset.x / s) + line.r * ((offset.y - m_dTextHeight * 0.5) / s);
        CString name;
        name.Format(u"*D%d", data->GetNewDimIndex());

        auto* block = new SDxfBlock(name.GetString(), GPoint3d(0, 0, 0), SDxfBlock::kAnonymous, u"0", u"BYBLOCK",
                                    SDxfColor(0));
        blocks->Add(block);
        block->Add(new SDxfInsert(u"_ORIGIN", At(f1 * k), theta + 180.0, arrow, u"0", u"BYBLOCK", SDxfColor(0)));
        block->Add(new SDxfInsert(u"_ORIGIN", At(f2 * k), theta, arrow, u"0", u"BYBLOCK", SDxfColor(0)));
        block->Add(new SDxfLine((p1 + e1 / sigma) * k, f1 * k, u"0", u"BYBLOCK", SDxfColor(0)));
        block->Add(new SDxfLine((p2 + e2 / sigma) * k, f2 * k, u"0", u"BYBLOCK", SDxfColor(0)));
        block->Add(new SDxfLine(f1 * k, f2 * k, u"0", u"BYBLOCK", SDxfColor(0)));
        auto* text = new SDxfText(u"", At(t * k), 0x201, u"0", u"", SDxfColor(0));
        text->SetText(GetConvertText(j));
        text->SetAngle(theta);
        text->SetHeight(m_dTextHeight / sigma);
        text->SetRatio(m_dWidthFactor);
        block->Add(text);

        auto* dim = new SDxfDimension(At(p1 * k), At(p2 * k), At(f2 * k), theta, At(t * k), layerName.GetString(),
                                      lineTypeName.GetString(), color);
        dim->SetBlock(name.GetString());
        SetDxfTexts(*dim, j, u"[D]", sigma, s);
        objects->Add(dim);
    }
}

bool SPlanStrDim::MakeDrawkit(const SDxfObject* object) {
    const auto* dim = dynamic_cast<const SDxfDimension*>(object);
    if (!dim) return false;
    const SDxfData* data = dim->GetDxfData();
    const SDxfDimStyle* style = data ? data->GetDimStyle(dim->GetDimStyle().GetString()) : nullptr;
    if (!style) return false;
    const double s = GetLayerScale();

    SetSize(2);
    TakeDxfSettings(*dim, *style, u"[D]", s);

    const SRadian theta = dim->GetAngle();
    const double a = theta.GetRadian();
    GPoint2d u(std::cos(a), std::sin(a));
    GPoint2d v(-u.y, u.x);
    const auto plan = [](const GPoint3d& p) { return GPoint2d(p.x, p.y); };
    GPoint2d q1 = plan(dim->GetStart()), q2 = plan(dim->GetEnd());
    GPoint2d lineAt = plan(dim->GetPass()), textAt = plan(dim->GetTextPos());
    if (!dynamic_cast<const SDxfBlock*>(dim->GetParent())) {
        const SRect2d& limits = data->GetLimits();
        const GPoint2d low(limits.left, limits.top);
        q1 -= low;
        q2 -= low;
        lineAt -= low;
        textAt -= low;
    }
    if (theta > 90.0 && theta <= 270.0) {  // texts never read upside down
        std::swap(q1, q2);
        u = u * -1.0;
        v = v * -1.0;
    }
    if (Dot(q2 - q1, u) < 0.0) std::swap(q1, q2);
    const GPoint2d f1 = q1 + v * Dot(lineAt - q1, v);
    const GPoint2d f2 = q2 + v * Dot(lineAt - q2, v);
    m_Points[0] = LPoint2d(q1.x, q1.y, static_cast<int>(kPlanNoID));
    m_Points[1] = LPoint2d(q2.x, q2.y, static_cast<int>(kPlanNoID));
    m_Start = LPoint2d(f1.x, f1.y, static_cast<int>(kPlanNoID));
    m_End = LPoint2d(f2.x, f2.y, static_cast<int>(kPlanNoID));

    SetPoint(kDimTextHandle, textAt);
    FitDxfTextOffset(*style, s);
    return true;
}

// ---- taking apart and clipping ---------------------------------------------------

SPArray<SPlanObject> SPlanStrDim::TakeObjectApart() {
    SPArray<SPlanObject> out;
    const int n = GetSize();
    if (n < 2) return out;
    const double s = GetLayerScale();
    const Line line = GetModelLine();
    const GPoints2d p = GetGlobalPoints();
    const auto add = [this, &out](SPlanObject* object) {
        if (m_pParent) m_pParent->Add(object);
        out.Add(object);
    };

    if (IsShowTotal()) {
        SPlanDimension* copy = CopyInParent();  // a fresh ID from the parent: no two objects share one
        copy->SetShowTotal(false);
        copy->SetFocusPointID(kDimLineEnd);
        add(copy);

        SPlanStrDim* total = NewPiece();
        total->SetSize(2);
        CopyPieceSettings(*total);
        const GPoint2d shift = line.r * (m_dTotalOffset / s);
        total->StoreStart(line.a - shift);
        total->StoreEnd(line.b - shift);
        total->m_Points[0] = m_Points[0];
        total->m_Points[1] = m_Points[n - 1];
        total->m_Texts[0] = m_Texts[n - 1];
        total->m_TextOffsets[0] = m_TextOffsets[n - 1];
        total->m_nFocusPointID = kDimLineEnd;
        add(total);
        return out;
    }

    if (n >= 3) {
        const auto along = [&](int m) { return m == 0 ? 0.0 : Dot(p[m] - line.a, line.d); };
        for (int i = 1; i < n; ++i) {
            SPlanStrDim* piece = NewPiece();
            piece->SetSize(2);
            CopyPieceSettings(*piece);
            piece->StoreStart(line.a + line.d * along(i - 1));
            piece->StoreEnd(line.a + line.d * along(i));
            piece->m_Points[0] = m_Points[i - 1];
            piece->m_Points[1] = m_Points[i];
            piece->m_Texts[0] = m_Texts[i - 1];
            piece->m_TextOffsets[0] = m_TextOffsets[i - 1];
            piece->m_nFocusPointID = 0;
            add(piece);
        }
        return out;
    }

    add(new SPlanLine(line.a, line.b, m_nLineTypeID, m_Color));
    for (const auto& [point, end] : {std::pair{p[0], line.a}, std::pair{p[1], line.b}}) {
        if (!Differs(point, end)) continue;
        const double len = point.GetLength(end);
        add(new SPlanLine(end, point + (end - point) / len * (1.0 / s), m_nLineTypeID, m_Color));
    }
    const GPoint2d offset = m_TextOffsets[0];
    const GPoint2d at = (line.a + line.b) / 2.0 + line.d * (offset.x / s) + line.r * (offset.y / s);
    auto* text = new SPlanText(CString(FormatFloatW(line.length, 2, true, false)), at, m_dTextHeight, 4, GetAngle(),
                               m_nLineTypeID, m_Color);
    add(text);
    add(new SPlanCircle(line.a, 0.3 / s, m_nLineTypeID, m_Color));
    add(new SPlanCircle(line.b, 0.3 / s, m_nLineTypeID, m_Color));
    return out;
}

bool SPlanStrDim::Clipping(SRectangle rect, SPArray<SPlanObject>& out) {
    const int n = GetSize();
    if (n < 2) return false;
    rect /= GetLayerScale();
    const GPoint2d corners[4] = {rect[0], rect[1], rect[3], rect[2]};
    const Line line = GetModelLine();
    const GPoints2d p = GetGlobalPoints();
    GPoints2d feet, clipped;
    SArray<BYTE> inside;
    for (int i = 0; i < n; ++i) {
        const GPoint2d f = line.a + line.d * Dot(p[i] - line.a, line.d);
        const bool in = rect.PtInRect(f);
        feet.Add(f);
        inside.Add(in ? 1 : 0);
        if (!in) {
            clipped.Add(f);
        } else if (rect.PtInRect(p[i])) {
            clipped.Add(p[i]);
        } else {  // the extension line ends at the border
            double t = Dot(p[i] - f, line.l);
            for (int e = 0; e < 4; ++e) {
                GPoint2d x;
                if (!CrossTwoLines(x, corners[e], corners[(e + 1) % 4], f, p[i])) continue;
                const double u = Dot(x - f, line.l);
                if (t > 0.0 ? (u > 0.0 && u <= t) : (u < 0.0 && t <= u)) t = u;
            }
            clipped.Add(f + line.l * t);
        }
    }
    return AppendClipped(inside, clipped, out, [&](int first, int last) {
        SPlanStrDim* piece = NewPiece();
        piece->SetSize(last - first + 1);
        piece->StoreStart(feet[first]);
        piece->StoreEnd(feet[last]);
        return piece;
    });
}
