#pragma once

#include "diagnostics/IDiagnosticView.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "DEBUG - NIMBORA": the diagnostic report's window. Made once with the main window and shown on
// demand, on top and centred on the main window; a read-only text area on silver, "CLOSE"
// (hides it) and "Copy to Clipboard".
class Tdebug : public QDialog, public IDiagnosticView
{
    Q_OBJECT

public:
    explicit Tdebug(QWidget* mainWindow);

    QString text() const;
    QPushButton* closeButton() const { return m_close; }
    QPushButton* copyButton() const { return m_copy; }

    // Puts the whole text on the clipboard and says so in a box.
    void CopyToClipboard();

    // IDiagnosticView
    void showReportWindow() override;
    void addLine(const QString& line) override;
    void setLines(const QStringList& lines) override;

private:
    QWidget* m_mainWindow;
    QPlainTextEdit* m_memo;
    QPushButton* m_close;
    QPushButton* m_copy;
};
