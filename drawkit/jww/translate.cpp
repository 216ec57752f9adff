#include "drawkit/jww/translate.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "drawkit/plan/document.h"
#include "drawkit/plan/formtype.h"
#include "drawkit/plan/group.h"
#include "drawkit/plan/layer.h"
#include "drawkit/plan/linetype.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/strdim.h"
#include "drawkit/plan/style.h"
#include "drawkit/plan/text.h"
#include "object/vector.h"

namespace {
constexpr DWORD kNone = kPlanNoID;
constexpr double kPi = 3.14159265358979323846;

CString Numbered(const char16_t* format, int n) {
    CString s;
    s.Format(format, n);
    return s;
}
}  // namespace

SJwwTranslator::SJwwTranslator(const SJwwData* data, SDrawkit* plan) : m_pData(data), m_pPlan(plan) {
    for (DWORD& id : m_lineTypeIDs) id = kNone;
    for (auto& group : m_layerIDs)
        for (DWORD& id : group) id = kNone;
}

SJwwTranslator::SJwwTranslator(const SJwwTranslator& outer, const SJwwBlock* block, SPlanObjects* group,
                               double scaleX, double scaleY)
    : m_pContainer(group), m_dScaleX(scaleX), m_dScaleY(scaleY), m_pData(outer.m_pData), m_pPlan(outer.m_pPlan),
      m_pOuter(&outer), m_pBlock(block), m_pBudget(outer.m_pBudget) {
    std::memcpy(m_lineTypeIDs, outer.m_lineTypeIDs, sizeof m_lineTypeIDs);
    std::memcpy(m_layerIDs, outer.m_layerIDs, sizeof m_layerIDs);
}

DWORD SJwwTranslator::LineTypeOf(BYTE penStyle) const {
    if (penStyle < 20) return m_lineTypeIDs[penStyle];
    if (penStyle >= 30 && penStyle < 63) return m_lineTypeIDs[20 + (penStyle - 30)];
    return kNone;
}

SPlanColor SJwwTranslator::ColorOf(WORD code) const {
    static const BYTE table[13] = {SPlanColor::ByParent, SPlanColor::Cyan,        SPlanColor::White,
                                   SPlanColor::Green,    SPlanColor::Yellow,      SPlanColor::Magenta,
                                   SPlanColor::Blue,     SPlanColor::DarkCyan,    SPlanColor::DarkMagenta,
                                   SPlanColor::Gray,     SPlanColor::LightGray,   SPlanColor::DarkMagenta,
                                   SPlanColor::DarkRed};
    if (code < 13) return SPlanColor(static_cast<int>(table[code]));
    if (code >= 100 && code <= 356) return SPlanColor(static_cast<DWORD>(m_pData->m_sxfPens[code - 100].m_nColor));
    return SPlanColor(SPlanColor::ByParent);
}

SPlanLineType* SJwwTranslator::MakeLineType(const SJwwLineStyle& style) {
    auto* type = new SPlanLineType();
    const double length = static_cast<double>(style.m_nPitch) * style.m_nBits * 0.0625;
    switch (style.m_nPattern) {
    case 0xF99FF99F:
    case 0xFFF99FFF:
        type->Setup(2, length);
        return type;
    case 0x99999999:
    case 0xC3C3C3C3:
        type->Setup(1, length);
        return type;
    case 0xF24FF24F:
    case 0xFFF24FFF:
        type->Setup(3, length);
        return type;
    case 0xFFFFFFFF:
        type->Setup(0, 0.0);
        return type;
    default:
        break;
    }
    type->SetType(4);
    // Runs of equal bits from bit 0: dashes positive, gaps negative. The bit
    // count is taken modulo 32 for each bit, so at most 32 distinct bits
    // repeat; longer counts only lengthen the runs.
    SArray<double> runs;
    const DWORD bits = style.m_nBits;
    DWORD i = 0;
    while (i < bits) {
        const bool on = (style.m_nPattern >> (i % 32)) & 1;
        DWORD n = 0;
        while (i < bits && (((style.m_nPattern >> (i % 32)) & 1) != 0) == on) {
            ++n;
            ++i;
            if (n == 32 && (style.m_nPattern == 0 || style.m_nPattern == 0xFFFFFFFF)) {
                // A constant pattern: one run of every remaining bit.
                n += bits - i;
                i = bits;
            }
        }
        runs.Add(on ? static_cast<double>(n) : -static_cast<double>(n));
        if (runs.GetSize() > 4096) break;
    }
    type->SetSize(static_cast<int>(runs.GetSize()));
    for (int k = 0; k < static_cast<int>(runs.GetSize()); ++k) (*type)[k] = runs[k];
    type->SetLength(length);
    return type;
}

