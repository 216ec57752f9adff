#include "drawkit/dxf/dxfrecords.h"

#include <cmath>

#include "drawkit/dxf/dxffile.h"
#include "drawkit/dxf/dxfsection.h"
#include "drawkit/dxf/dxftables.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SDxfViewPort, SDxfObject, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SDxfMlineStyle, SDxfObject, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SDxfGroup, SDxfObject, VERSIONABLE_SCHEMA | 10)

namespace {

// The opening groups of an object of the OBJECTS section owned by a dictionary.
void WriteOwnedHead(SDxfFile& file, const SDxfObject& object, const char16_t* name, const char16_t* subclass) {
    file.WriteString(0, name);
    file.WriteHandle(5, object.GetHandle());
    file.WriteString(102, u"{ACAD_REACTORS", false);
    file.WriteHandle(330, object.GetParent() ? object.GetParent()->GetHandle() : kDxfNoHandle);
    file.WriteString(102, u"}", false);
    file.WriteString(100, subclass);
}

DWORD OwnerHandle(const SDxfObject& object) {
    return object.GetParent() ? object.GetParent()->GetHandle() : kDxfNoHandle;
}

}  // namespace

// ---- SDxfViewPort ----------------------------------------------------------------------

SDxfViewPort::SDxfViewPort(const char16_t* name, const SRect2d& extent) : m_name(name ? name : u""), m_extent(extent) {}

SDxfViewPort::SDxfViewPort(const SDxfViewPort& o) : SDxfObject(o) { *this = o; }

SDxfViewPort& SDxfViewPort::operator=(const SDxfViewPort& o) {
    if (this == &o) return *this;
    SDxfObject::operator=(o);
    m_name = o.m_name;
    m_flags = o.m_flags;
    m_extent = o.m_extent;
    m_center = o.m_center;
    m_snapBase = o.m_snapBase;
    m_snapSpacing = o.m_snapSpacing;
    m_gridSpacing = o.m_gridSpacing;
    m_direction = o.m_direction;
    m_target = o.m_target;
    m_height = o.m_height;
    m_aspect = o.m_aspect;
    m_lens = o.m_lens;
    m_front = o.m_front;
    m_back = o.m_back;
    m_snapAngle = o.m_snapAngle;
    m_twist = o.m_twist;
    m_viewMode = o.m_viewMode;
    m_zoom = o.m_zoom;
    m_fastZoom = o.m_fastZoom;
    m_ucsIcon = o.m_ucsIcon;
    m_snap = o.m_snap;
    m_grid = o.m_grid;
    m_snapStyle = o.m_snapStyle;
    m_snapIsoPair = o.m_snapIsoPair;
    return *this;
}

SDxfObject& SDxfViewPort::operator=(const SDxfObject& o) {
    if (const auto* v = dynamic_cast<const SDxfViewPort*>(&o)) return *this = *v;
    return SDxfObject::operator=(o);
}

bool SDxfViewPort::SetName(const char16_t* name) {
    m_name = name ? name : u"";
    return true;
}

bool SDxfViewPort::SetExtent(const GPoint2d& a, const GPoint2d& b) {
    if (std::fabs(a.x - b.x) <= 0.0001 && std::fabs(a.y - b.y) <= 0.0001) return false;
    m_extent = SRect2d(a, b);
    m_extent.NormalizeRect();
    return true;
}

bool SDxfViewPort::SetExtent(const SRect2d& extent) {
    if (extent.IsRectEmpty()) return false;
    m_extent = extent;
    m_extent.NormalizeRect();
    return true;
}

bool SDxfViewPort::ReadDxf(SDxfFile& file) {
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        switch (code) {
        case 2: m_name = file.ReadString(); break;
        case 5: SetHandle(file.ReadHex()); break;
        case 10: m_extent.left = file.ReadFloat(); break;
        case 20: m_extent.top = file.ReadFloat(); break;
        case 11: m_extent.right = file.ReadFloat(); break;
        case 21: m_extent.bottom = file.ReadFloat(); break;
        case 12: m_center.x = file.ReadFloat(); break;
        case 22: m_center.y = file.ReadFloat(); break;
        case 13: m_snapBase.x = file.ReadFloat(); break;
        case 23: m_snapBase.y = file.ReadFloat(); break;
        case 14: m_snapSpacing.x = file.ReadFloat(); break;
        case 24: m_snapSpacing.y = file.ReadFloat(); break;
        case 15: m_gridSpacing.x = file.ReadFloat(); break;
        case 25: m_gridSpacing.y = file.ReadFloat(); break;
        case 16: m_direction.x = file.ReadFloat(); break;
        case 26: m_direction.y = file.ReadFloat(); break;
        case 36: m_direction.z = file.ReadFloat(); break;
        case 17: m_target.x = file.ReadFloat(); break;
        case 27: m_target.y = file.ReadFloat(); break;
        case 37: m_target.z = file.ReadFloat(); break;
        case 40: m_height = file.ReadFloat(); break;
        case 41: m_aspect = file.ReadFloat(); break;
        case 42: m_lens = file.ReadFloat(); break;
        case 43: m_front = file.ReadFloat(); break;
        case 44: m_back = file.ReadFloat(); break;
        case 50: m_snapAngle = SRadian(file.ReadFloat()); break;
        case 51: m_twist = SRadian(file.ReadFloat()); break;
        case 67: m_nPaperSpace = file.ReadInt(); break;
        case 70: m_flags = file.ReadInt(); break;
        case 71: m_viewMode = file.ReadInt(); break;
        case 72: m_zoom = file.ReadInt(); break;
        case 73: m_fastZoom = file.ReadInt(); break;
        case 74: m_ucsIcon = file.ReadInt(); break;
        case 75: m_snap = file.ReadInt(); break;
        case 76: m_grid = file.ReadInt(); break;
        case 77: m_snapStyle = file.ReadInt(); break;
        case 78: m_snapIsoPair = file.ReadInt(); break;
        default: file.ReadString(); break;
        }
    }
    return true;
}

