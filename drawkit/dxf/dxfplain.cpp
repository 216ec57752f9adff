#include "drawkit/dxf/dxfplain.h"

#include <algorithm>
#include <cmath>

#include "drawkit/dxf/dxffile.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SDxfLine, SDxfObject, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SDxfPoint, SDxfObject, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SDxfSolid, SDxfObject, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SDxf3DFace, SDxfObject, VERSIONABLE_SCHEMA | 10)

namespace {

CString Text(const char16_t* s) { return CString(s ? s : u""); }

bool Near(const GPoint3d& a, const GPoint3d& b) {
    return std::fabs(a.x - b.x) <= 0.0001 && std::fabs(a.y - b.y) <= 0.0001 && std::fabs(a.z - b.z) <= 0.0001;
}

void WritePoint(SDxfFile& file, int code, const GPoint3d& p) {
    file.WriteFloat(code, p.x);
    file.WriteFloat(code + 10, p.y);
    file.WriteFloat(code + 20, p.z);
}

}  // namespace

void WriteDxfEntityHead(SDxfFile& file, const SDxfObject& entity, const char16_t* name, const CString& layer,
                        const CString* lineType, SDxfColor color, bool paperSpace, const char16_t* subclass) {
    const bool r13 = file.GetVersion() >= DXF_VERSION_R13;
    file.WriteString(0, name);
    file.WriteHandle(&entity, 0);
    if (r13) file.WriteString(100, u"AcDbEntity");
    if (!layer.IsEmpty()) file.WriteString(8, layer);
    if (lineType && !lineType->IsEmpty()) file.WriteString(6, *lineType);
    file << color;
    if (paperSpace) file.WriteInt(67, entity.GetPaperSpace());
    if (r13 && subclass) file.WriteString(100, subclass);
}

void CheckDxfEntityLayer(SDxfFile& file, const CString& layer) {
    if (layer.IsEmpty()) file.ThrowError(u"無効なレイヤー名です");
}

bool WriteDxfTemporary(SDxfFile& file, SDxfObject* owner, SDxfObject* piece, const DWORD* handle) {
    auto* container = dynamic_cast<SDxfObjects*>(owner);
    if (!container) {
        const bool ok = piece->WriteDxf(file);
        delete piece;
        return ok;
    }
    const int index = container->Add(piece);
    if (handle && file.GetVersion() >= DXF_VERSION_R13) piece->SetHandle(*handle);
    bool ok = false;
    try {
        ok = piece->WriteDxf(file);
    } catch (...) {
        // The piece leaves its owner whatever happened to the write.
        if (auto* holder = dynamic_cast<SDxfObjects*>(piece->GetParent());
            holder && index < holder->GetSize() && (*holder)[index] == piece)
            holder->RemoveAt(index);
        throw;
    }
    // The owner's Add may have put it elsewhere (a drawing sorts into sections).
    auto* holder = dynamic_cast<SDxfObjects*>(piece->GetParent());
    if (holder && index < holder->GetSize() && (*holder)[index] == piece)
        holder->RemoveAt(index);
    else
        delete piece;
    return ok;
}

bool WriteDxfPieces(SDxfFile& file, SDxfObject* owner, SPArray<SDxfObject>& pieces) {
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
        if (!WriteDxfTemporary(file, owner, pieces[i])) {
            for (INT_PTR j = i + 1; j < pieces.GetSize(); ++j) delete pieces[j];
            pieces.RemoveAll();
            return false;
        }
    }
    pieces.RemoveAll();
    return true;
}

// ---- SDxfLine ----------------------------------------------------------------------------

SDxfLine::SDxfLine(const GPoint2d& start, const GPoint2d& end, const char16_t* layer, const char16_t* lineType,
                   SDxfColor color)
    : SDxfLine(GPoint3d(start), GPoint3d(end), layer, lineType, color) {}

SDxfLine::SDxfLine(const GPoint3d& start, const GPoint3d& end, const char16_t* layer, const char16_t* lineType,
                   SDxfColor color)
    : m_start(start), m_end(end), m_color(color), m_lineType(Text(lineType)), m_layer(Text(layer)) {}

