// The plan document to and from a DXF drawing: header values, the tables of
// layers and line types, the blocks and styles the dimensions refer to, and
// the walk over the entities. Each drawing object converts itself.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimension.h"
#include "drawkit/dxf/dxfdimstyle.h"
#include "drawkit/dxf/dxffile.h"
#include "drawkit/dxf/dxfhatch.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfmtext.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxfpolyline.h"
#include "drawkit/dxf/dxfsection.h"
#include "drawkit/dxf/dxfspline.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/dxftext.h"
#include "drawkit/plan/arcdim.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/dxf_convert.h"
#include "drawkit/plan/group.h"
#include "drawkit/plan/hatching.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/strdim.h"
#include "drawkit/plan/text.h"
#include "morv/text.h"

// ---- shared helpers ---------------------------------------------------------------

SPlanObject* NewPlanObjectForDxf(const SDxfObject* entity) {
    if (dynamic_cast<const SDxfLine*>(entity)) return new SPlanLine(kPlanNoID, SPlanColor::ByParent);
    if (dynamic_cast<const SDxfArc*>(entity)) return new SPlanCircle(kPlanNoID, SPlanColor::ByParent);
    if (dynamic_cast<const SDxfPolyline*>(entity) || dynamic_cast<const SDxfSpline*>(entity))
        return new SPlanPolyline(kPlanNoID, SPlanColor::ByParent);
    if (dynamic_cast<const SDxfText*>(entity) || dynamic_cast<const SDxfMultiText*>(entity))
        return new SPlanText(kPlanNoID, SPlanColor::ByParent);
    if (dynamic_cast<const SDxfSolid*>(entity) || dynamic_cast<const SDxfHatching*>(entity))
        return new SPlanHatching(kPlanNoID, SPlanColor::ByParent);
    if (dynamic_cast<const SDxfInsert*>(entity)) return new SPlanGroup(kPlanNoID, SPlanColor(SPlanColor::ByParent));
    if (const auto* dim = dynamic_cast<const SDxfDimension*>(entity)) {
        switch (dim->GetType()) {
            case SDxfDimension::kRotated:
            case SDxfDimension::kAligned: return new SPlanStrDim(kPlanNoID, SPlanColor::ByParent);
            case SDxfDimension::kAngular2Line:
            case SDxfDimension::kAngular3Point: return new SPlanArcDim(kPlanNoID, SPlanColor::ByParent);
            // The others keep their drawing as a group of their block's entities.
            case SDxfDimension::kRadius:
            case SDxfDimension::kDiameter:
            case SDxfDimension::kOrdinate: return new SPlanGroup(kPlanNoID, SPlanColor(SPlanColor::ByParent));
            default: return nullptr;
        }
    }
    return nullptr;
}

GPoint2d DxfLowerLimit(const SDxfObject* entity) {
    if (!entity || dynamic_cast<const SDxfBlock*>(entity->GetParent())) return GPoint2d();
    const SDxfData* data = entity->GetDxfData();
    if (!data) return GPoint2d();
    const SRect2d& limits = data->GetLimits();
    return GPoint2d(limits.left, limits.top);
}

PlanDxfUnits GetPlanDxfUnits(const SPlanObject& object, const SDxfObjects* target) {
    PlanDxfUnits u;
    const SPlanObjects* parent = object.GetParent();
    const SDxfData* data = target ? target->GetDxfData() : nullptr;
    u.color = object.GetColor().ToDxfColor();
    if (const auto* group = dynamic_cast<const SPlanGroup*>(parent)) {
        const double baseScale = group->GetThisBase().scale;
        u.f = baseScale != 0.0 ? 1.0 / baseScale : 1.0;
        u.s = group->GetScale();
        u.inGroup = true;
    } else {
        u.s = data ? data->GetScale() : 1.0;
        u.f = u.s != 0.0 ? object.GetLayerScale() / u.s : object.GetLayerScale();
        if (static_cast<int>(u.color) == 0) u.color = SDxfColor(SDxfColor::ByLayer);
    }
    if (!(u.s != 0.0) || !std::isfinite(u.s)) u.s = 1.0;
    if (!std::isfinite(u.f)) u.f = 1.0;
    u.lineType = PlanDxfLineTypeName(object, object.GetLineTypeID());
    u.layer = PlanDxfLayerName(object);
    return u;
}

