#include "drawkit/dxf/dxfinsert.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfattribute.h"
#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimension.h"
#include "drawkit/dxf/dxffile.h"
#include "drawkit/dxf/dxfocs.h"
#include "drawkit/dxf/dxfhatch.h"
#include "drawkit/dxf/dxfmtext.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxfpolyline.h"
#include "drawkit/dxf/dxfspline.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/dxftext.h"
#include "object/points.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SDxfInsert, SDxfObjects, VERSIONABLE_SCHEMA | 10)

namespace {

CString Text(const char16_t* s) { return CString(s ? s : u""); }
CString Upper(const char16_t* s) {
    CString t = Text(s);
    t.MakeUpper();
    return t;
}

// Blocks inserting themselves, directly or through others, stop here.
constexpr int kMaxNesting = 32;
// Copies one taking apart may make: blocks that insert other blocks many
// times over would otherwise multiply without end within the nesting limit.
constexpr long kMaxPieces = 200000;
thread_local long t_piecesLeft = kMaxPieces;

// The placement of block points by an insert.
struct Placement {
    GPoint3d base, at;
    double sx, sy, alpha;
    GPoint3d operator()(const GPoint3d& p) const {
        const double c = std::cos(alpha), s = std::sin(alpha);
        const double x = sx * (p.x - base.x), y = sy * (p.y - base.y);
        return GPoint3d(at.x + x * c - y * s, at.y + x * s + y * c, 0.0);
    }
    GPoint2d operator()(const GPoint2d& p) const {
        const GPoint3d q = (*this)(GPoint3d(p));
        return GPoint2d(q.x, q.y);
    }
};

bool IsHalfTurn(const SRadian& a, double degrees) { return a == SRadian(degrees); }

bool HasEllipticEdge(const GFrame2d& frame) {
    for (int i = 0; i < frame.GetSize(); ++i)
        if (frame.IsCircle(i) && std::fabs(frame.Circle(i).ratio - 1.0) > 0.0001) return true;
    return false;
}

// A rotated ellipse under unequal scales: its outline as a polyline.
SDxfObject* PlaceEllipse(const SDxfArc& arc, const Placement& T) {
    double sweep = arc.GetEnd().GetAngle() - arc.GetStart().GetAngle();
    while (sweep <= 0.0) sweep += 360.0;
    if (arc.IsClosed()) sweep = 360.0;
    const double step = GetInteriorAngle();
    GFrame2d frame;
    const GPoint2d start = arc.GetPoint(arc.GetStart()), end = arc.GetPoint(arc.GetEnd());
    frame.Add(T(start));
    for (double t = step; t < sweep - 1e-9; t += step) frame.Add(T(arc.GetPoint(arc.GetStart() + t)));
    const bool closed = std::fabs(start.x - end.x) <= 0.0001 && std::fabs(start.y - end.y) <= 0.0001;
    if (!closed) frame.Add(T(end));
    frame.SetLoop(closed);
    return new SDxfPolyline(frame, arc.GetLayer(), arc.GetLineType(), arc.GetColor());
}

SDxfObject* Place(SDxfObject* piece, const Placement& T, double alpha);

// Places an outline. `angle` is the angle of a frame rebuilt point by point
// (a hatch keeps its pattern angle on it).
void PlaceFrame(GFrame2d& frame, const Placement& T, double alpha, const SRadian& angle) {
    if (std::fabs(T.sx + T.sy) <= 0.0001 && std::fabs(T.sx) > 0.0001 && !HasEllipticEdge(frame)) {
        // Mirrored at an even scale: each arc through its placed ends and pass point.
        GFrame2d placed;
        placed.SetAngle(angle, GPoint2d(0.0, 0.0));
        for (int i = 0; i < frame.GetSize(); ++i) placed.Add(T(frame.GetPoint(i)));
        placed.SetLoop(frame.IsLoop());
        for (int i = 0; i < frame.GetSize(); ++i)
            if (frame.IsCircle(i)) placed.InsertCircle(i, T(frame.GetPassPoint(i)), 1.0);
        frame = placed;
    } else if (std::fabs(T.sx - T.sy) <= 0.0001) {
        frame -= GPoint2d(T.base.x, T.base.y);
        frame *= T.sx;
        frame.SetAngle(frame.GetAngle() + SRadian(alpha * 180.0 / kGeomPi), GPoint2d(0.0, 0.0));
        frame += GPoint2d(T.at.x, T.at.y);
    } else {
        GPoints2d points;
        frame.Transform(points);
        GFrame2d rebuilt;
        rebuilt.SetAngle(angle, GPoint2d(0.0, 0.0));
        for (INT_PTR i = 0; i < points.GetSize(); ++i) rebuilt.Add(T(points[i]));
        rebuilt.SetLoop(frame.IsLoop());
        frame = rebuilt;
    }
}

// The direction (radians) that the placement gives to a direction of the block.
double PlacedDirection(const Placement& T, double direction) {
    const GPoint2d o = T(GPoint2d(T.base.x, T.base.y));
    const GPoint2d d = T(GPoint2d(T.base.x + std::cos(direction), T.base.y + std::sin(direction)));
    return std::atan2(d.y - o.y, d.x - o.x);
}

// A hatch: its outline, and its pattern lines, which are measured from the
// pattern angle (the frame's): a mirror turns them the other way.
void PlaceHatching(SDxfHatching& hatch, const Placement& T, double alpha) {
    const double placed = PlacedDirection(T, hatch.m_frame.GetAngle().GetRadian());
    PlaceFrame(hatch.m_frame, T, alpha, SRadian(placed * 180.0 / kGeomPi));
    const bool mirrored = T.sx * T.sy < 0.0;
    const double scale = std::sqrt(std::fabs(T.sx * T.sy));
    for (INT_PTR i = 0; i < hatch.m_hatchings.GetSize(); ++i) {
        kivDxfHatching& line = hatch.m_hatchings[i];
        line.m_base = T(line.m_base);
        line.m_offset = GPoint2d(line.m_offset.x * scale, (mirrored ? -line.m_offset.y : line.m_offset.y) * scale);
        if (mirrored) line.m_angle = SRadian() - line.m_angle;
        for (INT_PTR d = 0; d < line.m_dashes.GetSize(); ++d) line.m_dashes[d] *= scale;
    }
}

// A nested insert: placed at the image of its point, its scales and
// rotation composed with the placement's (exactly for even scales or a
// rotation by quarter turns, otherwise the nearest such).
void PlaceInsert(SDxfInsert& insert, const Placement& T) {
    const GPoint3d& p = insert.GetPosition();
    const GPoint3d q = T(p);
    insert.SetPosition(GPoint3d(q.x, q.y, p.z));
    const double theta = insert.GetAngle().GetRadian();
    double ax = std::fabs(T.sx), ay = std::fabs(T.sy);
    if (std::fabs(std::sin(theta)) > std::fabs(std::cos(theta))) std::swap(ax, ay);
    const GPoint3d k = insert.GetRatio();
    GPoint3d ratio(k.x * ax, k.y * ay, k.z);
    double columns = insert.GetColumnWidth() * ax, rows = insert.GetRowHeight() * ay;
    double angle = T.alpha;
    if (T.sx * T.sy < 0.0) {
        // A mirror in x, diag(-1, 1), turns the other way: diag(-1, 1) R(t) =
        // R(-t) diag(-1, 1); likewise a mirror in y.
        angle -= theta;
        if (T.sx < 0.0) {
            ratio.x = -ratio.x;
            columns = -columns;
        } else {
            ratio.y = -ratio.y;
            rows = -rows;
        }
    } else {
        angle += theta + (T.sx < 0.0 ? kGeomPi : 0.0);
    }
    insert.SetScales(ratio);
    insert.SetAngle(SRadian(angle * 180.0 / kGeomPi));
    insert.SetColumnWidth(columns);
    insert.SetRowHeight(rows);
    for (int i = 0; i < insert.GetSize(); ++i)
        if (SDxfObject* attribute = insert[i]) insert[i] = Place(attribute, T, T.alpha);
}

// Places one piece; returns the piece to keep (a replacement deletes the old one).
SDxfObject* Place(SDxfObject* piece, const Placement& T, double alpha) {
    if (auto* text = dynamic_cast<SDxfText*>(piece)) {
        // Placed mirrored, a text is mirrored about its alignment point:
        // diag(-1, 1) R(t) = R(-t) diag(-1, 1), so it turns the other way
        // and its backward flag changes (for a mirror in y the upside-down
        // flag); two negative scales turn it half round.
        text->SetPosition(T(text->GetPosition()));
        const double theta = text->GetAngle().GetRadian();
        double angle = alpha + theta;
        if (T.sx * T.sy < 0.0) {
            angle = alpha - theta;
            text->SetGeneration(text->GetGeneration() ^ (T.sx < 0.0 ? SDxfText::kBackward : SDxfText::kUpsideDown));
        } else if (T.sx < 0.0) {
            angle += kGeomPi;
        }
        // Unequal scales: the text runs along the place of its baseline, as
        // long as that, and keeps between the places of its baseline and its
        // top line (a text does not slant, so its ends stay square to its
        // baseline). A text running backward runs against its angle.
        const double area = std::fabs(T.sx * T.sy);
        const GPoint2d base(T.base.x, T.base.y);
        const GPoint2d along = T(base + GPoint2d(std::cos(theta), std::sin(theta))) - T(base);
        const double length = std::hypot(along.x, along.y);
        if (std::fabs(std::fabs(T.sx) - std::fabs(T.sy)) > 0.0001 && area > 1e-12 && length > 1e-12) {
            const double back = T.sx < 0.0 && T.sy > 0.0 ? -1.0 : 1.0;
            angle = std::atan2(back * along.y, back * along.x);
            text->SetHeight(text->GetHeight() * area / length);
            text->SetRatio(text->GetRatio() * length * length / area);
        } else {
            text->SetHeight(text->GetHeight() * std::fabs(T.sy));
        }
        text->SetAngle(SRadian(angle * 180.0 / kGeomPi));
    } else if (auto* line = dynamic_cast<SDxfLine*>(piece)) {
        line->SetStart(T(line->GetStart()));
        line->SetEnd(T(line->GetEnd()));
    } else if (auto* arc = dynamic_cast<SDxfArc*>(piece); arc && T.sx * T.sy < 0.0) {
        // Mirrored: the placed curve from the images of its two axes.
        const double r = arc->GetAngle().GetRadian(), rx = arc->GetRadiusX(), ry = arc->GetRadiusY();
        const GPoint2d base(T.base.x, T.base.y);
        const auto linear = [&](double x, double y) { return T(base + GPoint2d(x, y)) - T(base); };
        const GPoint2d c = T(arc->GetCenter());
        const GPoint2d a = linear(rx * std::cos(r), rx * std::sin(r)), b = linear(-ry * std::sin(r), ry * std::cos(r));
        if (!arc->SetConjugate(c, a, b, arc->GetStart().GetRadian(), arc->GetEnd().GetRadian(), arc->IsClosed())) {
            SDxfObject* poly = PlaceEllipse(*arc, T);
            delete piece;
            return poly;
        }
    } else if (auto* arc = dynamic_cast<SDxfArc*>(piece)) {
        const SRadian turn(alpha * 180.0 / kGeomPi);
        const bool even = std::fabs(T.sx - T.sy) <= 0.0001;
        if (!even && !IsHalfTurn(arc->GetAngle(), 0.0) && !IsHalfTurn(arc->GetAngle(), 180.0) &&
            !IsHalfTurn(arc->GetAngle(), 90.0) && !IsHalfTurn(arc->GetAngle(), 270.0)) {
            SDxfObject* poly = PlaceEllipse(*arc, T);
            delete piece;
            return poly;
        }
        const double rx = arc->GetRadiusX(), ry = arc->GetRadiusY();
        const bool across = !even && (IsHalfTurn(arc->GetAngle(), 90.0) || IsHalfTurn(arc->GetAngle(), 270.0));
        // The start and end are measured from the turned axis.
        const GPoint3d c = T(GPoint3d(arc->GetCenter()));
        arc->SetCenter(GPoint2d(c.x, c.y));
        arc->SetAngle(arc->GetAngle() + turn);
        arc->SetRadii(across ? rx * T.sy : rx * T.sx, across ? ry * T.sx : ry * T.sy);
    } else if (auto* poly = dynamic_cast<SDxfPolyline*>(piece)) {
        GFrame2d frame = poly->GetFrame();
        PlaceFrame(frame, T, alpha, SRadian());
        *poly = frame;
    } else if (auto* hatch = dynamic_cast<SDxfHatching*>(piece)) {
        PlaceHatching(*hatch, T, alpha);
    } else if (auto* spline = dynamic_cast<SDxfSpline*>(piece)) {
        if (std::fabs(std::fabs(T.sx) - std::fabs(T.sy)) > 1e-9 * std::max(std::fabs(T.sx), std::fabs(T.sy))) {
            // Unequal scales: the image of the curve through the fit points.
            if (SDxfPolyline* outline = spline->NewFittedOutline()) {
                delete piece;
                return Place(outline, T, alpha);
            }
        }
        spline->Place(T);
    } else if (auto* dimension = dynamic_cast<SDxfDimension*>(piece)) {
        dimension->Place(T);
    } else if (auto* nested = dynamic_cast<SDxfInsert*>(piece)) {
        PlaceInsert(*nested, T);
    } else if (auto* mtext = dynamic_cast<SDxfMultiText*>(piece)) {
        mtext->SetPosition(T(mtext->GetPosition()));
        mtext->SetVector(mtext->GetVector() + SRadian(alpha * 180.0 / kGeomPi));
        mtext->SetWidth(mtext->GetWidth() * T.sx);
        mtext->SetHeight(mtext->GetHeight() * T.sy);
    } else if (auto* point = dynamic_cast<SDxfPoint*>(piece)) {
        point->SetPosition(T(point->GetPosition()));
    } else if (auto* solid = dynamic_cast<SDxfSolid*>(piece)) {
        for (int i = 0; i < 4; ++i) solid->SetPoint(i, T(solid->GetPoint(i)));
    }
    return piece;
}

}  // namespace

