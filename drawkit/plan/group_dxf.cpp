// Groups to DXF as a block of their members and an INSERT of it, and back.
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfattribute.h"
#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimension.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfpolyline.h"
#include "drawkit/dxf/dxfspline.h"
#include "drawkit/dxf/dxftables.h"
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

    // The name whole, past a NUL, and the object ID in hexadecimal.
    CString id;
    id.Format(u"%X", static_cast<unsigned>(m_nObjectID));
    CString name = m_strName + id;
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

// The shape a group's members take in their own coordinates beyond the
// group's own turn and scale: a linear map of the block's plane about its
// base point (x' = xx x + xy y, y' = yx x + yy y). A block inserted at equal
// scales leaves the members as they are, or mirrors them in x; unequal
// scales leave them what the one scale of the group cannot hold.
struct PlanBlockShape {
    double xx = 1.0, xy = 0.0, yx = 0.0, yy = 1.0;

    GPoint2d operator()(const GPoint2d& p) const { return GPoint2d(xx * p.x + xy * p.y, yx * p.x + yy * p.y); }
    // This shape after `first`.
    PlanBlockShape After(const PlanBlockShape& first) const {
        return {xx * first.xx + xy * first.yx, xx * first.xy + xy * first.yy, yx * first.xx + yy * first.yx,
                yx * first.xy + yy * first.yy};
    }
    bool IsIdentity() const { return xx == 1.0 && xy == 0.0 && yx == 0.0 && yy == 1.0; }
    // A mirror in x and one scale at most, which an insert's placement
    // holds as it is.
    bool IsPlain() const { return xy == 0.0 && yx == 0.0 && std::fabs(xx) == std::fabs(yy); }
    bool IsDiagonal() const { return xy == 0.0 && yx == 0.0; }
    bool IsFinite() const { return std::isfinite(xx) && std::isfinite(xy) && std::isfinite(yx) && std::isfinite(yy); }
};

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

// An entity without a line-type name is drawn by layer.
bool IsByLayerName(const CString& name) { return name.IsEmpty() || SDxfLineType::IsByLayerName(name); }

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

GPoint2d Turned(const GPoint2d& p, double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    return GPoint2d(p.x * c - p.y * s, p.x * s + p.y * c);
}

// A shape as a turn by gamma, the scales p and q along the axes, and a turn
// by beta (radians).
struct ShapeAxes {
    double beta, p, q, gamma;
};
ShapeAxes AxesOf(const PlanBlockShape& m) {
    const double e = (m.xx + m.yy) / 2.0, f = (m.xx - m.yy) / 2.0;
    const double g = (m.yx + m.xy) / 2.0, h = (m.yx - m.xy) / 2.0;
    const double q = std::hypot(e, h), r = std::hypot(f, g);
    const double a1 = std::atan2(g, f), a2 = std::atan2(h, e);
    return {(a2 + a1) / 2.0, q + r, q - r, (a2 - a1) / 2.0};
}

// An outline reshaped with its arcs kept as arcs: all of one axis ratio
// along the outline's axes, they are arcs of one ellipse's shape, and so
// are their images, along the axes of that image. False when the arcs
// differ, when there are none, or when the shape flattens them.
bool ReshapeOutline(GFrame2d& frame, const GPoint2d& base, const PlanBlockShape& shape) {
    double ratio = 0.0;
    bool arcs = false;
    for (int i = 0; i < frame.GetSize(); ++i) {
        if (!frame.IsCircle(i)) continue;
        if (arcs && std::fabs(frame.GetRatio(i) - ratio) > 1e-9 * std::fabs(ratio)) return false;
        ratio = frame.GetRatio(i);
        arcs = true;
    }
    if (!arcs) return false;
    const double t = frame.GetAngle().GetRadian(), c = std::cos(t), s = std::sin(t);
    const ShapeAxes axes = AxesOf(shape.After({c * ratio, -s, s * ratio, c}));
    if (!(std::fabs(axes.q) > 1e-9 * std::fabs(axes.p)) || !std::isfinite(axes.p / axes.q)) return false;
    // Laid out along the image's axes, then turned onto them.
    const auto local = [&](const GPoint2d& p) { return Turned(base + shape(p - base), -axes.beta); };
    GFrame2d placed;
    for (int i = 0; i < frame.GetSize(); ++i) placed.Add(local(frame.GetPoint(i)));
    placed.SetLoop(frame.IsLoop());
    for (int i = 0; i < frame.GetSize(); ++i)
        if (frame.IsCircle(i)) placed.InsertCircle(i, local(frame.GetPassPoint(i)), std::fabs(axes.p / axes.q));
    placed.SetAngle(SRadian(axes.beta * 180.0 / kGeomPi), GPoint2d(0.0, 0.0));
    frame = placed;
    return true;
}

