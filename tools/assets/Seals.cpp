/*
 * Draws two blue-ink seal pictures on a transparent 360-pixel square and saves them as PNG.
 * sealImage paints rings, a band of radial strokes from markBand and a filled five-pointed star
 * from star. Variant 1 selects the round layout and any other value the oval one. writeSeals
 * renders variants 1 and 2 and writes each to its own file.
 */
#include "Seals.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace assets {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSize = 360;

// Alternates outer and inner radius over 2 × points vertices spaced π/points apart, starting
// straight up; 5 points give 10 vertices every 36°.
QPainterPath star(QPointF centre, double outer, double inner, int points)
{
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -kPi / 2 + i * kPi / points;
        const QPointF p(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        // The first vertex starts the subpath and the others extend it.
        i ? path.lineTo(p) : path.moveTo(p);
    }
    path.closeSubpath();
    return path;
}

// A band of short strokes along an ellipse, where a stamp prints its lettering.
void markBand(QPainter& p, QPointF c, double rx, double ry, int count, double length)
{
    for (int i = 0; i < count; ++i) {
        // Strokes are evenly spaced by angle. Each runs from the ellipse toward the centre along
        // (cos a, sin a), shortening both radii by `length`.
        const double a = 2 * kPi * i / count;
        const QPointF dir(std::cos(a), std::sin(a));
        const QPointF from(c.x() + rx * dir.x(), c.y() + ry * dir.y());
        const QPointF to(c.x() + (rx - length) * dir.x(), c.y() + (ry - length) * dir.y());
        p.drawLine(from, to);
    }
}

} // namespace

QImage sealImage(int variant)
{
    QImage img(kSize, kSize, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Alpha 200 leaves the ink slightly translucent over whatever the picture is drawn on.
    const QColor ink(30, 60, 160, 200);
    const QPointF c(kSize / 2.0, kSize / 2.0);
    if (variant == 1) {
        p.setPen(QPen(ink, 8));
        p.drawEllipse(c, 168, 168);
        p.setPen(QPen(ink, 3));
        p.drawEllipse(c, 154, 154);
        p.drawEllipse(c, 96, 96);
        p.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap));
        markBand(p, c, 140, 140, 48, 30);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(star(c, 70, 28, 5));
    } else {
        const double rx = 170, ry = 120;
        p.setPen(QPen(ink, 7));
        p.drawEllipse(c, rx, ry);
        p.setPen(QPen(ink, 3));
        p.drawEllipse(c, rx - 14, ry - 14);
        p.drawEllipse(c, rx - 62, ry - 52);
        p.setPen(QPen(ink, 5, Qt::SolidLine, Qt::RoundCap));
        markBand(p, c, rx - 24, ry - 24, 40, 22);
        p.setPen(QPen(ink, 4));
        p.drawLine(QPointF(c.x() - 70, c.y()), QPointF(c.x() + 70, c.y()));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(star(QPointF(c.x(), c.y() - 30), 22, 9, 5));
        p.drawEllipse(QPointF(c.x(), c.y() + 30), 8, 8);
    }
    p.end();
    return img;
}

bool writeSeals(const QString& folder, QString* error)
{
    QDir().mkpath(folder);
    for (int v : {1, 2}) {
        const QString path = QDir(folder).filePath(QStringLiteral("Seal%1.png").arg(v));
        if (!sealImage(v).save(path, "PNG")) {
            if (error)
                *error = QStringLiteral("cannot write ") + path;
            return false;
        }
    }
    return true;
}

} // namespace assets
