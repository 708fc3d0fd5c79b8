#include "wallpaper/WallpaperBranding.h"

#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>

namespace {

// The place of the text at a pixel ratio of 1: the Part's 8-point font was 194 pixels of
// room right of the text and 13 pixels high.
constexpr int kRightOffset = 195;
constexpr int kBottomOffset = 15;
constexpr int kTopOffset = 2;
constexpr int kFontPixels = 11;

} // namespace

QString WallpaperBranding::Text(const QDateTime& when)
{
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+"))); // zone names do not fit the corner
    return QStringLiteral("Downloaded: ") + locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(when.time(), timeFormat.trimmed());
}

void WallpaperBranding::Brand(QImage& image, const QString& text, const Style& style)
{
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    const qreal scale = std::max<qreal>(1.0, style.scale);
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qRound(kFontPixels * scale));
    // Hard edges, as the bitmap font had: a smoothed edge turns the one-pixel shadow into a smear.
    font.setStyleStrategy(QFont::NoAntialias);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    const int shadow = std::max(1, qRound(scale));

    // A font wider than the original's moves the text left so that it ends a little inside
    // the edge instead of running off it.
    const int rightMargin = 3 * shadow;
    int x = image.width() - qRound(kRightOffset * scale);
    if (x + textWidth > image.width() - rightMargin)
        x = image.width() - rightMargin - textWidth;
    const int y = style.bottom ? image.height() - qRound(kBottomOffset * scale) : qRound(kTopOffset * scale);

    QPainter painter(&image);
    painter.setFont(font);
    const auto draw = [&](const QColor& colour, int left, int top) {
        painter.setPen(colour);
        painter.drawText(QRect(left, top, textWidth + 4 * shadow, image.height()),
                         Qt::AlignLeft | Qt::AlignTop, text);
    };
    draw(Qt::black, x + shadow, y + shadow);
    draw(style.white ? QColor(Qt::white) : QColor(128, 128, 128), x, y);
}
