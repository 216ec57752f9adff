// Dialog units of a dialog's font in pixels: a quarter of the average
// character width across, an eighth of the character height down. Shared by
// the dialogs that lay out their controls from dialog-template coordinates
// (the project picker and the directory pages).
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>

struct DialogUnits {
    double x, y;
    explicit DialogUnits(const QFont& font) {
        const QFontMetrics m(font);
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        x = (m.horizontalAdvance(letters) / 26.0 + 1) / 2.0 / 4.0;
        y = m.height() / 8.0;
    }
    // A dialog-unit rectangle (left, top, width, height) in pixels, rounded.
    QRect operator()(int l, int t, int w, int h) const {
        return QRect(int(l * x + 0.5), int(t * y + 0.5), int(w * x + 0.5), int(h * y + 0.5));
    }
};
