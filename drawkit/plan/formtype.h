// The paper form of a plan document: a sheet size in millimetres with a code
// naming a standard ISO A / JIS B sheet and its direction, or a free size.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

class SFormType {
public:
    // Direction part of the form code.
    static constexpr int kLandscape = 0;
    static constexpr int kPortrait = 0x100;
    // Form part of the code for a size that is no standard sheet.
    static constexpr int kFreeSize = 255;

    SFormType();
    SFormType(const SFormType& other) = default;
    // The standard sheet; the default form when the pair names none.
    SFormType(int form, int direction);
    // As SetFormSize; the default form when the size is refused.
    explicit SFormType(const CSize& size);

    SFormType& operator=(const SFormType& other) = default;
    // A refused size leaves the form unchanged.
    SFormType& operator=(const CSize& size);

    // Width and height only; the code is not compared.
    bool operator==(const SFormType& other) const;
    bool operator!=(const SFormType& other) const { return !(*this == other); }
    bool operator==(const CSize& size) const;
    bool operator!=(const CSize& size) const { return !(*this == size); }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    CSize GetSize() const { return CSize(m_width, m_height); }
    int GetCode() const { return m_code; }
    int GetFormType() const { return m_code & 0xFF; }
    int GetFormDirection() const { return m_code & 0xF00; }

    // Standard size of form 0..9 in direction 0 or 0x100; (0, 0) otherwise.
    static CSize GetFormSize(int form, int direction);
    // Name of form 0..9 or 255; empty for anything else.
    static CString GetFormTypeName(int code);
    // Name of this form; a free size carries its dimensions.
    CString GetFormTypeName() const;

    bool SetFormSize(int form, int direction);
    // Both sides must lie in 100..10000 mm; the code follows from the size.
    bool SetFormSize(const CSize& size);

    // Raw fields as stored by the document (no validation: stored data is
    // taken as it was written).
    void SetRaw(int width, int height, int code) {
        m_width = width;
        m_height = height;
        m_code = code;
    }

private:
    int m_width;
    int m_height;
    int m_code;
};
