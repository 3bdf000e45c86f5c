#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The desktop theme's icon when it has one, else our own picture from the resources.
QIcon MenuIcon(const QString& themeName, const QString& fallbackResource);

// An SVG picture drawn stretched to exactly size (device-independent pixels); a null pixmap when
// the resource is missing or not a valid SVG.
QPixmap StretchedPicture(const QString& svgResource, QSize size, qreal devicePixelRatio = 1.0);
