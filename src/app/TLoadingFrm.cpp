/*
 * Builds the loading window: a bold caption, enlarged by 15 percent, centred over a progress bar
 * running from 0 to 100. It is a tool window that stays on top and has a title bar without the
 * usual buttons. Callers set the caption and percentage. showCentred places it in the middle of
 * the primary screen's free area.
 */
#include "app/TLoadingFrm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TLoadingFrm::TLoadingFrm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(QStringLiteral("Loading Weather Data"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    m_label = new QLabel(QStringLiteral("Loading Weather Data"), this);
    QFont bold = m_label->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    m_label->setFont(bold);
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    layout->addWidget(m_bar);
    // The design size, grown where the desktop's font needs more so no caption is cut.
    setFixedSize(QSize(320, 96).expandedTo(minimumSizeHint()));
}

void TLoadingFrm::setLabelText(const QString& text)
{
    m_label->setText(text);
}

QString TLoadingFrm::labelText() const
{
    return m_label->text();
}

void TLoadingFrm::setProgress(int percent)
{
    // Values outside 0..100 are clamped, so 150 shows as 100 and -5 as 0.
    m_bar->setValue(qBound(0, percent, 100));
}

int TLoadingFrm::progress() const
{
    return m_bar->value();
}

void TLoadingFrm::showCentred()
{
    // Without a primary screen the window is shown wherever it already is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
}
