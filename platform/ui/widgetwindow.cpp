#include "platform/ui/widgetwindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVariant>

namespace platform::ui {

using platform::os::Window;

namespace {

constexpr const char* kProperty = "_platform_window";

QString ToQ(std::u16string_view s) {
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

std::u16string FromQ(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

// The next child of parent after `after` (null: the first) with a WidgetWindow.
WidgetWindow* NextWindowChild(const QWidget* parent, const QObject* after) {
    if (!parent) return nullptr;
    bool passed = after == nullptr;
    for (QObject* o : parent->children()) {
        if (!passed) {
            passed = o == after;
            continue;
        }
        if (auto* w = qobject_cast<QWidget*>(o))
            if (WidgetWindow* ww = WidgetWindow::Of(w)) return ww;
    }
    return nullptr;
}

}  // namespace

WidgetWindow::WidgetWindow(QWidget* widget, int controlId) : widget_(widget) {
    SetControlId(controlId);
    if (widget) widget->setProperty(kProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
}

WidgetWindow::~WidgetWindow() {
    if (widget_ && Of(widget_) == this) widget_->setProperty(kProperty, QVariant());
}

WidgetWindow* WidgetWindow::Of(const QWidget* widget) {
    if (!widget) return nullptr;
    const QVariant v = widget->property(kProperty);
    return v.isValid() ? reinterpret_cast<WidgetWindow*>(v.value<quintptr>()) : nullptr;
}

HWND WidgetWindow::HandleOf(const QWidget* widget) {
    WidgetWindow* w = Of(widget);
    return w ? w->Handle() : nullptr;
}

WidgetWindow* FirstWindowChild(const QWidget* parent) { return NextWindowChild(parent, nullptr); }

LRESULT WidgetWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return handler_ ? handler_(message, wParam, lParam) : 0;
}

std::u16string WidgetWindow::GetText() const {
    QWidget* w = widget_;
    if (!w) return Window::GetText();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return FromQ(e->text());
    if (auto* c = qobject_cast<QComboBox*>(w)) return FromQ(c->currentText());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return FromQ(b->text());
    if (auto* l = qobject_cast<QLabel*>(w)) return FromQ(l->text());
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return FromQ(p->toPlainText());
    return FromQ(w->windowTitle());
}

bool WidgetWindow::SetText(std::u16string_view text) {
    QWidget* w = widget_;
    if (!w) return false;
    const QString t = ToQ(text);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(t);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (!c->isEditable()) {
            // A drop-down list shows only its items.
            const int i = c->findText(t, Qt::MatchFixedString);
            c->setCurrentIndex(i);
            if (i < 0 && !t.isEmpty()) return false;
        } else {
            c->setEditText(t);
        }
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(t);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(t);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setPlainText(t);
    } else {
        w->setWindowTitle(t);
    }
    ++textChanges;
    return true;
}

bool WidgetWindow::IsEnabled() const { return widget_ ? widget_->isEnabled() : Window::IsEnabled(); }

void WidgetWindow::Enable(bool enable) {
    if (widget_)
        widget_->setEnabled(enable);
    else
        Window::Enable(enable);
}

Window* WidgetWindow::FirstChild() const { return widget_ ? FirstWindowChild(widget_) : Window::FirstChild(); }

Window* WidgetWindow::NextSibling() const {
    if (!widget_) return Window::NextSibling();
    return NextWindowChild(widget_->parentWidget(), widget_);
}

int WidgetWindow::ComboCount() const {
    auto* c = qobject_cast<QComboBox*>(widget_.data());
    return c ? c->count() : Window::ComboCount();
}

int WidgetWindow::ComboCurSel() const {
    auto* c = qobject_cast<QComboBox*>(widget_.data());
    if (!c) return Window::ComboCurSel();
    return c->currentIndex() < 0 ? CB_ERR : c->currentIndex();
}

std::u16string WidgetWindow::ComboItemText(int index) const {
    auto* c = qobject_cast<QComboBox*>(widget_.data());
    if (!c) return Window::ComboItemText(index);
    return index >= 0 && index < c->count() ? FromQ(c->itemText(index)) : std::u16string();
}

int WidgetWindow::ComboFindExact(std::u16string_view text) const {
    auto* c = qobject_cast<QComboBox*>(widget_.data());
    if (!c) return Window::ComboFindExact(text);
    for (int i = 0; i < c->count(); ++i)
        if (platform::os::EqualNoCase(FromQ(c->itemText(i)), text)) return i;
    return CB_ERR;
}

void WidgetWindow::ComboSetCurSel(int index) {
    auto* c = qobject_cast<QComboBox*>(widget_.data());
    if (!c) return Window::ComboSetCurSel(index);
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
    ++selectionChanges;
}

bool WidgetWindow::ListCellText(int item, int subItem, std::u16string& text) const {
    if (auto* table = qobject_cast<QTableWidget*>(widget_.data())) {
        if (item < 0 || subItem < 0 || item >= table->rowCount() || subItem >= table->columnCount()) return false;
        const QTableWidgetItem* cell = table->item(item, subItem);
        text = cell ? FromQ(cell->text()) : std::u16string();
        return true;
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(widget_.data())) {
        if (item < 0 || subItem < 0 || item >= tree->topLevelItemCount() || subItem >= tree->columnCount()) return false;
        text = FromQ(tree->topLevelItem(item)->text(subItem));
        return true;
    }
    return Window::ListCellText(item, subItem, text);
}

bool WidgetWindow::SetListCellText(int item, int subItem, std::u16string_view text) {
    if (auto* table = qobject_cast<QTableWidget*>(widget_.data())) {
        if (item < 0 || subItem < 0 || item >= table->rowCount() || subItem >= table->columnCount()) return false;
        if (QTableWidgetItem* cell = table->item(item, subItem))
            cell->setText(ToQ(text));
        else
            table->setItem(item, subItem, new QTableWidgetItem(ToQ(text)));
        return true;
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(widget_.data())) {
        if (item < 0 || subItem < 0 || item >= tree->topLevelItemCount() || subItem >= tree->columnCount()) return false;
        tree->topLevelItem(item)->setText(subItem, ToQ(text));
        return true;
    }
    return Window::SetListCellText(item, subItem, text);
}

}  // namespace platform::ui
