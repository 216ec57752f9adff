// The logic of the company chooser combo box: the cache of company rows, the
// item list of entries on offer, the chosen company and the filtering of the
// drop-down list by typed keywords. The list it fills is reached through
// SChooserListPort, so that the same steps drive the real combo box and a
// test's stand-in.
#pragma once

#include "morv/containers.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

class SCompanyList;

namespace staffdesk {

// The combo box's own list (its Windows list in the original).
class SChooserListPort {
public:
    virtual ~SChooserListPort() = default;
    virtual int GetCount() const = 0;
    virtual DWORD GetItemData(int index) const = 0;
    virtual int InsertString(int index, const CStringW& text) = 0;
    virtual int AddString(const CStringW& text) = 0;  // appended, no item data
    virtual void SetItemData(int index, DWORD data) = 0;
    virtual void DeleteString(int index) = 0;
    virtual int GetCurSel() const = 0;
    virtual void SetCurSel(int index) = 0;  // -1: none
    virtual void ResetContent() = 0;
    // The edit field: its text, and setting it (selection kept aside while
    // the list's selection is cleared).
    virtual CStringW GetWindowText() const = 0;
    virtual void SetWindowText(const CStringW& text) = 0;
    virtual void ClearSelectionKeepingEditText() = 0;
};

class SCompanyChooser {
public:
    static constexpr DWORD kNoChoice = 0xFFFFFFFF;
    static constexpr DWORD kNoCompany = 0x7FFFFFFF;

    struct Item {
        DWORD companyID = 0;
        int listPosition = -1;
        CStringW name;
    };

    explicit SCompanyChooser(SChooserListPort& list) : m_list(list) {}

    // Fills the cache once (the rows stay the caller's); false when filled.
    bool SetCacheData(const SPArray<SCompanyList>& rows);
    const SCompanyList* GetCompanyList(DWORD companyID) const;

    // The item list (offering order).
    int GetCount() const { return static_cast<int>(m_items.GetSize()); }
    int AddCompany(const CStringW& name, DWORD companyID);
    // Before index; an index at or past the end grows the list up to it.
    int InsertCompany(UINT index, const CStringW& name, DWORD companyID);
    int AddString(const CStringW& name) { return AddCompany(name, 0); }
    // Before an existing entry other than the first; -1 otherwise.
    int InsertString(int index, const CStringW& name);
    int DeleteString(UINT index);
    void GetLBText(UINT index, CStringW& text) const;
    void SetLBText(UINT index, const CStringW& text);
    int SetItemData(UINT index, DWORD_PTR data);
    const Item* GetItem(int index) const;
    bool FindCompanyID(int& index, DWORD companyID) const;
    bool FindItem(int& index, int listPosition) const;

    // The chosen entry's index in the item list, or -1.
    int GetCurSel() const;
    int SetCurSel(int index);
    bool SetCompanyID(DWORD companyID);
    DWORD GetCompanyID() const { return m_selected; }
    CStringW GetCompanyName() const;
    void ResetContent();

    // Brings the list in line with the keywords typed (only while nothing
    // is chosen).
    void UpdateDropDown();
    // A key released in the edit field: refilters while dropped down, or
    // drops the choice when the text no longer is the chosen entry's name.
    // True when the choice was dropped (the box redraws).
    bool OnKeyUp(bool droppedDown);
    // The user chose the list's current entry.
    void OnSelEndOk();

    const CStringArray& GetKeywords() const { return m_keywords; }
    bool IsVisibleItem(const SCompanyList* company) const;

private:
    SChooserListPort& m_list;
    SPArray<SCompanyList> m_cache;
    SArray<Item> m_items;
    CStringArray m_keywords;
    DWORD m_selected = kNoChoice;
};

}  // namespace staffdesk
