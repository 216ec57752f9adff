// Formwork records of the estimation: the face entry kivMoldData, the
// element record SMoldData (one entry per face of the element's solid that
// takes formwork), the opening record SOpeningMoldData and the drain record
// SDrainMoldData, with their current and older stored layouts.
#pragma once

#include <cstdint>
#include <cstring>

#include "jobbook/estimation/reportdata.h"
#include "morv/containers.h"

class SFace;

// One face that takes formwork: formwork kind, form, style (bit 0 counted,
// bit 1 deducted), face type and area. Equality is by the four bytes.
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
    double GetArea() const { return m_space; }

    // The area when the face is counted, or deducted and deducted faces are
    // asked for; else 0.
    double GetSpace(bool withDeducted) const;

    bool operator==(const kivMoldData& o) const {
        return m_cast == o.m_cast && m_form == o.m_form && m_style == o.m_style && m_type == o.m_type;
    }
    bool operator!=(const kivMoldData& o) const { return !(*this == o); }
    kivMoldData& operator+=(const kivMoldData& o) {
        m_space += o.m_space;
        return *this;
    }

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    // The stored form: cast, form, style and type bytes, then the area.
    static constexpr size_t kStoredBytes = 12;
    void Load(const BYTE* stored) {
        uint32_t codes;
        std::memcpy(&codes, stored, sizeof(codes));
        m_cast = static_cast<BYTE>(codes);
        m_form = static_cast<BYTE>(codes >> 8);
        m_style = static_cast<BYTE>(codes >> 16);
        m_type = static_cast<BYTE>(codes >> 24);
        std::memcpy(&m_space, stored + 4, sizeof(m_space));
    }

    // The packed word of the older layout, kind in the version 0 numbering.
    DWORD PackOld() const;
    void UnpackOld(DWORD packed);

private:
    BYTE m_cast = 0;
    BYTE m_form = 0;
    BYTE m_style = 0;
    BYTE m_type = 0;
    double m_space = 0.0;
};

class SMoldData : public SReportData {
    DECLARE_DYNAMIC(SMoldData)

public:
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

    int GetDataSize() const { return static_cast<int>(m_Data.GetSize()); }
    kivMoldData& GetData(int i) { return m_Data[i]; }
    const kivMoldData& GetData(int i) const { return m_Data[i]; }
    kivMoldData& operator[](int i) { return m_Data[i]; }
    const kivMoldData& operator[](int i) const { return m_Data[i]; }

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    using CObject::Serialize;

private:
    SArray<kivMoldData> m_Data;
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
