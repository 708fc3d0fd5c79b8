#pragma once

#include <optional>
#include <QDialog>

class QLineEdit;
class QPushButton;

// "Properties": the current picture's address, and a button that links it to the current city.
class TPropFrm : public QDialog
{
    Q_OBJECT

public:
    TPropFrm(const QString& url, const QString& caption, const QString& city, QWidget* parent = nullptr);

    QLineEdit* urlEdit() const { return m_url; }
    QPushButton* linkButton() const { return m_link; }

    // Runs the window modally; the (edited) address when the link button closed it.
    static std::optional<QString> Ask(const QString& url, const QString& caption, const QString& city,
                                      QWidget* parent);

private:
    QLineEdit* m_url;
    QPushButton* m_link;
};
