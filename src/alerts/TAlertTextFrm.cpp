/*
 * Modal dialog that edits the alert suppression list held by NoAlertsList. Each time it is shown
 * it reloads the saved lines into a plain-text box, and the Close button writes the box back line
 * by line before accepting. Closing it any other way, such as Esc or the title bar, leaves the
 * saved list unchanged.
 */
#include "alerts/TAlertTextFrm.h"

#include "alerts/AlertSuppression.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAlertTextFrm::TAlertTextFrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AlertTextFrm"));
    setWindowTitle(QStringLiteral("Alerts Configuration"));
    setModal(true);
    resize(420, 320);

    auto* warning =
        new QLabel(QStringLiteral(" YOU WILL BE CANCELLING ALERTS WITH YOUR ENTRIES HERE!! "), this);
    warning->setObjectName(QStringLiteral("WarningLabel"));
    warning->setAlignment(Qt::AlignCenter);
    warning->setAutoFillBackground(true);
    warning->setStyleSheet(
        QStringLiteral("QLabel { color: red; background-color: black; font-weight: bold; padding: 3px; }"));

    auto* help1 =
        new QLabel(QStringLiteral("Enter text one line at a time - Each line is treated separately"), this);
    auto* help2 = new QLabel(QStringLiteral("If text is detected Alert will NOT be triggered!"), this);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setAccessibleName(QStringLiteral("Texts that suppress an alert"));
    // No wrapping, so each row on screen is one stored line, matching the one-phrase-per-line
    // rule.
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("CloseBtn"));
    connect(m_close, &QPushButton::clicked, this, &TAlertTextFrm::closeBtnClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(warning);
    layout->addWidget(help1);
    layout->addWidget(help2);
    layout->addWidget(m_memo, 1);
    layout->addWidget(m_close, 0, Qt::AlignRight);
}

void TAlertTextFrm::showEvent(QShowEvent* event)
{
    // The file as it is now; a missing or unreadable list leaves the box empty.
    m_memo->clear();
    // The list is reloaded on every show, so edits dropped by closing without Close do not
    // reappear.
    const QStringList lines = NoAlertsList::Load();
    if (!lines.isEmpty())
        m_memo->setPlainText(lines.join(u'\n'));
    // Centres the dialog on its parent using its current size (420×320 unless resized).
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TAlertTextFrm::closeBtnClick()
{
    const QString text = m_memo->toPlainText();
    // Each line break ends an entry, so "a\nb" saves two entries and a final line break adds an
    // empty one. An empty box saves an empty list rather than one empty entry.
    NoAlertsList::Save(text.isEmpty() ? QStringList() : text.split(u'\n'));
    accept();
}
