#include "drawkit/dxf/dxfdimension.h"

#include <algorithm>
#include <cmath>

#include "drawkit/dxf/dxffile.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfplain.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SDxfDimension, SDxfObject, VERSIONABLE_SCHEMA | 10)

namespace {

CString Text(const char16_t* s) { return CString(s ? s : u""); }

void WritePoint(SDxfFile& file, int code, const GPoint3d& p) {
    file.WriteFloat(code, p.x);
    file.WriteFloat(code + 10, p.y);
    file.WriteFloat(code + 20, p.z);
}

bool AtOrigin(const GPoint3d& p) {
    return std::fabs(p.x) <= 0.0001 && std::fabs(p.y) <= 0.0001 && std::fabs(p.z) <= 0.0001;
}

// Direction from `from` to `to` in degrees, counter-clockwise from +x; a
// direction too short to tell points straight down.
double Direction(const GPoint3d& from, const GPoint3d& to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    if (std::hypot(dx, dy) <= 0.0001) return 270.0;
    return std::atan2(dy, dx) * 180.0 / kGeomPi;
}

// Stores a value not below -0.0001 (a rounding error of 0 passes).
bool SetNotNegative(double& field, double value) {
    if (value < -0.0001) return false;
    field = value;
    return true;
}

}  // namespace

SDxfDimension::SDxfDimension(const GPoint3d& start, const GPoint3d& end, const GPoint3d& pass, const SRadian& angle,
                             const GPoint3d& textPos, const char16_t* layer, const char16_t* lineType,
                             SDxfColor color)
    : m_type(kRotated), m_angle(angle), m_start(start), m_end(end), m_pass(pass), m_textPos(textPos),
      m_lineType(Text(lineType)), m_layer(Text(layer)), m_dimStyle(u"STANDARD"), m_color(color) {}

SDxfDimension::SDxfDimension(const GPoint3d& start, const GPoint3d& end, const GPoint3d& center, double radius,
                             const GPoint3d& textPos, const char16_t* layer, const char16_t* lineType,
                             SDxfColor color)
    : m_type(kAngular3Point), m_center(center), m_start(start), m_end(end), m_textPos(textPos),
      m_lineType(Text(lineType)), m_layer(Text(layer)), m_dimStyle(u"STANDARD"), m_color(color) {
    const double first = Direction(center, start);
    double sweep = std::fmod(Direction(center, end) - first, 360.0);
    if (sweep < 0.0) sweep += 360.0;
    const double bisector = (first + sweep / 2.0) * kGeomPi / 180.0;
    m_pass = GPoint3d(center.x + radius * std::cos(bisector), center.y + radius * std::sin(bisector), center.z);
}

SDxfDimension::SDxfDimension(const SDxfDimension& o)
    : SDxfObject(o), m_startEdge(o.m_startEdge), m_endEdge(o.m_endEdge) {
    CopyFields(o);
}

void SDxfDimension::CopyFields(const SDxfDimension& o) {
    m_type = o.m_type;
    m_angle = o.m_angle;
    m_center = o.m_center;
    m_start = o.m_start;
    m_end = o.m_end;
    m_pass = o.m_pass;
    m_textPos = o.m_textPos;
    m_block = o.m_block;
    m_blockPos = o.m_blockPos;
    m_lineType = o.m_lineType;
    m_layer = o.m_layer;
    m_dimStyle = o.m_dimStyle;
    m_color = o.m_color;
    m_text = o.m_text;
    m_textHeight = o.m_textHeight;
    m_dimScale = o.m_dimScale;
    m_dimRatio = o.m_dimRatio;
    m_leader = o.m_leader;
    m_xOrdinate = o.m_xOrdinate;
}

SDxfDimension& SDxfDimension::operator=(const SDxfDimension& o) {
    if (this == &o) return *this;
    CopyFields(o);
    m_startEdge = o.m_startEdge;
    m_endEdge = o.m_endEdge;
    SDxfObject::operator=(o);
    return *this;
}

SDxfObject& SDxfDimension::operator=(const SDxfObject& o) {
    if (const auto* dimension = dynamic_cast<const SDxfDimension*>(&o); dimension && dimension != this)
        CopyFields(*dimension);
    return SDxfObject::operator=(o);
}

