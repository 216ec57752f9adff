// The plan document: its layers, and the document-wide tables the drawing
// objects refer to (line types, groups, text styles, line widths), the paper
// form, the scale and the counter that numbers every object.
#pragma once

#include "drawkit/plan/formtype.h"
#include "drawkit/plan/group.h"
#include "drawkit/plan/layer.h"
#include "drawkit/plan/linetype.h"
#include "drawkit/plan/style.h"
#include "drawkit/plan/tilesettings.h"

class SDxfData;

class SDrawkit : public SPlanObjects {
    DECLARE_SERIAL(SDrawkit)
public:
    SDrawkit();
    SDrawkit(DWORD layoutID, const CString& name);
    SDrawkit(const SFormType& form, double scale);
    SDrawkit(const SDrawkit& other);
    ~SDrawkit() override;
    SDrawkit& operator=(const SDrawkit& other) {
        Copy(&other);
        return *this;
    }

    void Serialize(CArchive& ar) override;
    void Draw(HDC dc, SPlanView& view, bool selected) override;
    void DrawWithOpenGL(SPlanView& view, bool selected) override;
    const SDrawkit* GetDrawkit() const override { return this; }
    SDrawkit* GetDrawkit() override { return this; }
    double GetScale() const override { return m_dScale; }
    void Copy(const SPlanObject* other) override;
    SPlanObject& operator=(const SPlanObject& other) override;
    // Fills an empty DXF drawing (passed as its object list) with the
    // document: header values, tables, the blocks the dimensions use and
    // the entities of every layer.
    void MakeDxfData(SDxfObjects* objects) override;
    // Adds the content of a read DXF drawing: paper form and scale, line
    // types, layers and the entities of model space.
    bool MakeDrawkit(const SDxfData& data);
    using SPlanObjects::MakeDrawkit;
    // The name a layer or line type of the document is written under in a
    // DXF drawing. While MakeDxfData runs, a name that would meet one
    // written before it (table names compare without regard to case, as the
    // writer writes them) is made distinct by the lowest free suffix "_2",
    // "_3", ...; every other name, and every name outside it, stays its own.
    CString GetDxfName(const SPlanObject* layerOrLineType) const;
    // While MakeDxfData runs, a block name the drawing holds no other of: the
    // wanted name, or that name made distinct so.
    CString TakeDxfBlockName(const CString& wanted);
    // While MakeDrawkit runs, the layer and the ID of the line type made of
    // the drawing's entry of exactly that name (for a layer its table lacks,
    // the layer made for the first entity on it); otherwise the document's
    // of that name.
    SPlanLayer* GetDxfLayer(const CString& name);
    DWORD GetDxfLineTypeID(const CString& name) const;
    // The ID of a line type that stands for the by-layer marker, for a
    // member of a group, whose line type none follows its group's: the
    // document's first named as the marker, or one "BYLAYER" added for it.
    DWORD TakeByLayerLineTypeID();

    DWORD GetPlanID() const { return m_nPlanID; }
    DWORD GetLayoutID() const { return m_nLayoutID; }
    // Plan IDs are handed out by the holder of the plans.
    void SetPlanID(DWORD id) { m_nPlanID = id; }
    bool SetLayoutID(DWORD id) {
        m_nLayoutID = id;
        return true;
    }
    int GetType() const { return m_nType; }
    bool SetType(int type);
    const CString& GetName() const { return m_strName; }
    bool SetName(CString name);
    const SFormType& GetFormType() const { return m_FormType; }
    SFormType& GetFormType() { return m_FormType; }
    const SPlanTileSettings& GetTileSettings() const { return m_TileSettings; }
    SPlanTileSettings& GetTileSettings() { return m_TileSettings; }
    int GetNextObjectID() const { return m_nNextObjectID; }

    bool SetScale(double scale, bool adjust);
    double GetLineWidth(SPlanColor color) const;
    bool SetLineWidth(SPlanColor color, double width);
    int GetLineWidthCount() const { return static_cast<int>(m_LineWidths.GetSize()); }

    SPlanLayer* operator[](int index);
    const SPlanLayer* operator[](int index) const;
    SPlanObject* operator[](DWORD id);
    const SPlanObject* operator[](DWORD id) const;

