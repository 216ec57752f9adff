// A block definition of the BLOCKS section: a named list of entities with a
// base point, written between BLOCK and ENDBLK. The container's type is the
// block type: 0 ordinary, 1 anonymous, 2 the pattern block of a hatch.
#pragma once

#include "drawkit/dxf/dxfobject.h"
#include "object/point.h"

class SDxfBlock : public SDxfObjects {
    DECLARE_SERIAL(SDxfBlock)
public:
    enum : int { kOrdinary = 0, kAnonymous = 1, kHatch = 2 };

    SDxfBlock() = default;
    // The name is stored in upper case.
    SDxfBlock(const char16_t* name, const GPoint3d& base, const char16_t* layer, const char16_t* lineType,
              SDxfColor color);
    SDxfBlock(const char16_t* name, const GPoint3d& base, int type, const char16_t* layer, const char16_t* lineType,
              SDxfColor color);
    SDxfBlock(const SDxfBlock& o);
    virtual SDxfBlock& operator=(const SDxfBlock& o);
    SDxfObject& operator=(const SDxfObject& o) override;

    bool operator==(const SDxfBlock& o) const { return m_name == o.m_name; }
    bool operator!=(const SDxfBlock& o) const { return !(*this == o); }

    CString GetLayer() const override { return m_layer; }
    CString GetLineType() const override { return m_lineType; }
    SDxfColor GetColor() const override { return m_color; }
    // The BLOCK, its ENDBLK and its BLOCK_RECORD entry.
    unsigned GetHandleSize() const override { return 3; }
    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;
    bool SetLayer(const char16_t* layer) override;
    bool SetLineType(const char16_t* lineType) override;
    bool SetColor(SDxfColor color) override;
    int Add(SDxfObject* object) override { return SDxfObjects::Add(object); }

    CString GetName() const { return m_name; }
    const GPoint3d& GetPosition() const { return m_base; }

private:
    CString m_layer;
    CString m_lineType;
    SDxfColor m_color = SDxfColor(256);
    CString m_name;
    GPoint3d m_base;
};
