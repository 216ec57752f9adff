#include "platform/ui/propsheet.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/core/exceptions.h"
#include "platform/core/qstring_conv.h"
#include "platform/os/uihook.h"

CPropertyPage::CPropertyPage(const char16_t* caption, QWidget* parent) : QWidget(parent), m_strCaption(caption ? caption : u"") {}

CPropertyPage::~CPropertyPage() {
    if (sheet_) sheet_->ForgetPage(this);
}

void CPropertyPage::SetModified(BOOL changed) {
    if (modified_ == (changed != FALSE)) return;
    modified_ = changed != FALSE;
    if (onModified_) onModified_();
}

CPropertySheet::CPropertySheet() { Init(CStringW(), 0); }

CPropertySheet::CPropertySheet(UINT captionId, QWidget* parent, UINT selectPage) : QDialog(parent) {
    CStringW caption;
    caption.LoadString(captionId);
    Init(caption, selectPage);
}

CPropertySheet::CPropertySheet(const char16_t* caption, QWidget* parent, UINT selectPage) : QDialog(parent) {
    Init(CStringW(caption ? caption : u""), selectPage);
}

CPropertySheet::~CPropertySheet() {
    // The pages still on the sheet are destroyed with its widgets, after this:
    // they must not call back, and the tabs must not report their removal.
    QObject::disconnect(tabs_, nullptr, this, nullptr);
    for (CPropertyPage* p : pages_) {
        p->sheet_ = nullptr;
        p->onModified_ = nullptr;
    }
    pages_.clear();
    lastPage_ = nullptr;
}

void CPropertySheet::Init(const CStringW& caption, UINT selectPage) {
    selectPage_ = selectPage;
    setWindowTitle(ToQString(caption));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);
    auto* box = new QDialogButtonBox(this);
    QPushButton* ok = box->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    apply_ = box->addButton(QDialogButtonBox::Apply);
    ok->setText(QStringLiteral("OK"));
    cancel->setText(QString::fromUtf16(u"キャンセル"));
    apply_->setText(QString::fromUtf16(u"適用(&A)"));
    apply_->setEnabled(false);
    layout->addWidget(box);
    connect(ok, &QPushButton::clicked, this, [this] { OnButton(IDOK); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnButton(IDCANCEL); });
    connect(apply_, &QPushButton::clicked, this, [this] { OnButton(ID_APPLY_NOW); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanged(index); });
}

void CPropertySheet::OnTabChanged(int index) {
    CPropertyPage* page = GetPage(index);
    if (lastPage_ && lastPage_ != page) lastPage_->OnKillActive();
    lastPage_ = page;
    if (page) page->OnSetActive();
}

void CPropertySheet::ForgetPage(CPropertyPage* page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    QWidget* container = DetachPage(static_cast<int>(it - pages_.begin()));
    // A header box around the page goes once the page has left it.
    if (container != page) container->deleteLater();
}

QWidget* CPropertySheet::DetachPage(int index) {
    CPropertyPage* page = pages_[static_cast<size_t>(index)];
    QWidget* container = tabs_->widget(index);
    pages_.erase(pages_.begin() + index);
    page->sheet_ = nullptr;
    page->onModified_ = nullptr;
    {
        // Taking a page away is not a change of page for the page that goes.
        const QSignalBlocker block(tabs_);
        tabs_->removeTab(index);
    }
    if (lastPage_ == page) {
        lastPage_ = nullptr;
        if (isVisible()) OnTabChanged(tabs_->currentIndex());
        else lastPage_ = GetPage(tabs_->currentIndex());
    }
    UpdateApply();
    return container;
}

void CPropertySheet::PreparePage(CPropertyPage* page) { page->setFont(font()); }

QWidget* CPropertySheet::PageContainer(CPropertyPage* page) {
    if (page->m_strHeaderTitle.IsEmpty() && page->m_strHeaderSubTitle.IsEmpty()) return page;
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!page->m_strHeaderTitle.IsEmpty()) {
        auto* title = new QLabel(ToQString(page->m_strHeaderTitle), box);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        title->setObjectName(QStringLiteral("headerTitle"));
        layout->addWidget(title);
    }
    if (!page->m_strHeaderSubTitle.IsEmpty()) {
        auto* sub = new QLabel(ToQString(page->m_strHeaderSubTitle), box);
        sub->setObjectName(QStringLiteral("headerSubTitle"));
        layout->addWidget(sub);
    }
    layout->addWidget(page, 1);
    return box;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    if (!page) AfxThrowInvalidArgException();
    PreparePage(page);
    pages_.push_back(page);
    tabs_->addTab(PageContainer(page), ToQString(page->m_strCaption));
    page->onModified_ = [this] { UpdateApply(); };
    page->sheet_ = this;
    if (GetPageCount() == static_cast<int>(selectPage_) + 1) tabs_->setCurrentIndex(GetPageCount() - 1);
}

void CPropertySheet::RemovePage(int index) {
    if (index < 0 || index >= GetPageCount()) return;
    CPropertyPage* page = pages_[static_cast<size_t>(index)];
    QWidget* container = DetachPage(index);
    page->setParent(nullptr);
    if (container != page) delete container;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetActiveIndex() const { return tabs_->currentIndex(); }

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

BOOL CPropertySheet::SetActivePage(int index) {
    if (!GetPage(index)) return FALSE;
    CPropertyPage* current = GetActivePage();
    if (current && current != GetPage(index)) {
        if (!current->OnKillActive()) return FALSE;
        lastPage_ = nullptr;  // told already: the change of tab does not tell it again
    }
    tabs_->setCurrentIndex(index);
    return TRUE;
}

void CPropertySheet::SetTitle(const char16_t* title) { setWindowTitle(ToQString(title)); }

INT_PTR CPropertySheet::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

void CPropertySheet::UpdateApply() {
    bool any = false;
    for (CPropertyPage* p : pages_) any = any || p->IsModified();
    apply_->setEnabled(any);
}

void CPropertySheet::OnButton(int id) {
    if (id == IDCANCEL) {
        for (CPropertyPage* p : pages_) p->OnCancel();
        reject();
        return;
    }
    CPropertyPage* active = GetActivePage();
    if (active && !active->OnKillActive()) return;
    for (CPropertyPage* p : pages_) {
        if (id == IDOK || p->IsModified()) {
            if (!p->OnApply()) return;
            p->SetModified(FALSE);
        }
    }
    if (id == IDOK) accept();
}
