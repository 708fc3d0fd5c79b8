/*
 * The diagnostic report's window: a non-modal, always-on-top dialog with a read-only fixed-width
 * text area and two buttons. It implements IDiagnosticView, so DiagnosticSession can show it,
 * append progress lines and then replace the text with the full report. CLOSE only hides the
 * dialog, so the same instance and its text survive until the next report replaces them. Copy puts
 * the whole text on the clipboard and confirms with a message box.
 */
#include "diagnostics/Tdebug.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

Tdebug::Tdebug(QWidget* mainWindow)
    : QDialog(mainWindow), m_mainWindow(mainWindow), m_memo(new QPlainTextEdit(this)),
      m_close(new QPushButton(QStringLiteral("CLOSE"), this)),
      m_copy(new QPushButton(QStringLiteral("Copy to Clipboard"), this))
{
    setObjectName(QStringLiteral("Tdebug"));
    setWindowTitle(QStringLiteral("DEBUG - NIMBORA"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Non-modal so the main window stays usable while the report is open.
    setModal(false);

    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setAccessibleName(QStringLiteral("Diagnostic report"));
    m_memo->setReadOnly(true);
    // No wrapping keeps each report line on one screen line; the horizontal scroll bar handles the
    // width.
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Silver with black text, whatever the desktop's colour scheme.
    m_memo->setStyleSheet(QStringLiteral("QPlainTextEdit{background:#c0c0c0;color:black;}"));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_memo->setFont(fixed);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_close);
    buttons->addStretch();
    buttons->addWidget(m_copy);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_memo, 1);
    layout->addLayout(buttons);

    connect(m_close, &QPushButton::clicked, this, &QDialog::hide);
    connect(m_copy, &QPushButton::clicked, this, &Tdebug::CopyToClipboard);
    // Room for the long lines (graphics, forecast address), within the screen's work area.
    const QFontMetrics metrics(fixed);
    // Sized for 100 characters by 30 lines of the fixed font, then capped at nine tenths of the
    // screen's available area, so on a 1280x800 work area it is at most 1152x720. Without a main
    // window the primary screen is used; with no screen at all the wanted size stands uncapped.
    QSize wanted(metrics.horizontalAdvance(QLatin1Char('x')) * 100, metrics.lineSpacing() * 30);
    if (const QScreen* screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(wanted);
}

QString Tdebug::text() const
{
    return m_memo->toPlainText();
}

void Tdebug::CopyToClipboard()
{
    QApplication::clipboard()->setText(text());
    // Shown with exec, so it blocks until OK, and kept on top so it is not hidden behind this
    // on-top dialog.
    QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(),
                    QStringLiteral("Copied to Clipboard.."), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("CopiedBox"));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

void Tdebug::showReportWindow()
{
    // Centres only when the window is not visible, so a window the user moved stays put while
    // open; without a main window it keeps its last position.
    if (!isVisible() && m_mainWindow)
        move(m_mainWindow->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
    activateWindow();
}

void Tdebug::addLine(const QString& line)
{
    m_memo->appendPlainText(line);
}

void Tdebug::setLines(const QStringList& lines)
{
    m_memo->setPlainText(lines.join(u'\n'));
    // Scrolls to the bottom so the newest report, appended below the earlier ones, is in view.
    m_memo->verticalScrollBar()->setValue(m_memo->verticalScrollBar()->maximum());
}
