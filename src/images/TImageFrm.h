#pragma once

#include "images/UserImageList.h"

#include <optional>
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Add Any Image Url to this Screen": name, address and the "Animated Image" mark of a new
// My Images entry. "&Ok" is enabled exactly while both boxes hold text.
class TImageFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TImageFrm(QWidget* parent = nullptr);

    UserImage entry() const;
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* urlEdit() const { return m_url; }
    QPushButton* okButton() const { return m_ok; }

    // Runs the window modally; the entry when closed with "&Ok".
    static std::optional<UserImage> Ask(QWidget* parent);

private:
    void updateOk();

    QLineEdit* m_name;
    QLineEdit* m_url;
    QCheckBox* m_animate;
    QPushButton* m_ok;
};