GPoint2d SJwwTranslator::Transform(const SJwwObject* object, const GPoint2d& p) const {
    GPoint2d q(p.x - m_origin.x, p.y - m_origin.y);
    if (BlockScaling()) {
        q.x *= m_dScaleX;
        q.y *= m_dScaleY;
    } else if (const SJwwGroup* g = object->GetGroup()) {
        q.x *= g->m_dScale;
        q.y *= g->m_dScale;
    }
    return q;
}

bool SJwwTranslator::Attach(SPlanObject* plan, const SJwwObject* object) {
    SPlanObjects* container = m_pContainer;
    if (container->Add(plan) == kNone) {
        for (int i = container->GetSize() - 1; i >= 0; --i) {
            if ((*container)[i] == plan) {
                container->RemoveAt(i);  // deletes it
                return false;
            }
        }
        delete plan;
        return false;
    }
    DWORD lineType = LineTypeOf(object->m_nPenStyle);
    SPlanColor color = ColorOf(object->m_nPenColor);
    if (object->m_nPenStyle == 9) {
        lineType = m_lineTypeIDs[1];
        color = SPlanColor(SPlanColor::Gray);
    }
    if (lineType != container->GetLineTypeID()) plan->SetLineType(lineType);
    if (color != container->GetColor()) plan->SetColor(color);
    if (m_pBlock != nullptr) --*m_pBudget;
    return true;
}

void SJwwTranslator::ConvertLine(const SJwwLine* line) {
    if (std::fabs(line->m_start.x - line->m_end.x) <= 0.0001 && std::fabs(line->m_start.y - line->m_end.y) <= 0.0001)
        return;
    Attach(new SPlanLine(Transform(line, line->m_start), Transform(line, line->m_end), kNone, SPlanColor()), line);
}

void SJwwTranslator::ConvertArc(const SJwwArc* arc) {
    const bool circle = arc->m_nCircle != 0;
    if (!circle && std::fabs(arc->m_start.GetRadian() - arc->m_end.GetRadian()) < 0.0001) return;
    const GPoint2d c = Transform(arc, arc->m_center);
    double r = arc->m_dRadius, k = arc->m_dRatio;
    SRadian start = arc->m_start, end = arc->m_end;
    double axis = arc->m_dAxisAngle;
    if (BlockScaling()) {
        r *= std::fabs(m_dScaleX);
        k = std::fabs(m_dScaleY / m_dScaleX);
        if (m_dScaleX * m_dScaleY < 0) {
            const SRadian s0 = start;
            start = SRadian(180.0 - end.GetAngle());
            end = SRadian(180.0 - s0.GetAngle());
            axis = -axis;
        }
    } else if (const SJwwGroup* g = arc->GetGroup()) {
        if (!circle) {
            const double sr = start.GetRadian(), er = end.GetRadian();
            if (std::fabs(r * std::cos(sr) - r * std::cos(er)) <= 0.0001 &&
                std::fabs(r * std::sin(sr) - r * std::sin(er)) <= 0.0001)
                return;
        }
        r *= g->m_dScale;
    }
    SRadian rotation;
    rotation.SetRadian(axis);
    if (circle)
        Attach(new SPlanCircle(c, r, rotation, 1.0 / k, kNone, SPlanColor()), arc);
    else
        Attach(new SPlanArc(c, r, start, end, rotation, 1.0 / k, kNone, SPlanColor()), arc);
}

