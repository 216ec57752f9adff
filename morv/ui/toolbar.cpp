#include "morv/ui/toolbar.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QToolButton>

namespace {

constexpr QRgb kMaskColour = qRgb(192, 192, 192);

uint16_t Word(const QByteArray& b, int index) {
    const auto* p = reinterpret_cast<const uint8_t*>(b.constData()) + 2 * index;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

CToolBarEx::CToolBarEx(QWidget* parent) : QToolBar(parent) {}

BOOL CToolBarEx::CreateEx(QWidget* parent, DWORD, DWORD, RECT, UINT id) {
    if (parent) setParent(parent);
    setObjectName(QStringLiteral("toolbar_%1").arg(id));
    return TRUE;
}

BOOL CToolBarEx::LoadToolBar(const platform::ui::ResourceName& name) {
    const QByteArray data = platform::ui::FindResource(RT_TOOLBAR, name);
    if (data.size() < 8) return FALSE;
    const int count = Word(data, 3);
    if (data.size() < 8 + 2 * count) return FALSE;
    const int width = Word(data, 1), height = Word(data, 2);
    if (width == 0 || height == 0) return FALSE;

    clear();
    buttons_.clear();
    imageSize_ = QSize(width, height);
    buttonSize_ = QSize(width + 7, height + 7);
    setIconSize(imageSize_);
    for (int i = 0; i < count; ++i) {
        const UINT id = Word(data, 4 + i);
        buttons_.push_back(id);
        if (id == 0) {
            addSeparator();
            continue;
        }
        QAction* action = addAction(QString());
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] {
            if (handler_) handler_(id);
        });
        if (QWidget* button = widgetForAction(action)) button->setFixedSize(buttonSize_);
    }
    return LoadBitmap(name);
}

BOOL CToolBarEx::LoadBitmap(const platform::ui::ResourceName& name) {
    int bpp = 0;
    const QImage bitmap = platform::ui::LoadBitmapResource(name, &bpp);
    if (bitmap.isNull() || bpp == 0 || imageSize_.width() <= 0) return FALSE;
    const int count = bitmap.width() / imageSize_.width();
    if (count <= 0) return FALSE;
    QImage masked = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if ((line[x] & 0x00ffffffu) == (kMaskColour & 0x00ffffffu)) line[x] = 0;
    }
    images_.clear();
    for (int i = 0; i < count; ++i)
        images_.push_back(masked.copy(i * imageSize_.width(), 0, imageSize_.width(), imageSize_.height()));
    // Buttons take the images in order; separators take none.
    size_t image = 0;
    for (QAction* action : actions()) {
        if (action->isSeparator()) continue;
        if (image < images_.size()) action->setIcon(QIcon(QPixmap::fromImage(images_[image])));
        ++image;
    }
    return TRUE;
}

QAction* CToolBarEx::ActionForCommand(UINT id) const {
    for (QAction* action : actions())
        if (!action->isSeparator() && action->data().toUInt() == id) return action;
    return nullptr;
}
