/*
 * Builds the Weather Images page: a bold caption, a browser host for the picture, a two-row bottom
 * bar and a fixed-width column of catalogue and My Images controls, and offers its widgets to the
 * wiring through accessors. The page holds no image logic; it only forwards right clicks as global
 * positions, the My Images pick and the zoom bar's value. Each web view the host creates is named,
 * given the picture's own context menu and set to the current zoom, so the settings survive a
 * recreated view.
 */
#include "app/ImagesPageWidget.h"

#include "app/CompactButton.h"
#include "app/PickComboBox.h"
#include "browser/BrowserHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// Used for the section headings of the control column; the font is copied from the label so only
// the weight changes.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

ImagesPageWidget::ImagesPageWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ImagesTabSheet"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    auto* left = new QVBoxLayout;
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("ImageLabel"));
    // Plain text keeps any markup in a caption from being rendered.
    m_caption->setTextFormat(Qt::PlainText); // captions come from maps.xml and myimages.ini
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    left->addWidget(m_caption);

    m_viewer = new BrowserHost(WebBrowser::Kind::Page, this);
    m_viewer->setObjectName(QStringLiteral("ImageArea"));
    m_viewer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Runs each time the host creates a web view, so every new view gets the name, menu policy and
    // zoom.
    connect(m_viewer, &BrowserHost::viewCreated, this, [this](QWebEngineView* view) {
        view->setObjectName(QStringLiteral("WB"));
        view->setContextMenuPolicy(Qt::CustomContextMenu); // the picture menu instead of the engine's
        // The position arrives in the view's coordinates and is mapped to screen coordinates,
        // matching the page's own contextMenuEvent.
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& at) { Q_EMIT contextMenuRequestedAt(view->mapToGlobal(at)); });
        // A new view starts at the engine's default zoom; this applies the bar's current value to
        // it.
        applyZoom();
    });
    left->addWidget(m_viewer, 1);
    left->addLayout(buildBottomBar());
    outer->addLayout(left, 1);
    outer->addWidget(buildControls());
}

QWidget* ImagesPageWidget::imageArea() const
{
    return m_viewer;
}

QLayout* ImagesPageWidget::buildBottomBar()
{
    // Two rows: in one, the bar and the control column made the page (and so the main window)
    // wider than a 1280-pixel screen at twice the scale.
    auto* bar = new QGridLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setVerticalSpacing(0);
    m_autoRefresh = new QCheckBox(QStringLiteral("Auto Refresh"), this);
    m_stretch = new QCheckBox(QStringLiteral("Stretch"), this);
    m_proportional = new QCheckBox(QStringLiteral("Proportional Sizing"), this);
    m_scrollbars = new QCheckBox(QStringLiteral("Scrollbars"), this);
    bar->addWidget(m_autoRefresh, 0, 0);
    bar->addWidget(m_stretch, 0, 1);
    bar->addWidget(m_proportional, 1, 0);
    bar->addWidget(m_scrollbars, 1, 1);
    m_resetZoom = new QToolButton(this);
    m_resetZoom->setObjectName(QStringLiteral("ResetZoom"));
    m_resetZoom->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_resetZoom->setToolTip(QStringLiteral("Reset Zoom"));
    m_resetZoom->setAccessibleName(m_resetZoom->toolTip());
    bar->addWidget(m_resetZoom, 0, 2);
    m_zoom = new QSlider(Qt::Horizontal, this);
    m_zoom->setObjectName(QStringLiteral("SpeedBar"));
    // The bar runs from 0 to 1000, or zoom factors 0.0 to 10.0, and applyZoom clamps that.
    m_zoom->setRange(0, 1000);
    m_zoom->setValue(100);
    m_zoom->setSingleStep(10);
    m_zoom->setPageStep(50);
    m_zoom->setToolTip(QStringLiteral("Zoom"));
    m_zoom->setAccessibleName(m_zoom->toolTip());
    m_zoom->setMinimumWidth(90);
    m_zoom->setMaximumWidth(140);
    connect(m_zoom, &QSlider::valueChanged, this, &ImagesPageWidget::applyZoom);
    bar->addWidget(m_zoom, 0, 3);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("g2"));
    m_progress->setRange(0, 100);
    m_progress->setMaximumWidth(120);
    m_progress->hide();
    // The progress bar spans columns 2 and 3 of the second row, under the reset button and the
    // zoom bar.
    bar->addWidget(m_progress, 1, 2, 1, 2);
    // Only column 4, where the hint sits, takes spare width.
    bar->setColumnStretch(4, 1);
    // The hint wraps over the two rows rather than widen the page.
    auto* hint = new QLabel(QStringLiteral("Right Click for Picture Options"), this);
    hint->setEnabled(false);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addWidget(hint, 0, 4, 2, 1);
    return bar;
}