void SJwwTranslator::ConvertText(const SJwwText* text) {
    DWORD styleID = m_pPlan->GetStyleID(text->m_strFont.GetString());
    if (styleID == kNone) styleID = m_pPlan->AddStyle(new SPlanStyle(text->m_strFont, text->m_strFont, false));
    const GPoint2d a = Transform(text, text->m_start), b = Transform(text, text->m_end);
    double angle = text->m_dAngle;
    if (BlockScaling() && m_dScaleX * m_dScaleY < 0) angle = 180.0 - angle;
    auto* plan = new SPlanText(text->m_strText, GPoint2d((a.x + b.x) / 2, (a.y + b.y) / 2), text->m_dSizeY, 4,
                               SRadian(angle), kNone, SPlanColor());
    plan->SetStyleID(styleID);
    plan->SetWidthFactor(text->m_dSizeX / text->m_dSizeY);
    if (text->m_dSizeX != text->m_dSizeY) plan->SetColor(SPlanColor(SPlanColor::Red));
    Attach(plan, text);
}

void SJwwTranslator::ConvertDimension(const SJwwDimension* dim) {
    const DWORD styleID = m_pPlan->GetStyleID(dim->m_text.m_strFont.GetString());
    GPoint2d a = dim->m_line.m_start, b = dim->m_line.m_end;
    GPoint2d m1 = a, m2 = b;
    if (dim->m_nSxfMode != 0) {
        m1 = dim->m_lines[0].m_end;
        m2 = dim->m_lines[1].m_end;
    }
    const GPoint2d& ts = dim->m_text.m_start;
    const GPoint2d& te = dim->m_text.m_end;
    GPoint2d offset((ts.x + te.x) / 2 - (a.x + b.x) / 2, (ts.y + te.y) / 2 - (a.y + b.y) / 2);
    const GVector2d along(a, b);
    const GVector2d textDir(dim->m_text.GetAngle(), false);
    const double test = along.x * textDir.x + along.y * textDir.y;
    a = Transform(dim, a);
    b = Transform(dim, b);
    m1 = Transform(dim, m1);
    m2 = Transform(dim, m2);
    if (BlockScaling()) {
        offset.x *= m_dScaleX;
        offset.y *= m_dScaleY;
        if (m_dScaleX * m_dScaleY < 0) {
            std::swap(a, b);
            std::swap(m1, m2);
        }
    } else if (const SJwwGroup* g = dim->GetGroup()) {
        offset.x *= g->m_dScale;
        offset.y *= g->m_dScale;
    }
    const GPoint2d textPos((a.x + b.x) / 2 + offset.x, (a.y + b.y) / 2 + offset.y);
    SPlanStrDim* plan = test > 0 ? new SPlanStrDim(a, b, m1, m2, kNone, SPlanColor())
                                 : new SPlanStrDim(b, a, m2, m1, kNone, SPlanColor());
    plan->SetPoint(kDimTextHandle, textPos);
    plan->SetStyleID(styleID);
    plan->SetWidthFactor(dim->m_text.m_dSizeX / dim->m_text.m_dSizeY);
    Attach(plan, dim);
}

void SJwwTranslator::ConvertInsert(const SJwwInsert* insert) {
    const SJwwBlock* block = m_pData->GetBlock(insert->m_nNumber);
    if (block == nullptr) return;
    for (const SJwwTranslator* t = this; t != nullptr; t = t->m_pOuter)
        if (t->m_pBlock == block) return;  // a block inside itself
    if (*m_pBudget <= 0) return;
    auto* group = new SPlanGroup(block->m_strName, 0.0);
    const GPoint2d at = Transform(insert, insert->m_pos);
    double sx = insert->m_dScaleX, sy = insert->m_dScaleY;
    if (BlockScaling()) {
        sx *= m_dScaleX;
        sy *= m_dScaleY;
    } else if (const SJwwGroup* g = insert->GetGroup()) {
        sx *= g->m_dScale;
        sy *= g->m_dScale;
    }
    if (!Attach(group, insert)) return;
    SJwwTranslator inner(*this, block, group, sx, sy);
    for (INT_PTR i = 0; i < block->m_children.GetSize(); ++i) {
        if (*m_pBudget <= 0) break;
        if (block->m_children[i] != nullptr) inner.Convert(block->m_children[i]);
    }
    group->CalcRect();
    group->MoveBy(at);
    SRadian angle;
    angle.SetRadian(insert->m_dAngle);
    group->SetAngle(angle, at);
}