SDxfObject* DxfPlacePiece(SDxfObject* piece, const GPoint3d& base, const GPoint3d& at, double sx, double sy,
                          double alpha) {
    const Placement T{base, at, sx, sy, alpha};
    return Place(piece, T, alpha);
}

SDxfInsert::SDxfInsert(const char16_t* block, const GPoint3d& position, const char16_t* layer,
                       const char16_t* lineType, SDxfColor color)
    : m_block(Upper(block)), m_position(position), m_layer(Text(layer)), m_lineType(Text(lineType)), m_color(color) {}

SDxfInsert::SDxfInsert(const char16_t* block, const GPoint3d& position, const SRadian& angle, double scale,
                       const char16_t* layer, const char16_t* lineType, SDxfColor color)
    : m_block(Upper(block)), m_position(position), m_ratio(scale, scale, scale), m_angle(angle),
      m_layer(Text(layer)), m_lineType(Text(lineType)), m_color(color) {}

SDxfInsert::SDxfInsert(const SDxfInsert& o) : SDxfObjects() { *this = o; }

SDxfInsert& SDxfInsert::operator=(const SDxfInsert& o) {
    if (this == &o) return *this;
    SDxfObjects::operator=(static_cast<const SDxfObject&>(o));
    m_block = o.m_block;
    m_position = o.m_position;
    m_ratio = o.m_ratio;
    m_angle = o.m_angle;
    m_columns = o.m_columns;
    m_rows = o.m_rows;
    m_columnWidth = o.m_columnWidth;
    m_rowHeight = o.m_rowHeight;
    m_layer = o.m_layer;
    m_lineType = o.m_lineType;
    m_color = o.m_color;
    return *this;
}

