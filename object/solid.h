#pragma once

// The solid of one building part: a closed polyhedron of points and typed
// faces, with the attributes that tie it to the element that built it.
//
// Storage goes through the two non-virtual members Serialize(ar, version)
// (the current layout) and SerializeOld(ar) (the older layout, read from
// older documents). New documents are always written in the current layout:
// the older one keeps only 6 bits of the span and extra IDs and a flag for
// the term.

#include "object/face.h"
#include "object/point.h"
#include "object/points.h"
#include "object/rect.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

#include <memory>

class CArchive;
class SLines3d;
class SPointGrid;

class SObject : public CObject {
    DECLARE_SERIAL(SObject)
public:
    static constexpr DWORD kNone = 0x7fffffff;

    SObject();
    SObject(const SObject& other);
    SObject& operator=(const SObject& other);
    ~SObject() override = default;

    // Points, faces (re-parented to this solid) and bounds.
    void CopyShape(const SObject* other);
    // Every attribute field including the set-up flag; the shape is untouched.
    void CopyData(const SObject* other);
    // Empties the points and faces; bounds and attributes stay.
    void RemoveAll();
    // No faces (points are not looked at).
    bool IsEmpty() const { return m_faces.GetSize() == 0; }

    // Identity: only the same object is equal.
    bool operator==(const SObject& other) const { return this == &other; }
    bool operator!=(const SObject& other) const { return this != &other; }
    // The solid order: term, base parts code, floor rank, element ID.
    bool operator<(const SObject& other) const { return OrderKey(other) < 0; }
    bool operator>(const SObject& other) const { return OrderKey(other) > 0; }
    // qsort comparator over an array of SObject*.
    static int Compare(const void* a, const void* b);

    static const CRuntimeClass* GetThisClass() { return RUNTIME_CLASS(SObject); }

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    using CObject::Serialize;

    // The index of p in the point list (the last vertex within 1e-8 in every
    // coordinate), appended when absent.
    int InitPoint(const GPoint3d& p);
    // While one lives, InitPoint (and so AddFace, AppendFace and the face
    // addition) finds points through a grid instead of scanning the list,
    // with the same results. Points appended otherwise are taken in at the
    // next lookup; meanwhile the list must not be edited in place.
    class PointLookup {
    public:
        explicit PointLookup(SObject* solid);
        ~PointLookup();
        PointLookup(const PointLookup&) = delete;
        PointLookup& operator=(const PointLookup&) = delete;

    private:
        friend class SObject;
        // Brings the grid up to the point list.
        SPointGrid& Grid();
        SObject* m_solid;
        PointLookup* m_outer;
        std::unique_ptr<SPointGrid> m_grid;
        int m_count = 0; // points in the grid
    };
    // Drops unused points and face indices that refer to no point, merges
    // points within 1e-8 and removes repeated neighbouring indices.
    void Compile();

    // Measures (after set-up: inward normals, non-negative face areas).
    double GetVolume() const;
    // Total area of all faces.
    double GetSpace() const;
    // Area of the faces that take formwork and are not subtracted.
    double GetCastSpace() const;
    // The first face the ray enters through; face and hit written on success.
    static bool HitTest(const SObject* solid, const GVector3d& direction, GPoint3d origin, int* face, GPoint3d* hit);

    // ---- building and set-up (solid_build.cpp) ----
    // Adds one polygon face; its index, or 0x7fffffff when refused.
    int AddFace(const GPoints3d& polygon, const SFaceData& data);
    // Adds the faces enclosed by coplanar segments, holes included
    // (solid_loops.cpp); false when a chain did not close and was repaired.
    bool AppendFace(const SLines3d& lines, const SFace& model);
    // Appends another solid's points and faces without merging points.
    SObject& operator+=(const SObject& other);
    // Appends a copy of a face of another solid (the face must have a parent).
    SObject& operator+=(const SFace& face);
    // Compiles, computes normals, orients the faces and sets the set-up flag.
    void Setup();
    // Turns every face over.
    void Turn();
    // Merges neighbouring faces with equal attributes and normals.
    void AdvancedSetup();
    // This solid becomes a's shape merged with b's faces.
    void Merge(const SObject* a, const SObject* b);
    // True when the surface is closed and consistently oriented.
    bool Validate() const;

    DWORD m_elementID;  // the element that built the solid
    GPoints3d m_points; // vertices, global millimetres
    SFaces m_faces;     // faces; each points back to this solid
    SRect3d m_bounds;   // box of the points
    DWORD m_floorID;
    WORD m_term;        // construction term; the first sort key
    int32_t m_floorRank;
    BYTE m_baseParts;   // SBaseParts code
    BYTE m_parts;       // SPartsList code
    DWORD m_extraID;    // stored and copied only
    DWORD m_spanID;
    int32_t m_setup;    // 1 once Setup has run

private:
    int OrderKey(const SObject& other) const;
    // Removes face indices that do not refer to a point.
    void RemoveInvalidIndices();
    // Runs load; when it raises, drops face indices that refer to no point
    // before passing the exception on.
    template <class Load>
    void LoadGuarded(Load load);
    void Grow(const GPoint3d& p, bool first);
    void ReadOldInlineFaces(CArchive& ar);

    void Turn(int face, int* reached);
    void Correct();

    PointLookup* m_lookup = nullptr; // not copied
};

// Classifies the fractional part of |value|: 0 whole or half, 2 almost whole
// (within 0.01), 1 otherwise.
int IsMinimumDeference(const double& value);
