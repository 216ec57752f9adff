// One whole DXF drawing in memory: the values of its HEADER section, its five
// other sections, the paper form and drawing scale the plan conversion uses,
// and the counters that give out handles and anonymous block numbers. It
// drives reading (ReadDxf) and writing (WriteDxf) a DXF file.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "drawkit/dxf/dxfobject.h"
#include "drawkit/dxf/dxfsection.h"
#include "drawkit/plan/formtype.h"
#include "object/rect.h"

class SDxfBlock;
class SDxfDimStyle;
class SDxfLayer;
class SDxfLineType;
class SDxfMlineStyle;
class SDxfStyle;
class SDxfTable;
class SDxfDictionary;

// Names of one table made distinct in the form `key` gives, the form in
// which the table's readers compare them. TakeDxfName: the name, or where
// `taken` or `reserved` hold its key already the name with the lowest
// suffix "_2", "_3", ... whose key neither holds; taken then holds it.
// DistinctDxfNames: the names of a table's entries in order, each as
// TakeDxfName gives it with the keys of all of them reserved (a name of its
// own that another entry would take in its place keeps it).
CString TakeDxfName(const CString& name, std::set<std::u16string>& taken, const std::set<std::u16string>& reserved,
                    std::u16string (*key)(const CString& name));
std::vector<CString> DistinctDxfNames(const std::vector<CString>& names, std::set<std::u16string>& taken,
                                      std::u16string (*key)(const CString& name));

class SDxfData : public SDxfObjects {
    DECLARE_SERIAL(SDxfData)
public:
    enum State : int { kIdle = 0, kReading = 1, kWriting = 2 };

    SDxfData();
    ~SDxfData() override;
    SDxfData(const SDxfData&) = delete;
    SDxfData& operator=(const SDxfData&) = delete;

    // Tables go into TABLES (after the tables of the same type), blocks to
    // the end of BLOCKS, everything else to the end of ENTITIES. Returns the
    // index in that section.
    int Add(SDxfObject* object) override;

    // The entities.
    SDxfObject*& operator[](int index);
    SDxfObject* operator[](int index) const;
    int GetSize() const;

    SDxfSection* GetSection(int type) const;
    SDxfTable* GetTable(int position) const;
    SDxfDictionary* GetDictionary(int position) const;

    SDxfBlock* GetBlock(int index) const;
    int GetBlockSize() const;
    // Exact, case-sensitive.
    SDxfBlock* GetBlock(const char16_t* name) const;

    using SDxfObjects::GetLayer;
    using SDxfObjects::GetLineType;
    SDxfLayer* GetLayer(int index) const;
    int GetLayerSize() const;
    SDxfLayer* GetLayer(const char16_t* name) const;
    SDxfLineType* GetLineType(int index) const;
    int GetLineTypeSize() const;
    // An empty name gives the first entry.
    SDxfLineType* GetLineType(const char16_t* name) const;
    SDxfStyle* GetStyle(int index) const;
    int GetStyleSize() const;
    // An empty name means the default text style.
    SDxfStyle* GetStyle(const char16_t* name) const;
    SDxfDimStyle* GetDimStyle(int index) const;
    int GetDimStyleSize() const;
    // An empty name means the default dimension style.
    SDxfDimStyle* GetDimStyle(const char16_t* name) const;
    // Exact, case-sensitive.
    SDxfMlineStyle* GetMlineStyle(const char16_t* name) const;

    const CString& GetDefaultTextStyle() const { return m_textStyle; }
    const CString& GetDefaultDimStyle() const { return m_dimStyle; }
    bool SetDefaultTextStyle(const char16_t* name);
    bool SetDefaultDimStyle(const char16_t* name);

    double GetScale() const { return m_scale; }
    double GetLineScale() const { return m_lineScale; }
    bool SetScale(double scale);

    CSize GetFormSize() const { return m_form.GetSize(); }
    const SFormType& GetFormType() const { return m_form; }
    bool SetFormSize(int form, int direction) { return m_form.SetFormSize(form, direction); }
    bool SetFormSize(const CSize& size) { return m_form.SetFormSize(size); }

    const SRect2d& GetLimits() const { return m_limits; }
    void SetLimits(const SRect2d& r) { m_limits = r; }
    const SRect3d& GetExtents() const { return m_extents; }
    void SetExtents(const SRect3d& r) { m_extents = r; }
    const SRect2d& GetPaperLimits() const { return m_paperLimits; }
    void SetPaperLimits(const SRect2d& r) { m_paperLimits = r; }

    DWORD GetNewHandle();
    DWORD GetNextHandle() const { return m_nextHandle; }
    int GetNewDimIndex() { return m_dimIndex++; }
    int GetNewHatchIndex() { return m_hatchIndex++; }
    int GetState() const { return m_state; }
    // The version the file read names in its header ($ACADVER, "AC1032" for
    // instance); empty when it names none.
    const CString& GetVersionName() const { return m_versionName; }

    unsigned GetHandleSize() const override { return 0; }
    const SDxfData* GetDxfData() const override { return this; }
    SDxfData* GetDxfData() override { return this; }
    SRect2d GetRect() const override;

    bool ReadDxf(SDxfFile& file) override;
    bool ReadDxfHeader(SDxfFile& file);
    bool WriteDxf(SDxfFile& file) override;

protected:
    bool SetupDefault(SDxfFile& file);
    // A name one write gave in place of the one it replaced: an entry's own
    // name (a layer or a line type), or the layer or line type an object
    // names.
    struct WrittenName {
        enum What { kEntry, kLayer, kLineType };
        SDxfObject* object;
        What what;
        CString name;
    };
    // Renames the entries of a table whose names `version` would write
    // alike, and what names them (layers and line types); `renamed` takes
    // each name given, with the one it replaced.
    void KeepNamesApart(int table, int version, std::vector<WrittenName>& renamed);
    // Gives back the names of `renamed`, the latest first.
    static void GiveBackNames(const std::vector<WrittenName>& renamed);

private:
    bool ReadSections(SDxfFile& file);
    void WriteHeader(SDxfFile& file);
    // Gives the member handles of groups the new handles of their entities.
    void RenumberGroups(const SArray<DWORD>& oldHandles, const SPArray<SDxfObject>& objects);
    template <class T>
    T* Entry(int table, int index) const;
    template <class T>
    T* EntryNoCase(int table, const char16_t* name) const;

    SFormType m_form;
    SRect2d m_limits;
    SRect3d m_extents;
    SRect2d m_paperLimits;
    double m_scale = 1.0;
    CString m_versionName;
    double m_lineScale = 1.0;
    CString m_textStyle = u"STANDARD";
    CString m_dimStyle = u"STANDARD";
    DWORD m_nextHandle = 0;
    int m_dimIndex = 0;
    int m_hatchIndex = 0;
    int m_state = kIdle;
};
