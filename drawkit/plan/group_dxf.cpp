// Groups to DXF as a block of their members and an INSERT of it, and back.
#include <cmath>
#include <memory>
#include <vector>

#include "drawkit/dxf/dxfattribute.h"
#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimension.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/dxf_convert.h"
#include "drawkit/plan/group.h"
#include "drawkit/plan/text.h"

void SPlanGroup::MakeDxfData(SDxfObjects* objects) {
    SDxfData* data = objects ? objects->GetDxfData() : nullptr;
    if (!data) return;
    const PlanDxfUnits u = GetPlanDxfUnits(*this, objects);
    const CString lineType = PlanDxfLineTypeName(*this, m_nLineTypeID);

    // The members are written with the group at the origin, unturned.
    const GBase parentBase = GetParentBase();
    const LPoint2d basePoint = m_BasePoint;
    const SRadian angle = m_Angle;
    const GPoint2d position = GetGlobalBasePoint();
    const SRadian total = GetAngle();
    m_BasePoint.GlobalTo(GPoint2d(0.0, 0.0), parentBase);
    m_Angle = SRadian() - parentBase.angle;

    CString name;
    name.Format(u"%s%X", m_strName.GetString(), static_cast<unsigned>(m_nObjectID));
    if (SDrawkit* doc = GetDrawkit()) name = doc->TakeDxfBlockName(name);
    auto* block = new SDxfBlock(name.GetString(), GPoint3d(0, 0, 0), u"0", u"", u.color);
    data->Add(block);
    SPlanObjects::MakeDxfData(block);

    m_BasePoint = basePoint;
    m_Angle = angle;

    const GPoint2d at = position * u.f;
    auto* insert = new SDxfInsert(name.GetString(), GPoint3d(at.x, at.y, 0.0), u.layer.GetString(),
                                  lineType.GetString(), u.color);
    insert->SetAngle(total);
    const double own = IsOwnScale(m_dScale) ? m_dScale : (m_pParent ? m_pParent->GetScale() : 1.0);
    // The scale as the group holds it, also where it lies beyond the range
    // the insert's setters keep for what a user types.
    const double ratio = own / u.s;
    if (IsOwnScale(ratio)) insert->SetScales(GPoint3d(ratio, ratio, insert->GetRatio().z));
    objects->Add(insert);
}