SDxfLine::SDxfLine(const SLine2d& line, const char16_t* layer, const char16_t* lineType, SDxfColor color)
    : SDxfLine(GPoint3d(line.start), GPoint3d(line.end), layer, lineType, color) {}

SDxfLine::SDxfLine(const SLine3d& line, const char16_t* layer, const char16_t* lineType, SDxfColor color)
    : SDxfLine(line.start, line.end, layer, lineType, color) {}

SDxfLine::SDxfLine(double x1, double y1, double x2, double y2, const char16_t* layer, const char16_t* lineType,
                   SDxfColor color)
    : SDxfLine(GPoint3d(x1, y1, 0.0), GPoint3d(x2, y2, 0.0), layer, lineType, color) {}

SDxfLine::SDxfLine(const SDxfLine& o)
    : SDxfObject(o), m_start(o.m_start), m_end(o.m_end), m_color(o.m_color), m_lineType(o.m_lineType),
      m_layer(o.m_layer) {}

SDxfLine& SDxfLine::operator=(const SDxfLine& o) {
    if (this == &o) return *this;
    SDxfObject::operator=(o);
    m_start = o.m_start;
    m_end = o.m_end;
    m_color = o.m_color;
    m_lineType = o.m_lineType;
    m_layer = o.m_layer;
    return *this;
}

SDxfObject& SDxfLine::operator=(const SDxfObject& o) {
    if (const auto* line = dynamic_cast<const SDxfLine*>(&o)) return *this = *line;
    return SDxfObject::operator=(o);
}

SDxfLine& SDxfLine::operator=(const SLine2d& line) {
    m_start = GPoint3d(line.start);
    m_end = GPoint3d(line.end);
    return *this;
}

SDxfLine& SDxfLine::operator=(const SLine3d& line) {
    m_start = line.start;
    m_end = line.end;
    return *this;
}

bool SDxfLine::operator==(const SDxfLine& o) const { return Near(m_start, o.m_start) && Near(m_end, o.m_end); }

SRect2d SDxfLine::GetRect() const {
    return SRect2d(std::min(m_start.x, m_end.x), std::min(m_start.y, m_end.y), std::max(m_start.x, m_end.x),
                   std::max(m_start.y, m_end.y));
}

bool SDxfLine::SetLayer(const char16_t* layer) {
    m_layer = Text(layer);
    return true;
}

bool SDxfLine::SetLineType(const char16_t* lineType) {
    m_lineType = Text(lineType);
    return true;
}

bool SDxfLine::SetColor(SDxfColor color) {
    m_color = color;
    return true;
}

bool SDxfLine::SetStart(const GPoint3d& p) {
    m_start = p;
    return true;
}

bool SDxfLine::SetEnd(const GPoint3d& p) {
    m_end = p;
    return true;
}

bool SDxfLine::ReadDxf(SDxfFile& file) {
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        switch (code) {
        case 5: SetHandle(file.ReadHex()); break;
        case 6: m_lineType = file.ReadString(); break;
        case 8: m_layer = file.ReadString(); break;
        case 10: m_start.x = file.ReadFloat(); break;
        case 20: m_start.y = file.ReadFloat(); break;
        case 30: m_start.z = file.ReadFloat(); break;
        case 11: m_end.x = file.ReadFloat(); break;
        case 21: m_end.y = file.ReadFloat(); break;
        case 31: m_end.z = file.ReadFloat(); break;
        case 62: m_color = file.ReadInt() & 0x1FF; break;
        case 67: m_nPaperSpace = file.ReadInt(); break;
        default: file.ReadString(); break;
        }
    }
    CheckDxfEntityLayer(file, m_layer);
    return true;
}

bool SDxfLine::WriteDxf(SDxfFile& file) {
    WriteDxfEntityHead(file, *this, u"LINE", m_layer, &m_lineType, m_color, true, u"AcDbLine");
    WritePoint(file, 10, m_start);
    WritePoint(file, 11, m_end);
    return true;
}

// ---- SDxfPoint ----------------------------------------------------------------------------

SDxfPoint::SDxfPoint(const GPoint2d& p, const char16_t* layer, SDxfColor color)
    : SDxfPoint(GPoint3d(p), layer, color) {}