// A copy of a block's entity reshaped about the block's base point; the
// piece to keep, which may be a new object in place of `piece`. Arcs and
// ellipses stay arcs of ellipses, and so do a polyline's arcs where they
// are of one shape, a spline through fit points the outline the plan
// draws of it; the rest is placed as an insert places it.
SDxfObject* Reshape(SDxfObject* piece, const GPoint3d& base, const PlanBlockShape& shape) {
    const GPoint2d b(base.x, base.y);
    if (!shape.IsPlain()) {
        if (auto* spline = dynamic_cast<SDxfSpline*>(piece)) {
            if (SDxfPolyline* outline = spline->NewFittedOutline()) {
                delete piece;
                piece = outline;
            }
        }
        if (auto* arc = dynamic_cast<SDxfArc*>(piece)) {
            // The images of two conjugate half axes.
            const double r = arc->GetAngle().GetRadian(), rx = arc->GetRadiusX(), ry = arc->GetRadiusY();
            const GPoint2d u = shape(GPoint2d(rx * std::cos(r), rx * std::sin(r)));
            const GPoint2d v = shape(GPoint2d(-ry * std::sin(r), ry * std::cos(r)));
            if (arc->SetConjugate(b + shape(arc->GetCenter() - b), u, v, arc->GetStart().GetRadian(),
                                  arc->GetEnd().GetRadian(), arc->IsClosed()))
                return piece;
        } else if (auto* poly = dynamic_cast<SDxfPolyline*>(piece)) {
            GFrame2d frame = poly->GetFrame();
            if (ReshapeOutline(frame, b, shape)) {
                *poly = frame;
                return piece;
            }
        }
    }
    if (shape.IsDiagonal()) return DxfPlacePiece(piece, base, base, shape.xx, shape.yy, 0.0);
    const ShapeAxes axes = AxesOf(shape);
    piece = DxfPlacePiece(piece, base, base, 1.0, 1.0, axes.gamma);
    return DxfPlacePiece(piece, base, base, axes.p, axes.q, axes.beta);
}

// Whether an insert in a reshaped block is reshaped as one: a mirror and
// one scale keep it an insert, and so do two scales along its axes; turned
// otherwise, it would slant.
bool KeepsInsert(const PlanBlockShape& shape, const SDxfInsert& insert) {
    if (shape.IsPlain()) return true;
    if (!shape.IsDiagonal()) return false;
    for (double quarter : {0.0, 90.0, 180.0, 270.0})
        if (insert.GetAngle() == SRadian(quarter)) return true;
    return false;
}

