#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The small loading window shown around the first update and around manual updates.
class TLoadingFrm : public QWidget
{
    Q_OBJECT

public:
    explicit TLoadingFrm(QWidget* parent = nullptr);

    void setLabelText(const QString& text);
    QString labelText() const;
    void setProgress(int percent);
    int progress() const;
    // Centres on the screen, shows and paints at once (the caller is about to block).
    void showCentred();

private:
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
};
