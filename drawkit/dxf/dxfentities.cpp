#include "drawkit/dxf/dxfentities.h"

#include "drawkit/dxf/dxfobject.h"

namespace {

enum Where : unsigned { kEntities = 1, kBlocks = 2, kBoth = 3 };

struct EntityName {
    const char16_t* name;
    SDxfObject* (*create)();
    unsigned where;
};

// The entity classes by DXF name. An entity class joins by adding its row.
const EntityName kEntityNames[] = {
    {nullptr, nullptr, 0},
};

SDxfObject* Create(const CString& name, unsigned where) {
    for (const EntityName& e : kEntityNames)
        if (e.name && (e.where & where) && name == e.name) return e.create();
    return nullptr;
}

}  // namespace

SDxfObject* CreateDxfEntity(const CString& name) { return Create(name, kEntities); }

SDxfObject* CreateDxfBlockEntity(const CString& name) { return Create(name, kBlocks); }