CString PlanDxfLayerName(const SPlanObject& object) {
    const SPlanLayer* layer = object.GetLayer();
    if (!layer) return CString();
    const SDrawkit* doc = object.GetDrawkit();
    return doc ? doc->GetDxfName(layer) : layer->GetName();
}

CString PlanDxfLineTypeName(const SPlanObject& object, DWORD lineTypeID) {
    // A member of a group without a line type of its own is drawn in its
    // group's, which the group's insert gives its block.
    if (lineTypeID == kPlanNoID && dynamic_cast<const SPlanGroup*>(object.GetParent())) return CString(u"BYBLOCK");
    const SDrawkit* doc = object.GetDrawkit();
    if (lineTypeID == kPlanNoID || !doc) return CString();
    const SPlanLineType* type = doc->GetLineType(lineTypeID);
    return type ? doc->GetDxfName(type) : CString();
}

CString PlanTextOfDxfName(const CString& name) { return PlanKeptText(UnescapePrintable(name)); }

DWORD PlanLineTypeByDxfName(const SPlanObject& object, const CString& name, DWORD current) {
    if (name.IsEmpty()) return current;
    const SDrawkit* doc = object.GetDrawkit();
    if (!doc) return current;
    const DWORD id = doc->GetDxfLineTypeID(name);
    return id != kPlanNoID ? id : current;
}

// ---- the names of a DXF drawing -------------------------------------------------------

struct SDrawkit::DxfNames {
    // Writing: the name each layer and line type is written under, and the
    // names of each table taken so far, as the table compares them.
    std::map<const SPlanObject*, CString> written;
    std::set<std::u16string> layers, lineTypes, blocks;
    // Reading: what each name of the drawing stands for.
    std::map<std::u16string, SPlanLayer*> layerOf;
    std::map<std::u16string, DWORD> lineTypeOf;
    DWORD byLayer = kPlanNoID;     // the line type standing for the by-layer marker, once taken
    DWORD continuous = kPlanNoID;  // the continuous line type, once taken
};

namespace {

bool IsDxfMarker(const CString& name) {
    return SDxfLineType::IsByLayerName(name) || SDxfLineType::IsByBlockName(name);
}

std::u16string DxfNameKey(const CString& name) { return std::u16string(name.GetString(), static_cast<size_t>(name.GetLength())); }

// A name as the table holds it: written as a symbol name, any case alike.
std::u16string DxfTableKey(const CString& name) {
    const CString symbol = SDxfFile::ToSymbolName(name);
    const QString folded = QString::fromUtf16(symbol.GetString(), symbol.GetLength()).toCaseFolded();
    return std::u16string(reinterpret_cast<const char16_t*>(folded.utf16()), static_cast<size_t>(folded.size()));
}

// A name, or a line type's comment, as the drawing holds it: a line end or a
// NUL as its escape, as the writer writes it (the drawing's names and
// comments pass on as texts up to a NUL).
CString DxfNameOf(const CString& name) { return EscapeLineEnds(name); }

// Names each entry of a table as the table compares them, distinct in order
// (DistinctDxfNames).
void NameEntries(const std::vector<std::pair<const SPlanObject*, CString>>& entries, std::set<std::u16string>& taken,
                 std::map<const SPlanObject*, CString>& written) {
    std::vector<CString> names;
    for (const auto& entry : entries) names.push_back(DxfNameOf(entry.second));
    const std::vector<CString> distinct = DistinctDxfNames(names, taken, DxfTableKey);
    for (size_t i = 0; i < entries.size(); ++i) written[entries[i].first] = distinct[i];
}

// Points a slot at an object for the guard's life.
template <class T>
class PointedFor {
public:
    PointedFor(T*& slot, T& object) : m_slot(slot) { m_slot = &object; }
    ~PointedFor() { m_slot = nullptr; }
    PointedFor(const PointedFor&) = delete;
    PointedFor& operator=(const PointedFor&) = delete;

private:
    T*& m_slot;
};

}  // namespace

