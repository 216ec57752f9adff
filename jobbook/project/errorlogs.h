// Calculation error records of a building: SErrorLog (a type, a number and a
// text), SObjectErrorLog (the same with the calculation method and the two
// objects involved) and SErrorLogs, the owning list that numbers them.
#pragma once

#include "morv/containers.h"
#include "platform/core/afx.h"

class SBuildingData;

class SErrorLog : public CObject {
    DECLARE_SERIAL(SErrorLog)

public:
    static constexpr int kVersion = 11;

    SErrorLog() = default;
    SErrorLog(int type, int number, const CStringW& text) : m_nLogType(type), m_nLogNo(number), m_strLogText(text) {}
    SErrorLog(const SErrorLog& o) : CObject() { SErrorLog::operator=(o); }
    using CObject::Serialize;
    ~SErrorLog() override = default;

    virtual SErrorLog& operator=(const SErrorLog& o);
    virtual bool operator==(const SErrorLog& o) const;
    virtual bool operator!=(const SErrorLog& o) const { return !(*this == o); }
    // The record body; the version does not change the layout.
    virtual void Serialize(CArchive& ar, int version);
    // The older body, which carries its own version.
    virtual void SerializeOld(CArchive& ar);
    virtual CStringW GetLogText() const { return m_strLogText; }
    virtual bool SetLogType(int type) {
        m_nLogType = type;
        return true;
    }
    virtual bool SetLogNo(int number) {
        m_nLogNo = number;
        return true;
    }
    virtual bool SetLogText(const CStringW& text) {
        m_strLogText = text;
        return true;
    }

    DWORD GetLogID() const { return m_dwLogID; }
    int GetLogType() const { return m_nLogType; }
    int GetLogNo() const { return m_nLogNo; }

protected:
    friend class SErrorLogs;
    DWORD m_dwLogID = 0x7fffffff;
    int m_nLogType = 0;
    int m_nLogNo = 0;
    CStringW m_strLogText;
};

class SObjectErrorLog : public SErrorLog {
    DECLARE_SERIAL(SObjectErrorLog)

public:
    SObjectErrorLog() = default;
    SObjectErrorLog(int type, int number, const CStringW& text, int method, DWORD firstID, DWORD secondID)
        : SErrorLog(type, number, text), m_nMethod(method), m_dwFirstID(firstID), m_dwSecondID(secondID) {}
    SObjectErrorLog(const SObjectErrorLog& o) : SErrorLog() { SObjectErrorLog::operator=(o); }
    ~SObjectErrorLog() override = default;

    // Takes the method and the two IDs as well when the source carries them.
    SErrorLog& operator=(const SErrorLog& o) override;
    SObjectErrorLog& operator=(const SObjectErrorLog& o);
    using SErrorLog::operator==;
    void Serialize(CArchive& ar, int version) override;
    void SerializeOld(CArchive& ar) override;
    using SErrorLog::Serialize;

    int GetMethod() const { return m_nMethod; }
    DWORD GetFirstID() const { return m_dwFirstID; }
    DWORD GetSecondID() const { return m_dwSecondID; }
    bool SetFirstID(DWORD id) {
        m_dwFirstID = id;
        return true;
    }
    bool SetSecondID(DWORD id) {
        m_dwSecondID = id;
        return true;
    }

private:
    int m_nMethod = 0x7fffffff;
    DWORD m_dwFirstID = 0x7fffffff;
    DWORD m_dwSecondID = 0x7fffffff;
};

class SErrorLogs : public SPArray<SErrorLog> {
    DECLARE_SERIAL(SErrorLogs)

public:
    static constexpr int kVersion = 11;

    SErrorLogs() = default;
    explicit SErrorLogs(SBuildingData* building) : m_pBuilding(building) {}
    // A deep copy of the other list, its IDs and counter included.
    explicit SErrorLogs(const SErrorLogs* source) { CopyData(source); }
    SErrorLogs(SBuildingData* building, const SErrorLogs* source) : m_pBuilding(building) { CopyData(source); }
    SErrorLogs(const SErrorLogs&) = delete;
    SErrorLogs& operator=(const SErrorLogs&) = delete;
    ~SErrorLogs() override { RemoveAll(); }

    SBuildingData* GetBuilding() const { return m_pBuilding; }
    DWORD GetNextLogID() const { return m_dwNextLogID; }

    // Numbers the record, takes it over and answers its index.
    int Add(SErrorLog* log);
    // Copies of the other list's records, numbered in this list.
    void Append(const SErrorLogs& other);
    void CopyData(const SErrorLogs* source);

    int Find(DWORD id) const;
    bool Find(int& index, DWORD id) const;
    bool GetLog(SErrorLog*& log, DWORD id) const;
    SErrorLog* operator[](int index) const { return m_pData[index]; }
    SErrorLog* operator[](DWORD id) const;
    SArray<int> GetIndex(int type) const;
    SArray<DWORD> GetIDs(int type) const;
    int GetIDs(SArray<DWORD>& ids, int type) const;

    void RemoveAll();
    void RemoveAt(int index);
    bool RemoveAt(DWORD id);

    void Serialize(CArchive& ar) override;

private:
    static SErrorLog* Duplicate(const SErrorLog* source);

    DWORD m_dwNextLogID = 0;
    SBuildingData* m_pBuilding = nullptr;
};
