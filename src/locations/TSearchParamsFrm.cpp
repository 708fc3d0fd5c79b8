/*
 * Builds the fixed "Search Parameters" window: the constructor loads the bundled resources,
 * renders the SVG picture into a pixmap at the screen's pixel ratio and shows it in a label whose
 * layout fixes the window to the picture's size.
 */
#include "locations/TSearchParamsFrm.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QVBoxLayout>

static void initLocationResources()
{
    // The picture is compiled into the static library; this pulls its resource in.
    Q_INIT_RESOURCE(locations);
}

namespace {

QPixmap searchParametersPicture(qreal devicePixelRatio)
{
    QSvgRenderer renderer(QStringLiteral(":/locations/images/search-parameters.svg"));
    // An SVG that cannot be read falls back to 460 x 330 logical pixels, so the window keeps a
    // size.
    const QSize size = renderer.isValid() ? renderer.defaultSize() : QSize(460, 330);
    // At a ratio of 2 a 460 x 330 picture gets 920 x 660 device pixels, drawn in logical
    // coordinates.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

} // namespace

TSearchParamsFrm::TSearchParamsFrm(QWidget* parent) : QDialog(parent)
{
    initLocationResources();
    setWindowTitle(QStringLiteral("Search Parameters"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Image1 = new QLabel(this);
    Image1->setPixmap(searchParametersPicture(devicePixelRatioF()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
