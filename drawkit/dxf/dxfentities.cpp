#include "drawkit/dxf/dxfentities.h"

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfattribute.h"
#include "drawkit/dxf/dxfdimension.h"
#include "drawkit/dxf/dxfhatch.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfmtext.h"
#include "drawkit/dxf/dxfobject.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxfpolyline.h"
#include "drawkit/dxf/dxfspline.h"
#include "drawkit/dxf/dxftext.h"

namespace {

enum Where : unsigned { kEntities = 1, kBlocks = 2, kBoth = 3 };

struct EntityName {
    const char16_t* name;
    CObject* (*create)();
    unsigned where;
};

// The entity classes by DXF name. An entity class joins by adding its row.
const EntityName kEntityNames[] = {
    {u"POINT", &SDxfPoint::CreateObject, kBoth},
    {u"LINE", &SDxfLine::CreateObject, kBoth},
    {u"ARC", &SDxfArc::CreateObject, kBoth},
    {u"CIRCLE", &SDxfArc::CreateObject, kBoth},
    {u"ELLIPSE", &SDxfArc::CreateObject, kBoth},
    {u"LWPOLYLINE", &SDxfLWPolyline::CreateObject, kBoth},
    {u"POLYLINE", &SDxfPolyline::CreateObject, kBoth},
    {u"TEXT", &SDxfText::CreateObject, kBoth},
    {u"SPLINE", &SDxfSpline::CreateObject, kBoth},
    {u"MTEXT", &SDxfMultiText::CreateObject, kBoth},
    {u"SOLID", &SDxfSolid::CreateObject, kBoth},
    {u"3DFACE", &SDxf3DFace::CreateObject, kEntities},
    {u"INSERT", &SDxfInsert::CreateObject, kBoth},
    {u"HATCH", &SDxfHatching::CreateObject, kBoth},
    {u"DIMENSION", &SDxfDimension::CreateObject, kBoth},
    {u"ATTDEF", &kivDxfBlock::CreateObject, kBlocks},
};

SDxfObject* Create(const CString& name, unsigned where) {
    for (const EntityName& e : kEntityNames)
        if ((e.where & where) && name == e.name) return static_cast<SDxfObject*>(e.create());
    return nullptr;
}

}  // namespace

SDxfObject* CreateDxfEntity(const CString& name) { return Create(name, kEntities); }

SDxfObject* CreateDxfBlockEntity(const CString& name) { return Create(name, kBlocks); }
