#include "staffdesk/directory/companychooser.h"

#include "staffdesk/company/companylist.h"
#include "staffdesk/directory/directorysearch.h"

namespace staffdesk {

bool SCompanyChooser::SetCacheData(const SPArray<SCompanyList>& rows) {
    if (m_cache.GetSize() > 0) return false;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) m_cache.Add(const_cast<SCompanyList*>(rows.GetAt(i)));
    return true;
}

const SCompanyList* SCompanyChooser::GetCompanyList(DWORD companyID) const {
    for (INT_PTR i = 0; i < m_cache.GetSize(); ++i)
        if (m_cache[i] && m_cache[i]->m_CompanyID == companyID) return m_cache[i];
    return nullptr;
}

int SCompanyChooser::AddCompany(const CStringW& name, DWORD companyID) {
    Item item;
    item.companyID = companyID;
    item.name = name;
    return static_cast<int>(m_items.Add(item));
}

int SCompanyChooser::InsertCompany(UINT index, const CStringW& name, DWORD companyID) {
    Item item;
    item.companyID = companyID;
    item.name = name;
    if (index >= static_cast<UINT>(m_items.GetSize()))
        m_items.SetAtGrow(static_cast<INT_PTR>(index), item);
    else
        m_items.InsertAt(static_cast<INT_PTR>(index), item);
    return static_cast<int>(index);
}

int SCompanyChooser::InsertString(int index, const CStringW& name) {
    if (index <= 0 || index >= GetCount()) return -1;
    Item item;
    item.name = name;
    m_items.InsertAt(index, item);
    return index;
}

int SCompanyChooser::DeleteString(UINT index) {
    if (index >= static_cast<UINT>(GetCount())) return -1;
    m_items.RemoveAt(static_cast<INT_PTR>(index));
    return static_cast<int>(index);
}

void SCompanyChooser::GetLBText(UINT index, CStringW& text) const {
    if (index < static_cast<UINT>(GetCount())) text = m_items[static_cast<INT_PTR>(index)].name;
}

void SCompanyChooser::SetLBText(UINT index, const CStringW& text) {
    if (index < static_cast<UINT>(GetCount())) m_items[static_cast<INT_PTR>(index)].name = text;
}

int SCompanyChooser::SetItemData(UINT index, DWORD_PTR data) {
    if (index >= static_cast<UINT>(GetCount())) return -1;
    m_items[static_cast<INT_PTR>(index)].companyID = static_cast<DWORD>(data & 0xFFFFFFFFu);
    return static_cast<int>(index);
}

const SCompanyChooser::Item* SCompanyChooser::GetItem(int index) const {
    return index >= 0 && index < GetCount() ? &m_items[index] : nullptr;
}

bool SCompanyChooser::FindCompanyID(int& index, DWORD companyID) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_items[i].companyID == companyID) {
            index = i;
            return true;
        }
    return false;
}

bool SCompanyChooser::FindItem(int& index, int listPosition) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_items[i].listPosition == listPosition) {
            index = i;
            return true;
        }
    return false;
}

int SCompanyChooser::GetCurSel() const {
    int index = -1;
    if (m_selected == kNoChoice || !FindCompanyID(index, m_selected)) return -1;
    return index;
}

CStringW SCompanyChooser::GetCompanyName() const {
    const int index = GetCurSel();
    return index >= 0 ? m_items[index].name : m_list.GetWindowText();
}

int SCompanyChooser::SetCurSel(int index) {
    if (index < 0 || index >= GetCount()) {
        m_selected = kNoChoice;
        m_list.SetWindowText(CStringW());
        return -1;
    }
    Item& item = m_items[index];
    if (item.listPosition == -1) {
        item.listPosition = m_list.AddString(item.name);
        m_selected = item.companyID;
        m_list.SetCurSel(item.listPosition);
    } else if (item.companyID != m_selected) {
        m_selected = item.companyID;
        m_list.SetCurSel(item.listPosition);
    }
    m_list.SetWindowText(item.name);
    return index;
}

bool SCompanyChooser::SetCompanyID(DWORD companyID) {
    int index = -1;
    if (FindCompanyID(index, companyID)) {
        SetCurSel(index);
        return true;
    }
    m_selected = kNoChoice;
    m_list.SetWindowText(CStringW());
    return false;
}

void SCompanyChooser::ResetContent() {
    m_items.RemoveAll();
    m_cache.RemoveAll();
    m_selected = kNoChoice;
    m_list.ResetContent();
}

bool SCompanyChooser::IsVisibleItem(const SCompanyList* company) const {
    return CompanyMatchesKeywords(company, m_keywords);
}

void SCompanyChooser::UpdateDropDown() {
    const DWORD remembered = m_selected;
    m_keywords.RemoveAll();
    if (m_selected == kNoChoice) m_keywords = ChooserKeywords(m_list.GetWindowText());
    int p = 0;
    int newSelection = -1;
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
        Item& item = m_items[i];
        const SCompanyList* company = nullptr;
        if (item.companyID != kNoCompany) {
            company = GetCompanyList(item.companyID);
            if (!company) {
                item.listPosition = -1;
                continue;
            }
        }
        if (IsVisibleItem(company)) {
            if (!(p < m_list.GetCount() && m_list.GetItemData(p) == item.companyID)) {
                m_list.InsertString(p, item.name);
                m_list.SetItemData(p, item.companyID);
                if (item.companyID == remembered) newSelection = p;
            }
            item.listPosition = p++;
        } else {
            if (p < m_list.GetCount() && m_list.GetItemData(p) == item.companyID) m_list.DeleteString(p);
            item.listPosition = -1;
        }
    }
    while (p < m_list.GetCount()) m_list.DeleteString(p);
    if (newSelection >= 0)
        m_list.SetCurSel(newSelection);
    else if (remembered == kNoChoice && m_list.GetCurSel() == -1)
        m_list.ClearSelectionKeepingEditText();
}

bool SCompanyChooser::OnKeyUp(bool droppedDown) {
    if (m_selected == kNoChoice) {
        if (droppedDown) UpdateDropDown();
        return false;
    }
    int index = -1;
    if (FindCompanyID(index, m_selected) && m_list.GetWindowText() != m_items[index].name) {
        m_selected = kNoChoice;
        return true;
    }
    return false;
}

void SCompanyChooser::OnSelEndOk() {
    const int current = m_list.GetCurSel();
    if (current < 0) return;
    m_selected = m_list.GetItemData(current);
    int index = -1;
    if (FindCompanyID(index, m_selected)) m_list.SetWindowText(m_items[index].name);
}

}  // namespace staffdesk
