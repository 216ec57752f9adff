#include "drawkit/dxf/dxfmtext.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxffile.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/dxftext.h"
#include "morv/text.h"
#include "platform/core/archive.h"
#include "platform/core/numbers.h"
#include "platform/gfx/dc.h"

IMPLEMENT_SERIAL(SDxfMultiText, SDxfObject, VERSIONABLE_SCHEMA | 10)

namespace {

CString Text(const char16_t* s) { return CString(s ? s : u""); }

CString FromU16(const std::u16string& s) {
    CString t;
    t.Append(s.data(), static_cast<int>(s.size()));
    return t;
}

// Measures with a font of height 1000 in an information context of the display.
class DisplayMeasure : public SDxfTextMeasure {
public:
    explicit DisplayMeasure(const CString& face) {
        m_dc.CreateIC(u"DISPLAY", nullptr, nullptr, nullptr);
        if (face.IsEmpty() || !Create(face)) Create(u"ＭＳ Ｐゴシック");
        m_old = m_dc.SelectObject(&m_font);
    }
    ~DisplayMeasure() override {
        if (m_old) m_dc.SelectObject(m_old);
    }
    double GetExtent(const char16_t* text, int length) const override {
        return m_dc.GetTextExtent(text, length).cx;
    }

private:
    bool Create(const char16_t* face) {
        return m_font.CreateFont(1000, 0, 0, 0, 0, 0, 0, 0, 128, 4, 31, 0, 0, face) != 0;
    }
    CDC m_dc;
    CFont m_font;
    CFont* m_old = nullptr;
};

std::unique_ptr<SDxfTextMeasure> MakeDisplayMeasure(const CString& face) {
    return std::make_unique<DisplayMeasure>(face);
}

SDxfTextMeasureMaker g_maker = &MakeDisplayMeasure;

bool IsFormatCode(char16_t c) {
    switch (c) {
    case u'A': case u'C': case u'F': case u'H': case u'Q': case u'S': case u'T': case u'W':
    case u'a': case u'c': case u'f': case u'h': case u'q': case u's': case u't': case u'w': return true;
    default: return false;
    }
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// TEXT alignment words of the attachment points 1 to 9.
constexpr int kTextBase[9] = {768, 769, 770, 512, 513, 514, 0, 1, 2};

}  // namespace

std::unique_ptr<SDxfTextMeasure> MakeDxfTextMeasure(const CString& face) { return g_maker(face); }

SDxfTextMeasureMaker SetDxfTextMeasureMaker(SDxfTextMeasureMaker maker) {
    SDxfTextMeasureMaker old = g_maker;
    g_maker = maker ? maker : &MakeDisplayMeasure;
    return old;
}

SDxfMultiText::SDxfMultiText(const char16_t* text, const GPoint3d& position, int base, const char16_t* layer,
                             const char16_t* style, SDxfColor color)
    : m_text(Text(text)), m_position(position), m_base(static_cast<signed char>(base)), m_layer(Text(layer)),
      m_style(Text(style)), m_color(color) {}

SDxfMultiText::SDxfMultiText(const SDxfMultiText& o) : SDxfObject(o) { *this = o; }

SDxfMultiText& SDxfMultiText::operator=(const SDxfMultiText& o) {
    if (this == &o) return *this;
    SDxfObject::operator=(o);
    m_text = o.m_text;
    m_position = o.m_position;
    m_base = o.m_base;
    m_direction = o.m_direction;
    m_width = o.m_width;
    m_height = o.m_height;
    m_vector = o.m_vector;
    m_plane = o.m_plane;
    m_layer = o.m_layer;
    m_style = o.m_style;
    m_color = o.m_color;
    return *this;
}

SDxfObject& SDxfMultiText::operator=(const SDxfObject& o) {
    if (const auto* text = dynamic_cast<const SDxfMultiText*>(&o)) return *this = *text;
    return SDxfObject::operator=(o);
}

bool SDxfMultiText::SetLayer(const char16_t* layer) {
    m_layer = Text(layer);
    return true;
}
bool SDxfMultiText::SetColor(SDxfColor color) {
    m_color = color;
    return true;
}
bool SDxfMultiText::SetText(const char16_t* text) {
    m_text = Text(text);
    return true;
}
bool SDxfMultiText::SetText(const CString& text) {
    m_text = text;
    return true;
}
bool SDxfMultiText::SetStyle(const char16_t* style) {
    m_style = Text(style);
    return true;
}
bool SDxfMultiText::SetPosition(const GPoint3d& p) {
    m_position = p;
    return true;
}
bool SDxfMultiText::SetBase(int base) {
    if (base < 1 || base > 9) return false;
    m_base = static_cast<signed char>(base);
    return true;
}
bool SDxfMultiText::SetTextDirection(int direction) {
    if (direction < 1 || direction > 4) return false;
    m_direction = static_cast<signed char>(direction);
    return true;
}
bool SDxfMultiText::SetHeight(double height) {
    if (height < 0.0001) return false;
    m_height = height;
    return true;
}
bool SDxfMultiText::SetWidth(double width) {
    if (width < -0.0001) return false;
    m_width = width;
    return true;
}
bool SDxfMultiText::SetVector(const GVector3d& v) {
    m_vector = v;
    return true;
}
bool SDxfMultiText::SetVector(const SRadian& a) {
    m_vector = GVector3d(a);
    return true;
}

void SDxfMultiText::GetReadable(GVector3d& vector, int& base) const {
    vector = m_vector;
    base = m_base;
    double nx, ny, nz;
    m_plane.Normal(nx, ny, nz);
    if (!(nz < 0.0)) return;
    vector = GVector3d(-m_vector.x, -m_vector.y, -m_vector.z);
    if (m_base >= 1 && m_base <= 9) base = m_base + 2 - 2 * ((m_base - 1) % 3);
}

bool SDxfMultiText::SetConvertText(const char16_t* text) { return SetConvertText(Text(text)); }

bool SDxfMultiText::SetConvertText(const CString& text) {
    const std::u16string_view plain = text.View();
    const int n = static_cast<int>(plain.size());
    std::u16string coded;
    for (int i = 0; i < n; ++i) {
        switch (plain[i]) {
        case u'\n': coded += u"\\P"; break;
        case u'\r':
            // One before a line feed is part of the line end; another stands
            // as its escape, which the decoding keeps as it is (the
            // character itself would end a line there).
            if (i + 1 < n && plain[i + 1] == u'\n') break;
            coded += u"\\U+000D";
            break;
        case u'%': coded += u"%%%"; break;
        case u'\\':
            // A backslash of the text before what reads as \U+XXXX: its
            // second backslash as the escape of itself, so that a reader
            // that decodes the escapes of a value before its codes keeps
            // the text too.
            coded += UnicodeEscapeAt(plain.data(), i, n) >= 0 ? u"\\\\U+005C" : u"\\\\";
            break;
        case u'{': coded += u"\\{"; break;
        case u'}': coded += u"\\}"; break;
        default: coded += plain[i]; break;
        }
    }
    m_text = FromU16(coded);
    return true;
}

namespace {

// The length of the \W code (with its number and semicolon) that a coded
// text starts with, 0 when it starts with none; its number in *factor.
size_t LeadingWidthCode(const std::u16string_view text, double* factor) {
    if (text.size() < 3 || text[0] != u'\\' || (text[1] != u'W' && text[1] != u'w')) return 0;
    const size_t semicolon = text.find(u';', 2);
    if (semicolon == std::u16string_view::npos) return 0;
    const std::u16string number(text.substr(2, semicolon - 2));
    const char16_t* end = nullptr;
    const double value = ParseDouble(number.c_str(), &end);
    if (end == number.c_str() || *end != 0) return 0;
    if (factor) *factor = value;
    return semicolon + 1;
}

}  // namespace

double SDxfMultiText::GetWidthFactor() const {
    double factor = 1.0;
    const std::u16string_view text(m_text.GetString(), static_cast<size_t>(m_text.GetLength()));
    if (LeadingWidthCode(text, &factor) == 0 || !std::isfinite(factor) || factor <= 0.0) return 1.0;
    return factor;
}

bool SDxfMultiText::SetWidthFactor(double factor) {
    if (!std::isfinite(factor) || factor <= 0.0) return false;
    const std::u16string_view text(m_text.GetString(), static_cast<size_t>(m_text.GetLength()));
    std::u16string coded(text.substr(LeadingWidthCode(text, nullptr)));
    if (factor != 1.0) {
        const std::string number = SDxfFile::FormatFloat(factor, 10);
        coded.insert(0, u"\\W" + std::u16string(number.begin(), number.end()) + u";");
    }
    m_text = FromU16(coded);
    return true;
}

std::unique_ptr<SDxfTextMeasure> SDxfMultiText::MakeMeasure() const {
    CString face;
    if (const SDxfData* data = GetDxfData())
        if (const SDxfStyle* style = data->GetStyle(m_style.GetString())) face = style->GetName();
    return MakeDxfTextMeasure(face);
}

CString SDxfMultiText::ConvertText() const { return Convert(*MakeMeasure()); }

CString SDxfMultiText::Convert(const SDxfTextMeasure& measure) const {
    const std::u16string_view text = m_text.View();
    const size_t n = text.size();
    std::u16string out;
    const bool wrap = m_width > 0.0001;
    auto fits = [&](size_t from, size_t to) {
        return measure.GetExtent(out.data() + from, static_cast<int>(to - from)) * m_height <= m_width * 1000.0;
    };
    auto wrapLastLine = [&] {
        for (;;) {
            const size_t lf = out.rfind(u'\n');
            const size_t begin = lf == std::u16string::npos ? 0 : lf + 1;
            if (out.size() <= begin + 1 || fits(begin, out.size())) return;
            size_t end = out.size() - 1;
            while (end > begin + 1 && !fits(begin, end)) --end;
            // A single character too wide for the width stays alone on its line.
            out.insert(end, u"\r\n");
        }
    };
    size_t i = 0;
    for (;;) {
        const size_t start = i;
        while (i < n && text[i] != u'\\' && text[i] != u'{' && text[i] != u'}' && text[i] != u' ' &&
               text[i] != u'\r' && text[i] != u'\n')
            ++i;
        if (i > start) {
            out.append(text.substr(start, i - start));
            if (wrap) wrapLastLine();
        }
        if (i >= n) break;
        const char16_t c = text[i++];
        if (c == u'\n') {
            out += u"\r\n";
        } else if (c == u'\r') {
            if (i < n && text[i] == u'\n') ++i;
            out += u"\r\n";
        } else if (c == u' ') {
            out += u' ';
        } else if (c == u'\\') {
            if (i >= n) break;
            const char16_t code = text[i++];
            if (code == u'P') {
                out += u"\r\n";
            } else if (code == u'\\' || code == u'{' || code == u'}') {
                out += code;
            } else if (code == u'L' || code == u'l' || code == u'O' || code == u'o' || code == u'~') {
                out += u' ';
            } else if (IsFormatCode(code)) {
                const size_t semicolon = text.find(u';', i);
                i = semicolon == std::u16string_view::npos ? n : semicolon + 1;
            } else if (code == u'U') {
                if (i < n && text[i] == u'+') {
                    int digits = 0;
                    unsigned value = 0;
                    while (digits < 4 && i + 1 + digits < n && HexDigit(text[i + 1 + digits]) >= 0)
                        value = value * 16 + HexDigit(text[i + 1 + digits++]);
                    if (digits == 4 && IsControlUnit(static_cast<int>(value))) {
                        // An escape of a control character stays as written.
                        out.append(text.substr(i - 2, 7));
                        i += 5;
                    } else if (digits == 4) {
                        if (value == 0x00B0) out += u"%%d";
                        else if (value == 0x00B1) out += u"%%p";
                        else if (value == 0x2205) out += u"%%c";
                        else out += static_cast<char16_t>(value);
                        i += 5;
                    } else {
                        out += u"\\U";
                    }
                }
            }
        }
        // "{" and "}" are dropped.
    }
    return FromU16(out);
}

SRect2d SDxfMultiText::GetRect() const {
    if (m_base < 1 || m_base > 9) return SRect2d(m_position.x, m_position.y, m_position.x, m_position.y);
    const double h = m_height;
    double w = m_width;
    if (w == 0.0) {
        const CString all = ConvertText();
        w = MakeMeasure()->GetExtent(all.GetString(), all.GetLength()) * h / 1000.0;
    }
    GVector3d vector;
    int base = m_base;
    GetReadable(vector, base);
    const double dx = vector.x, dy = vector.y;
    const double nx = dy, ny = -dx;
    const int column = (base - 1) % 3, row = (base - 1) / 3;
    const double ox = m_position.x - dx * w * column / 2.0 - nx * h * row / 2.0;
    const double oy = m_position.y - dy * w * column / 2.0 - ny * h * row / 2.0;
    const double xs[4] = {ox, ox + dx * w, ox + nx * h, ox + dx * w + nx * h};
    const double ys[4] = {oy, oy + dy * w, oy + ny * h, oy + dy * w + ny * h};
    return SRect2d(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
                   *std::max_element(ys, ys + 4));
}

bool SDxfMultiText::ReadDxf(SDxfFile& file) {
    m_text.Empty();
    m_plane = DxfOcs();
    double vx = 0.0, vy = 0.0, vz = 0.0;
    // The rotation in degrees (group 50), which turns the text when no
    // direction is given.
    double rotation = 0.0;
    // Newer versions may end an MTEXT with an embedded object (group 101)
    // whose groups describe its columns with the same codes as the text's
    // own position, height and width: they are skipped up to the next 0.
    bool embedded = false;
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        if (code == 101) embedded = true;
        if (embedded) {
            file.ReadString();
            continue;
        }
        switch (code) {
        case 1:
        case 3: m_text += file.ReadText(); break;
        case 5: SetHandle(file.ReadHex()); break;
        case 7: m_style = file.ReadString(); break;
        case 8: m_layer = file.ReadString(); break;
        case 10: m_position.x = file.ReadFloat(); break;
        case 20: m_position.y = file.ReadFloat(); break;
        case 30: m_position.z = file.ReadFloat(); break;
        case 11: vx = file.ReadFloat(); break;
        case 21: vy = file.ReadFloat(); break;
        case 31: vz = file.ReadFloat(); break;
        case 40: m_height = file.ReadFloat(); break;
        case 41: m_width = file.ReadFloat(); break;
        case 50: rotation = file.ReadFloat(); break;
        case 62: m_color = file.ReadInt() & 0x1FF; break;
        case 67: m_nPaperSpace = file.ReadInt(); break;
        case 71: m_base = static_cast<signed char>(file.ReadInt() & 0xFF); break;
        case 72: m_direction = static_cast<signed char>(file.ReadInt() & 0xFF); break;
        case 210:
        case 220:
        case 230: m_plane.Read(code, file.ReadFloat()); break;
        default: file.ReadString(); break;
        }
    }
    if (std::fabs(vx) > 0.0001 || std::fabs(vy) > 0.0001 || std::fabs(vz) > 0.0001) {
        m_vector = GVector3d(vx, vy, vz);
    } else if (!m_plane.IsWorld() || (std::isfinite(rotation) && rotation != 0.0)) {
        // Without a direction the text runs along its plane's x axis turned
        // by the rotation.
        double x, y, z;
        m_plane.Direction(std::isfinite(rotation) ? SRadian(rotation) : SRadian(), x, y, z);
        m_vector = GVector3d(x, y, z);
    }
    CheckDxfEntityLayer(file, m_layer);
    return true;
}

