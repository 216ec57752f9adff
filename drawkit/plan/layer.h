// The plan layer (a document's direct child), the group list that holds a
// document's groups, and the layer snapshot kept by the stock of plan parts.
#pragma once

#include "drawkit/plan/object.h"

class SPlanLineType;

class SPlanLayer : public SPlanObjects {
    DECLARE_SERIAL(SPlanLayer)
public:
    enum Flags { kShow = 1, kSelect = 2, kPrint = 4, kShowKeyplan = 8 };

    SPlanLayer();
    // The colour becomes White whatever is passed.
    SPlanLayer(DWORD lineTypeID, SPlanColor color);
    // White when the colour passed is ByParent.
    SPlanLayer(const CString& name, DWORD lineTypeID, SPlanColor color);
    SPlanLayer(const SPlanLayer& other);
    SPlanLayer& operator=(const SPlanLayer& other) {
        operator=(static_cast<const SPlanObject&>(other));
        return *this;
    }

    void Serialize(CArchive& ar) override;
    bool SetColor(SPlanColor c) override;
    const SPlanLayer* GetLayer() const override { return this; }
    SPlanLayer* GetLayer() override { return this; }
    void Copy(const SPlanObject* other) override;
    SPlanObject& operator=(const SPlanObject& other) override;
    double GetScale() const override;
    // A LAYER entry added to the table passed.
    void MakeDxfData(SDxfObjects* table) override;
    // Name, colour, line type and flags from a LAYER entry.
    bool MakeDrawkit(const SDxfObject* entry) override;

    const CString& GetName() const { return m_strName; }
    bool SetName(const CString& name);
    // The stored scale (0: the document's).
    double GetOwnScale() const { return m_dScale; }
    bool SetScale(double scale);
    int GetDefaultType() const { return m_nDefaultType; }
    void SetDefaultType(int type) { m_nDefaultType = type; }
    int GetFlags() const { return m_nFlags; }

    bool IsShow() const { return (m_nFlags & kShow) != 0; }
    bool IsSelect() const { return (m_nFlags & kSelect) != 0; }
    bool IsPrint() const { return (m_nFlags & kPrint) != 0; }
    bool IsShowKeyplan() const { return (m_nFlags & kShowKeyplan) != 0; }
    void SetShow(bool b);
    void SetSelect(bool b);
    void SetPrint(bool b);
    void SetShowKeyplan(bool b);

protected:
    // The layer part of a copy (name, scale, default type, flags).
    void CopyLayerFields(const SPlanLayer& other);
    // The layer record without the archive object frame (the group list is
    // stored inline in the document).
    void SerializeLayer(CArchive& ar);

    double m_dScale = 0.0;
    CString m_strName;
    int m_nDefaultType = 0x7fffffff;
    int m_nFlags = kShow | kSelect | kPrint;

    friend class SDrawkit;
};

// The document's container of groups; stored inline with the layer record.
class SPlanGroupList : public SPlanLayer {
    DECLARE_DYNAMIC(SPlanGroupList)
public:
    SPlanGroupList() = default;
    SPlanGroupList(const SPlanGroupList& other) : SPlanLayer(other) {}
    SPlanGroupList& operator=(const SPlanGroupList& other) {
        SPlanLayer::operator=(static_cast<const SPlanObject&>(other));
        return *this;
    }
    // The ID of the document's first line type (none when it has none).
    DWORD GetShowLineTypeID() const override;
};

// A snapshot of a layer's attributes.
class kivPlanStockLayer {
public:
    kivPlanStockLayer() = default;
    explicit kivPlanStockLayer(const SPlanLayer* layer) { *this = layer; }
    kivPlanStockLayer& operator=(const SPlanLayer* layer);
    bool operator==(const kivPlanStockLayer& o) const;
    bool operator!=(const kivPlanStockLayer& o) const { return !(*this == o); }

    CString name;
    int defaultType = 0x7fffffff;
    int flags = 7;
    DWORD lineTypeID = kPlanNoID;
    SPlanColor color;
    double scale = 0.0;
};

// Plan parts set aside with the tables they use: copies of objects of one
// document with the attributes of their layers and copies of the line types
// and text styles they use, pasted later into another document or container
// with the tables matched by name. The stock owns every copy it holds.
class SPlanStockData {
public:
    SPlanStockData() = default;
    SPlanStockData(const SPlanStockData&) = delete;
    SPlanStockData& operator=(const SPlanStockData&) = delete;
    virtual ~SPlanStockData();

    // Fills the stock from objects of one document; the index of the object
    // with currentID becomes the current index. No objects: unchanged.
    void Setup(SPArray<SPlanObject>& objects, DWORD currentID);
    // Pastes the stock into a document or a container of one; the new IDs,
    // one per stocked object in order.
    SArray<DWORD> CopyData(SPlanObjects* target);
    void RemoveAll();
    int GetCurrentIndex() const { return static_cast<int>(m_dwValue); }

    bool IsStock() const { return m_Objects.GetSize() > 0; }

    DWORD m_dwValue = 0;
    SArray<kivPlanStockLayer> m_Layers;
    SPArray<SPlanObject> m_Objects;
    SPArray<SPlanLineType> m_LineTypes;
    SPArray<SPlanStyle> m_Styles;

protected:
    // Adds, in order of discovery and without repeats, the line types or
    // text styles that an object and everything inside it use.
    static void GetUseLineTypeIDs(SArray<DWORD>& ids, SPlanObject* object);
    static void GetUseStyleIDs(SArray<DWORD>& ids, SPlanObject* object);
};
