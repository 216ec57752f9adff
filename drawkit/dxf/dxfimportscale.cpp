#include "drawkit/dxf/dxfimportscale.h"

#include <algorithm>

#include "morv/numbers.h"

SDxfImportScale::SDxfImportScale(const CSize& drawing)
    : m_form(1, SFormType::kLandscape), m_drawing(drawing) {}

SArray<CString> SDxfImportScale::GetPaperItems(int& selected) {
    SArray<CString> items;
    selected = -1;
    for (int form = 0; form <= 9; ++form) {
        items.Add(SFormType::GetFormTypeName(form));
        if (form == m_form.GetCode()) selected = form;
    }
    ProposeScale(1);
    if (m_form.GetCode() >= SFormType::kFreeSize) {
        items.Add(m_form.GetFormTypeName());
        selected = static_cast<int>(items.GetSize()) - 1;
    }
    return items;
}

void SDxfImportScale::ProposeScale(int form) {
    if (m_drawing.cx > 0 && m_drawing.cy > 0) {
        m_form.SetFormSize(form, m_drawing.cx > m_drawing.cy ? SFormType::kLandscape : SFormType::kPortrait);
        if (m_form.GetWidth() <= 0 || m_form.GetHeight() <= 0) return;
        const double n = std::min(static_cast<double>(m_drawing.cx) / m_form.GetWidth(),
                                  static_cast<double>(m_drawing.cy) / m_form.GetHeight());
        m_scale = FormatFloatW(n, 2, true, false);
    } else {
        m_form.SetFormSize(form, SFormType::kLandscape);
    }
}

bool SDxfImportScale::Accept(const CString& scale, int form) {
    const double value = AtoF(scale.GetString());
    if (value < 0.0001 || value > 1000.0) return false;
    m_scale = scale;
    m_form.SetFormSize(form, SFormType::kLandscape);
    return true;
}

double SDxfImportScale::GetScale() const { return AtoF(m_scale.GetString()); }
