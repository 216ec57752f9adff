#include "drawkit/dxf/dxftext.h"

#include <cmath>

#include "drawkit/dxf/dxffile.h"
#include "drawkit/dxf/dxfplain.h"
#include "morv/text.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SDxfText, SDxfObject, VERSIONABLE_SCHEMA | 10)

namespace {
CString Text(const char16_t* s) { return CString(s ? s : u""); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// An alignment group fills one byte of the base: the horizontal code (72)
// the low byte, the vertical code (73, or 74 of an attribute) the next one.
// A value beyond a byte keeps its low eight bits, as MTEXT's attachment
// does, so that no group reaches into the other's byte.
int AlignmentByte(int value) { return value & 0xFF; }
}  // namespace

SDxfText::SDxfText(const char16_t* text, const GPoint3d& position, int base, const char16_t* layer,
                   const char16_t* style, SDxfColor color)
    : m_text(Text(text)), m_layer(Text(layer)), m_style(Text(style)), m_color(color), m_position(position),
      m_base(base) {}

SDxfText::SDxfText(const SDxfText& o) : SDxfObject(o) { *this = o; }

SDxfText& SDxfText::operator=(const SDxfText& o) {
    if (this == &o) return *this;
    SDxfObject::operator=(o);
    m_text = o.m_text;
    m_layer = o.m_layer;
    m_style = o.m_style;
    m_color = o.m_color;
    m_position = o.m_position;
    m_base = o.m_base;
    m_height = o.m_height;
    m_ratio = o.m_ratio;
    m_angle = o.m_angle;
    m_gradient = o.m_gradient;
    m_generation = o.m_generation;
    return *this;
}

SDxfObject& SDxfText::operator=(const SDxfObject& o) {
    if (const auto* text = dynamic_cast<const SDxfText*>(&o)) return SDxfText::operator=(*text);
    return SDxfObject::operator=(o);
}

bool SDxfText::operator==(const SDxfText& o) const {
    return m_text == o.m_text && std::fabs(m_position.x - o.m_position.x) <= 0.0001 &&
           std::fabs(m_position.y - o.m_position.y) <= 0.0001 && std::fabs(m_position.z - o.m_position.z) <= 0.0001;
}

SRect2d SDxfText::GetRect() const { return SRect2d(m_position.x, m_position.y, m_position.x, m_position.y); }

bool SDxfText::SetLayer(const char16_t* layer) {
    m_layer = Text(layer);
    return true;
}
bool SDxfText::SetColor(SDxfColor color) {
    m_color = color;
    return true;
}
bool SDxfText::SetText(const char16_t* text) {
    m_text = Text(text);
    return true;
}
bool SDxfText::SetText(const CString& text) {
    m_text = text;
    return true;
}
bool SDxfText::SetStyle(const char16_t* style) {
    m_style = Text(style);
    return true;
}
bool SDxfText::SetPosition(const GPoint3d& p) {
    m_position = p;
    return true;
}
bool SDxfText::SetBase(int base) {
    m_base = base;
    return true;
}
bool SDxfText::SetHeight(double h) {
    m_height = h;
    return true;
}
bool SDxfText::SetRatio(double r) {
    m_ratio = r;
    return true;
}
bool SDxfText::SetAngle(const SRadian& a) {
    m_angle = a;
    return true;
}
bool SDxfText::SetGradient(const SRadian& a) {
    m_gradient = a;
    return true;
}
bool SDxfText::SetGeneration(int flags) {
    m_generation = flags & (kBackward | kUpsideDown);
    return true;
}

void SDxfText::GetReadable(int& base, SRadian& angle) const {
    base = m_base;
    angle = m_angle;
    // A mirror in y is a mirror in x turned half round.
    bool backward = IsBackward();
    if (IsUpsideDown()) {
        angle = angle + SRadian(180.0);
        backward = !backward;
    }
    // Mirrored about its alignment point, left-aligned text runs to the
    // left of it: text not mirrored ending there covers the same place.
    const int horizontal = base & 0xFF;
    if (backward && (horizontal == 0 || horizontal == 2)) base = (base & ~0xFF) | (2 - horizontal);
}

CString SDxfText::ConvertText(const CString& text) {
    const char16_t* p = text.GetString();
    const int n = text.GetLength();
    CString out;
    out.Preallocate(n);
    int i = 0;
    while (i < n) {
        const char16_t c = p[i];
        if (c == u'%' && i + 1 < n && p[i + 1] == u'%') {
            const char16_t k = i + 2 < n ? p[i + 2] : 0;
            if (k == u'%') {
                out += u'%';
                i += 3;
            } else if (k == u'c' || k == u'C') {
                out += u'\u03C6';
                i += 3;
            } else if (k == u'd' || k == u'D') {
                out += u'\u00B0';
                i += 3;
            } else if (k == u'p' || k == u'P') {
                out += u'\u00B1';
                i += 3;
            } else if (k == u'u' || k == u'U' || k == u'o' || k == u'O') {
                i += 3;
            } else {
                int digits = 0;
                while (i + 2 + digits < n && IsDigit(p[i + 2 + digits])) ++digits;
                if (digits >= 1 && digits <= 3) {
                    int code = 0;
                    for (int d = 0; d < digits; ++d) code = code * 10 + (p[i + 2 + d] - u'0');
                    code %= 256;
                    if (code != 0) out += static_cast<char16_t>(code);
                    i += 2 + digits;
                } else {
                    out += u"%%";
                    i += 2;
                }
            }
        } else if (const int unit = c == u'\\' ? UnicodeEscapeAt(p, i, n) : -1; unit >= 0 && !IsControlUnit(unit)) {
            // An escape of a control character stays as written.
            out += static_cast<char16_t>(unit);
            i += 7;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

bool SDxfText::ReadTextGroup(SDxfFile& file, unsigned code, ReadState& state) {
    GPoint3d& first = state.first;
    switch (code) {
    case 210:
    case 220:
    case 230: state.plane.Read(code, file.ReadFloat()); return true;
    case 1: m_text = file.ReadText(); return true;
    case 5: SetHandle(file.ReadHex()); return true;
    case 7: m_style = file.ReadString(); return true;
    case 8: m_layer = file.ReadString(); return true;
    case 10: first.x = file.ReadFloat(); return true;
    case 20: first.y = file.ReadFloat(); return true;
    case 30: first.z = file.ReadFloat(); return true;
    case 11: m_position.x = file.ReadFloat(); return true;
    case 21: m_position.y = file.ReadFloat(); return true;
    case 31: m_position.z = file.ReadFloat(); return true;
    case 40: m_height = file.ReadFloat(); return true;
    case 41: m_ratio = file.ReadFloat(); return true;
    case 50: m_angle = SRadian(file.ReadFloat()); return true;
    case 62: m_color = file.ReadInt() & 0x1FF; return true;
    case 71: SetGeneration(file.ReadInt()); return true;
    case 72: m_base = (m_base & 0xFF00) | AlignmentByte(file.ReadInt()); return true;
    case 73: m_base = (m_base & 0xFF) | (AlignmentByte(file.ReadInt()) << 8); return true;
    default: return false;
    }
}

bool SDxfText::ReadAttributeGroup(SDxfFile& file, unsigned code, ReadState& state, int& vertical) {
    if (code == 74) {
        vertical = AlignmentByte(file.ReadInt());
        return true;
    }
    return ReadTextGroup(file, code, state);
}

void SDxfText::FinishRead(SDxfFile& file, const ReadState& state, bool keepAngle) {
    const GPoint3d& first = state.first;
    if (m_base == 0) {
        m_position = first;
    } else if (m_base == 3 || m_base == 5) {
        const double dx = m_position.x - first.x, dy = m_position.y - first.y;
        if (!keepAngle && std::hypot(dx, dy) > 0.0001) m_angle.SetRadian(std::atan2(dy, dx));
        m_base = 1;
        m_position = GPoint3d((first.x + m_position.x) / 2.0, (first.y + m_position.y) / 2.0,
                              (first.z + m_position.z) / 2.0);
    }
    if (!state.plane.IsWorld()) {
        const GPoint2d at = state.plane.ToWorld(m_position.x, m_position.y, m_position.z);
        const GPoint2d ax = state.plane.AxisX(), ay = state.plane.AxisY();
        const double a = m_angle.GetRadian(), c = std::cos(a), s = std::sin(a);
        double dx = ax.x * c + ay.x * s, dy = ax.y * c + ay.y * s;
        m_position.x = at.x;
        m_position.y = at.y;
        // Seen from below (the plane's axes turn the other way round in the
        // world) the text is mirrored along its baseline: backward text
        // running the other way puts its body on the same side.
        if (ax.x * ay.y - ax.y * ay.x < -1e-9) {
            m_generation ^= kBackward;
            dx = -dx;
            dy = -dy;
        }
        // Seen edge on, the plane gives no direction: the angle stays.
        if (std::hypot(dx, dy) > 1e-9) m_angle.SetRadian(std::atan2(dy, dx));
    }
}

bool SDxfText::ReadDxf(SDxfFile& file) {
    ReadState state;
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        if (ReadTextGroup(file, code, state)) continue;
        if (code == 67)
            m_nPaperSpace = file.ReadInt();
        else
            file.ReadString();
    }
    FinishRead(file, state);
    CheckDxfEntityLayer(file, m_layer);
    return true;
}

GPoint3d SDxfText::FirstAlignmentPoint(double h, int base, const SRadian& angle) const {
    const double a = angle.GetRadian();
    const double dx = std::cos(a), dy = std::sin(a), ux = -std::sin(a), uy = std::cos(a);
    const double w = h * 0.5 * m_ratio * m_text.GetLength();
    GPoint3d p = m_position;
    auto move = [&p](double x, double y, double k) {
        p.x += k * x;
        p.y += k * y;
    };
    switch (base & 0xFF) {
    case 1: move(dx, dy, -w / 2.0); break;
    case 2: move(dx, dy, -w); break;
    case 4:
        move(dx, dy, -w / 2.0);
        move(ux, uy, -h / 2.0);
        break;
    default: break;
    }
    switch ((base >> 8) & 0xFF) {
    case 1: move(ux, uy, h / 4.0); break;
    case 2: move(ux, uy, -h / 2.0); break;
    case 3: move(ux, uy, -h); break;
    default: break;
    }
    return p;
}

bool SDxfText::WriteDxf(SDxfFile& file) {
    if (m_text.IsEmpty() && !file.IsWriteNullText()) return true;
    const bool r13 = file.GetVersion() >= DXF_VERSION_R13;
    WriteDxfEntityHead(file, *this, u"TEXT", m_layer, nullptr, m_color, true, u"AcDbText");
    // The Jw_cad flavour writes mirrored text as text not mirrored over the same place.
    const bool jw = file.IsJwCad();
    int base = m_base;
    SRadian angle = m_angle;
    if (jw) GetReadable(base, angle);
    const GPoint3d first = FirstAlignmentPoint(m_height, base, angle);
    file.WriteFloat(10, first.x);
    file.WriteFloat(20, first.y);
    file.WriteFloat(30, first.z);
    file.WriteFloat(40, m_height);
    file.WriteString(1, jw ? GetConvertText() : m_text, false);
    if (!m_style.IsEmpty()) file.WriteString(7, m_style);
    if (std::fabs(m_ratio - 1.0) > 0.0001) file.WriteFloat(41, m_ratio, 10);
    if (angle.GetAngle() > 0.0001) file.WriteFloat(50, angle.GetAngle(), 10);
    double gradient = m_gradient.GetAngle();
    if (gradient > 0.0001) file.WriteFloat(51, gradient > 180.0 ? gradient - 360.0 : gradient, 10);
    if (!jw && m_generation != 0) file.WriteInt(71, m_generation);
    if (base != 0) {
        file.WriteInt(72, base & 0xFF);
        file.WriteFloat(11, m_position.x);
        file.WriteFloat(21, m_position.y);
        file.WriteFloat(31, m_position.z);
    }
    if (r13) file.WriteString(100, u"AcDbText");
    if (base != 0) file.WriteInt(73, (base >> 8) & 0xFF);
    return true;
}