bool SDxfViewPort::WriteDxf(SDxfFile& file) {
    WriteDxfTableRecordHead(file, *this, u"VPORT", u"AcDbViewPortTableRecord");
    file.WriteString(2, m_name);
    file.WriteInt(70, m_flags);
    auto point = [&file](int code, double x, double y) {
        file.WriteFloat(code, x);
        file.WriteFloat(code + 10, y);
    };
    point(10, m_extent.left, m_extent.top);
    point(11, m_extent.right, m_extent.bottom);
    point(12, m_center.x, m_center.y);
    point(13, m_snapBase.x, m_snapBase.y);
    point(14, m_snapSpacing.x, m_snapSpacing.y);
    point(15, m_gridSpacing.x, m_gridSpacing.y);
    point(16, m_direction.x, m_direction.y);
    file.WriteFloat(36, m_direction.z);
    point(17, m_target.x, m_target.y);
    file.WriteFloat(37, m_target.z);
    file.WriteFloat(40, m_height);
    file.WriteFloat(41, m_aspect);
    file.WriteFloat(42, m_lens);
    file.WriteFloat(43, m_front);
    file.WriteFloat(44, m_back);
    file.WriteFloat(50, m_snapAngle.GetAngle());
    file.WriteFloat(51, m_twist.GetAngle());
    file.WriteInt(71, m_viewMode);
    file.WriteInt(72, m_zoom);
    file.WriteInt(73, m_fastZoom);
    file.WriteInt(74, m_ucsIcon);
    file.WriteInt(75, m_snap);
    file.WriteInt(76, m_grid);
    file.WriteInt(77, m_snapStyle);
    file.WriteInt(78, m_snapIsoPair);
    return true;
}

// ---- SDxfMlineStyle ----------------------------------------------------------------------

SDxfMlineStyle::SDxfMlineStyle(const char16_t* name) : m_name(name ? name : u"") {}

SDxfMlineStyle::SDxfMlineStyle(const SDxfMlineStyle& o) : SDxfObject(o) { *this = o; }

SDxfMlineStyle& SDxfMlineStyle::operator=(const SDxfMlineStyle& o) {
    if (this == &o) return *this;
    SDxfObject::operator=(o);
    m_name = o.m_name;
    m_flags = o.m_flags;
    m_comment = o.m_comment;
    m_fill = o.m_fill;
    m_start = o.m_start;
    m_end = o.m_end;
    m_elements = o.m_elements;
    return *this;
}

SDxfObject& SDxfMlineStyle::operator=(const SDxfObject& o) {
    if (const auto* s = dynamic_cast<const SDxfMlineStyle*>(&o)) return *this = *s;
    return SDxfObject::operator=(o);
}

bool SDxfMlineStyle::SetName(const char16_t* name) {
    m_name = name ? name : u"";
    return true;
}

bool SDxfMlineStyle::SetComment(const char16_t* comment) {
    m_comment = comment ? comment : u"";
    return true;
}

bool SDxfMlineStyle::SetSize(int n) {
    if (n < 0) return false;
    const int old = GetSize();
    m_elements.SetSize(n);
    for (int i = old; i < n; ++i) m_elements[i] = kivDxfMlineStyle();
    return true;
}

bool SDxfMlineStyle::SetOffset(int index, double offset) {
    if (!InRange(index)) return false;
    m_elements[index].m_offset = offset;
    return true;
}

bool SDxfMlineStyle::SetLineType(int index, const char16_t* lineType) {
    if (!InRange(index)) return false;
    m_elements[index].m_lineType = lineType ? lineType : u"";
    return true;
}

bool SDxfMlineStyle::SetColor(int index, SDxfColor color) {
    if (!InRange(index)) return false;
    m_elements[index].m_color = color;
    return true;
}

bool SDxfMlineStyle::SetPaintColor(SDxfColor color) {
    m_fill = color;
    return true;
}

bool SDxfMlineStyle::SetStartAngle(const SRadian& a) {
    m_start = a;
    return true;
}

