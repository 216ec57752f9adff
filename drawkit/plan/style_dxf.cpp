// The DXF hooks of a text style: its name and face on a STYLE entry.
#include "drawkit/dxf/dxftables.h"
#include "drawkit/plan/dxf_convert.h"
#include "drawkit/plan/style.h"

void SPlanStyle::MakeDxfData(SDxfStyle* entry) const {
    if (!entry) return;
    entry->SetName(m_strName.GetString());
    entry->SetDoubleByteFont(m_strFace.GetString());
}

void SPlanStyle::MakeDrawkit(const SDxfStyle& entry) {
    m_strName = PlanTextOfDxfName(entry.GetName());
    m_strFace = PlanTextOfDxfName(entry.GetDoubleByteFont());
    DeleteCache();  // the fonts were made for the old face
}

void SPlanStyle::MakeDxfData(SDxfObjects* objects) {
    // The entry arrives through the container-typed parameter of the base.
    MakeDxfData(dynamic_cast<SDxfStyle*>(static_cast<SDxfObject*>(objects)));
}

bool SPlanStyle::MakeDrawkit(const SDxfObject* entity) {
    if (const auto* entry = dynamic_cast<const SDxfStyle*>(entity)) MakeDrawkit(*entry);
    return false;
}