CString SDrawkit::GetDxfName(const SPlanObject* layerOrLineType) const {
    if (!layerOrLineType) return CString();
    if (m_pDxfNames) {
        const auto found = m_pDxfNames->written.find(layerOrLineType);
        if (found != m_pDxfNames->written.end()) return found->second;
    }
    if (const auto* layer = dynamic_cast<const SPlanLayer*>(layerOrLineType)) return DxfNameOf(layer->GetName());
    if (const auto* type = dynamic_cast<const SPlanLineType*>(layerOrLineType)) return DxfNameOf(type->GetName());
    return CString();
}

CString SDrawkit::TakeDxfBlockName(const CString& wanted) {
    if (!m_pDxfNames) return DxfNameOf(wanted);
    return TakeDxfName(DxfNameOf(wanted), m_pDxfNames->blocks, {}, DxfTableKey);
}

SPlanLayer* SDrawkit::GetDxfLayer(const CString& name) {
    if (!m_pDxfNames) return GetLayer(UnescapePrintable(name));
    const auto found = m_pDxfNames->layerOf.find(DxfNameKey(name));
    return found != m_pDxfNames->layerOf.end() ? found->second : nullptr;
}

DWORD SDrawkit::GetDxfLineTypeID(const CString& name) const {
    // The markers stand for the line type of a layer or an insert.
    if (IsDxfMarker(name)) return kPlanNoID;
    if (!m_pDxfNames) return GetLineTypeID(UnescapePrintable(name).GetString());
    const auto found = m_pDxfNames->lineTypeOf.find(DxfNameKey(name));
    return found != m_pDxfNames->lineTypeOf.end() ? found->second : kPlanNoID;
}

namespace {

// The ID of the document's first line type that `fits`, or of one solid line
// type of `name` added when none does; kept in `taken`, when given, for the
// next ask.
DWORD TakeLineTypeID(SDrawkit& doc, DWORD* taken, const char16_t* name, bool (*fits)(const SPlanLineType&)) {
    if (taken && *taken != kPlanNoID) return *taken;
    DWORD id = kPlanNoID;
    const SArray<DWORD> ids = doc.GetLineTypeIDs();
    for (INT_PTR i = 0; i < ids.GetSize() && id == kPlanNoID; ++i)
        if (const SPlanLineType* type = doc.GetLineType(ids[i]); type && fits(*type)) id = ids[i];
    if (id == kPlanNoID)
        id = doc.AddLineType(new SPlanLineType(CString(name), SPlanLineType::kSolid, 0.0, CString()));
    if (taken) *taken = id;
    return id;
}

bool IsSolidContinuous(const SPlanLineType& type) {
    return type.GetSize() == 0 && type.GetName().CompareNoCase(u"CONTINUOUS") == 0;
}

}  // namespace

DWORD SDrawkit::TakeByLayerLineTypeID() {
    return TakeLineTypeID(*this, m_pDxfNames ? &m_pDxfNames->byLayer : nullptr, u"BYLAYER",
                          [](const SPlanLineType& type) { return type.IsByLayer(); });
}

// ---- layers and line types ----------------------------------------------------------

void SPlanLayer::MakeDxfData(SDxfObjects* table) {
    if (!table) return;
    const SDrawkit* doc = GetDrawkit();
    CString lineType;
    if (doc)
        if (const SPlanLineType* lt = doc->GetLineType(m_nLineTypeID)) lineType = doc->GetDxfName(lt);
    // A layer is drawn in a line type of its own: one written as a marker
    // leaves it continuous.
    if (IsDxfMarker(lineType)) lineType.Empty();
    auto* entry = new SDxfLayer(doc ? doc->GetDxfName(this).GetString() : m_strName.GetString(), u"CONTINUOUS",
                                GetColor().ToDxfColor());
    if (!lineType.IsEmpty()) entry->SetLineType(lineType.GetString());
    entry->SetHide(!IsShow());
    entry->SetLock(!IsSelect());
    entry->SetPrintable(IsPrint());
    table->Add(entry);
}

