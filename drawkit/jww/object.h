// Objects of a Jw_cad drawing: lines, arcs and circles, points, texts,
// solids, dimensions, block references and block definitions, stored in the
// drawing file under their Jw_cad class names.
#pragma once

#include "morv/containers.h"
#include "object/angle.h"
#include "object/point.h"
#include "object/rect.h"
#include "platform/core/archive.h"
#include "platform/core/cstring.h"
#include "platform/core/datetime.h"
#include "platform/core/object.h"

class SJwwData;
struct SJwwGroup;
struct SJwwLayer;

// The schema every object class is written with; any stored schema is read.
constexpr UINT kJwwSchema = 700;

// Registers a Jw_cad object class under the name its files use.
#define DECLARE_JWW_OBJECT(class_name) DECLARE_DYNCREATE(class_name)

class SJwwObject : public CObject {
    DECLARE_JWW_OBJECT(SJwwObject)
public:
    SJwwObject() = default;
    SJwwObject(BYTE penStyle, WORD penColor, WORD penWidth, WORD layer, WORD group)
        : m_nPenStyle(penStyle), m_nPenColor(penColor), m_nPenWidth(penWidth), m_nLayer(layer), m_nGroup(group) {}

    // Reads one class-tagged object record into obj (set as soon as the
    // object exists, so that a record that ends early leaves it to the
    // caller to delete). Unknown classes raise badClass.
    static void ReadObject(SJwwObject*& obj, SJwwData* data, CArchive& ar, int version);
    static void WriteObject(SJwwObject* obj, CArchive& ar, int version);

    virtual void Serialize(CArchive& ar, int version);
    virtual SRect2d GetObjectRect() const { return SRect2d(); }

    SJwwData* GetJwwData() const { return m_pData; }
    void SetJwwData(SJwwData* data) { m_pData = data; }
    SJwwGroup* GetGroup() const;
    SJwwLayer* GetLayer() const;

    DWORD m_nValue = 0;      // kept
    BYTE m_nPenStyle = 0;    // line type number
    WORD m_nPenColor = 0;    // colour code
    WORD m_nPenWidth = 0;    // second pen value, stored from version 351
    WORD m_nLayer = 0;       // 0 to 15 within the group
    WORD m_nGroup = 0;       // layer group 0 to 15
    WORD m_nFlag = 0;        // kept

protected:
    using CObject::Serialize;
    SJwwData* m_pData = nullptr;
};

class SJwwLine : public SJwwObject {
    DECLARE_JWW_OBJECT(SJwwLine)
public:
    using SJwwObject::SJwwObject;
    void Serialize(CArchive& ar, int version) override;
    SRect2d GetObjectRect() const override;

    GPoint2d m_start;
    GPoint2d m_end;
};

class SJwwArc : public SJwwObject {
    DECLARE_JWW_OBJECT(SJwwArc)
public:
    using SJwwObject::SJwwObject;
    void Serialize(CArchive& ar, int version) override;
    SRect2d GetObjectRect() const override;

    GPoint2d m_center;
    double m_dRadius = 0.0;
    SRadian m_start;
    SRadian m_end;
    double m_dAxisAngle = 0.0;  // radians, as the file gives it
    double m_dRatio = 0.0;
    DWORD m_nCircle = 0;        // full-circle flag
};

class SJwwPoint : public SJwwObject {
    DECLARE_JWW_OBJECT(SJwwPoint)
public:
    using SJwwObject::SJwwObject;
    void Serialize(CArchive& ar, int version) override;
    SRect2d GetObjectRect() const override { return SRect2d(m_pos, m_pos); }

    GPoint2d m_pos;
    DWORD m_nValue2 = 0;   // kept
    DWORD m_nCode = 0;     // mark code
    double m_dAngle = 0.0; // degrees, as the file gives it
    double m_dValue = 0.0; // kept
    SRadian GetAngle() const { return SRadian(m_dAngle); }
};

class SJwwText : public SJwwObject {
    DECLARE_JWW_OBJECT(SJwwText)
public:
    using SJwwObject::SJwwObject;
    void Serialize(CArchive& ar, int version) override;
    SRect2d GetObjectRect() const override;

    static constexpr DWORD kFlag1 = 1u << 16;
    static constexpr DWORD kFlag2 = 1u << 17;
    static DWORD DecodeKind(DWORD stored);
    static DWORD EncodeKind(DWORD kind);

    GPoint2d m_start;
    GPoint2d m_end;
    DWORD m_nKind = 0;     // low 16 bits the kind number, bits 16 and 17 flags
    double m_dSizeX = 0.0;
    double m_dSizeY = 0.0;
    double m_dSpace = 0.0; // kept
    double m_dAngle = 0.0; // degrees, as the file gives it
    CStringW m_strFont;
    CStringW m_strText;
    SRadian GetAngle() const { return SRadian(m_dAngle); }
};

class SJwwSolid : public SJwwObject {
    DECLARE_JWW_OBJECT(SJwwSolid)
public:
    using SJwwObject::SJwwObject;
    void Serialize(CArchive& ar, int version) override;
    SRect2d GetObjectRect() const override;

    GPoint2d m_pt[4];      // corners 1 to 4
    DWORD m_nColor = 0;    // RGB, stored only for pen colour 10
};

class SJwwDimension : public SJwwObject {
    DECLARE_JWW_OBJECT(SJwwDimension)
public:
    using SJwwObject::SJwwObject;
    void Serialize(CArchive& ar, int version) override;
    SRect2d GetObjectRect() const override;

    SJwwLine m_line;
    SJwwText m_text;
    WORD m_nSxfMode = 0;
    SJwwLine m_lines[2];
    SJwwPoint m_points[4];
};

class SJwwInsert : public SJwwObject {
    DECLARE_JWW_OBJECT(SJwwInsert)
public:
    using SJwwObject::SJwwObject;
    void Serialize(CArchive& ar, int version) override;
    SRect2d GetObjectRect() const override;

    GPoint2d m_pos;
    double m_dScaleX = 0.0;
    double m_dScaleY = 0.0;
    double m_dAngle = 0.0;  // radians, as the file gives it
    DWORD m_nNumber = 0;    // block number
};

class SJwwBlock : public SJwwObject {
    DECLARE_JWW_OBJECT(SJwwBlock)
public:
    using SJwwObject::SJwwObject;
    ~SJwwBlock() override;
    SJwwBlock(const SJwwBlock&) = delete;
    SJwwBlock& operator=(const SJwwBlock&) = delete;
    void Serialize(CArchive& ar, int version) override;
    SRect2d GetObjectRect() const override;

    DWORD m_nNumber = 0;
    DWORD m_nValue2 = 0;  // kept
    CTime m_time;
    CStringW m_strName;
    SPArray<SJwwObject> m_children;  // owned
};

// Reads a stored text (narrow Shift-JIS, or the wide form) into wide text;
// writes it back as Shift-JIS.
void JwwSerializeText(CArchive& ar, CStringW& s);
