// What the DXF import dialog decides: the paper form for a drawing of a
// given size and the scale 1/N that makes the drawing suit the paper.
#pragma once

#include "drawkit/plan/formtype.h"
#include "morv/containers.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

class SDxfImportScale {
public:
    explicit SDxfImportScale(const CSize& drawing);

    // The paper names offered: the forms 0 to 9, and after the scale
    // proposal for A1 the current form's own name when that is a portrait or
    // free form. `selected` receives the item to select (-1 for none).
    SArray<CString> GetPaperItems(int& selected);
    // Sets the form (landscape or portrait after the drawing) and, for a
    // drawing of some size, the scale text that fits it on the paper.
    void ProposeScale(int form);
    // Takes the scale text; false (nothing changed) unless it lies within
    // 0.0001 to 1000; otherwise the form becomes `form` in landscape.
    bool Accept(const CString& scale, int form);

    const SFormType& GetForm() const { return m_form; }
    const CString& GetScaleText() const { return m_scale; }
    double GetScale() const;

private:
    SFormType m_form;
    CSize m_drawing;
    CString m_scale;
};