    // Layers (the document's direct children). A layer, line type, group or
    // style is found by its name as the drawing holds it (PlanKeptText).
    SPlanLayer* GetLayer(DWORD id);
    const SPlanLayer* GetLayer(DWORD id) const;
    SPlanLayer* GetLayer(const CString& name);
    const SPlanLayer* GetLayer(const CString& name) const;
    bool GetLayer(SPlanLayer*& out, DWORD id) const;
    bool GetLayer(SPlanLayer*& out, const CString& name) const;
    using SPlanObjects::GetLayer;
    DWORD GetLayerID(const CString& name) const;
    SArray<DWORD> GetLayerIDs() const;
    int GetLayerIDs(SArray<DWORD>& out) const;
    bool MoveLayer(DWORD before, DWORD id) { return MoveTo(id, before); }

    // Line types; the ID none gives the first.
    DWORD AddLineType(SPlanLineType* lineType) { return m_LineTypes.Add(lineType); }
    SPlanLineType* GetLineType(DWORD id);
    const SPlanLineType* GetLineType(DWORD id) const;
    SPlanLineType* GetLineType(const CString& name);
    const SPlanLineType* GetLineType(const CString& name) const;
    DWORD GetLineTypeID(const char16_t* name) const;
    using SPlanObjects::GetLineTypeID;
    SArray<DWORD> GetLineTypeIDs() const { return m_LineTypes.GetChildIDs(false); }
    bool MoveLineType(DWORD before, DWORD id) { return m_LineTypes.MoveTo(id, before); }
    bool RemoveLineType(DWORD id);
    const SPlanObjects& GetLineTypes() const { return m_LineTypes; }

    // Groups (kept in the group list).
    DWORD AddGroup(SPlanObject* group) { return m_GroupList.Add(group); }
    bool GetGroup(SPlanObject*& out, DWORD id) const;
    // The first group of the list with that name.
    bool GetGroup(SPlanObject*& out, const CString& name) const;
    SPlanGroup* GetGroupList(DWORD id) const;
    SPlanGroup* GetGroupList(const CString& name) const;
    SPlanGroupList* GetGroupList() { return &m_GroupList; }
    const SPlanGroupList* GetGroupList() const { return &m_GroupList; }
    SArray<DWORD> GetGroupListIDs() const { return m_GroupList.GetChildIDs(false); }
    bool MoveGroup(DWORD before, DWORD id) { return m_GroupList.MoveTo(id, before); }
    bool RemoveGroup(DWORD id) { return m_GroupList.RemoveAt(id); }

    // Text styles; the ID none gives the first (the default style).
    DWORD AddStyle(SPlanStyle* style) { return m_Styles.Add(style); }
    SPlanStyle* GetStyle(DWORD id);
    const SPlanStyle* GetStyle(DWORD id) const;
    SPlanStyle* GetStyle(const CString& name);
    const SPlanStyle* GetStyle(const CString& name) const;
    DWORD GetStyleID(const char16_t* name) const;
    SArray<DWORD> GetStyleListIDs() const { return m_Styles.GetChildIDs(false); }
    SPlanStyle* GetDefaultStyle() { return GetStyle(kPlanNoID); }
    const SPlanStyle* GetDefaultStyle() const { return GetStyle(kPlanNoID); }
    bool MoveStyle(DWORD before, DWORD id) { return m_Styles.MoveTo(id, before); }
    bool RemoveStyle(DWORD id);
    const SPlanObjects& GetStyles() const { return m_Styles; }

private:
    struct DxfNames;
    void InitTables();
    void SetWidths(int count, double width);

    SFormType m_FormType;
    SPlanTileSettings m_TileSettings;
    DWORD m_nPlanID = kPlanNoID;
    DWORD m_nLayoutID = kPlanNoID;
    CString m_strName;
    int m_nType = 1;
    int m_nNextObjectID = 0;
    SPlanObjects m_LineTypes;
    SPlanGroupList m_GroupList;
    SPlanObjects m_Styles;
    SArray<double> m_LineWidths;
    DxfNames* m_pDxfNames = nullptr;  // the names of the DXF drawing being made or read
    double m_dScale = 0.02;

    friend class SPlanObjects;
};
