#include "morv/ui/urltext.h"

#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "morv/ui/desktopopen.h"

namespace {

CUrlText::Opener& CurrentOpener() {
    static CUrlText::Opener opener = OpenWebPage;
    return opener;
}

}  // namespace

CUrlText::CUrlText(QWidget* parent) : QLabel(parent), WindowedWidget(this) {
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void CUrlText::SetOpener(Opener opener) {
    CurrentOpener() = opener ? std::move(opener) : Opener(OpenWebPage);
}

bool CUrlText::IsWebAddress(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool CUrlText::Open() { return OpenAddress(text()); }

bool CUrlText::OpenAddress(const QString& text) {
    const QString address = text.trimmed();
    if (!IsWebAddress(address)) return false;
    return CurrentOpener()(address);
}

void CUrlText::SetHot(bool hot) {
    if (hot_ == hot) return;
    hot_ = hot;
    update();
}

void CUrlText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont f = font();
    f.setUnderline(true);
    painter.setFont(f);
    painter.setPen(hot_ ? QColor(255, 0, 0) : QColor(0, 0, 255));
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
}

void CUrlText::enterEvent(QEnterEvent* e) {
    QLabel::enterEvent(e);
    SetHot(true);
}

void CUrlText::leaveEvent(QEvent* e) {
    QLabel::leaveEvent(e);
    SetHot(false);
}

void CUrlText::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Open();
    QLabel::mouseReleaseEvent(e);
}
