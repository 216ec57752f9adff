// A toolbar loaded from a toolbar layout resource and a true-colour bitmap
// whose light-grey pixels (RGB(192, 192, 192)) are transparent.
#pragma once

#include <functional>
#include <vector>

#include <QToolBar>

#include "platform/core/types.h"
#include "platform/ui/resources.h"

class CToolBarEx : public QToolBar {
public:
    explicit CToolBarEx(QWidget* parent = nullptr);

    // parent becomes the owner; the styles and border are the framework's.
    BOOL CreateEx(QWidget* parent, DWORD ctrlStyle = 0, DWORD style = 0, RECT borders = RECT{0, 0, 0, 0},
                  UINT id = 0xE800);
    // The layout resource (type 241): WORD version, image width, image
    // height, button count, then one command ID per button (0: separator).
    BOOL LoadToolBar(const platform::ui::ResourceName& name);
    // The button images: the bitmap cut into images of the toolbar's image size.
    BOOL LoadBitmap(const platform::ui::ResourceName& name);

    QSize ButtonSize() const { return buttonSize_; }
    QSize ImageSize() const { return imageSize_; }
    // Command IDs in button order, 0 for separators.
    const std::vector<UINT>& Buttons() const { return buttons_; }
    // The image list: one image per bitmap cell, the mask colour transparent.
    const std::vector<QImage>& Images() const { return images_; }
    QAction* ActionForCommand(UINT id) const;
    // Called with the command ID when a button is pressed.
    void SetCommandHandler(std::function<void(UINT)> handler) { handler_ = std::move(handler); }

private:
    std::vector<UINT> buttons_;
    std::vector<QImage> images_;
    QSize buttonSize_;
    QSize imageSize_{16, 15};
    std::function<void(UINT)> handler_;
};