bool SDxfMlineStyle::SetEndAngle(const SRadian& a) {
    m_end = a;
    return true;
}

bool SDxfMlineStyle::ReadDxf(SDxfFile& file) {
    unsigned code;
    for (;;) {
        code = file.ReadCode();
        if (code == 0) return true;
        if (code == 71) break;
        switch (code) {
        case 2: m_name = file.ReadString(); break;
        case 3: m_comment = file.ReadString(); break;
        case 5: SetHandle(file.ReadHex()); break;
        case 51: m_start = SRadian(file.ReadFloat()); break;
        case 52: m_end = SRadian(file.ReadFloat()); break;
        case 62: m_fill = file.ReadInt() & 0x1FF; break;
        case 70: m_flags = file.ReadInt(); break;
        case 330: CheckDxfOwnerHandle(file, file.ReadHex(), OwnerHandle(*this)); break;
        default: file.ReadString(); break;
        }
    }
    const int declared = file.ReadInt();
    while ((code = file.ReadCode()) != 0) {
        switch (code) {
        case 49: m_elements.Add(kivDxfMlineStyle(file.ReadFloat())); break;
        case 62: {
            const int color = file.ReadInt() & 0x1FF;
            // A colour before the first element has no line to go to.
            if (GetSize() > 0) m_elements.Last().m_color = color;
            break;
        }
        case 6: {
            const CString lineType = file.ReadString();
            if (GetSize() > 0) m_elements.Last().m_lineType = lineType;
            break;
        }
        default: file.ThrowError(u"マルチラインのパターン情報が不正です");
        }
    }
    if (GetSize() != declared) file.ThrowError(u"マルチラインのパターン数が一致しません");
    return true;
}

bool SDxfMlineStyle::WriteDxf(SDxfFile& file) {
    if (file.GetVersion() < DXF_VERSION_R13) return true;
    WriteOwnedHead(file, *this, u"MLINESTYLE", u"AcDbMlineStyle");
    file.WriteString(2, m_name);
    file.WriteInt(70, m_flags);
    file.WriteString(3, m_comment);
    file << m_fill;
    file.WriteFloat(51, m_start.GetAngle(), 10);
    file.WriteFloat(52, m_end.GetAngle(), 10);
    file.WriteInt(71, GetSize());
    for (int i = 0; i < GetSize(); ++i) {
        const kivDxfMlineStyle& e = m_elements[i];
        file.WriteFloat(49, e.m_offset);
        file << e.m_color;
        file.WriteString(6, e.m_lineType.IsEmpty() ? u"BYLAYER" : e.m_lineType.GetString());
    }
    return true;
}

// ---- SDxfGroup --------------------------------------------------------------------------

SDxfGroup::SDxfGroup(const char16_t* name) : m_name(name ? name : u"") {}

SDxfGroup::SDxfGroup(const SDxfGroup& o)
    : SDxfObject(o), m_name(o.m_name), m_comment(o.m_comment), m_flags(o.m_flags), m_members(o.m_members) {}

SDxfGroup& SDxfGroup::operator=(const SDxfGroup& o) {
    if (this == &o) return *this;
    SDxfObject::operator=(o);
    m_name = o.m_name;
    m_comment = o.m_comment;
    m_flags = o.m_flags;
    m_members = o.m_members;
    return *this;
}

SDxfObject& SDxfGroup::operator=(const SDxfObject& o) {
    if (const auto* g = dynamic_cast<const SDxfGroup*>(&o)) {
        m_name = g->m_name;
        m_comment = g->m_comment;
        m_flags = g->m_flags;
        m_members = g->m_members;
    }
    return SDxfObject::operator=(o);
}

bool SDxfGroup::SetName(const char16_t* name) {
    m_name = name ? name : u"";
    return true;
}

bool SDxfGroup::SetComment(const char16_t* comment) {
    m_comment = comment ? comment : u"";
    return true;
}

bool SDxfGroup::ReadDxf(SDxfFile& file) {
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        switch (code) {
        case 5: SetHandle(file.ReadHex()); break;
        case 70: SetNameless(file.ReadInt() != 0); break;
        case 71: SetSelectable(file.ReadInt() != 0); break;
        case 300: m_comment = file.ReadString(); break;
        case 330: CheckDxfOwnerHandle(file, file.ReadHex(), OwnerHandle(*this)); break;
        case 340: m_members.Add(file.ReadHex()); break;
        default: file.ReadString(); break;
        }
    }
    return true;
}

bool SDxfGroup::WriteDxf(SDxfFile& file) {
    if (file.GetVersion() < DXF_VERSION_R13) return true;
    WriteOwnedHead(file, *this, u"GROUP", u"AcDbGroup");
    file.WriteString(300, m_comment);
    file.WriteInt(70, IsNameless() ? 1 : 0);
    file.WriteInt(71, IsSelectable() ? 1 : 0);
    for (int i = 0; i < GetSize(); ++i) file.WriteHandle(340, m_members[i]);
    return true;
}
