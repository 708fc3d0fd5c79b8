/*
 * Builds the modal dialog that collects one new My Images entry: a name, an address and the
 * animated mark. Ask runs it and returns the trimmed entry only when it was closed with "&Ok".
 * Both text boxes report every change to updateOk, which keeps "&Ok" in step with their contents.
 */
#include "images/TImageFrm.h"

#include "config/ServiceAddresses.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TImageFrm::TImageFrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TImageFrm"));
    setWindowTitle(QStringLiteral("Add Any Image Url to this Screen"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral(" Enter any Valid Image Url below "), this);
    auto* form = new QFormLayout(group);
    m_name = new QLineEdit(group);
    m_name->setObjectName(QStringLiteral("NameEdit"));
    m_url = new QLineEdit(group);
    m_url->setObjectName(QStringLiteral("UrlEdit"));
    m_url->setMinimumWidth(360);
    m_animate = new QCheckBox(QStringLiteral("Animated Image"), group);
    m_animate->setToolTip(QStringLiteral("If this image is animated, it moves, then check this box"));
    form->addRow(QStringLiteral("City or Name"), m_name);
    form->addRow(QStringLiteral("Url Address"), m_url);
    form->addRow(QString(), m_animate);
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("Copy the Image Url to the Url Address Box above."), this));
    // The sample address is shown disabled but still selectable, so the user can copy it into the
    // Url box but cannot edit it.
    auto* example =
        new QLabel(ServiceAddresses::RadarImages() + QStringLiteral("/ridge/standard/CONUS_loop.gif"), this);
    example->setTextInteractionFlags(Qt::TextSelectableByMouse);
    example->setEnabled(false);
    layout->addWidget(example);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(m_name, &QLineEdit::textChanged, this, &TImageFrm::updateOk);
    connect(m_url, &QLineEdit::textChanged, this, &TImageFrm::updateOk);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both boxes are still empty at this point, so this first call starts the dialog with "&Ok"
    // disabled.
    updateOk();
}

void TImageFrm::updateOk()
{
    // The text is trimmed before the test, so a box holding only spaces counts as empty. For
    // example, a name of "   " keeps "&Ok" disabled.
    m_ok->setEnabled(!m_name->text().trimmed().isEmpty() && !m_url->text().trimmed().isEmpty());
}

UserImage TImageFrm::entry() const
{
    return {m_name->text().trimmed(), m_url->text().trimmed(), m_animate->isChecked()};
}

std::optional<UserImage> TImageFrm::Ask(QWidget* parent)
{
    TImageFrm window(parent);
    // "&Cancel", Esc and the window's close button all end with something other than Accepted, so
    // they return no entry.
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.entry();
}
