#include <memory>

#include "drawkit/plan/dimension.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/hatching.h"
#include "drawkit/plan/layer.h"
#include "drawkit/plan/linetype.h"
#include "drawkit/plan/style.h"
#include "drawkit/plan/text.h"

namespace {
void AddOnce(SArray<DWORD>& ids, DWORD id) {
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (ids[i] == id) return;
    ids.Add(id);
}

SPlanObject* NewLike(const SPlanObject* object) {
    return static_cast<SPlanObject*>(object->GetRuntimeClass()->CreateObject());
}
}  // namespace

SPlanStockData::~SPlanStockData() { RemoveAll(); }

void SPlanStockData::RemoveAll() {
    for (INT_PTR i = m_Objects.GetSize() - 1; i >= 0; --i) delete m_Objects[i];
    for (INT_PTR i = m_LineTypes.GetSize() - 1; i >= 0; --i) delete m_LineTypes[i];
    for (INT_PTR i = m_Styles.GetSize() - 1; i >= 0; --i) delete m_Styles[i];
    m_Objects.RemoveAll();
    m_LineTypes.RemoveAll();
    m_Styles.RemoveAll();
    m_Layers.RemoveAll();
}

void SPlanStockData::GetUseLineTypeIDs(SArray<DWORD>& ids, SPlanObject* object) {
    const DWORD shown = object->GetShowLineTypeID();
    if (shown != kPlanNoID) AddOnce(ids, shown);
    if (auto* hatching = dynamic_cast<SPlanHatching*>(object)) {
        if (hatching->GetSubCount() >= 1 && hatching->GetSubLineTypeID() != kPlanNoID)
            AddOnce(ids, hatching->GetSubLineTypeID());
    } else if (auto* container = dynamic_cast<SPlanObjects*>(object)) {
        for (int i = 0; i < container->GetSize(); ++i) GetUseLineTypeIDs(ids, (*container)[i]);
    }
}

void SPlanStockData::GetUseStyleIDs(SArray<DWORD>& ids, SPlanObject* object) {
    if (auto* text = dynamic_cast<SPlanText*>(object)) {
        if (text->GetStyleID() != kPlanNoID) AddOnce(ids, text->GetStyleID());
    } else if (auto* dim = dynamic_cast<SPlanDimension*>(object)) {
        if (dim->GetStyleID() != kPlanNoID) AddOnce(ids, dim->GetStyleID());
    } else if (auto* container = dynamic_cast<SPlanObjects*>(object)) {
        for (int i = 0; i < container->GetSize(); ++i) GetUseStyleIDs(ids, (*container)[i]);
    }
}

void SPlanStockData::Setup(SPArray<SPlanObject>& objects, DWORD currentID) {
    if (objects.GetSize() == 0) return;
    SDrawkit* document = objects[0]->GetDrawkit();
    RemoveAll();
    m_dwValue = 0x7FFFFFFF;
    SArray<DWORD> lineTypes, styles;
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        SPlanObject* o = objects[i];
        if (o->GetObjectID() == currentID) m_dwValue = static_cast<DWORD>(i);
        SPlanObject* copy = NewLike(o);
        *copy = *o;
        m_Objects.Add(copy);
        const SPlanLayer* layer = o->GetLayer();
        m_Layers.Add(layer ? kivPlanStockLayer(layer) : kivPlanStockLayer());
        GetUseLineTypeIDs(lineTypes, o);
        GetUseStyleIDs(styles, o);
    }
    if (document == nullptr) return;
    for (INT_PTR i = 0; i < lineTypes.GetSize(); ++i)
        if (const SPlanLineType* type = document->GetLineType(lineTypes[i])) m_LineTypes.Add(new SPlanLineType(*type));
    for (INT_PTR i = 0; i < styles.GetSize(); ++i)
        if (const SPlanStyle* style = document->GetStyle(styles[i])) m_Styles.Add(new SPlanStyle(*style));
}

SArray<DWORD> SPlanStockData::CopyData(SPlanObjects* target) {
    SArray<DWORD> result;
    SDrawkit* document = target ? target->GetDrawkit() : nullptr;
    if (document == nullptr) return result;
    SMap<DWORD, DWORD> map;
    for (INT_PTR i = 0; i < m_LineTypes.GetSize(); ++i) {
        const SPlanLineType* type = m_LineTypes[i];
        DWORD id = document->GetLineTypeID(type->GetName().GetString());
        if (id == kPlanNoID) id = document->AddLineType(new SPlanLineType(*type));
        map[type->GetObjectID()] = id;
    }
    for (INT_PTR i = 0; i < m_Styles.GetSize(); ++i) {
        const SPlanStyle* style = m_Styles[i];
        DWORD id = document->GetStyleID(style->GetName().GetString());
        if (id == kPlanNoID) id = document->AddStyle(new SPlanStyle(*style));
        map[style->GetObjectID()] = id;
    }
    // An ID the stock holds no table entry for names nothing in the target.
    auto mapped = [&map](DWORD id) {
        DWORD to = kPlanNoID;
        return map.Lookup(id, to) ? to : kPlanNoID;
    };
    for (INT_PTR i = 0; i < m_Objects.GetSize(); ++i) {
        const SPlanObject* stocked = m_Objects[i];
        SPlanObjects* parent = target;
        if (target == document) {
            const kivPlanStockLayer& entry = m_Layers[i];
            SPlanLayer* layer = document->GetLayer(entry.name);
            if (layer == nullptr) {
                const DWORD type = entry.lineTypeID == kPlanNoID ? kPlanNoID : mapped(entry.lineTypeID);
                layer = new SPlanLayer(entry.name, type, entry.color);
                layer->SetShow((entry.flags & SPlanLayer::kShow) != 0);
                layer->SetSelect((entry.flags & SPlanLayer::kSelect) != 0);
                layer->SetPrint((entry.flags & SPlanLayer::kPrint) != 0);
                layer->SetShowKeyplan((entry.flags & SPlanLayer::kShowKeyplan) != 0);
                layer->SetDefaultType(entry.defaultType);
                layer->SetScale(entry.scale);
                document->Add(layer);
            }
            parent = layer;
        }
        SPlanObject* object = NewLike(stocked);
        result.Add(parent->Add(object));
        *object = *stocked;
        SPArray<SPlanObject> all;
        all.Add(object);
        if (auto* container = dynamic_cast<SPlanObjects*>(object)) container->GetChild(all, true);
        for (INT_PTR k = 0; k < all.GetSize(); ++k) {
            SPlanObject* o = all[k];
            if (o->GetLineTypeID() != kPlanNoID) o->SetLineType(mapped(o->GetLineTypeID()));
            if (auto* text = dynamic_cast<SPlanText*>(o)) {
                if (text->GetStyleID() != kPlanNoID) text->SetStyleID(mapped(text->GetStyleID()));
            } else if (auto* dim = dynamic_cast<SPlanDimension*>(o)) {
                if (dim->GetStyleID() != kPlanNoID) dim->SetStyleID(mapped(dim->GetStyleID()));
            } else if (auto* hatching = dynamic_cast<SPlanHatching*>(o)) {
                if (hatching->GetSubLineTypeID() != kPlanNoID)
                    hatching->SetSubLineTypeID(mapped(hatching->GetSubLineTypeID()));
            }
        }
    }
    return result;
}
