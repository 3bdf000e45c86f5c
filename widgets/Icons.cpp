/*
 * Turns theme icon names and SVG resources into icons and pixmaps, with no state kept between
 * calls.
 */
#include "Icons.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

QIcon MenuIcon(const QString& themeName, const QString& fallbackResource) {
    return QIcon::fromTheme(themeName, QIcon(fallbackResource));
}

QPixmap StretchedPicture(const QString& svgResource, QSize size, qreal devicePixelRatio) {
    QSvgRenderer renderer(svgResource);
    if (!renderer.isValid() || size.isEmpty()) return {};
    // Rounded up so that no edge is cut off: a width of 33 at ratio 1.25 needs 41.25 device pixels
    // and gets 42.
    QPixmap pixmap(QSize(static_cast<int>(std::ceil(size.width() * devicePixelRatio)),
                         static_cast<int>(std::ceil(size.height() * devicePixelRatio))));
    // Must precede the painter, which then works in device-independent units, so the picture is
    // rendered at plain size.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}