bool SPlanLayer::MakeDrawkit(const SDxfObject* object) {
    const auto* entry = dynamic_cast<const SDxfLayer*>(object);
    if (!entry) return false;
    m_strName = PlanTextOfDxfName(entry->GetName());
    SetColor(SPlanColor(entry->GetColor()));
    const SDrawkit* doc = GetDrawkit();
    const CString lineType = entry->GetLineType();
    if (!lineType.IsEmpty() && doc) {
        const DWORD id = doc->GetDxfLineTypeID(lineType);
        if (id != kPlanNoID) m_nLineTypeID = id;
    }
    if (m_nLineTypeID == kPlanNoID && doc)
        if (const SPlanLineType* first = doc->GetLineType(kPlanNoID)) m_nLineTypeID = first->GetObjectID();
    if (entry->IsHide()) SetShow(false);
    if (entry->IsLock()) SetSelect(false);
    if (!entry->IsPrintable()) SetPrint(false);
    return true;
}

void SPlanLineType::MakeDxfData(SDxfObjects* table) {
    if (!table) return;
    const SDrawkit* doc = GetDrawkit();
    // Written as a marker, the drawing's own entry of the marker stands for it.
    if (doc && IsDxfMarker(doc->GetDxfName(this))) return;
    auto* entry = new SDxfLineType(doc ? doc->GetDxfName(this).GetString() : m_strName.GetString(),
                                   DxfNameOf(GetComment()).GetString());
    const int n = GetSize();
    SArray<double> dashes;
    for (int i = 0; i < (n & ~1); ++i) dashes.Add(m_Pattern[i].length);
    if ((n & 1) != 0 && dashes.GetSize() > 0) dashes[0] += m_Pattern[n - 1].length;
    entry->SetDash(dashes);
    table->Add(entry);
}

bool SPlanLineType::MakeDrawkit(const SDxfObject* object) {
    const auto* entry = dynamic_cast<const SDxfLineType*>(object);
    if (!entry) return false;
    const SDxfData* data = entry->GetDxfData();
    // The dashes are in the drawing's units at its line-type scale; on the
    // sheet they stand at the scale the drawing is taken at, the document's
    // (which its limits gave), as every entity's sizes do.
    const SDrawkit* doc = GetDrawkit();
    const double scale = doc && doc->GetScale() > 0.0 ? doc->GetScale() : (data ? data->GetScale() : 1.0);
    double factor = 1.0;
    if (data && data->GetLineScale() != 0.0) factor = scale / data->GetLineScale();
    m_strName = PlanTextOfDxfName(entry->GetName());
    m_strComment = PlanTextOfDxfName(entry->GetComment());
    m_nType = kCustom;
    m_Pattern.RemoveAll();
    for (int i = 0; i < entry->GetDashSize(); ++i) {
        const double d = entry->GetDash(i);
        const double length = std::fabs(d) * factor;
        m_Pattern.Add(kivPlanLineType(d < 0.0 ? -length : length));
    }
    if (GetLength() > 0.01)
        Setup();
    else
        m_Pattern.RemoveAll();
    m_nType = kCustom;
    return true;
}

// ---- the document -------------------------------------------------------------------