// The plan object takes the layer's colour and line type where the entity
// stands on a layer of the document by layer. On layer "0" it is drawn on
// the layer of the group's insert: by layer, it takes the line type that
// stands for the marker, since one of its own of none follows the group's.
void TakeLayerValues(SPlanObject& object, const SDxfObject& entity, SDrawkit* doc) {
    const CString layer = entity.GetLayer();
    if (!doc) return;
    if (layer == CString(u"0")) {
        if (IsByLayerName(entity.GetLineType())) object.SetLineType(doc->TakeByLayerLineTypeID());
        return;
    }
    if (const SPlanLayer* named = doc->GetDxfLayer(layer)) {
        if (static_cast<int>(entity.GetColor()) == SDxfColor::ByLayer) object.SetColor(named->GetColor());
        if (IsByLayerName(entity.GetLineType())) object.SetLineType(named->GetLineTypeID());
    }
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

bool SPlanGroup::MakeDrawkitOfBlock(const SDxfObject& entity, const SDxfInsert* insert, const PlanBlockShape* before) {
    const SDxfData* data = entity.GetDxfData();
    const SDxfBlock* block = data ? data->GetBlock(insert->GetBlock().GetString()) : nullptr;
    if (!block || t_nesting >= kMaxNesting) return false;
    const Nesting nesting;
    SDrawkit* doc = GetDrawkit();
    SPlanLayer* layer = GetLayer();

    const GPoint3d& ratio = insert->GetRatio();
    const double parentScale = m_pParent ? m_pParent->GetScale() : 1.0;
    const double mean = (std::fabs(ratio.x) + std::fabs(ratio.y)) / 2.0;
    const double placed = parentScale * mean;
    const double ownScale = IsOwnScale(placed) ? placed : 0.0;
    // The group stands at the insert's point, turned, at the mean of the two
    // scales; the members take the rest in their own coordinates, about the
    // block's base point. A group is never mirrored: the members of a block
    // placed mirrored are mirrored in x (a mirror in y is that turned half
    // round); two negative scales turn the block half round.
    SRadian angle = ratio.y < 0.0 ? insert->GetAngle() + SRadian(180.0) : insert->GetAngle();
    PlanBlockShape shape;
    if (ratio.x * ratio.y < 0.0) shape.xx = -1.0;
    if (ownScale > 0.0 && std::fabs(ratio.x) != std::fabs(ratio.y)) {
        shape.xx *= std::fabs(ratio.x) / mean;
        shape.yy = std::fabs(ratio.y) / mean;
    }
    if (before && ownScale > 0.0) {
        // In a block reshaped so that the insert has no turn and scales of
        // its own: the whole map, the group turned as it puts the block's
        // y axis, the members taking the rest.
        const double a = insert->GetAngle().GetRadian(), c = std::cos(a), s = std::sin(a);
        const PlanBlockShape whole = before->After({c * ratio.x, -s * ratio.y, s * ratio.x, c * ratio.y});
        const double turn = std::atan2(whole.yy, whole.xy) - kGeomPi / 2.0;
        const GPoint2d x = Turned(GPoint2d(whole.xx, whole.yx), -turn) * (1.0 / mean);
        const GPoint2d y = Turned(GPoint2d(whole.xy, whole.yy), -turn) * (1.0 / mean);
        const PlanBlockShape rest{x.x, y.x, x.y, y.y};
        if (rest.IsFinite() && std::isfinite(turn)) {
            angle.SetRadian(turn);
            shape = rest;
        }
    }
    InsertMembersLayer work(layer, ownScale);
    work.SetParent(doc);
    const GPoint3d& at = insert->GetPosition();
    const GPoint2d position = GPoint2d(at.x, at.y) - DxfLowerLimit(&entity);
    const GPoint3d& origin = block->GetPosition();

    // Line type and colour of the group.
    const CString lineType = insert->GetLineType();
    const CString blockLayer = block->GetLayer();
    if (blockLayer == CString(u"0")) {
        if (IsByLayerName(lineType)) {
            const DWORD layerType = layer ? layer->GetLineTypeID() : kPlanNoID;
            const DWORD parentType = m_pParent ? m_pParent->GetLineTypeID() : kPlanNoID;
            m_nLineTypeID = layerType == parentType ? kPlanNoID : layerType;
        } else if (SDxfLineType::IsByBlockName(lineType)) {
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
        else if (SDxfLineType::IsByBlockName(lineType))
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
    const auto drop = [&work](SPlanObject* object) {
        // By position: outside a document every object has the ID none.
        for (int index = work.GetSize() - 1; index >= 0; --index) {
            if (work[index] == object) {
                work.RemoveAt(index);
                break;
            }
        }
    };
    for (int i = block->GetSize() - 1; i >= 0; --i) {
        const SDxfObject* item = (*block)[i];
        if (++t_members > kMaxMembers) break;
        SPlanObject* object = NewPlanObjectForDxf(item);
        if (!object) continue;
        work.Add(object);
        std::unique_ptr<SDxfObject> reshaped;
        const PlanBlockShape* nestedBefore = nullptr;
        const auto* dimension = dynamic_cast<const SDxfDimension*>(item);
        auto* blockDrawn = dimension ? dynamic_cast<SPlanGroup*>(object) : nullptr;
        if (!shape.IsIdentity()) {
            // A dimension drawn by its block is reshaped as the insert of
            // that block; any other dimension whole (the copy constructor
            // keeps the edges of a two-line angle).
            SDxfObject* copy = blockDrawn ? NewInsertOfDimension(*dimension)
                               : dimension ? new SDxfDimension(*dimension)
                                           : static_cast<SDxfObject*>(item->GetRuntimeClass()->CreateObject());
            if (copy && !dimension) *copy = *item;
            auto* nested = dynamic_cast<SDxfInsert*>(copy);
            if (nested && !KeepsInsert(shape, *nested)) {
                // Its point and attribute values are reshaped here, its
                // members by its own conversion.
                const GPoint2d p = GPoint2d(origin.x, origin.y) +
                                   shape(GPoint2d(nested->GetPosition().x - origin.x, nested->GetPosition().y - origin.y));
                nested->SetPosition(GPoint3d(p.x, p.y, nested->GetPosition().z));
                for (int a = 0; a < nested->GetSize(); ++a)
                    if (SDxfObject* attribute = (*nested)[a]) (*nested)[a] = Reshape(attribute, origin, shape);
                nestedBefore = &shape;
                reshaped.reset(nested);
            } else if (copy) {
                reshaped.reset(Reshape(copy, origin, shape));
            }
        }
        auto* group = dynamic_cast<SPlanGroup*>(object);
        const auto* placedInsert = dynamic_cast<const SDxfInsert*>(reshaped.get());
        const bool made = group && placedInsert && (blockDrawn || nestedBefore)
                              ? group->MakeDrawkitOfBlock(blockDrawn ? *item : *placedInsert, placedInsert, nestedBefore)
                              : object->MakeDrawkit(reshaped ? reshaped.get() : item);
        if (!made) {
            drop(object);
            continue;
        }
        converted.Add(object);
        if (const auto* definition = dynamic_cast<const kivDxfBlock*>(item))
            definitions.push_back({definition->GetKeyText(), definition->GetText(), dynamic_cast<SPlanText*>(object)});
        TakeLayerValues(*object, *item, doc);
    }

    // The insert's attribute values. The first of a tag that a definition
    // has is shown in place of the definition's default (below); every
    // other one stands where it stands: a text in the block's coordinates
    // that the group's point, turn and scale put back there.
    std::vector<const kivDxfInsert*> values;
    for (int i = 0; i < insert->GetSize(); ++i)
        if (const auto* attribute = dynamic_cast<const kivDxfInsert*>((*insert)[i])) values.push_back(attribute);
    struct Standing {
        SPlanText* text;
        CString shown;
    };
    std::vector<Standing> standing;
    const double backScale = ownScale > 0.0 ? 1.0 / mean : 1.0;
    const auto key = [](const CString& tag) { return std::u16string(tag.GetString(), tag.GetLength()); };
    std::set<std::u16string> defined, replaced;
    for (const Definition& definition : definitions) defined.insert(key(definition.tag));
    for (const kivDxfInsert* attribute : values) {
        const std::u16string tag = key(attribute->GetKeyText());
        if (defined.count(tag) != 0 && replaced.insert(tag).second) continue;
        if (attribute->GetText().IsEmpty()) continue;
        if (++t_members > kMaxMembers) break;
        auto* copy = static_cast<SDxfObject*>(attribute->GetRuntimeClass()->CreateObject());
        if (!copy) continue;
        *copy = *attribute;
        // The text takes the drawing's lower limit off again where it takes
        // it off an attribute.
        const GPoint2d low = DxfLowerLimit(attribute);
        const std::unique_ptr<SDxfObject> back(DxfPlacePiece(copy, at, GPoint3d(origin.x + low.x, origin.y + low.y, 0.0),
                                                             backScale, backScale, -angle.GetRadian()));
        auto* text = new SPlanText(kPlanNoID, SPlanColor::ByParent);
        work.Add(text);
        if (!text->MakeDrawkit(back.get())) {
            drop(text);
            continue;
        }
        TakeLayerValues(*text, *attribute, doc);
        converted.Add(text);
        standing.push_back({text, text->GetText(kPlanTextKind)});
    }
    Group(converted);

    // Anchor on the block's base point, the rectangle staying where it is.
    const GBase oldBase = GetInternalBase();
    m_BasePoint = LPoint2d(origin.x, origin.y, static_cast<int>(kNoBaseID));
    const GBase newBase = GetInternalBase();
    m_Corner.ChangeBase(oldBase, newBase);
    m_Opposite.ChangeBase(oldBase, newBase);

    // Attribute values: the default of the first definition of the tag is
    // replaced by the value in every text of the group; then each definition
    // shows the value of the insert's first attribute of its tag, whatever
    // its default (empty, or the same as another's, leaves nothing to
    // replace); a definition without one keeps what it has. The values
    // standing on their own keep theirs.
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
    for (const Standing& value : standing) value.text->SetText(value.shown);

    m_Angle = angle;
    m_BasePoint = LPoint2d(position.x, position.y, static_cast<int>(kNoBaseID));
    m_dScale = ownScale;
    work.RemoveAll();
    return true;
}
