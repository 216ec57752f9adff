#include "kivlist/ui/planview.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/project/objectsdata.h"
#include "kivlist/document/buildingdoc.h"
#include "kivlist/statement/quantitytext.h"
#include "material/view/view.h"
#include "object/solid.h"
#include "object/solids.h"
#include "platform/core/qstring_conv.h"
#include "platform/gfx/dc.h"

namespace {

// Solid groups of the plans: the bodies, and for earthwork its own groups.
constexpr int kBodyGroups[] = {CBuildingDoc::kBodies, CBuildingDoc::kOtherBodies};
constexpr int kEarthGroups[] = {CBuildingDoc::kExcavations,        CBuildingDoc::kBackFills,
                                CBuildingDoc::kHeapFills,          CBuildingDoc::kLevelingConcretes,
                                CBuildingDoc::kBrokenStones,       CBuildingDoc::kRubbles};

}  // namespace

CObjectView::CObjectView(CBuildingDoc* document, DWORD floorID, bool earthwork, QWidget* parent)
    : QWidget(parent), m_pDocument(document), m_dwFloorID(floorID), m_bEarthWork(earthwork)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMinimumSize(200, 150);
}

std::vector<SObject*> CObjectView::GetSolids() const
{
    std::vector<SObject*> out;
    SObjectsData* data = m_pDocument ? m_pDocument->GetObjectsData() : nullptr;
    if (!data)
        return out;
    auto take = [&](int group) {
        if (SObjects* solids = data->GetObjects(group))
            for (INT_PTR i = 0; i < solids->GetSize(); ++i)
                if (SObject* s = solids->GetAt(i); s && s->m_floorID == m_dwFloorID)
                    out.push_back(s);
    };
    for (int g : kBodyGroups)
        take(g);
    if (m_bEarthWork)
        for (int g : kEarthGroups)
            take(g);
    return out;
}

SView CObjectView::MakeView() const
{
    const std::vector<SObject*> solids = GetSolids();
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1, top = 0;
    bool first = true;
    for (const SObject* s : solids) {
        const SRect3d& b = s->m_bounds;
        if (first) {
            x1 = std::min(b.x1, b.x2), y1 = std::min(b.y1, b.y2), x2 = std::max(b.x1, b.x2), y2 = std::max(b.y1, b.y2);
            top = std::max(b.z1, b.z2);
            first = false;
        } else {
            x1 = std::min({x1, b.x1, b.x2}), y1 = std::min({y1, b.y1, b.y2});
            x2 = std::max({x2, b.x1, b.x2}), y2 = std::max({y2, b.y1, b.y2});
            top = std::max({top, b.z1, b.z2});
        }
    }
    const double w = std::max(x2 - x1, 1.0), h = std::max(y2 - y1, 1.0);
    const double scale = std::max(std::min((width() - 20) / w, (height() - 20) / h), 1e-6);
    // Looking down from above every solid of the floor, so that the view
    // plane lies over them.
    SView view(GPoint2d(width() / 2.0, height() / 2.0), GPoint3d((x1 + x2) / 2, (y1 + y2) / 2, top + 1.0), scale);
    view.SetVisible(1e9);
    // Every member of the floor is drawn, also where its top lies against
    // another one (a wall under a slab or a girder).
    view.SetVisibleAllFaces(true);
    return view;
}

void CObjectView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const SView view = MakeView();
    CDC dc;
    dc.AttachPainter(&painter, width(), height());
    for (SObject* s : GetSolids())
        view.Draw(&dc, *s, s == m_pSelected ? RGB(255, 0, 0) : RGB(0, 0, 0));
    dc.DetachPainter();
}

SObject* CObjectView::PickObject(const QPoint& point) const
{
    // The plan shows outlines one within another: the innermost outline
    // around the point wins (a wall under the slab, not the slab), the
    // earlier solid on a tie.
    const SView view = MakeView();
    const GPoint2d q(point.x(), point.y());
    SObject* best = nullptr;
    double bestArea = 0.0;
    for (SObject* s : GetSolids()) {
        GPoint3d hit;
        const int face = view.IsHitObject(q, *s, hit);
        if (face == static_cast<int>(SView::kNone))
            continue;
        const double area = std::fabs(s->m_faces[face].GetSpace() * (s->m_faces[face].m_normal * view.GetFront()));
        if (!best || area < bestArea) {
            best = s;
            bestArea = area;
        }
    }
    return best;
}

void CObjectView::SetSelected(SObject* solid)
{
    m_pSelected = solid;
    update();
}

void CObjectView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    SObject* solid = PickObject(e->position().toPoint());
    SetSelected(solid);
    if (solid && m_onPick)
        m_onPick(solid);
}

// ---- detail view ----

CObjectDetailView::CObjectDetailView(CBuildingDoc* document, QWidget* parent)
    : QTreeWidget(parent), m_pDocument(document)
{
    setColumnCount(2);
    setHeaderLabels({QString::fromUtf16(u"項目"), QString::fromUtf16(u"内容")});
    setRootIsDecorated(false);
    setColumnWidth(0, 160);
}

void CObjectDetailView::ShowObject(SObject* solid)
{
    clear();
    if (!solid)
        return;
    const SEstimationData* data = m_pDocument ? m_pDocument->GetEstimationData() : nullptr;
    auto row = [this](const char16_t* name, const CStringW& value) {
        auto* item = new QTreeWidgetItem(this);
        item->setText(0, QString::fromUtf16(name));
        item->setText(1, ToQString(value));
    };
    CStringW id;
    id.Format(u"%u", static_cast<unsigned>(solid->m_elementID));
    row(u"部材ID", id);
    if (data) {
        row(u"階", data->m_Floor.GetName(solid->m_floorID));
        row(u"スパン", m_pDocument->FindSpanName(solid->m_spanID));
        row(u"部位", solid->m_parts < 128 ? data->m_Parts[solid->m_parts] : CStringW());
    }
    row(u"体積(m3)", FormatQuantityText(solid->GetVolume() * 1e-9));
    row(u"型枠面積(m2)", FormatQuantityText(solid->GetCastSpace() * 1e-6));
}

CStringW CObjectDetailView::GetValue(const CStringW& name) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (FromQString(topLevelItem(i)->text(0)) == name)
            return FromQString(topLevelItem(i)->text(1));
    return CStringW();
}