void SDrawkit::MakeDxfData(SDxfObjects* objects) {
    SDxfData* data = objects ? objects->GetDxfData() : nullptr;
    if (!data) return;
    // Each table's names are made distinct first, so that every entity
    // names its own layer and line type.
    DxfNames names;
    const PointedFor<DxfNames> inUse(m_pDxfNames, names);
    // The writer adds these two line types by these names.
    names.lineTypes = {DxfTableKey(CString(u"BYLAYER")), DxfTableKey(CString(u"BYBLOCK"))};
    std::vector<std::pair<const SPlanObject*, CString>> entries;
    for (int i = 0; i < m_LineTypes.GetSize(); ++i) {
        const auto* type = dynamic_cast<const SPlanLineType*>(m_LineTypes[i]);
        if (!type) continue;
        // A line type named as a marker (read so from drawings before
        // markers were told in every case) is written as that marker.
        if (SDxfLineType::IsByLayerName(type->GetName()))
            names.written[type] = u"BYLAYER";
        else if (SDxfLineType::IsByBlockName(type->GetName()))
            names.written[type] = u"BYBLOCK";
        else
            entries.emplace_back(type, type->GetName());
    }
    NameEntries(entries, names.lineTypes, names.written);
    entries.clear();
    for (int i = 0; i < GetSize(); ++i)
        if (const auto* layer = dynamic_cast<const SPlanLayer*>(m_Children[i])) entries.emplace_back(layer, layer->GetName());
    NameEntries(entries, names.layers, names.written);
    names.blocks.insert(DxfTableKey(CString(u"_ORIGIN")));
    const double s = m_dScale != 0.0 ? m_dScale : 1.0;
    data->SetScale(s);
    data->SetFormSize(m_FormType.GetSize());
    const double w = m_FormType.GetWidth() / s, h = m_FormType.GetHeight() / s;
    data->SetExtents(SRect3d(0.0, 0.0, 0.0, w, h, 0.0));
    data->SetLimits(SRect2d(0.0, 0.0, w, h));

    if (SDxfTable* styles = data->GetTable(DXF_TABLE_STYLE))
        styles->Add(new SDxfStyle(u"STANDARD", 2.0 / s, u"simplex", u"extfont", 1.0, SRadian()));

    auto* origin = new SDxfBlock(u"_ORIGIN", GPoint3d(0, 0, 0), u"0", u"BYLAYER", SDxfColor(0));
    data->Add(origin);
    origin->Add(new SDxfArc(GPoint3d(0, 0, 0), 0.5, SRadian(), SRadian(), u"0", u"BYBLOCK", SDxfColor(0)));
    origin->Add(new SDxfLine(GPoint2d(0, 0), GPoint2d(-1, 0), u"0", u"BYBLOCK", SDxfColor(0)));

    if (SDxfTable* dimStyles = data->GetTable(DXF_TABLE_DIMSTYLE)) {
        auto* style = new SDxfDimStyle(u"STANDARD", 2.0 / s, 1.0, 0.6 / s, 0.4 / s);
        style->SetArrowName(u"_ORIGIN");
        style->SetWidth(0.0);
        style->SetOffset(1.0 / s);
        style->SetFitPos(5);
        style->SetDimExtLength(0.0);
        style->SetAssistExtLength(0.0);
        style->SetDecimal(2);
        style->SetOnTheLine(true);
        dimStyles->Add(style);
    }

    if (SDxfTable* lineTypes = data->GetTable(DXF_TABLE_LTYPE)) {
        for (int i = 0; i < m_LineTypes.GetSize(); ++i) m_LineTypes.m_Children[i]->MakeDxfData(lineTypes);
        for (const char16_t* name : {u"BYLAYER", u"BYBLOCK"}) {
            bool found = false;
            for (int i = 0; i < data->GetLineTypeSize() && !found; ++i)
                found = data->GetLineType(i) && data->GetLineType(i)->GetName().CompareNoCase(name) == 0;
            if (!found) lineTypes->Add(new SDxfLineType(name, u""));
        }
    }

    if (SDxfTable* layers = data->GetTable(DXF_TABLE_LAYER)) {
        for (int i = 0; i < GetSize(); ++i) m_Children[i]->MakeDxfData(layers);
        // Layers whose line type the document lacks are written continuous;
        // the table then needs that entry.
        SDxfTable* lineTypes = data->GetTable(DXF_TABLE_LTYPE);
        bool continuous = false;
        for (int i = 0; i < data->GetLayerSize() && !continuous; ++i)
            continuous = data->GetLayer(i) && data->GetLayer(i)->GetLineType() == CString(u"CONTINUOUS");
        if (continuous && lineTypes && !data->GetLineType(u"CONTINUOUS"))
            lineTypes->Add(new SDxfLineType(u"CONTINUOUS", u""));
    }

    for (int i = GetSize() - 1; i >= 0; --i)
        if (auto* layer = dynamic_cast<SPlanObjects*>(m_Children[i])) layer->SPlanObjects::MakeDxfData(data);
}

