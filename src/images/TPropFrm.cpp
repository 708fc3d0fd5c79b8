/*
 * Builds the "Properties" dialog: an editable field holding the picture's address, a default link
 * button that accepts, and "&Close", which rejects. Ask runs it modally. It returns the trimmed,
 * possibly edited address only when the link button closed it.
 */
#include "images/TPropFrm.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPropFrm::TPropFrm(const QString& url, const QString& caption, const QString& city, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TPropFrm"));
    setWindowTitle(QStringLiteral("Properties: ") + caption);
    auto* layout = new QVBoxLayout(this);
    m_url = new QLineEdit(url, this);
    m_url->setObjectName(QStringLiteral("PropUrlEdit"));
    m_url->setMinimumWidth(420);
    m_url->setStyleSheet(QStringLiteral("color: #0000c0;"));
    layout->addWidget(m_url);
    auto* buttons = new QHBoxLayout;
    m_link = new QPushButton(QStringLiteral("Click to always display with ") + city, this);
    m_link->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addWidget(m_link, 1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_link, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<QString> TPropFrm::Ask(const QString& url, const QString& caption, const QString& city,
                                     QWidget* parent)
{
    TPropFrm window(url, caption, city, parent);
    // Subtracting the dialog's own centre from the parent's centre gives the top-left point that
    // centres the dialog. With no parent, the window system places it.
    if (parent) // centred on the main window
        window.move(parent->geometry().center() - window.rect().center());
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    // The address is trimmed, so spaces added around it while editing are not passed on.
    return window.urlEdit()->text().trimmed();
}
