// Formwork records of the estimation: the face entry kivMoldData, the
// element record SMoldData (one entry per face of the element's solid that
// takes formwork), the opening record SOpeningMoldData and the drain record
// SDrainMoldData, with their current and older stored layouts.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "jobbook/estimation/reportdata.h"
#include "morv/containers.h"

class SFace;

// One face that takes formwork: formwork kind, form, style (bit 0 counted,
// bit 1 deducted), face type and area. Equality is by the four bytes. In
// memory an entry is exactly its stored bytes (the area is kept as the bytes
// of its double), so a run of stored entries is taken over as it stands.
class kivMoldData {
public:
    enum : BYTE { kCounted = 1, kDeducted = 2 };

    kivMoldData() = default;
    kivMoldData(const SFace& face, int unused);

    int GetCast() const { return m_cast; }
    int GetForm() const { return m_form; }
    int GetStyle() const { return m_style; }
    int GetType() const { return m_type; }
    void SetCast(int v) { m_cast = static_cast<BYTE>(v); }
    void SetForm(int v) { m_form = static_cast<BYTE>(v); }
    void SetStyle(int v) { m_style = static_cast<BYTE>(v); }
    void SetType(int v) { m_type = static_cast<BYTE>(v); }
    // The raw area, whatever the style.
    double GetArea() const {
        double v;
        std::memcpy(&v, m_space, sizeof(v));
        return v;
    }

    // The area when the face is counted, or deducted and deducted faces are
    // asked for; else 0.
    double GetSpace(bool withDeducted) const;

    bool operator==(const kivMoldData& o) const {
        return m_cast == o.m_cast && m_form == o.m_form && m_style == o.m_style && m_type == o.m_type;
    }
    bool operator!=(const kivMoldData& o) const { return !(*this == o); }
    kivMoldData& operator+=(const kivMoldData& o) {
        SetArea(GetArea() + o.GetArea());
        return *this;
    }

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    // The stored form: cast, form, style and type bytes, then the area.
    static constexpr size_t kStoredBytes = 12;

    // The packed word of the older layout, kind in the version 0 numbering.
    DWORD PackOld() const;
    void UnpackOld(DWORD packed);

private:
    BYTE m_cast = 0;
    BYTE m_form = 0;
    BYTE m_style = 0;
    BYTE m_type = 0;
    BYTE m_space[8] = {};  // the area's double, as stored (little-endian)

    void SetArea(double v) { std::memcpy(m_space, &v, sizeof(v)); }
};

static_assert(std::endian::native == std::endian::little, "entries are kept in their stored byte order");
static_assert(sizeof(kivMoldData) == kivMoldData::kStoredBytes && std::is_trivially_copyable_v<kivMoldData>,
              "an entry is its stored bytes");

class SMoldData : public SReportData {
    DECLARE_DYNAMIC(SMoldData)
    struct RecordBlock;

public:
    // Loading a report's records: their entries are taken out of blocks
    // shared by the records read through one loader (each record keeps its
    // own part of a block alive; a copied or grown record gets a block of
    // its own).
    class Loader {
    public:
        Loader() = default;
        Loader(const Loader&) = delete;
        Loader& operator=(const Loader&) = delete;
        ~Loader();

        // Room for n entries, with the block that holds it.
        kivMoldData* Take(CArchive& ar, INT_PTR n, std::shared_ptr<BYTE[]>& block);
        // A new empty record, made in a block of records that the loader
        // shares out (left: the records still to come, this one included).
        SMoldData* NewRecord(INT_PTR left);

    private:
        void LeaveRecordBlock();

        std::shared_ptr<BYTE[]> m_block;
        INT_PTR m_nUsed = 0;
        INT_PTR m_nRoom = 0;
        INT_PTR m_nNext = 256;
        RecordBlock* m_records = nullptr;
        INT_PTR m_nRecordsUsed = 0;
        INT_PTR m_nRecordsRoom = 0;
        INT_PTR m_nRecordsNext = 16;
    };

    // A record is allocated on its own or in a loader's block of records;
    // delete frees either (a block goes with the last of its records).
    static void* operator new(size_t size);
    static void operator delete(void* p);

    SMoldData() = default;
    SMoldData(const SMaterial* element, const SObject* solid);
    SMoldData(const SMoldData& o) : SReportData() { *this = o; }
    SMoldData& operator=(const SMoldData& o);
    ~SMoldData() override = default;

    // Adds the area to the first entry with the same four bytes, else
    // appends the entry.
    SMoldData& operator+=(const kivMoldData& entry);

    // Sum of the entries' areas whose kind, form and type match; 0x7fffffff
    // matches any value.
    double GetSpace(bool withDeducted, int cast, int form, int type) const;

    int GetDataSize() const { return m_nData; }
    kivMoldData& GetData(int i) { return m_pData[i]; }
    const kivMoldData& GetData(int i) const { return m_pData[i]; }
    kivMoldData& operator[](int i) { return m_pData[i]; }
    const kivMoldData& operator[](int i) const { return m_pData[i]; }

    void Serialize(CArchive& ar, int version);
    // Loading, with the entries placed by the loader of the record's list.
    void Serialize(CArchive& ar, int version, Loader& loader);
    void SerializeOld(CArchive& ar);
    using CObject::Serialize;

private:
    void Append(const kivMoldData& entry);
    // A block of its own with room for n entries; the first keep entries
    // are carried over.
    void Reallocate(int n, int keep);
    void LoadEntries(CArchive& ar, Loader* loader);

    // The entries: a block of the record's own or its part of a shared one.
    kivMoldData* m_pData = nullptr;
    int m_nData = 0;
    int m_nRoom = 0;
    std::shared_ptr<BYTE[]> m_block;
};

class SOpeningMoldData : public SReportData {
    DECLARE_DYNAMIC(SOpeningMoldData)

public:
    SOpeningMoldData() = default;
    // The element must be an opening; the record's span is 0.
    SOpeningMoldData(const SMaterial* element, DWORD spanID);
    SOpeningMoldData(const SOpeningMoldData& o) : SReportData() { *this = o; }
    SOpeningMoldData& operator=(const SOpeningMoldData& o) = default;
    ~SOpeningMoldData() override = default;

    double GetShapeSpace() const { return m_dShapeSpace; }
    double GetOpeningSpace() const { return m_dOpeningSpace; }

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    using CObject::Serialize;

private:
    double m_dShapeSpace = 0.0;
    double m_dOpeningSpace = 0.0;
};

class SDrainMoldData : public SReportData {
    DECLARE_DYNAMIC(SDrainMoldData)

public:
    SDrainMoldData() = default;
    // The drain's length is measured by the caller; the record's span is 0.
    SDrainMoldData(const SMaterial* element, DWORD spanID, double length);
    SDrainMoldData(const SDrainMoldData& o) : SReportData() { *this = o; }
    SDrainMoldData& operator=(const SDrainMoldData& o) = default;
    ~SDrainMoldData() override = default;

    double GetLength() const { return m_dLength; }

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    using CObject::Serialize;

private:
    double m_dLength = 0.0;
};