void SJwwTranslator::Convert(const SJwwObject* object) {
    if (object->IsKindOf(RUNTIME_CLASS(SJwwLine)))
        ConvertLine(static_cast<const SJwwLine*>(object));
    else if (object->IsKindOf(RUNTIME_CLASS(SJwwArc)))
        ConvertArc(static_cast<const SJwwArc*>(object));
    else if (object->IsKindOf(RUNTIME_CLASS(SJwwText)))
        ConvertText(static_cast<const SJwwText*>(object));
    else if (object->IsKindOf(RUNTIME_CLASS(SJwwDimension)))
        ConvertDimension(static_cast<const SJwwDimension*>(object));
    else if (object->IsKindOf(RUNTIME_CLASS(SJwwInsert)))
        ConvertInsert(static_cast<const SJwwInsert*>(object));
}

void SJwwTranslator::Translate() {
    const SJwwData& d = *m_pData;
    SArray<SRect2d> rects;
    if (d.GetLayoutRect(rects) != 0) m_origin = GPoint2d(rects[0].left, rects[0].top);
    m_pPlan->SetScale(1.0 / d.m_groups[0].m_dScale, false);
    for (int k = 1; k <= 8; ++k)
        m_pPlan->SetLineWidth(ColorOf(static_cast<WORD>(k)), d.m_pens[k].m_nPrintWidth * 25.4 / 600.0);
    m_pPlan->SetLineWidth(SPlanColor(SPlanColor::Gray), 0.0);

    static const int sizes[][2] = {{1681, 1188}, {2378, 1681}, {3363, 2378}, {4756, 3363},
                                   {10000, 10000}, {50000, 50000}, {100000, 100000}};
    SFormType& form = m_pPlan->GetFormType();
    if (d.m_nPaper <= 4) {
        form.SetFormSize(static_cast<int>(d.m_nPaper), 0);
    } else if (d.m_nPaper >= 8 && d.m_nPaper <= 14) {
        form.SetFormSize(CSize(sizes[d.m_nPaper - 8][0], sizes[d.m_nPaper - 8][1]));
    } else {
        form.SetFormSize(CSize(0, 0));
    }

    auto addType = [&](const SJwwLineStyle& style, const CString& name) {
        SPlanLineType* type = MakeLineType(style);
        type->SetName(name);
        return m_pPlan->AddLineType(type);
    };
    for (int i = 1; i <= 9; ++i) m_lineTypeIDs[i] = addType(d.m_lineStyles[i], Numbered(u"線種%d", i));
    for (int i = 10; i <= 13; ++i)
        m_lineTypeIDs[i + 6] = addType(d.m_lineStyles[i], Numbered(u"倍長線種%d", i + 6));
    for (int i = 0; i <= 32; ++i) m_lineTypeIDs[20 + i] = addType(d.m_sxfLineStyles[i], Numbered(u"SXF線種%d", i));

    for (int g = 0; g < 16; ++g) {
        const SJwwGroup& group = d.m_groups[g];
        for (int l = 0; l < 16; ++l) {
            const SJwwLayer& layer = group.m_layers[l];
            auto* plan = new SPlanLayer(kNone, SPlanColor());
            plan->SetScale(1.0 / group.m_dScale);
            plan->SetShow(group.m_nState >= 1 && layer.m_nState >= 1);
            plan->SetSelect(group.m_nState >= 2 && layer.m_nState >= 2);
            CString name = layer.m_strName;
            if (name.IsEmpty()) name.Format(u"%d-%d", g, l);
            plan->SetName(name);
            m_layerIDs[g][l] = m_pPlan->Add(plan);
            plan->SetLineType(m_lineTypeIDs[1]);
            plan->SetColor(SPlanColor(SPlanColor::White));
        }
    }

    for (INT_PTR i = 0; i < d.m_objects.GetSize(); ++i) {
        const SJwwObject* object = d.m_objects[i];
        if (object == nullptr || object->m_nGroup >= 16 || object->m_nLayer >= 16) continue;
        SPlanLayer* layer = m_pPlan->GetLayer(m_layerIDs[object->m_nGroup][object->m_nLayer]);
        if (layer == nullptr) continue;
        m_pContainer = layer;
        Convert(object);
    }
    m_pContainer = nullptr;
}

SDrawkit* TranslateJwwToPlan(SJwwData* data, void*) {
    auto* plan = new SDrawkit();
    SJwwTranslator translator(data, plan);
    translator.Translate();
    return plan;
}