SDxfObject& SDxfInsert::operator=(const SDxfObject& o) {
    if (const auto* insert = dynamic_cast<const SDxfInsert*>(&o)) return *this = *insert;
    return SDxfObjects::operator=(o);
}

SRect2d SDxfInsert::GetRect() const { return SRect2d(m_position.x, m_position.y, m_position.x, m_position.y); }

bool SDxfInsert::SetLayer(const char16_t* layer) {
    m_layer = Text(layer);
    return true;
}
bool SDxfInsert::SetLineType(const char16_t* lineType) {
    m_lineType = Text(lineType);
    return true;
}
bool SDxfInsert::SetColor(SDxfColor color) {
    m_color = color;
    return true;
}
bool SDxfInsert::SetBlock(const char16_t* block) {
    m_block = Upper(block);
    return true;
}
bool SDxfInsert::SetPosition(const GPoint3d& p) {
    m_position = p;
    return true;
}
bool SDxfInsert::SetAngle(const SRadian& a) {
    m_angle = a;
    return true;
}
bool SDxfInsert::SetColumnWidth(double w) {
    m_columnWidth = w;
    return true;
}
bool SDxfInsert::SetRowHeight(double h) {
    m_rowHeight = h;
    return true;
}
bool SDxfInsert::SetColumns(int n) {
    if (n < 1) return false;
    m_columns = n;
    return true;
}
bool SDxfInsert::SetRows(int n) {
    if (n < 1) return false;
    m_rows = n;
    return true;
}
bool SDxfInsert::SetRatioX(double k) {
    if (k < 0.0001) return false;
    m_ratio.x = k;
    return true;
}
bool SDxfInsert::SetRatioY(double k) {
    if (k < 0.0001) return false;
    m_ratio.y = k;
    return true;
}
bool SDxfInsert::SetRatioZ(double k) {
    if (k < 0.0001) return false;
    m_ratio.z = k;
    return true;
}
bool SDxfInsert::SetRatio(const GPoint3d& k) {
    if (k.x < 0.0001) return false;
    m_ratio = k;
    return true;
}

