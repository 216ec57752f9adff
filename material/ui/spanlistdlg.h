// The in-place span picker: a drop-down list of the project's spans over
// one label of a span element. Picking an entry, Enter or leaving the list
// attaches the chosen span to the label; Escape leaves it unchanged.
#pragma once

#include <QComboBox>

#include "material/ui/inplaceeditor.h"
#include "morv/containers.h"

class SMaterial;
class SSpanLabels;

class CSpanListDlg : public CInPlaceEditor {
public:
    enum { IDD = 133, IDC_LIST = 1003 };
    enum State { kOK = 0, kCancelled = 1, kOpen = 2 };

    // Opens at once over the label; span must implement SSpanLabels (a
    // picker over any other element changes nothing). The element and the
    // view must outlive it.
    CSpanListDlg(SView* view, SMaterial* span, DWORD textID);
    ~CSpanListDlg() override;

    QComboBox* Combo() const { return combo_; }
    const SArray<DWORD>& GetListIDs() const { return listIDs_; }
    int GetState() const { return state_; }

    void OnOK() override;
    void OnCancel() override;
    // The list was closed with a pick.
    void OnCloseUp();

protected:
    // The list's own popup takes the focus while it is open: that is no loss.
    bool ControlEvent(QEvent* event) override;
    void Close() override;

private:
    void OnInitDialog();

    SMaterial* span_;
    SSpanLabels* labels_;
    DWORD textID_;
    int state_ = kOpen;
    SArray<DWORD> listIDs_;
    QComboBox* combo_;
};
