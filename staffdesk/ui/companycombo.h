// CCompanyComboBox: a combo box for choosing a customer company by typing a
// part of its name, reading, branch or prefecture. The caller gives it a
// cache of company rows (kept alive by the caller) and the entries to offer;
// while the user types, the drop-down list offers only the companies that
// match every typed word. In a variable-height box each company takes two
// lines: name and branch above, postal code, prefecture and address below.
#pragma once

#include <QComboBox>

#include <memory>
#include <QStyledItemDelegate>

#include "platform/core/cstring.h"
#include "platform/core/types.h"
#include "platform/gfx/dc.h"
#include "platform/ui/viewmode.h"
#include "staffdesk/directory/companychooser.h"

// Owner-draw states of an entry.
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_FOCUS = 0x0010;
inline constexpr UINT ODS_COMBOBOXEDIT = 0x1000;
// Combo box styles that matter here.
inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
// The system colour of a chosen company's name in the edit field.
inline constexpr int COLOR_HOTLIGHT = 26;

class CCompanyComboBox : public QComboBox {
public:
    // style: CBS_DROPDOWN or CBS_DROPDOWNLIST, optionally with
    // CBS_OWNERDRAWVARIABLE for the two-line entries.
    explicit CCompanyComboBox(QWidget* parent = nullptr, DWORD style = CBS_DROPDOWN | CBS_OWNERDRAWVARIABLE);
    ~CCompanyComboBox() override;

    bool SetCacheData(const SPArray<SCompanyList>& rows) { return m_chooser.SetCacheData(rows); }
    int AddCompany(const char16_t* name, DWORD companyID) { return m_chooser.AddCompany(name, companyID); }
    int InsertCompany(UINT index, const char16_t* name, DWORD companyID) {
        return m_chooser.InsertCompany(index, name, companyID);
    }
    bool SetCompanyID(DWORD companyID);
    DWORD GetCompanyID() const { return m_chooser.GetCompanyID(); }
    CStringW GetCompanyName() const { return m_chooser.GetCompanyName(); }
    bool FindCompanyID(int& index, DWORD companyID) const { return m_chooser.FindCompanyID(index, companyID); }
    void UpdateDropDown() { m_chooser.UpdateDropDown(); }
    void SetViewMode(int mode);
    int GetViewMode() const { return m_nViewMode; }

    int GetCount() const { return m_chooser.GetCount(); }
    int GetCurSel() const { return m_chooser.GetCurSel(); }
    int SetCurSel(int index);
    void GetLBText(UINT index, CStringW& text) const { m_chooser.GetLBText(index, text); }
    void SetLBText(UINT index, const CStringW& text) { m_chooser.SetLBText(index, text); }
    int SetItemData(UINT index, DWORD_PTR data) { return m_chooser.SetItemData(index, data); }
    int AddString(const char16_t* text) { return m_chooser.AddString(text); }
    int InsertString(int index, const char16_t* text) { return m_chooser.InsertString(index, text); }
    int DeleteString(UINT index) { return m_chooser.DeleteString(index); }
    // Empties the list and the edit field.
    void ResetContent() {
        m_chooser.ResetContent();
        UpdateEditColour();
    }

    int GetComboType() const { return static_cast<int>(m_style & 3); }
    int GetItemWidth() const { return m_nItemWidth; }
    int GetItemHeight() const { return m_nItemHeight; }
    // Draws list entry `index` (or the edit-field part with
    // ODS_COMBOBOXEDIT) into rect.
    void DrawItem(CDC& dc, const RECT& rect, int index, UINT state) const;
    const staffdesk::SCompanyChooser& Chooser() const { return m_chooser; }

    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Delegate;
    friend class Port;

    void Measure();
    void UpdateEditColour();
    void OnActivated(int index);

    class Port;  // the chooser's list: this box's own Qt list
    std::unique_ptr<Port> m_port;
    staffdesk::SCompanyChooser m_chooser;
    DWORD m_style;
    int m_nItemWidth = 0;
    int m_nItemHeight = 0;
    int m_nViewMode = 0;
    platform::ui::ViewModeGuard* m_pBoxGuard = nullptr;
    platform::ui::ViewModeGuard* m_pEditGuard = nullptr;
    bool m_bFilling = false;
};