SDxfPoint::SDxfPoint(const GPoint3d& p, const char16_t* layer, SDxfColor color)
    : m_position(p), m_color(color), m_layer(Text(layer)) {}

SDxfPoint::SDxfPoint(double x, double y, double z, const char16_t* layer, SDxfColor color)
    : SDxfPoint(GPoint3d(x, y, z), layer, color) {}

SDxfPoint::SDxfPoint(const SDxfPoint& o)
    : SDxfObject(o), m_position(o.m_position), m_color(o.m_color), m_layer(o.m_layer) {}

SDxfPoint& SDxfPoint::operator=(const SDxfPoint& o) {
    if (this == &o) return *this;
    SDxfObject::operator=(o);
    m_position = o.m_position;
    m_color = o.m_color;
    m_layer = o.m_layer;
    return *this;
}

SDxfObject& SDxfPoint::operator=(const SDxfObject& o) {
    if (const auto* point = dynamic_cast<const SDxfPoint*>(&o)) return *this = *point;
    return SDxfObject::operator=(o);
}

bool SDxfPoint::operator==(const SDxfPoint& o) const { return Near(m_position, o.m_position); }

bool SDxfPoint::SetLayer(const char16_t* layer) {
    m_layer = Text(layer);
    return true;
}

bool SDxfPoint::SetColor(SDxfColor color) {
    m_color = color;
    return true;
}

bool SDxfPoint::SetPosition(const GPoint3d& p) {
    m_position = p;
    return true;
}

bool SDxfPoint::ReadDxf(SDxfFile& file) {
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        switch (code) {
        case 5: SetHandle(file.ReadHex()); break;
        case 8: m_layer = file.ReadString(); break;
        case 10: m_position.x = file.ReadFloat(); break;
        case 20: m_position.y = file.ReadFloat(); break;
        case 30: m_position.z = file.ReadFloat(); break;
        case 62: m_color = file.ReadInt() & 0x1FF; break;
        case 67: m_nPaperSpace = file.ReadInt(); break;
        default: file.ReadString(); break;
        }
    }
    CheckDxfEntityLayer(file, m_layer);
    return true;
}

bool SDxfPoint::WriteDxf(SDxfFile& file) {
    if (!file.IsWritePoint()) return true;
    WriteDxfEntityHead(file, *this, u"POINT", m_layer, nullptr, m_color, true, u"AcDbPoint");
    file.WriteFloat(10, m_position.x);
    file.WriteFloat(20, m_position.y);
    if (file.GetVersion() >= DXF_VERSION_R13) file.WriteFloat(30, m_position.z);
    return true;
}

// ---- SOLID and 3DFACE ---------------------------------------------------------------------

SDxfFace::SDxfFace(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const GPoint3d& d, const char16_t* layer,
                   SDxfColor color)
    : m_points{a, b, c, d}, m_layer(Text(layer)), m_color(color) {}

void SDxfFace::CopyFace(const SDxfFace& o) {
    if (this == &o) return;
    SDxfObject::operator=(o);
    for (int i = 0; i < 4; ++i) m_points[i] = o.m_points[i];
    m_layer = o.m_layer;
    m_color = o.m_color;
}

SRect2d SDxfFace::GetRect() const {
    SRect2d r(m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y);
    for (int i = 1; i < 4; ++i) {
        r.left = std::min(r.left, m_points[i].x);
        r.top = std::min(r.top, m_points[i].y);
        r.right = std::max(r.right, m_points[i].x);
        r.bottom = std::max(r.bottom, m_points[i].y);
    }
    return r;
}

bool SDxfFace::SetLayer(const char16_t* layer) {
    m_layer = Text(layer);
    return true;
}

bool SDxfFace::SetColor(SDxfColor color) {
    m_color = color;
    return true;
}

bool SDxfFace::SetPoint(int index, const GPoint3d& p) {
    m_points[index] = p;
    return true;
}

