#include "drawkit/plan/formtype.h"

namespace {

struct StandardForm {
    const char16_t* name;
    int width;
    int height;
};

// Landscape sizes; portrait swaps the sides.
constexpr StandardForm kForms[10] = {
    {u"A0(1188㎜×841㎜)", 1188, 841}, {u"A1(841㎜×594㎜)", 841, 594},
    {u"A2(594㎜×420㎜)", 594, 420},   {u"A3(420㎜×297㎜)", 420, 297},
    {u"A4(297㎜×210㎜)", 297, 210},   {u"B1(1030㎜×728㎜)", 1030, 728},
    {u"B2(728㎜×515㎜)", 728, 515},   {u"B3(515㎜×364㎜)", 515, 364},
    {u"B4(364㎜×257㎜)", 364, 257},   {u"B5(257㎜×182㎜)", 257, 182},
};
constexpr const char16_t* kFreeName = u"フリーサイズ";

constexpr int kDefaultWidth = 841;
constexpr int kDefaultHeight = 594;
constexpr int kDefaultCode = 1;

}  // namespace

SFormType::SFormType() : m_width(kDefaultWidth), m_height(kDefaultHeight), m_code(kDefaultCode) {}

SFormType::SFormType(int form, int direction) : SFormType() { SetFormSize(form, direction); }

SFormType::SFormType(const CSize& size) : SFormType() { SetFormSize(size); }

SFormType& SFormType::operator=(const CSize& size) {
    SetFormSize(size);
    return *this;
}

bool SFormType::operator==(const SFormType& other) const {
    return m_width == other.m_width && m_height == other.m_height;
}

bool SFormType::operator==(const CSize& size) const { return m_width == size.cx && m_height == size.cy; }

CSize SFormType::GetFormSize(int form, int direction) {
    if (form < 0 || form > 9) return CSize(0, 0);
    const StandardForm& f = kForms[form];
    if (direction == kLandscape) return CSize(f.width, f.height);
    if (direction == kPortrait) return CSize(f.height, f.width);
    return CSize(0, 0);
}

CString SFormType::GetFormTypeName(int code) {
    if (code >= 0 && code <= 9) return CString(kForms[code].name);
    if (code == kFreeSize) return CString(kFreeName);
    return CString();
}

CString SFormType::GetFormTypeName() const {
    const int form = GetFormType();
    if (form == kFreeSize) {
        CString s;
        s.Format(u"%s(%d㎜×%d㎜)", kFreeName, m_width, m_height);
        return s;
    }
    return GetFormTypeName(form);
}

bool SFormType::SetFormSize(int form, int direction) {
    const CSize size = GetFormSize(form, direction);
    if (size.cx == 0 || size.cy == 0) return false;
    m_width = size.cx;
    m_height = size.cy;
    m_code = form + direction;
    return true;
}

bool SFormType::SetFormSize(const CSize& size) {
    if (size.cx < 100 || size.cx > 10000 || size.cy < 100 || size.cy > 10000) return false;
    const int direction = size.cx > size.cy ? kLandscape : kPortrait;
    int code = kFreeSize;
    for (int form = 0; form <= 9; ++form) {
        if (GetFormSize(form, direction) == size) {
            code = form + direction;
            break;
        }
    }
    m_width = size.cx;
    m_height = size.cy;
    m_code = code;
    return true;
}
