// The base of every part of a DXF drawing in memory (SDxfObject) and the
// owning container on which the drawing, its sections, tables, dictionaries,
// blocks and inserts are built (SDxfObjects).
#pragma once

#include "drawkit/dxf/dxfcolor.h"
#include "morv/containers.h"
#include "object/rect.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"

class SDxfData;
class SDxfFile;

// The handle value of a slot that has none yet (objects inserted while a
// drawing is read, before the reader stores the handle of the file).
constexpr DWORD kDxfNoHandle = 0x7fffffff;

class SDxfObject : public CObject {
    DECLARE_SERIAL(SDxfObject)
public:
    SDxfObject() = default;
    SDxfObject(const SDxfObject& o);
    ~SDxfObject() override = default;

    virtual CString GetLayer() const { return CString(); }
    virtual CString GetLineType() const { return CString(); }
    virtual SDxfColor GetColor() const { return SDxfColor(SDxfColor::ByLayer); }
    virtual SRect2d GetRect() const { return SRect2d(); }
    virtual unsigned GetHandleSize() const { return 1; }
    virtual bool WriteDxf(SDxfFile&) { return false; }
    virtual bool ReadDxf(SDxfFile&) { return false; }
    virtual bool SetLayer(const char16_t*) { return true; }
    virtual bool SetLineType(const char16_t*) { return true; }
    virtual bool SetColor(SDxfColor) { return true; }
    virtual const SDxfData* GetDxfData() const;
    virtual SDxfData* GetDxfData();
    // Copies the owner and the handle list; the paper-space flag stays.
    virtual SDxfObject& operator=(const SDxfObject& o);

    // Compare the first handles.
    bool operator==(const SDxfObject& o) const { return GetHandle() == o.GetHandle(); }
    bool operator!=(const SDxfObject& o) const { return !(*this == o); }

    // kDxfNoHandle for an index without a slot.
    DWORD GetHandle() const { return GetHandle(0); }
    DWORD GetHandle(int index) const;
    // False when the object has no handle slot yet.
    bool SetHandle(DWORD handle);

    SDxfObject* GetParent() { return m_pParent; }
    const SDxfObject* GetParent() const { return m_pParent; }

    int GetPaperSpace() const { return m_nPaperSpace; }
    void SetPaperSpace(int paper) { m_nPaperSpace = paper; }
    bool IsPaperSpace() const { return m_nPaperSpace != 0; }

protected:
    friend class SDxfObjects;
    // Reads pairs up to the next group code 0 and drops them (the code is
    // consumed, its value is left to the caller).
    static void SkipToNextObject(SDxfFile& file);
    // For a record read as other entities (the faces of a mesh, a curve
    // seen edge on): adds `piece` to this object's owner, at the end of its
    // list (just behind this object while a drawing is read), in this
    // object's space. Without an owner there is no place for it: the piece
    // is deleted and the result is false.
    bool AddBeside(SDxfObject* piece);

    int m_nPaperSpace = 0;
    SDxfObject* m_pParent = nullptr;
    SArray<DWORD> m_handles;
};

class SDxfObjects : public SDxfObject {
    DECLARE_SERIAL(SDxfObjects)
public:
    SDxfObjects() = default;
    explicit SDxfObjects(SDxfObject* owner);
    ~SDxfObjects() override;
    SDxfObjects(const SDxfObjects&) = delete;
    // Copies children as the virtual assignment does (never the pointers).
    SDxfObjects& operator=(const SDxfObjects& o) {
        operator=(static_cast<const SDxfObject&>(o));
        return *this;
    }

    SRect2d GetRect() const override;
    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile&) override { return false; }
    SDxfObject& operator=(const SDxfObject& o) override;
    // Appends; returns the index of the object.
    virtual int Add(SDxfObject* object);

    int GetType() const { return m_nType; }
    int GetSize() const { return static_cast<int>(m_children.GetSize()); }
    SDxfObject*& operator[](int index) { return m_children.GetAt(index); }
    SDxfObject* operator[](int index) const { return m_children.GetAt(index); }

    // Takes the object, gives it its owner and handles; an index beyond the
    // end grows the list with null places. A negative index raises
    // CInvalidArgException.
    void InsertAt(int index, SDxfObject* object);
    // Deletes the child; an index outside the list raises CInvalidArgException.
    void RemoveAt(int index);
    void RemoveAll();
    // Takes the child out of the list without deleting it.
    SDxfObject* Detach(int index);

protected:
    // New handles for every child, depth first in list order.
    void SetupHandle();
    void GiveHandles(SDxfObject* object);

    int m_nType = 0;
    SPArray<SDxfObject> m_children;
};
