#include "locations/CityListPrompts.h"

#include "locations/TLocationFrm.h"

#include <QApplication>
#include <QMessageBox>

CityListPrompts::CityListPrompts(QWidget* parent, std::function<void()> closeLoadingWindow)
    : m_parent(parent), m_closeLoadingWindow(std::move(closeLoadingWindow))
{
}

CityListPrompts::~CityListPrompts()
{
    delete m_locationWindow;
}

void CityListPrompts::closeLoadingWindow()
{
    if (m_closeLoadingWindow)
        m_closeLoadingWindow();
}

void CityListPrompts::showInformation(const QString& text)
{
    QMessageBox::information(m_parent, QApplication::applicationDisplayName(), text);
}

bool CityListPrompts::askYesNo(const QString& text)
{
    QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    return box.exec() == QMessageBox::Yes;
}

bool CityListPrompts::runLocationSearch()
{
    return locationWindow()->exec() == QDialog::Accepted;
}

TLocationFrm* CityListPrompts::locationWindow()
{
    if (!m_locationWindow)
        m_locationWindow = new TLocationFrm(m_parent);
    return m_locationWindow;
}
