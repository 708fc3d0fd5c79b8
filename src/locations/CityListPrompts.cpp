/*
 * Shows the city list's messages and the location search as windows centred on the stored parent;
 * the search window is made on first need and kept for every later search until this object is
 * deleted.
 */
#include "locations/CityListPrompts.h"

#include "base/PlainMessageBox.h"
#include "locations/TLocationFrm.h"

#include <QApplication>
#include <QMessageBox>

CityListPrompts::CityListPrompts(QWidget* parent, std::function<void()> closeLoadingWindow)
    : m_parent(parent), m_closeLoadingWindow(std::move(closeLoadingWindow))
{
}

CityListPrompts::~CityListPrompts()
{
    // m_locationWindow is a QPointer, so a window already destroyed with its parent leaves null
    // here.
    delete m_locationWindow;
}

void CityListPrompts::closeLoadingWindow()
{
    if (m_closeLoadingWindow)
        m_closeLoadingWindow();
}

void CityListPrompts::showInformation(const QString& text)
{
    PlainMessageBox::Show(m_parent, QMessageBox::Information, QApplication::applicationDisplayName(), text);
}

bool CityListPrompts::askYesNo(const QString& text)
{
    return PlainMessageBox::Ask(m_parent, QMessageBox::Information, QApplication::applicationDisplayName(),
                                text);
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
