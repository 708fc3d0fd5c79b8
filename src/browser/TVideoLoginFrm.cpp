/*
 * A dialog that asks for a user name and password, which userName() and password() return as
 * typed, without trimming. OK accepts the dialog and Cancel rejects it.
 */
#include "browser/TVideoLoginFrm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TVideoLoginFrm::TVideoLoginFrm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Video Login"));
    // Removes the context-help button from the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Automatic Video Account Login"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    // The heading is bold and a fifth larger than the default font, so 10 points becomes 12.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(QStringLiteral("Already a Member? Log in here."), this));

    auto* form = new QFormLayout;
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("UserNameEdit"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("PasswordEdit"));
    // Password mode shows mask characters instead of the typed text.
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("User Name:"), m_user);
    form->addRow(QStringLiteral("Password:"), m_password);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TVideoLoginFrm::userName() const
{
    return m_user->text();
}

QString TVideoLoginFrm::password() const
{
    return m_password->text();
}
