// The wooden-panel table: single panels and stacks of one or two panel sizes
// available for covering a form face, with the blank range (the strip left
// for plywood) a composition may leave.
#pragma once

#include "morv/containers.h"
#include "object/solids.h"
#include "platform/core/afx.h"

class SWoodenPanelInfo {
public:
    enum : int { Fixed = 1, Vertical = 16, Horizontal = 32 };
    struct Content {
        DWORD id = 0;
        int flags = 0;
        int sizeA = 0;
        int sizeB = 0x7fffffff;
        int countA = 0;
        int countB = 0;
        int GetHeight() const;
        bool operator==(const Content& o) const {
            return id == o.id && flags == o.flags && sizeA == o.sizeA && sizeB == o.sizeB && countA == o.countA &&
                   countB == o.countB;
        }
        bool operator!=(const Content& o) const { return !(*this == o); }
        bool operator<(const Content& o) const;  // by height, then ID
        bool operator>(const Content& o) const { return o < *this; }
        // The six values in their stored order (ID, flags, A, count A, B, count B).
        void WriteData(CArchive& ar) const;
        void ReadData(CArchive& ar, int version);
    };

    SWoodenPanelInfo() { Initialize(); }
    SWoodenPanelInfo(const SWoodenPanelInfo& o) { *this = o; }
    SWoodenPanelInfo& operator=(const SWoodenPanelInfo& o);
    virtual ~SWoodenPanelInfo() { RemoveContents(); }
    bool operator==(const SWoodenPanelInfo& o) const;
    bool operator!=(const SWoodenPanelInfo& o) const { return !(*this == o); }

    void Initialize();
    void UsePanel(int size, bool use);
    bool IsPanelUsed(int size) const { return size >= 0 && size < 20 && (m_nUsable >> size & 1u) != 0; }
    bool IsPanelUsed(const CSize& size) const;
    bool IsTypeUsable() const { return (m_nUsable & 0xfffffu) != 0; }

    DWORD AddPanelSize(int size, int count);
    bool RemovePanelSize(DWORD id);
    bool SetPanelSize(DWORD id, int sizeA, int countA, int sizeB, int countB);
    bool SetPanelSize0(DWORD id, int size, int count);
    bool SetPanelSize1(DWORD id, int size, int count);
    bool UseHorizontal(DWORD id, bool use);
    bool UseVertical(DWORD id, bool use);
    bool IsHorizontalUsed(DWORD id) const;
    bool IsVerticalUsed(DWORD id) const;
    bool IsFixed(DWORD id) const;
    // Whether the fixed row of a panel size may lie horizontally.
    bool IsHorizontalSizeUsed(int size) const;

    int GetPanelIDs(SArray<unsigned long>& ids) const;
    bool GetPanelSize(DWORD id, int& sizeA, int& countA, int& sizeB, int& countB) const;
    int GetPanelHeight(DWORD id) const;
    DWORD GetPanelID(const CSize& size) const;
    CString GetPanelSizeText(DWORD id) const;
    void GetBlankRange(int& minBlank, int& maxBlank) const {
        minBlank = m_nBlankMin;
        maxBlank = m_nBlankMax;
    }
    bool SetBlankRange(int minBlank, int maxBlank);
    // The composition that leaves a blank within range below the height, or
    // (cover) reaches over it; 0x7fffffff when none.
    DWORD GetNearlyPanelType(double height, bool cover) const;

    void Serialize(CArchive& ar);

protected:
    // Deletes the contents held, then reads n contents (24 bytes each).
    void ReadContents(CArchive& ar, int version, int n);
    void WriteContents(CArchive& ar) const;
    Content* GetContent(DWORD id) const;
    void RemoveContents();
    void Resort() { m_contents.Sort(); }

    UINT m_nUsable = 0;
    SSPArray<Content> m_contents;
    int m_nBlankMin = 50;
    int m_nBlankMax = 600;
    int m_nNextID = 0;
};
