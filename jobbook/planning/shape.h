// A module shape: one formwork surface of the building as the formwork plan
// sees it. The inherited segments are its outline (outer loops and the holes
// not taken as openings) with the face normal; it keeps the floor, element
// and face codes it came from, the faces it was made of, the depth of the
// member behind it, the sections of the members under it, its openings and
// a link to the matching surfaces on other floors.
#pragma once

#include "jobbook/planning/classify.h"
#include "morv/containers.h"
#include "object/lines.h"
#include "platform/core/afx.h"

class SModuleData;
class SModuleOption;
class SConstructPlan;
class SMaterials;
class SObject;

class SModuleShape : public SLines3d {
    DECLARE_SERIAL(SModuleShape)
public:
    static constexpr DWORD kNone = 0x7fffffff;
    enum : DWORD { Cantilever = 1 };

    // The faces of one solid a shape was made from.
    class CastID : public SArray<int> {
    public:
        CastID() = default;
        explicit CastID(DWORD elementID) : elementID(elementID) {}
        bool operator==(const CastID& o) const { return elementID == o.elementID && SArray<int>::operator==(o); }
        bool operator!=(const CastID& o) const { return !(*this == o); }
        DWORD elementID = 0;
    };
    class CastIDs : public SArray<CastID> {
    public:
        // The entry of the solid (appended when missing) takes the face;
        // returns the entry's index.
        int Add(DWORD elementID, int face);
        void Append(const CastIDs& other);
        int Find(DWORD elementID) const;
        int Find(DWORD elementID, int face) const;
        bool RemoveAt(DWORD elementID);
        using SArray<CastID>::RemoveAt;
    };
    // A hole cut out of the shape.
    class Opening : public SLines3d {
    public:
        Opening() = default;
        explicit Opening(const SLines3d& loop) : SLines3d(loop) {}
    };
    // The section of a member under the shape, on its floor.
    class Section : public SLines3d {
    public:
        Section() = default;
        Section(const SLines3d& loop, DWORD floorID) : SLines3d(loop), floorID(floorID) {}
        DWORD floorID = 0;
    };

    SModuleShape() = default;
    explicit SModuleShape(SModuleData* part);
    // From one face of a solid; the element container, when given, supplies
    // the member depths of girders, slabs and walls.
    SModuleShape(SModuleData* part, const SObject* solid, int face, const SMaterials* materials = nullptr);
    SModuleShape(SModuleData* part, const SModuleShape* source);
    SModuleShape(const SModuleShape& o);
    SModuleShape& operator=(const SModuleShape& o);

    // A new shape of a formwork face; null for a face out of range, one that
    // takes no formwork here or an empty outline.
    static SModuleShape* Create(SModuleData* part, const SObject* solid, int face,
                                const SMaterials* materials = nullptr);

    // ---- members ----
    SModuleData* GetOwner() const { return m_pOwner; }
    void SetOwner(SModuleData* part) { m_pOwner = part; }
    DWORD GetID() const { return m_dwID; }
    void SetID(DWORD id) { m_dwID = id; }
    DWORD GetLinkID() const { return m_dwLinkID; }
    void SetLinkID(DWORD id) { m_dwLinkID = id; }
    DWORD GetFloorID() const { return m_dwFloorID; }
    int GetBaseParts() const { return m_nBaseParts; }
    int GetParts() const { return m_nParts; }
    int GetCast() const { return m_nCast; }
    int GetFaceType() const { return m_nFaceType; }
    int GetForm() const { return m_nForm; }
    WORD GetTerm() const { return m_nTerm; }
    double GetDepth() const { return m_dDepth; }
    void SetDepth(double depth) { m_dDepth = depth; }
    DWORD GetFlags() const { return m_dwFlags; }
    bool IsCantilever() const { return (m_dwFlags & Cantilever) != 0; }
    void SetCantilever(bool on) { m_dwFlags = on ? (m_dwFlags | Cantilever) : (m_dwFlags & ~DWORD(Cantilever)); }
    const CastIDs& GetCastIDs() const { return m_CastIDs; }
    const SArray<Section>& GetSections() const { return m_Sections; }
    const SArray<Opening>& GetOpenings() const { return m_Openings; }
    // The codes the classification of form faces tests.
    SModuleFaceCodes GetFaceCodes() const;

    // ---- building ----
    // The loop joins a section of the same floor, or starts one.
    void AddSection(const SLines3d& loop, DWORD floorID);
    // Moves holes of the outline large enough against the shape and clear of
    // the sections into the openings; the number of openings.
    int ExtractOpening();
    // Takes in a coplanar shape of the same face codes; false and nothing
    // changed when it does not fit.
    bool MergeObject(const SModuleShape* other);

    // ---- queries ----
    // 0 slab bottom, 1 cantilever slab bottom, 2 beam or wall bottom, 4 other.
    int GetPlace() const;
    // The outline to form: openings larger than the option's limit stay open.
    void GetShape(SLines3d& out, const SModuleOption* option) const;
    // The sections on floors that begin no later than this shape is released.
    void GetSection(SLines3d& out, const SConstructPlan* schedule) const;
    static void GetCastVector(const SLines3d& loop, const GPoint3d& origin, GVector3d& u, GVector3d& v);
    bool HaveCantileverLines() const;
    bool IsOutsideLine(const SLine3d& line) const;
    // Whether two shapes form one continuous surface (also across floors).
    static bool IsLink(const SModuleShape* a, const SModuleShape* b);
    // Whether b covers most of a moved by less than the tolerance.
    static bool IsShapeNearly(const SLines3d* a, const SLines3d* b, double tolerance);
    // qsort order of shape pointers: face type, parts, formwork kind, form, ID.
    static int Compare(const void* a, const void* b);
    bool operator>(const SModuleShape& o) const;

    // ---- storage ----
    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    using SLines3d::Serialize;

private:
    void CopyMembers(const SModuleShape& o);

    SModuleData* m_pOwner = nullptr;
    DWORD m_dwID = 0;
    DWORD m_dwLinkID = 0;
    CastIDs m_CastIDs;
    DWORD m_dwFloorID = 0;
    int m_nBaseParts = 0;
    int m_nParts = 0;
    int m_nCast = 0;
    int m_nFaceType = 0;
    int m_nForm = 0;
    WORD m_nTerm = 0;
    double m_dDepth = 0;
    DWORD m_dwFlags = 0;
    SArray<Section> m_Sections;
    SArray<Opening> m_Openings;
};