SRect2d SDxfDimension::GetRect() const {
    SRect2d r(std::min(m_start.x, m_end.x), std::min(m_start.y, m_end.y), std::max(m_start.x, m_end.x),
              std::max(m_start.y, m_end.y));
    auto grow = [&r](const GPoint3d& p) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    };
    grow(m_textPos);
    // A two-line angle has no centre of its own: its arc is bounded by the
    // pass point and the edge points.
    if (m_type == kRotated || m_type == kAngular2Line) grow(m_pass);
    if (m_type == kAngular2Line) {
        grow(m_startEdge);
        grow(m_endEdge);
    }
    return r;
}

bool SDxfDimension::SetLayer(const char16_t* layer) {
    m_layer = Text(layer);
    return true;
}
bool SDxfDimension::SetLineType(const char16_t* lineType) {
    m_lineType = Text(lineType);
    return true;
}
bool SDxfDimension::SetColor(SDxfColor color) {
    m_color = color;
    return true;
}
bool SDxfDimension::SetAngle(const SRadian& angle) {
    m_angle = angle;
    return true;
}
bool SDxfDimension::SetBlock(const char16_t* block) {
    m_block = Text(block);
    return true;
}
bool SDxfDimension::SetDimStyle(const char16_t* style) {
    m_dimStyle = Text(style);
    return true;
}
bool SDxfDimension::SetText(const char16_t* text) {
    m_text = Text(text);
    return true;
}
bool SDxfDimension::SetText(const CString& text) {
    m_text = text;
    return true;
}
bool SDxfDimension::SetTextHeight(double height) { return SetNotNegative(m_textHeight, height); }
bool SDxfDimension::SetDimScale(double scale) { return SetNotNegative(m_dimScale, scale); }
bool SDxfDimension::SetDimRatio(double ratio) { return SetNotNegative(m_dimRatio, ratio); }

void SDxfDimension::Place(const std::function<GPoint2d(const GPoint2d&)>& place) {
    auto move = [&place](GPoint3d& p) {
        const GPoint2d q = place(GPoint2d(p.x, p.y));
        p.x = q.x;
        p.y = q.y;
    };
    const double a = m_angle.GetRadian();
    const GPoint2d origin = place(GPoint2d(0.0, 0.0)), along = place(GPoint2d(std::cos(a), std::sin(a)));
    for (GPoint3d* p : {&m_center, &m_start, &m_end, &m_pass, &m_startEdge, &m_endEdge, &m_textPos, &m_blockPos})
        move(*p);
    m_angle = SRadian(Direction(GPoint3d(origin.x, origin.y, 0.0), GPoint3d(along.x, along.y, 0.0)));
}

// ---- reading -------------------------------------------------------------------------------

bool SDxfDimension::ReadDxf(SDxfFile& file) {
    GPoint3d points[7];
    int flags = -1;
    bool extended = false;
    for (unsigned code; !extended && (code = file.ReadCode()) != 0;) {
        if (code >= 10 && code <= 36 && code % 10 <= 6) {
            GPoint3d& p = points[code % 10];
            const double value = file.ReadFloat();
            (code < 20 ? p.x : code < 30 ? p.y : p.z) = value;
            continue;
        }
        switch (code) {
        case 1: m_text = file.ReadString(); break;
        case 2: m_block = file.ReadString(); break;
        case 3: m_dimStyle = file.ReadString(); break;
        case 5: SetHandle(file.ReadHex()); break;
        case 6: m_lineType = file.ReadString(); break;
        case 8: m_layer = file.ReadString(); break;
        case 40: m_leader = file.ReadFloat(); break;
        case 50: m_angle = SRadian(file.ReadFloat()); break;
        case 62: m_color = file.ReadInt() & 0x1FF; break;
        case 67: m_nPaperSpace = file.ReadInt(); break;
        case 70: flags = file.ReadInt(); break;
        case 1001:
            ReadDxfOption(file);
            extended = true;
            break;
        default: file.ReadString(); break;
        }
    }
    m_textPos = points[1];
    m_blockPos = points[2];
    switch (flags < 0 ? 0 : flags & 0x0F) {
    case 0:
        m_type = kRotated;
        m_start = points[3];
        m_end = points[4];
        m_pass = points[0];
        break;
    case 1:
        m_type = kAligned;
        m_start = points[3];
        m_end = points[4];
        m_pass = points[0];
        m_angle = SRadian(Direction(m_start, m_end));
        break;
    case 2:
        m_type = kAngular2Line;
        m_startEdge = points[0];
        m_start = points[5];
        m_endEdge = points[3];
        m_end = points[4];
        m_pass = points[6];
        break;
    case 3:
        m_type = kDiameter;
        m_pass = m_start = points[0];
        m_end = points[5];
        break;
    case 4:
        m_type = kRadius;
        m_pass = m_start = points[0];
        m_end = points[5];
        break;
    case 5:
        m_type = kAngular3Point;
        m_start = points[3];
        m_end = points[4];
        m_center = points[5];
        m_pass = points[0];
        break;
    case 6:
        m_type = kOrdinate;
        m_xOrdinate = (flags & 64) != 0;
        m_start = points[0];
        m_end = points[3];
        m_pass = points[4];
        break;
    default: break;
    }
    CheckDxfEntityLayer(file, m_layer);
    return true;
}

