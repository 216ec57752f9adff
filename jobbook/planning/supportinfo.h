// The support table: height breakpoints, each served by one support size or
// a support with an extension, built from the support sizes allowed and
// adjustable by hand. Heights up to the first entry's length get no support.
#pragma once

#include "morv/containers.h"
#include "platform/core/afx.h"

class SSupportInfo : public CObject {
    DECLARE_SERIAL(SSupportInfo)
public:
    struct Content {
        int length = 0;                // greatest height served
        int support = 0x7fffffff;      // main size 0-11; none in the first entry
        int extension = 0x7fffffff;    // auxiliary 12-14, a main size, or none
        bool operator==(const Content& o) const {
            return length == o.length && support == o.support && extension == o.extension;
        }
        bool operator!=(const Content& o) const { return !(*this == o); }
        // Single supports before pairs, then by support, auxiliary extensions
        // before main sizes, then by extension; the length takes no part.
        bool operator>(const Content& o) const;
        bool operator<(const Content& o) const { return o > *this; }
    };

    SSupportInfo() { Initialize(); }
    SSupportInfo(const SSupportInfo& o) : CObject(), m_entries(o.m_entries), m_nUsable(o.m_nUsable) {}
    SSupportInfo& operator=(const SSupportInfo& o) {
        m_entries = o.m_entries;
        m_nUsable = o.m_nUsable;
        return *this;
    }
    bool operator==(const SSupportInfo& o) const { return m_nUsable == o.m_nUsable && m_entries == o.m_entries; }
    bool operator!=(const SSupportInfo& o) const { return !(*this == o); }

    void Initialize();
    void UseSupportSize(int size, bool use);
    bool IsSupportSizeUsed(int size) const { return size >= 0 && size < 15 && (m_nUsable >> size & 1) != 0; }
    bool IsTypeUsable() const { return (m_nUsable & 0x7fff) != 0; }
    void ResetInfo();

    // The first entry reaching the height; false above every entry.
    bool GetInfo(double height, int& support, int& extension) const;
    int GetSize() const { return static_cast<int>(m_entries.GetSize()); }
    int GetUsableLength(int index) const { return m_entries[index].length; }
    int GetSupport(int index) const { return m_entries[index].support; }
    int GetSubsupport(int index) const { return m_entries[index].extension; }
    int GetLengthMax() const { return m_entries.GetSize() ? m_entries.Last().length : 0; }
    bool GetLengthRange(int index, int& minLength, int& maxLength) const;
    bool IsValidInfo(int index) const;

    bool SetUsableLength(int index, int length);
    bool SetSupport(int index, int support, int extension);
    bool AddInfo(int index, int length, bool = false);
    bool RemoveInfo(int index);

    void Serialize(CArchive& ar) override;

protected:
    void SetupInfo();
    static bool GetSupportRange(int& minLength, int& maxLength, int support, int extension);
    int Find(int support, int extension) const;
    int Insert(const Content& c);
    int FirstReaching(double height) const;

private:
    SArray<Content> m_entries;
    int m_nUsable = 0;
};