void SDxfFace::ReadFace(SDxfFile& file, int* flags) {
    // A record without group 62 is by layer, as written (colour 256 writes
    // no group), whatever colour a new object starts with.
    m_color = SDxfColor(SDxfColor::ByLayer);
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        switch (code) {
        case 5: SetHandle(file.ReadHex()); break;
        case 8: m_layer = file.ReadString(); break;
        // The file's third corner (12) is the outline's fourth, its fourth (13) the third.
        case 10: case 11: m_points[code - 10].x = file.ReadFloat(); break;
        case 20: case 21: m_points[code - 20].y = file.ReadFloat(); break;
        case 30: case 31: m_points[code - 30].z = file.ReadFloat(); break;
        case 12: m_points[3].x = file.ReadFloat(); break;
        case 22: m_points[3].y = file.ReadFloat(); break;
        case 32: m_points[3].z = file.ReadFloat(); break;
        case 13: m_points[2].x = file.ReadFloat(); break;
        case 23: m_points[2].y = file.ReadFloat(); break;
        case 33: m_points[2].z = file.ReadFloat(); break;
        case 62: m_color = file.ReadInt() & 0x1FF; break;
        case 67: m_nPaperSpace = file.ReadInt(); break;
        case 70:
            if (flags) {
                *flags = file.ReadInt();
                break;
            }
            [[fallthrough]];
        default: file.ReadString(); break;
        }
    }
    CheckDxfEntityLayer(file, m_layer);
}

void SDxfFace::WriteCorners(SDxfFile& file) const {
    WritePoint(file, 10, m_points[0]);
    WritePoint(file, 11, m_points[1]);
    WritePoint(file, 12, m_points[3]);
    WritePoint(file, 13, m_points[2]);
}

SDxfSolid::SDxfSolid(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const GPoint3d& d,
                     const char16_t* layer, SDxfColor color)
    : SDxfFace(a, b, c, d, layer, color) {}

SDxfSolid::SDxfSolid(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const char16_t* layer, SDxfColor color)
    : SDxfFace(a, b, c, c, layer, color) {}

SDxfSolid::SDxfSolid(const SDxfSolid& o) : SDxfFace(o) {}

SDxfSolid& SDxfSolid::operator=(const SDxfSolid& o) {
    CopyFace(o);
    return *this;
}

SDxfObject& SDxfSolid::operator=(const SDxfObject& o) {
    if (const auto* face = dynamic_cast<const SDxfFace*>(&o)) {
        CopyFace(*face);
        return *this;
    }
    return SDxfObject::operator=(o);
}

bool SDxfSolid::ReadDxf(SDxfFile& file) {
    ReadFace(file, nullptr);
    return true;
}

bool SDxfSolid::WriteDxf(SDxfFile& file) {
    WriteDxfEntityHead(file, *this, u"SOLID", m_layer, nullptr, m_color, true, u"AcDbTrace");
    WriteCorners(file);
    return true;
}

SDxf3DFace::SDxf3DFace(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const GPoint3d& d,
                       const char16_t* layer, SDxfColor color)
    : SDxfFace(a, b, c, d, layer, color) {}

SDxf3DFace::SDxf3DFace(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const char16_t* layer,
                       SDxfColor color)
    : SDxfFace(a, b, c, c, layer, color) {}

SDxf3DFace::SDxf3DFace(const SDxfSolid& solid) {
    m_color = SDxfColor(256);
    *this = static_cast<const SDxfObject&>(solid);
}

SDxf3DFace::SDxf3DFace(const SDxf3DFace& o) : SDxfFace(o), m_edges(o.m_edges) {}

SDxf3DFace& SDxf3DFace::operator=(const SDxf3DFace& o) {
    CopyFace(o);
    m_edges = o.m_edges;
    return *this;
}

SDxfObject& SDxf3DFace::operator=(const SDxfObject& o) {
    if (const auto* face = dynamic_cast<const SDxfFace*>(&o)) {
        CopyFace(*face);
        return *this;
    }
    return SDxfObject::operator=(o);
}

bool SDxf3DFace::ReadDxf(SDxfFile& file) {
    ReadFace(file, &m_edges);
    return true;
}

bool SDxf3DFace::WriteDxf(SDxfFile& file) {
    WriteDxfEntityHead(file, *this, u"3DFACE", m_layer, nullptr, m_color, false, u"AcDbFace");
    WriteCorners(file);
    file.WriteInt(67, m_nPaperSpace);
    file.WriteInt(70, m_edges);
    return true;
}