void SDxfDimension::ReadDxfOption(SDxfFile& file) {
    CString last;  // the last brace or value of the extended data read so far
    // The group codes of extended data, comments passed over.
    const auto nextCode = [&file] {
        int code = file.ReadInt();
        while (code == 999) {
            file.ReadText();
            code = file.ReadInt();
        }
        return code;
    };
    for (CString application = file.ReadString();;) {
        int code = 0;
        if (application == u"ACAD") {
            if (nextCode() != 1000) file.ThrowError(u"グループコード 1000 がありません");
            const CString kind = file.ReadString();
            if (kind == u"DSTYLE") {
                code = nextCode();
                while (code != 0 && code != 1001) {
                    if (code == 1002) {
                        last = file.ReadString();
                        code = nextCode();
                    } else if (code == 1070) {
                        const int variable = file.ReadInt();
                        code = nextCode();
                        if (code == 1000) {
                            const CString value = file.ReadString();
                            if (variable == 3) m_text = value;
                            last = value;
                        } else if (code == 1040) {
                            const double value = file.ReadFloat();
                            if (variable == 40) m_dimScale = value;
                            else if (variable == 140) m_textHeight = value;
                            else if (variable == 144) m_dimRatio = value;
                        } else if (code == 1005 || code == 1070) {
                            last = file.ReadString();
                        } else {
                            // Another group follows the number without a value.
                            continue;
                        }
                        code = nextCode();
                    } else {
                        file.ThrowError(u"グループコード 1070 がありません");
                    }
                }
            } else {
                CString message;
                message.Format(u"ACAD に認識できない形式 %s グループコード %d 値 %s", kind.GetString(), 1000,
                               last.GetString());
                file.AddMessage(message);
                code = nextCode();
                while (code != 0 && code != 1001) {
                    if (code == 1002) {
                        last = file.ReadString();
                    } else if (code == 1070) {
                        file.ReadString();
                        nextCode();
                        last = file.ReadString();
                    } else {
                        file.ThrowError(u"グループコード 1070 がありません");
                    }
                    code = nextCode();
                }
            }
        } else {
            for (code = nextCode(); code != 0 && code != 1001; code = nextCode()) last = file.ReadString();
        }
        if (code == 0) return;
        application = file.ReadString();
    }
}

// ---- writing -------------------------------------------------------------------------------

bool SDxfDimension::WriteDxf(SDxfFile& file) {
    if (file.GetVersion() < DXF_VERSION_R12) {
        SPArray<SDxfObject> pieces;
        TakeApartBlock(pieces);
        return WriteDxfPieces(file, GetParent(), pieces);
    }
    switch (m_type) {
    case kRotated:
    case kAligned: WriteDxfStraight(file); break;
    case kAngular2Line:
    case kAngular3Point: WriteDxfCurve(file); break;
    case kRadius:
    case kDiameter:
    case kOrdinate: WriteDxfPoints(file); break;
    default: return true;
    }
    WriteDxfOption(file);
    return true;
}