bool SDxfInsert::ReadDxf(SDxfFile& file) {
    int follows = 0;
    DxfOcs ocs;
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        switch (code) {
        case 210:
        case 220:
        case 230: ocs.Read(code, file.ReadFloat()); break;
        case 2: m_block = file.ReadString(); break;
        case 5: SetHandle(file.ReadHex()); break;
        case 6: m_lineType = file.ReadString(); break;
        case 8: m_layer = file.ReadString(); break;
        case 10: m_position.x = file.ReadFloat(); break;
        case 20: m_position.y = file.ReadFloat(); break;
        case 30: m_position.z = file.ReadFloat(); break;
        case 41: m_ratio.x = file.ReadFloat(); break;
        case 42: m_ratio.y = file.ReadFloat(); break;
        case 43: m_ratio.z = file.ReadFloat(); break;
        case 44: m_columnWidth = file.ReadFloat(); break;
        case 45: m_rowHeight = file.ReadFloat(); break;
        case 50: m_angle = SRadian(file.ReadFloat()); break;
        case 62: m_color = file.ReadInt() & 0x1FF; break;
        case 66: follows = file.ReadInt(); break;
        case 67: m_nPaperSpace = file.ReadInt(); break;
        case 70: m_columns = file.ReadInt(); break;
        case 71: m_rows = file.ReadInt(); break;
        default: file.ReadString(); break;
        }
    }
    if (ocs.IsMirror()) {
        // Placed seen from below: the block mirrored in x, turned the other way.
        m_position.x = -m_position.x;
        m_angle = SRadian() - m_angle;
        m_ratio.x = -m_ratio.x;
    } else if (!ocs.IsWorld()) {
        // A tilted plane has no plan form: the block is placed where its
        // insertion point lies in the world.
        const GPoint2d p = ocs.ToWorld(m_position.x, m_position.y, m_position.z);
        m_position.x = p.x;
        m_position.y = p.y;
    }
    if (follows != 0) {
        const CString saved = file.m_object;
        for (CString value = file.ReadString(); value != u"SEQEND"; value = file.ReadString()) {
            file.m_object = value;
            if (value != u"ATTRIB") file.ThrowError(u"属性情報がありません");
            auto* attribute = new kivDxfInsert;
            const int index = Add(attribute);
            if (!attribute->ReadDxf(file)) RemoveAt(index);
        }
        file.m_object = saved;
        SkipToNextObject(file);
    }
    CheckDxfEntityLayer(file, m_layer);
    return true;
}

