#include "app/ImagesPageWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

ImagesPageWidget::ImagesPageWidget(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    auto* left = new QVBoxLayout;
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("ImageLabel"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    left->addWidget(m_caption);

    m_area = new QLabel(QStringLiteral("No weather image has been chosen yet."), this);
    m_area->setObjectName(QStringLiteral("ImageArea"));
    static_cast<QLabel*>(m_area)->setAlignment(Qt::AlignCenter);
    m_area->setAutoFillBackground(true);
    m_area->setBackgroundRole(QPalette::Base);
    m_area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    left->addWidget(m_area, 1);

    auto* bar = new QHBoxLayout;
    m_autoRefresh = new QCheckBox(QStringLiteral("Auto Refresh"), this);
    m_stretch = new QCheckBox(QStringLiteral("Stretch"), this);
    m_proportional = new QCheckBox(QStringLiteral("Proportional Sizing"), this);
    m_scrollbars = new QCheckBox(QStringLiteral("Scrollbars"), this);
    for (QCheckBox* box : {m_autoRefresh, m_stretch, m_proportional, m_scrollbars})
        bar->addWidget(box);
    m_zoom = new QSlider(Qt::Horizontal, this);
    m_zoom->setRange(10, 400);
    m_zoom->setValue(100);
    m_zoom->setToolTip(QStringLiteral("Zoom"));
    m_zoom->setMaximumWidth(120);
    bar->addWidget(m_zoom);
    auto* reset = new QToolButton(this);
    reset->setText(QStringLiteral("100%"));
    reset->setToolTip(QStringLiteral("Reset zoom"));
    connect(reset, &QToolButton::clicked, m_zoom, [this] { m_zoom->setValue(100); });
    bar->addWidget(reset);
    bar->addStretch();
    auto* hint = new QLabel(QStringLiteral("Right Click for Picture Options"), this);
    hint->setEnabled(false);
    bar->addWidget(hint);
    left->addLayout(bar);
    outer->addLayout(left, 1);

    auto* group = new QGroupBox(QStringLiteral("Image Controls"), this);
    auto* form = new QVBoxLayout(group);
    m_regions = new QComboBox(group);
    m_maps = new QComboBox(group);
    m_userImages = new QComboBox(group);
    form->addWidget(new QLabel(QStringLiteral("Region:"), group));
    form->addWidget(m_regions);
    form->addWidget(new QLabel(QStringLiteral("Map:"), group));
    form->addWidget(m_maps);
    form->addWidget(new QLabel(QStringLiteral("My Images:"), group));
    form->addWidget(m_userImages);
    form->addStretch();
    group->setFixedWidth(190);
    outer->addWidget(group);
}

void ImagesPageWidget::contextMenuEvent(QContextMenuEvent* event)
{
    Q_EMIT contextMenuRequestedAt(event->globalPos());
    event->accept();
}