bool SDxfMultiText::WriteDxf(SDxfFile& file) {
    if (m_text.IsEmpty() && !file.IsWriteNullText()) return true;
    if (file.GetVersion() >= DXF_VERSION_R13) {
        file.WriteString(0, u"MTEXT");
        file.WriteHandle(this, 0);
        file.WriteString(100, u"AcDbEntity");
        if (!m_layer.IsEmpty()) file.WriteString(8, m_layer);
        if (!m_style.IsEmpty()) file.WriteString(7, m_style);
        file << m_color;
        file.WriteString(100, u"AcDbMText");
        file.WriteFloat(10, m_position.x);
        file.WriteFloat(20, m_position.y);
        file.WriteFloat(30, m_position.z);
        file.WriteFloat(40, m_height);
        file.WriteFloat(41, m_width);
        file.WriteInt(67, m_nPaperSpace);
        file.WriteInt(71, m_base);
        file.WriteInt(72, 1);
        if (!m_plane.IsWorld()) {
            double nx, ny, nz;
            m_plane.Normal(nx, ny, nz);
            file.WriteFloat(210, nx, 10);
            file.WriteFloat(220, ny, 10);
            file.WriteFloat(230, nz, 10);
        }
        if (m_vector.length == 0.0 || std::fabs(m_vector.x - 1.0) > 1e-8 || std::fabs(m_vector.y) > 1e-8 ||
            std::fabs(m_vector.z) > 1e-8) {
            file.WriteFloat(11, m_vector.x, 10);
            file.WriteFloat(21, m_vector.y, 10);
            file.WriteFloat(31, m_vector.z, 10);
        }
        int at = 0;
        for (; m_text.GetLength() - at > 250; at += 250) file.WriteString(3, m_text.Mid(at, 250), false);
        file.WriteString(1, m_text.Mid(at), false);
        return true;
    }

    // One TEXT a line.
    if (m_nPaperSpace != 0 || m_base == 0) return true;
    std::vector<CString> lines;
    {
        const CString all = ConvertText();
        CString line;
        for (int i = 0; i < all.GetLength(); ++i) {
            const char16_t c = all[i];
            if (c == u'\n') {
                lines.push_back(line);
                line.Empty();
            } else if (c != u'\r') {
                line += c;
            }
        }
        if (!line.IsEmpty()) lines.push_back(line);
    }
    // The lines as they read from above.
    GVector3d vector;
    int readable = m_base;
    GetReadable(vector, readable);
    const double h = m_height;
    const double ux = -vector.y, uy = vector.x, uz = vector.z;
    const double theta = std::atan2(vector.y, vector.x) * 180.0 / kGeomPi;
    const int n = static_cast<int>(lines.size());
    double lift = 0.0;
    if (readable >= 4 && readable <= 6) lift = (n - 1) * h * 5.0 / 6.0;
    if (readable >= 7 && readable <= 9) lift = (n - 1) * h * 5.0 / 3.0;
    GPoint3d at(m_position.x + ux * lift, m_position.y + uy * lift, m_position.z + uz * lift);
    const int base = readable >= 1 && readable <= 9 ? kTextBase[readable - 1] : 0;
    for (const CString& line : lines) {
        auto* text = new SDxfText(u"", at, base, m_layer.GetString(), m_style.GetString(), m_color);
        text->SetText(line);
        text->SetAngle(SRadian(theta));
        text->SetHeight(h);
        text->SetRatio(GetWidthFactor());
        if (!WriteDxfTemporary(file, GetParent(), text)) return false;
        const double step = h * 5.0 / 3.0;
        at = GPoint3d(at.x - ux * step, at.y - uy * step, at.z - uz * step);
    }
    return true;
}