bool SDxfInsert::WriteDxf(SDxfFile& file) {
    const int version = file.GetVersion();
    if (version == DXF_VERSION_JWCAD) {
        if (m_nPaperSpace != 0) return true;
        SPArray<SDxfObject> pieces;
        TakeApartBlock(pieces);
        return WriteDxfPieces(file, GetParent(), pieces);
    }
    const SDxfData* data = GetDxfData();
    const SDxfBlock* block = data ? data->GetBlock(m_block) : nullptr;
    if (!block) {
        CString message;
        message.Format(u"ブロック名 %s が不正です", m_block.GetString());
        file.ThrowError(message);
    }
    // The pattern block of a hatch, made by an earlier write in an older
    // version, is not written in AC1014, where the hatch carries its pattern:
    // its insert would name a block the file does not have.
    if (version == DXF_VERSION_R14 && block->GetType() == SDxfBlock::kHatch) return true;
    const bool r13 = version >= DXF_VERSION_R13;
    WriteDxfEntityHead(file, *this, u"INSERT", m_layer, &m_lineType, m_color, false, u"AcDbBlockReference");
    if (GetSize() > 0) file.WriteInt(66, 1);
    file.WriteInt(67, m_nPaperSpace);
    file.WriteString(2, m_block);
    file.WriteFloat(10, m_position.x);
    file.WriteFloat(20, m_position.y);
    file.WriteFloat(30, m_position.z);
    if (std::fabs(m_ratio.x - 1.0) > 0.0001 || std::fabs(m_ratio.y - 1.0) > 0.0001 ||
        std::fabs(m_ratio.z - 1.0) > 0.0001) {
        file.WriteFloat(41, m_ratio.x, 10);
        file.WriteFloat(42, m_ratio.y, 10);
        file.WriteFloat(43, m_ratio.z, 10);
    }
    if (m_angle != SRadian(0.0)) file.WriteFloat(50, m_angle.GetAngle());
    if (m_columns > 1 || m_rows > 1) {
        file.WriteInt(70, m_columns);
        file.WriteInt(71, m_rows);
        file.WriteFloat(44, m_columnWidth);
        file.WriteFloat(45, m_rowHeight);
    }
    if (GetSize() > 0) {
        for (int i = 0; i < GetSize(); ++i)
            if (SDxfObject* attribute = (*this)[i]; attribute && !attribute->WriteDxf(file)) return false;
        file.WriteString(0, u"SEQEND");
        file.WriteHandle(5, GetHandle(1));
        if (r13) file.WriteString(100, u"AcDbEntity");
        file.WriteString(8, m_layer);
    }
    return true;
}