namespace {

// Blocks that insert themselves, or fan out over many levels, would make
// endless or enormous groups: the nesting and the number of members made
// for one insert are bounded, and what lies beyond is left out.
constexpr int kMaxNesting = 32;
constexpr long kMaxMembers = 100000;
thread_local int t_nesting = 0;
thread_local long t_members = 0;

struct Nesting {
    Nesting() {
        if (t_nesting++ == 0) t_members = 0;
    }
    ~Nesting() { --t_nesting; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
};

bool IsByLayerName(const CString& name) { return name.IsEmpty() || name == CString(u"BYLAYER"); }

// The layer the members of an insert are made in: a copy of the group's
// layer drawn at the scale the insert places them at, whatever a drawing
// holds (the layer's own setter takes only what a user may type); 0 keeps
// the document's.
class InsertMembersLayer : public SPlanLayer {
public:
    InsertMembersLayer(const SPlanLayer* layer, double scale)
        : SPlanLayer(layer ? layer->GetName() : CString(), layer ? layer->GetLineTypeID() : kPlanNoID,
                     layer ? layer->GetColor() : SPlanColor(SPlanColor::White)),
          m_scale(scale) {}
    double GetScale() const override { return m_scale > 0.0 ? m_scale : SPlanLayer::GetScale(); }

private:
    double m_scale;
};

// A dimension of a kind the plan has none for is the drawing of its block,
// placed where the dimension places it.
SDxfInsert* NewInsertOfDimension(const SDxfDimension& dimension) {
    return new SDxfInsert(dimension.GetBlock().GetString(), dimension.GetBlockPosition(),
                          dimension.GetLayer().GetString(), dimension.GetLineType().GetString(), dimension.GetColor());
}

}  // namespace

bool SPlanGroup::MakeDrawkit(const SDxfObject* entity) {
    if (const auto* dimension = dynamic_cast<const SDxfDimension*>(entity)) {
        const std::unique_ptr<SDxfInsert> insert(NewInsertOfDimension(*dimension));
        return MakeDrawkitOfBlock(*entity, insert.get());
    }
    const auto* insert = dynamic_cast<const SDxfInsert*>(entity);
    if (!insert) return false;
    return MakeDrawkitOfBlock(*entity, insert);
}

bool SPlanGroup::MakeDrawkitOfBlock(const SDxfObject& entity, const SDxfInsert* insert) {
    const SDxfData* data = entity.GetDxfData();
    const SDxfBlock* block = data ? data->GetBlock(insert->GetBlock().GetString()) : nullptr;
    if (!block || t_nesting >= kMaxNesting) return false;
    const Nesting nesting;
    SDrawkit* doc = GetDrawkit();
    SPlanLayer* layer = GetLayer();

    const GPoint3d& ratio = insert->GetRatio();
    const double parentScale = m_pParent ? m_pParent->GetScale() : 1.0;
    // A group is never mirrored: the members of a block placed mirrored are
    // made from mirrored copies of its entities (x to -x about its base
    // point; a mirror in y is that turned half round). Two negative scales
    // mirror nothing: they turn the block half round.
    const bool mirrored = ratio.x * ratio.y < 0.0;
    const bool halfTurn = ratio.y < 0.0;
    const double placed = parentScale * (std::fabs(ratio.x) + std::fabs(ratio.y)) / 2.0;
    const double ownScale = IsOwnScale(placed) ? placed : 0.0;
    InsertMembersLayer work(layer, ownScale);
    work.SetParent(doc);
    const GPoint3d& at = insert->GetPosition();
    const GPoint2d position = GPoint2d(at.x, at.y) - DxfLowerLimit(&entity);

    // Line type and colour of the group.
    const CString lineType = insert->GetLineType();
    const CString blockLayer = block->GetLayer();
    if (blockLayer == CString(u"0")) {
        if (IsByLayerName(lineType)) {
            const DWORD layerType = layer ? layer->GetLineTypeID() : kPlanNoID;
            const DWORD parentType = m_pParent ? m_pParent->GetLineTypeID() : kPlanNoID;
            m_nLineTypeID = layerType == parentType ? kPlanNoID : layerType;
        } else if (lineType == CString(u"BYBLOCK")) {
            m_nLineTypeID = kPlanNoID;
        } else {
            m_nLineTypeID = doc ? doc->GetDxfLineTypeID(lineType) : kPlanNoID;
        }
        m_Color = SPlanColor(insert->GetColor());
    } else {
        // A block on a layer the document lacks takes its values as on layer "0"
        // without a layer line type.
        const SPlanLayer* named = doc ? doc->GetDxfLayer(blockLayer) : nullptr;
        if (IsByLayerName(lineType))
            m_nLineTypeID = named ? named->GetLineTypeID() : kPlanNoID;
        else if (lineType == CString(u"BYBLOCK"))
            m_nLineTypeID = kPlanNoID;
        else
            m_nLineTypeID = doc ? doc->GetDxfLineTypeID(lineType) : kPlanNoID;
        const bool byLayer = static_cast<int>(insert->GetColor()) == SDxfColor::ByLayer;
        m_Color = byLayer && named ? named->GetColor() : SPlanColor(insert->GetColor());
    }

    // The members, from the block's last entity to its first.
    SPArray<SPlanObject> converted;
    // The block's attribute definitions: tag, default and the text made of it.
    struct Definition {
        CString tag, value;
        SPlanText* text;
    };
    std::vector<Definition> definitions;
    for (int i = block->GetSize() - 1; i >= 0; --i) {
        const SDxfObject* item = (*block)[i];
        if (++t_members > kMaxMembers) break;
        SPlanObject* object = NewPlanObjectForDxf(item);
        if (!object) continue;
        work.Add(object);
        std::unique_ptr<SDxfObject> mirror;
        const auto* dimension = dynamic_cast<const SDxfDimension*>(item);
        auto* blockDrawn = dimension ? dynamic_cast<SPlanGroup*>(object) : nullptr;
        if (mirrored) {
            // A dimension drawn by its block is mirrored as the insert of
            // that block; any other dimension whole (the copy constructor
            // keeps the edges of a two-line angle).
            SDxfObject* copy = blockDrawn ? NewInsertOfDimension(*dimension)
                               : dimension ? new SDxfDimension(*dimension)
                                           : static_cast<SDxfObject*>(item->GetRuntimeClass()->CreateObject());
            if (copy && !dimension) *copy = *item;
            if (copy) mirror.reset(DxfPlacePiece(copy, block->GetPosition(), block->GetPosition(), -1.0, 1.0, 0.0));
        }
        const bool made = blockDrawn && mirror
                              ? blockDrawn->MakeDrawkitOfBlock(*item, static_cast<const SDxfInsert*>(mirror.get()))
                              : object->MakeDrawkit(mirror ? mirror.get() : item);
        if (!made) {
            // By position: outside a document every object has the ID none.
            for (int index = work.GetSize() - 1; index >= 0; --index) {
                if (work[index] == object) {
                    work.RemoveAt(index);
                    break;
                }
            }
            continue;
        }
        converted.Add(object);
        if (const auto* definition = dynamic_cast<const kivDxfBlock*>(item))
            definitions.push_back({definition->GetKeyText(), definition->GetText(), dynamic_cast<SPlanText*>(object)});
        const CString itemLayer = item->GetLayer();
        if (itemLayer != CString(u"0") && doc) {
            if (const SPlanLayer* named = doc->GetDxfLayer(itemLayer)) {
                if (static_cast<int>(item->GetColor()) == SDxfColor::ByLayer) object->SetColor(named->GetColor());
                if (IsByLayerName(item->GetLineType())) object->SetLineType(named->GetLineTypeID());
            }
        }
    }
    Group(converted);

    // Anchor on the block's base point, the rectangle staying where it is.
    const GBase oldBase = GetInternalBase();
    const GPoint3d& origin = block->GetPosition();
    m_BasePoint = LPoint2d(origin.x, origin.y, static_cast<int>(kNoBaseID));
    const GBase newBase = GetInternalBase();
    m_Corner.ChangeBase(oldBase, newBase);
    m_Opposite.ChangeBase(oldBase, newBase);

    // Attribute values: the default of the first definition of the tag is
    // replaced by the value in every text of the group; then each definition
    // shows the value of the insert's first attribute of its tag, whatever
    // its default (empty, or the same as another's, leaves nothing to
    // replace); a definition without one keeps what it has.
    std::vector<const kivDxfInsert*> values;
    for (int i = 0; i < insert->GetSize(); ++i)
        if (const auto* attribute = dynamic_cast<const kivDxfInsert*>((*insert)[i])) values.push_back(attribute);
    for (const kivDxfInsert* attribute : values) {
        for (const Definition& definition : definitions) {
            if (definition.tag == attribute->GetKeyText()) {
                ReplaceTextW(definition.value, attribute->GetText());
                break;
            }
        }
    }
    for (const Definition& definition : definitions) {
        if (!definition.text) continue;
        for (const kivDxfInsert* attribute : values) {
            if (attribute->GetKeyText() == definition.tag) {
                definition.text->SetText(attribute->GetConvertText());
                break;
            }
        }
    }

    m_Angle = halfTurn ? insert->GetAngle() + SRadian(180.0) : insert->GetAngle();
    m_BasePoint = LPoint2d(position.x, position.y, static_cast<int>(kNoBaseID));
    m_dScale = ownScale;
    work.RemoveAll();
    return true;
}
