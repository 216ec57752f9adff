#pragma once

// Faces of solids and the plain segments the line loops are made of.
//
// A face is a planar polygon: indices into its solid's point list, a unit
// normal and the attribute record the quantity statements classify it by.
// After the solid's set-up every face normal points into the solid and every
// face area comes out non-negative.

#include "morv/containers.h"
#include "object/point.h"
#include "object/points.h"
#include "object/vector.h"
#include "platform/core/types.h"

class CArchive;
class SObject;

// Face type codes.
enum : int {
    kFaceLid = 0,     // 蓋
    kFaceBottom = 1,  // 底
    kFaceSide = 2,    // 側面
    kFaceTread = 3,   // 踏み面
    kFaceRiser = 4,   // 蹴上げ
    kFaceReveal = 5,  // 開口小口
    kFaceGroove = 6,  // 溝
};

// The attributes of a face.
class SFaceData {
public:
    enum : WORD {
        kCalculate = 0x0001, // the face takes formwork
        kDecorate = 0x0004,  // set by the opening builder; face cutting keeps it whole
        kSubtract = 0x0008,  // in contact with another part: deducted
    };

    SFaceData(int type = kFaceSide, bool calculate = true, int form = 0, int formworkKind = 0, int contact = 0);
    SFaceData(const SFaceData& other) = default;
    SFaceData& operator=(const SFaceData& other) = default;
    void CopyData(const SFaceData* other) { *this = *other; }

    bool operator==(const SFaceData& other) const;
    bool operator!=(const SFaceData& other) const { return !(*this == other); }

    bool IsCalculate() const { return (m_flags & kCalculate) != 0; }
    bool IsDecorated() const { return (m_flags & kDecorate) != 0; }
    bool IsSubtract() const { return (m_flags & kSubtract) != 0; }
    void SetCalculate(bool on) { SetFlag(kCalculate, on); }
    void SetDecorate(bool on) { SetFlag(kDecorate, on); }
    void SetSubtract(bool on) { SetFlag(kSubtract, on); }

    static const char16_t* GetTypeName(int type);
    static const char16_t* GetFormName(int form);

    BYTE m_type;     // face type code
    BYTE m_form;     // face form code (SFormList)
    BYTE m_cast;     // formwork kind (SCastList)
    BYTE m_contact;  // base parts code of the part the face touches; 0 none
    WORD m_flags;    // kCalculate | kDecorate | kSubtract
    DWORD m_linkID;  // stored and compared; 0x7fffffff none

private:
    void SetFlag(WORD bit, bool on) { m_flags = on ? WORD(m_flags | bit) : WORD(m_flags & ~bit); }
};

// The older stored form of the face attributes, one packed word:
// bits 0-7 formwork kind, 8-15 form, 16-23 contact, 24-27 the low four
// flag bits, 28-31 face type.
class SFaceDataOld {
public:
    SFaceDataOld();
    explicit SFaceDataOld(const SFaceData& data);
    virtual ~SFaceDataOld() = default;
    virtual void Serialize(CArchive& ar);

    static DWORD Pack(int type, int form, int cast, int contact, int flags);
    static SFaceDataOld FromPacked(DWORD packed)
    {
        SFaceDataOld d;
        d.m_packed = packed;
        return d;
    }
    int Type() const { return int(m_packed >> 28); }
    int Form() const { return int((m_packed >> 8) & 0xff); }
    int Cast() const { return int(m_packed & 0xff); }
    int Contact() const { return int((m_packed >> 16) & 0xff); }
    int Flags() const { return int((m_packed >> 24) & 0x0f); }
    void SetContact(int code) { m_packed = (m_packed & ~0x00ff0000u) | (DWORD(code & 0xff) << 16); }

    DWORD m_packed;
    DWORD m_linkID;  // never stored
    float m_value;   // stored as 0 and not used
};

// One face: vertex indices into the parent solid's points, attributes, normal.
class SFace : public SArray<int>, public SFaceData {
public:
    explicit SFace(SObject* parent = nullptr);
    SFace(const SFace& other);
    SFace& operator=(const SFace& other);

    // Attributes and normals equal; the vertex lists are not compared.
    bool operator==(const SFace& other) const;
    bool operator!=(const SFace& other) const { return !(*this == other); }

    // The normal, and the indices when other is a different face.
    void CopyShape(const SFace* other);

    SObject* GetParent() { return m_parent; }
    const SObject* GetParent() const { return m_parent; }

    // The point of vertex k (an index into the parent's points).
    const GPoint3d& GetPoint(int k) const;

