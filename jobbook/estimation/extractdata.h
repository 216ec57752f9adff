// The formwork extraction settings: the statement's area columns (a total,
// one column per kind of formwork face and bracketed breakdowns), each with
// conditions on a face's parts code, formwork kind, form and face type, and
// the lookup table that gives the columns a face falls into. The formwork
// report knows these as SMoldReport::Condition, ::ExtractItem and
// ::ExtractData. The settings are kept in the document and as templates.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "material/lists/template.h"
#include "morv/containers.h"
#include "platform/core/afx.h"

// One match condition: parts code, formwork kind, form and face type; 255
// in a field matches any value.
class SMoldReportCondition {
public:
    static constexpr BYTE kAny = 255;

    SMoldReportCondition() = default;
    // 0x7fffffff is stored as any, other values as their low byte.
    SMoldReportCondition(int parts, int cast, int form, int face);

    bool operator==(const SMoldReportCondition& o) const {
        return parts == o.parts && cast == o.cast && form == o.form && face == o.face;
    }
    bool operator!=(const SMoldReportCondition& o) const { return !(*this == o); }

    static BYTE ToByte(int v) { return v == 0x7fffffff ? kAny : static_cast<BYTE>(v); }
    static int FromByte(BYTE b) { return b == kAny ? 0x7fffffff : int(b); }

    BYTE parts = 0;
    BYTE cast = 0;
    BYTE form = 0;
    BYTE face = 0;
};

// One extraction item: a name, the bracket and exclude flags, and its
// conditions in order.
class SMoldReportExtractItem : public SArray<SMoldReportCondition> {
public:
    enum : DWORD { kBracket = 1, kExclude = 2 };

    SMoldReportExtractItem() = default;
    SMoldReportExtractItem(CStringW name, bool bracket, bool exclude);
    SMoldReportExtractItem(const SMoldReportExtractItem& o) = default;
    SMoldReportExtractItem& operator=(const SMoldReportExtractItem& o) = default;
    ~SMoldReportExtractItem() override = default;

    // Only the same item is equal.
    bool operator==(const SMoldReportExtractItem& o) const { return this == &o; }
    bool operator!=(const SMoldReportExtractItem& o) const { return this != &o; }

    int Add(int parts, int cast, int form, int face);
    using SArray<SMoldReportCondition>::Add;

    int GetParts(int i) const { return SMoldReportCondition::FromByte((*this)[i].parts); }
    int GetCast(int i) const { return SMoldReportCondition::FromByte((*this)[i].cast); }
    int GetForm(int i) const { return SMoldReportCondition::FromByte((*this)[i].form); }
    int GetFace(int i) const { return SMoldReportCondition::FromByte((*this)[i].face); }
    void SetParts(int i, int v) { (*this)[i].parts = SMoldReportCondition::ToByte(v); }
    void SetCast(int i, int v) { (*this)[i].cast = SMoldReportCondition::ToByte(v); }
    void SetForm(int i, int v) { (*this)[i].form = SMoldReportCondition::ToByte(v); }
    void SetFace(int i, int v) { (*this)[i].face = SMoldReportCondition::ToByte(v); }

    const CStringW& GetName() const { return m_strName; }
    void SetName(const CStringW& name) { m_strName = name; }
    DWORD GetFlags() const { return m_dwFlags; }
    bool IsBracket() const { return (m_dwFlags & kBracket) != 0; }
    bool IsExcluded() const { return (m_dwFlags & kExclude) != 0; }
    void SetBracket(bool b) { m_dwFlags = b ? (m_dwFlags | kBracket) : (m_dwFlags & ~DWORD(kBracket)); }
    void SetExclude(bool b) { m_dwFlags = b ? (m_dwFlags | kExclude) : (m_dwFlags & ~DWORD(kExclude)); }

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    using SArray<SMoldReportCondition>::Serialize;

private:
    // Conditions that older files expressed through the formwork kind alone.
    void AddOldImpliedConditions();

    CStringW m_strName;
    DWORD m_dwFlags = 0;
};

// The list of items (item 0 is the total) and the lookup table over every
// parts code, formwork kind, form and face type. Editing leaves the table as
// it was: Setup rebuilds it. Tables never change once built: lists with the
// same conditions (the default list of every report) share one, and Setup
// after an edit gives the list a table of its own.
class SMoldReportExtractData : public SArray<SMoldReportExtractItem>, public STemplateBase {
public:
    enum { kParts = 128, kCasts = 22, kForms = 5, kFaces = 7, kCells = kParts * kCasts * kForms * kFaces };
    enum { kMaxItems = 128 };

    SMoldReportExtractData();
    // Copies the items only; the table is empty until Setup runs.
    SMoldReportExtractData(const SMoldReportExtractData& o);
    SMoldReportExtractData& operator=(const SMoldReportExtractData& o);
    ~SMoldReportExtractData() override = default;

    // The new item's index; 0x7fffffff when the list already holds 128.
    int Add(const CStringW& name, bool bracket, bool exclude);
    using SArray<SMoldReportExtractItem>::Add;
    bool CopyTo(int from, int to);
    // Puts item from before the item at to.
    bool MoveTo(int from, int to);

    void Setup();
    void SetupDefault();

    // The main item (when there is one), then the bracket items ascending.
    SArray<int> GetIndex(int parts, int cast, int form, int face) const;

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    using SArray<SMoldReportExtractItem>::Serialize;

    // The template record: DWORD version, count, items.
    void OnLoadTemplate(CArchive& ar) override;
    void OnSaveTemplate(CArchive& ar) override;
    CStringW GetExtendName() const override { return CStringW(u".med.kivt"); }

    static int CellIndex(int parts, int cast, int form, int face) {
        return ((parts * kCasts + cast) * kForms + form) * kFaces + face;
    }

private:
    void ReadItems(CArchive& ar, DWORD_PTR count, int version);
    void AddOldItems();

    // Per cell the main item and an index into the distinct bracket lists
    // (list 0 is empty); both empty for a list that takes no face.
    struct Table {
        std::vector<BYTE> main;
        std::vector<uint32_t> bracketOf;
        std::vector<std::vector<BYTE>> brackets;
    };
    // What the table depends on: per item from 1 its flags and conditions.
    std::vector<uint32_t> TableKey() const;
    static std::shared_ptr<const Table> Build(const SMoldReportExtractData& items);

    // Null while the table is unbuilt.
    std::shared_ptr<const Table> m_table;
};