QWidget* ImagesPageWidget::buildControls()
{
    auto* group = new QGroupBox(QStringLiteral("Image Controls"), this);
    auto* column = new QVBoxLayout(group);
    column->addWidget(heading(QStringLiteral("Radar/Satellite"), group));
    m_regions = new QComboBox(group);
    m_regions->setObjectName(QStringLiteral("RegionBox"));
    m_maps = new QComboBox(group);
    m_maps->setObjectName(QStringLiteral("MapBox"));
    for (QComboBox* box : {m_regions, m_maps})
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    column->addWidget(new QLabel(QStringLiteral("Region"), group));
    column->addWidget(m_regions);
    column->addWidget(new QLabel(QStringLiteral("Map"), group));
    column->addWidget(m_maps);
    m_showImage = new QPushButton(QStringLiteral("  Show Image"), group);
    m_showImage->setObjectName(QStringLiteral("ShowImageBtn"));
    column->addWidget(m_showImage);
    column->addSpacing(8);

    column->addWidget(heading(QStringLiteral("My Images"), group));
    auto* userImages = new PickComboBox(group);
    // The pick is reported when the list closes after the user chooses, not on every index change,
    // so changes made by code do not count as picks.
    connect(userImages, &PickComboBox::listClosed, this, &ImagesPageWidget::userImagePicked);
    m_userImages = userImages;
    m_userImages->setObjectName(QStringLiteral("MyImagesBox"));
    m_userImages->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    column->addWidget(m_userImages);
    auto* editRow = new QHBoxLayout;
    m_add = new CompactButton(QStringLiteral("+"), group);
    m_add->setObjectName(QStringLiteral("AddImageBtn"));
    m_add->setToolTip(QStringLiteral("Add an image to My Images"));
    m_delete = new CompactButton(QStringLiteral("-"), group);
    m_delete->setObjectName(QStringLiteral("DeleteImageBtn"));
    m_delete->setToolTip(QStringLiteral("Delete the chosen image from My Images"));
    for (QPushButton* button : {m_add, m_delete}) {
        button->setAccessibleName(button->toolTip());
        editRow->addWidget(button);
    }
    editRow->addWidget(new QLabel(QStringLiteral("Add/Delete your Image"), group), 1);
    column->addLayout(editRow);
    column->addSpacing(8);
    m_link = new QPushButton(QStringLiteral("Link image with forecast"), group);
    m_link->setObjectName(QStringLiteral("LinkImageBtn"));
    column->addWidget(m_link);
    m_stop = new QPushButton(QStringLiteral("Stop Image Download"), group);
    m_stop->setObjectName(QStringLiteral("StopImageBtn"));
    column->addWidget(m_stop);
    column->addStretch();
    // The href is only a marker: the wiring opens the satellite address on linkActivated whatever
    // the link target says.
    m_satellite = new QLabel(QStringLiteral("<a href=\"satellite\">NOAA Satellite Server</a>"), group);
    m_satellite->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    m_satellite->setObjectName(QStringLiteral("SatelliteLink"));
    column->addWidget(m_satellite);
    // The column is held between 200 and 240 pixels so the picture viewer gets the remaining
    // width.
    group->setMinimumWidth(200);
    group->setMaximumWidth(240);
    return group;
}

void ImagesPageWidget::applyZoom()
{
    // The engine supports 25 % to 500 %; the bar's wider range is clamped as a browser would.
    if (QWebEngineView* view = m_viewer->view())
        view->setZoomFactor(qBound(0.25, m_zoom->value() / 100.0, 5.0));
}

void ImagesPageWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // Right clicks on the page outside the web view end here; accepting the event keeps it from
    // reaching the parent widgets.
    Q_EMIT contextMenuRequestedAt(event->globalPos());
    event->accept();
}