void SDxfDimension::WriteDxfCommon(SDxfFile& file, const GPoint3d& first, int number, const char16_t* subclass,
                                   bool paperSpace) {
    WriteDxfEntityHead(file, *this, u"DIMENSION", m_layer, &m_lineType, m_color, false, u"AcDbDimension");
    file.WriteString(2, m_block);
    WritePoint(file, 10, first);
    WritePoint(file, 11, m_textPos);
    if (paperSpace) file.WriteInt(67, m_nPaperSpace);
    file.WriteInt(70, number | 32);
    if (!m_text.IsEmpty()) file.WriteString(1, m_text);
    file.WriteString(3, m_dimStyle);
    if (file.GetVersion() >= DXF_VERSION_R13) file.WriteString(100, subclass);
    if (!AtOrigin(m_blockPos)) WritePoint(file, 12, m_blockPos);
}

void SDxfDimension::WriteDxfStraight(SDxfFile& file) {
    WriteDxfCommon(file, m_pass, m_type, u"AcDbAlignedDimension", false);
    WritePoint(file, 13, m_start);
    WritePoint(file, 14, m_end);
    if (m_type == kRotated) {
        file.WriteFloat(50, m_angle.GetAngle());
        if (file.GetVersion() >= DXF_VERSION_R13) file.WriteString(100, u"AcDbRotatedDimension");
    }
}

void SDxfDimension::WriteDxfCurve(SDxfFile& file) {
    const bool twoLines = m_type == kAngular2Line;
    WriteDxfCommon(file, twoLines ? m_startEdge : m_pass, m_type,
                   twoLines ? u"AcDb2LineAngularDimension" : u"AcDb3PointAngularDimension", true);
    WritePoint(file, 13, twoLines ? m_endEdge : m_start);
    WritePoint(file, 14, m_end);
    WritePoint(file, 15, twoLines ? m_start : m_center);
    if (twoLines) WritePoint(file, 16, m_pass);
}

void SDxfDimension::WriteDxfPoints(SDxfFile& file) {
    if (m_type == kOrdinate) {
        // An ordinate keeps whether it measures x.
        WriteDxfCommon(file, m_start, 6 | (m_xOrdinate ? 64 : 0), u"AcDbOrdinateDimension", false);
        WritePoint(file, 13, m_end);
        WritePoint(file, 14, m_pass);
        return;
    }
    // Radius and diameter swap their numbers in the file.
    const bool radius = m_type == kRadius;
    WriteDxfCommon(file, m_start, radius ? 4 : 3, radius ? u"AcDbRadialDimension" : u"AcDbDiametricDimension",
                   false);
    WritePoint(file, 15, m_end);
    file.WriteFloat(40, m_leader);
}

void SDxfDimension::WriteDxfOption(SDxfFile& file) const {
    file.WriteString(1001, u"ACAD", false);
    file.WriteString(1000, u"DSTYLE", false);
    file.WriteString(1002, u"{", false);
    if (std::fabs(m_textHeight) > 0.0001) {
        file.WriteInt(1070, 140);
        file.WriteFloat(1040, m_textHeight);
    }
    if (std::fabs(m_dimRatio) > 0.0001) {
        file.WriteInt(1070, 144);
        file.WriteFloat(1040, m_dimRatio);
    }
    file.WriteString(1002, u"}", false);
}

// ---- explosion -------------------------------------------------------------------------------

bool SDxfDimension::TakeApartBlock(SPArray<SDxfObject>& out) const { return TakeApart(out, 0); }

bool SDxfDimension::TakeApart(SPArray<SDxfObject>& out, int depth) const {
    auto* container = dynamic_cast<SDxfObjects*>(const_cast<SDxfObject*>(GetParent()));
    if (!container) return false;
    auto* insert = new SDxfInsert(m_block.GetString(), m_blockPos, m_layer.GetString(), m_lineType.GetString(), m_color);
    const int index = container->Add(insert);
    bool ok = false;
    auto remove = [&] {
        auto* holder = dynamic_cast<SDxfObjects*>(insert->GetParent());
        if (holder && index < holder->GetSize() && (*holder)[index] == insert)
            holder->RemoveAt(index);
        else
            delete insert;
    };
    try {
        ok = insert->TakeApart(out, depth);
    } catch (...) {
        remove();
        throw;
    }
    remove();
    return ok;
}
