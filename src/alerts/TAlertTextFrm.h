#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "Alerts Configuration": the editor of the suppression list NoAlerts.txt, one phrase per
// line. Opened modally by the settings dialog; "&Close" saves the lines and closes.
class TAlertTextFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TAlertTextFrm(QWidget* parent = nullptr);

    QPlainTextEdit* memo() const { return m_memo; }
    QPushButton* closeButton() const { return m_close; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void closeBtnClick();

    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_close = nullptr;
};
