// The in-place text editor: a small edit box over one text of an element.
// Every change goes into the element at once; Escape restores the element
// from the copy taken when the box opened; Enter and Tab go on to the
// element's next text, Shift+Tab to the previous one (wrapping round). In
// view mode the text shows but cannot be changed.
#pragma once

#include <QLineEdit>
#include <memory>

#include "material/ui/inplaceeditor.h"

class SMaterial;

class CMaterialTextDlg : public CInPlaceEditor {
public:
    enum { IDD = 229, IDC_EDIT = 1101 };

    // Opens at once over the text; the element and the view must outlive it.
    CMaterialTextDlg(SView* view, SMaterial* element, DWORD textID);
    ~CMaterialTextDlg() override;

    QLineEdit* Edit() const { return edit_; }
    DWORD GetTextID() const { return textID_; }
    SMaterial* GetMaterial() const { return element_; }
    int IsCancelled() const { return cancelled_; }

    void OnOK() override;
    void OnCancel() override;

protected:
    // Tab and Shift+Tab besides the common keys.
    bool ControlEvent(QEvent* event) override;
    void Close() override;

private:
    void OnInitDialog();
    void OnUpdate();
    void Place();
    // Opens the editor on the next (or previous) text of the element.
    void MoveText(bool next);

    QLineEdit* edit_;
    int cancelled_ = 0;
    DWORD textID_;
    SMaterial* element_;
    std::unique_ptr<SMaterial> backup_;
    int initialising_ = 0;
};