    // Area: positive when the vertices run clockwise seen from the normal's tip.
    double GetSpace() const;
    // Signed distance of p from the face's plane along the normal.
    double GetLength(const GPoint3d& p) const;
    GPoint3d MaxPoint() const;
    GPoint3d MinPoint() const;

    // Ray tests against the face: the line through origin along direction,
    // crossed with the face's plane. HitTest takes the crossing on either side
    // of the origin, HitTestFront only ahead of it, HitTestRange only between
    // origin (excluded) and end (included). hit is written on success only.
    static bool HitTest(const SFace* face, const GVector3d& direction, const GPoint3d& origin, GPoint3d* hit);
    static bool HitTestFront(const SFace* face, const GVector3d& direction, const GPoint3d& origin, GPoint3d* hit);
    static bool HitTestRange(const SFace* face, const GVector3d& direction, const GPoint3d& origin,
                             const GPoint3d& end, GPoint3d* hit);
    // Whether x (a point on the face's plane) lies inside the face; points on
    // the outline within 1e-4 count as inside.
    bool IsInside(const GPoint3d& x) const;

    // The closed rings that bound the face, as indices into the solid's
    // points like the face's own: the outline and each of its holes. A face
    // with holes runs along a bridge from its outline to every hole and
    // back; an edge the face runs once each way is such a bridge (or a slit
    // of no width) and bounds nothing, so it is left out and the remaining
    // edges are chained into rings in the face's order.
    // A face without such edges gives one ring of all its vertices.
    // Returns the number of rings.
    int GetLoops(SArray<SArray<int>>& loops) const;

    GVector3d m_normal;  // unit normal of the face's plane
    SObject* m_parent;   // the solid whose points the indices refer to; not owned

protected:
    friend class SFaces;
    friend class SObject;
    // Computes the normal; false when the face is not planar.
    bool Setup();
    // Reverses the vertex order and negates the normal.
    void Turn();

public:
    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    using SArray<int>::Serialize;

private:
    void ReadIndices(CArchive& ar, uint64_t count);
};

// The faces of a solid. Every face has the list's parent as its own.
class SFaces : public SArray<SFace> {
public:
    SFaces() : m_parent(nullptr) {}
    explicit SFaces(SObject* parent) : m_parent(parent) {}
    SFaces(const SFaces& other) : SArray<SFace>(other), m_parent(nullptr) {}
    SFaces& operator=(const SFaces& other);

    SObject* GetParent() { return m_parent; }
    const SObject* GetParent() const { return m_parent; }
    void SetParent(SObject* parent);

    // Sets up every face: removes degenerate faces and splits non-planar ones
    // into triangles around their centroid.
    void Setup();

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    using SArray<SFace>::Serialize;

private:
    SObject* m_parent;
};

// A plan segment.
class SLine3d;
class SLine2d {
public:
    SLine2d() = default;
    SLine2d(const GPoint2d& s, const GPoint2d& e) : start(s), end(e) {}
    SLine2d& operator=(const SLine3d& other);
    SLine2d(const SLine2d&) = default;
    SLine2d& operator=(const SLine2d&) = default;

    bool operator==(const SLine2d& other) const { return start == other.start && end == other.end; }
    bool operator!=(const SLine2d& other) const { return !(*this == other); }
    operator GVector2d() const { return GVector2d(start, end); }

    // 0 not parallel, 1 parallel, -1 antiparallel.
    int IsParallel(const SLine2d& other) const;

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);

    GPoint2d start;
    GPoint2d end;
};

// A space segment.
class SLine3d {
public:
    SLine3d() = default;
    SLine3d(const GPoint3d& s, const GPoint3d& e) : start(s), end(e) {}
    SLine3d(const SLine2d& other) : start(other.start), end(other.end) {}
    SLine3d& operator=(const SLine2d& other);
    SLine3d(const SLine3d&) = default;
    SLine3d& operator=(const SLine3d&) = default;

    bool operator==(const SLine3d& other) const { return start == other.start && end == other.end; }
    bool operator!=(const SLine3d& other) const { return !(*this == other); }
    operator GVector3d() const { return GVector3d(start, end); }

    // 0 not parallel, 1 parallel, -1 antiparallel.
    int IsParallel(const SLine3d& other) const;
    // Where other starts relative to this line seen against normal:
    // 1 on the line, -1 on the side of direction x normal, 0 on the other side.
    int IsRight(const GVector3d& normal, const SLine3d& other) const;

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);

    GPoint3d start;
    GPoint3d end;
};
