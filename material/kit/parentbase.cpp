#include "material/kit/parentbase.h"

#include "material/element/material.h"
#include "material/lists/list.h"

namespace kit {

GBase ParentBase(const SMaterial& element, const SMaterial* parent) {
    if (parent) return parent->GetThisBase();
    const SList* list = element.List();
    return list ? list->m_Floor.GetBase(element.GetFloorID()) : GBase();
}

}  // namespace kit