namespace {

// The paper form and the scale denominator whose sheet holds the limits with
// the least margin.
void FitPaper(SDrawkit& doc, double x, double y) {
    static constexpr int kForms[] = {1, 2};  // A1 and A2
    static constexpr int kDenominators[] = {1,  2,   5,   10,  15,  20,  25,  30,  40,  50,  60,
                                            100, 120, 150, 200, 250, 300, 400, 500, 600, 1000};
    int best = -1;
    CSize bestSize;
    int bestDenominator = 1;
    for (int form : kForms) {
        const CSize size = SFormType::GetFormSize(form, SFormType::kLandscape);
        for (int d : kDenominators) {
            const double mx = size.cx - std::trunc(x / d);
            const double my = size.cy - std::trunc(y / d);
            if (mx < 0.0 || my < 0.0) continue;
            const double score = 10000.0 - mx - my;
            if (best < 0 || score > best) {
                best = static_cast<int>(score);
                bestSize = size;
                bestDenominator = d;
            }
        }
    }
    if (best < 0) {
        doc.GetFormType().SetFormSize(1, SFormType::kLandscape);
        doc.SetScale(1.0, false);
        return;
    }
    doc.GetFormType().SetFormSize(bestSize);
    doc.SetScale(1.0 / bestDenominator, false);
}

}  // namespace

bool SDrawkit::MakeDrawkit(const SDxfData& data) {
    const SRect2d& limits = data.GetLimits();
    FitPaper(*this, std::fabs(limits.right - limits.left), std::fabs(limits.bottom - limits.top));

    // Each entity finds the layer and line types made of the entries it
    // names, by their names exactly as the drawing writes them, whatever
    // other names the drawing's would be held as.
    DxfNames names;
    const PointedFor<DxfNames> inUse(m_pDxfNames, names);
    for (int i = 0; i < data.GetLineTypeSize(); ++i) {
        const SDxfLineType* entry = data.GetLineType(i);
        if (!entry || IsDxfMarker(entry->GetName())) continue;
        auto* lineType = new SPlanLineType();
        const DWORD id = AddLineType(lineType);
        lineType->MakeDrawkit(entry);
        names.lineTypeOf.emplace(DxfNameKey(entry->GetName()), id);
    }
    if (data.GetLineTypeSize() == 0) AddLineType(new SPlanLineType());

    for (int i = 0; i < data.GetLayerSize(); ++i) {
        const SDxfLayer* entry = data.GetLayer(i);
        if (!entry) continue;
        auto* layer = new SPlanLayer(kPlanNoID, SPlanColor::ByParent);
        Add(layer);
        layer->MakeDrawkit(entry);
        names.layerOf.emplace(DxfNameKey(entry->GetName()), layer);
    }
    AddStyle(new SPlanStyle());

    for (int i = data.GetSize() - 1; i >= 0; --i) {
        const SDxfObject* entity = data[i];
        if (!entity || entity->IsPaperSpace()) continue;
        SPlanObject* object = NewPlanObjectForDxf(entity);
        if (!object) continue;
        const CString layerName = entity->GetLayer();
        SPlanLayer* layer = GetDxfLayer(layerName);
        if (!layer) {
            DWORD lineType = kPlanNoID;
            for (const char16_t* name : {u"continuous", u"Continuous", u"CONTINUOUS"})
                if (lineType == kPlanNoID) lineType = GetDxfLineTypeID(CString(name));
            // Without a continuous line type the layer takes the first one, so
            // that the entity is not lost.
            if (lineType == kPlanNoID)
                if (const SPlanLineType* first = GetLineType(kPlanNoID)) lineType = first->GetObjectID();
            layer = new SPlanLayer(PlanTextOfDxfName(layerName), lineType, SPlanColor::White);
            Add(layer);
            names.layerOf.emplace(DxfNameKey(layerName), layer);
        }
        const DWORD id = layer->Add(object);
        if (!object->MakeDrawkit(entity)) {
            layer->RemoveAt(id);
        } else if (SDxfLineType::IsByBlockName(entity->GetLineType())) {
            // By block outside any block: no insert gives it a line type, and
            // it is drawn continuous.
            object->SetLineType(TakeLineTypeID(*this, &names.continuous, u"CONTINUOUS", IsSolidContinuous));
        }
    }

    for (int i = 0; i < GetSize(); ++i) {
        SPlanLayer* layer = (*this)[i];
        if (layer && layer->GetName() == CString(u"0")) {
            if (layer->GetSize() == 0) RemoveAt(layer->GetObjectID());
            break;
        }
    }
    return true;
}
