// Pictures from the program's resources: fixed, decoded when shown, stretched.
#include "appkit/appkit.h"

#include <QPainter>

namespace appkit {

QLabel* fixedPicture(QWidget* parent, const char* name, const QString& resource, const QRect& bounds) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(QString::fromLatin1(name));
    picture->setPixmap(QPixmap(resource));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setGeometry(bounds);
    return picture;
}

QIcon programIcon() {
    // From the pixmap cache, which the first window's picture filled; an
    // icon made from the file would decode it again.
    return QIcon(QPixmap(QStringLiteral(":/icon.png")));
}

LazyPicture::LazyPicture(const QString& resource, QWidget* parent) : QLabel(parent), resource_(resource) {}

void LazyPicture::setVisible(bool visible) {
    if (visible && pixmap().isNull()) setPixmap(QPixmap(resource_));
    QLabel::setVisible(visible);
}

StretchedPicture::StretchedPicture(const QString& resource, QWidget* parent) : QWidget(parent), picture_(resource) {
    setAttribute(Qt::WA_OpaquePaintEvent, !picture_.isNull());
}

void StretchedPicture::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    // Interpolated straight onto the exposed area (the painter clips to it):
    // a scaled copy would cost a pass over the whole picture and its memory.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture_);
}

}  // namespace appkit
