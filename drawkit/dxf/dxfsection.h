// The containers between the drawing and its records and entities: a section
// of the file, a symbol table of the TABLES section and a dictionary of the
// OBJECTS section. They decide which object names are understood, create the
// objects while reading and write the structure lines around them.
#pragma once

#include "drawkit/dxf/dxfobject.h"

// Section types (positions under the drawing).
enum : int {
    DXF_SECTION_CLASSES = 0,
    DXF_SECTION_TABLES = 1,
    DXF_SECTION_BLOCKS = 2,
    DXF_SECTION_ENTITIES = 3,
    DXF_SECTION_OBJECTS = 4,
};

// Table types (positions in TABLES).
enum : int {
    DXF_TABLE_APPID = 0,
    DXF_TABLE_BLOCK_RECORD = 1,
    DXF_TABLE_LTYPE = 2,
    DXF_TABLE_STYLE = 3,
    DXF_TABLE_DIMSTYLE = 4,
    DXF_TABLE_LAYER = 5,
    DXF_TABLE_UCS = 6,
    DXF_TABLE_VIEW = 7,
    DXF_TABLE_VPORT = 8,
};

// Dictionary types (positions in OBJECTS).
enum : int {
    DXF_DICTIONARY_GROUP = 0,
    DXF_DICTIONARY_MLINESTYLE = 1,
    DXF_DICTIONARY_VARIABLE = 2,
};

constexpr int kDxfNoType = 0x7fffffff;

class SDxfSection : public SDxfObjects {
    DECLARE_SERIAL(SDxfSection)
public:
    explicit SDxfSection(SDxfObject* owner = nullptr, int type = kDxfNoType);

    unsigned GetHandleSize() const override { return m_nType == DXF_SECTION_OBJECTS ? 1 : 0; }
    bool ReadDxf(SDxfFile& file) override;
    bool WriteDxf(SDxfFile& file) override;
    int Add(SDxfObject* object) override { return SDxfObjects::Add(object); }

    bool ReadDxfClasses(SDxfFile& file);
    bool ReadDxfTables(SDxfFile& file);
    bool ReadDxfBlocks(SDxfFile& file);
    bool ReadDxfEntities(SDxfFile& file);
    bool ReadDxfObjects(SDxfFile& file);

    // "CLASSES" ... "OBJECTS"; empty for another type.
    static const char16_t* GetSectionName(int type);

private:
    // The value of the first group 0 of a section; raises on another code.
    static CString ReadFirstValue(SDxfFile& file);
    bool Progress(const SDxfFile& file) const;
};

class SDxfTable : public SDxfObjects {
    DECLARE_SERIAL(SDxfTable)
public:
    explicit SDxfTable(SDxfObject* owner = nullptr, int type = kDxfNoType);

    unsigned GetHandleSize() const override { return m_nType == DXF_TABLE_APPID ? 2 : 1; }
    bool ReadDxf(SDxfFile& file) override;
    bool WriteDxf(SDxfFile& file) override;
    int Add(SDxfObject* object) override { return SDxfObjects::Add(object); }

    void WriteAppID(SDxfFile& file);
    void WriteBlockRecord(SDxfFile& file);

    // "APPID" ... "VPORT"; empty for another type.
    static const char16_t* GetTableName(int type);
    // The entry whose name equals `name` ignoring case, or null.
    SDxfObject* FindEntry(const char16_t* name) const;
};

class SDxfDictionary : public SDxfObjects {
    DECLARE_SERIAL(SDxfDictionary)
public:
    explicit SDxfDictionary(SDxfObject* owner = nullptr, int type = kDxfNoType);

    bool ReadDxf(SDxfFile& file) override;
    bool WriteDxf(SDxfFile& file) override;
    int Add(SDxfObject* object) override { return SDxfObjects::Add(object); }

    bool ReadGroup(SDxfFile& file);
    bool ReadMlineStyle(SDxfFile& file);

    // "ACAD_GROUP", "ACAD_MLINESTYLE", "ACDBVARIABLEDICTIONARY".
    static const char16_t* GetDictionaryName(int type);

private:
    bool ReadOwnedPairs(SDxfFile& file);
};

// The owner check of the OBJECTS records: adds the mismatch warning to the
// file's messages when `owner` differs from `expected`.
void CheckDxfOwnerHandle(SDxfFile& file, DWORD owner, DWORD expected);