bool SDxfInsert::TakeApartBlock(SPArray<SDxfObject>& out) const { return TakeApart(out, 0); }

bool SDxfInsert::TakeApart(SPArray<SDxfObject>& out, int depth) const {
    const SDxfData* data = GetDxfData();
    const SDxfBlock* block = data ? data->GetBlock(m_block) : nullptr;
    if (depth == 0) t_piecesLeft = kMaxPieces;
    if (!block || depth > kMaxNesting || t_piecesLeft <= 0) return false;

    CString byBlockType = m_lineType;
    SDxfColor byBlockColor = m_color;
    if (block->GetLayer() != u"0")
        if (const SDxfLayer* layer = data->GetLayer(block->GetLayer())) {
            if (block->GetLineType().IsEmpty() || SDxfLineType::IsByLayerName(block->GetLineType()))
                byBlockType = layer->GetLineType();
            if (block->GetColor() == SDxfColor::ByLayer) byBlockColor = layer->GetColor();
        }

    SPArray<SDxfObject> local;
    for (int i = 0; i < block->GetSize(); ++i) {
        const SDxfObject* entity = (*block)[i];
        if (!entity) continue;
        if (--t_piecesLeft < 0) break;
        auto* copy = static_cast<SDxfObject*>(entity->GetRuntimeClass()->CreateObject());
        if (!copy) continue;
        *copy = *entity;
        if (copy->GetLayer() != u"0")
            if (const SDxfLayer* layer = data->GetLayer(copy->GetLayer())) {
                if (copy->GetLineType().IsEmpty() || SDxfLineType::IsByLayerName(copy->GetLineType()))
                    copy->SetLineType(layer->GetLineType());
                if (copy->GetColor() == SDxfColor::ByLayer) copy->SetColor(layer->GetColor());
            }
        if (SDxfLineType::IsByBlockName(copy->GetLineType())) copy->SetLineType(byBlockType);
        if (copy->GetColor() == SDxfColor::ByBlock) copy->SetColor(byBlockColor);
        copy->SetLayer(m_layer);

        if (auto* definition = dynamic_cast<kivDxfBlock*>(copy)) {
            const kivDxfInsert* value = nullptr;
            for (int a = 0; a < GetSize() && !value; ++a)
                if (auto* attribute = dynamic_cast<const kivDxfInsert*>((*this)[a]);
                    attribute && attribute->GetKeyText() == definition->GetKeyText())
                    value = attribute;
            if (value) {
                auto* text = new SDxfText(static_cast<const SDxfText&>(*definition));
                text->SetText(value->GetText());
                delete copy;
                copy = text;
            }
            local.Add(copy);
        } else if (auto* nested = dynamic_cast<SDxfInsert*>(copy)) {
            SPArray<SDxfObject> pieces;
            nested->TakeApart(pieces, depth + 1);
            for (INT_PTR p = 0; p < pieces.GetSize(); ++p) out.Add(pieces[p]);
            delete copy;
        } else if (auto* dimension = dynamic_cast<SDxfDimension*>(copy)) {
            SPArray<SDxfObject> pieces;
            dimension->TakeApart(pieces, depth + 1);
            for (INT_PTR p = 0; p < pieces.GetSize(); ++p) out.Add(pieces[p]);
            delete copy;
        } else if (dynamic_cast<SDxfHatching*>(copy)) {
            delete copy;  // a hatch is not drawn from a block
        } else {
            local.Add(copy);
        }
    }
    for (INT_PTR i = 0; i < local.GetSize(); ++i) out.Add(local[i]);

    const Placement T{block->GetPosition(), m_position, m_ratio.x, m_ratio.y, m_angle.GetRadian()};
    for (INT_PTR i = 0; i < out.GetSize(); ++i) out[i] = Place(out[i], T, T.alpha);
    return true;
}
