#pragma once

#include <QDialog>

class QLineEdit;

// "Video Login": asks for the video-sharing account used by the browser page's login button.
class TVideoLoginFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TVideoLoginFrm(QWidget* parent = nullptr);

    QString userName() const;
    QString password() const;

private:
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
};
