#pragma once

#include <QFrame>
#include <QSystemTrayIcon>

class QLabel;

// The tray balloon the program draws itself where no notification service runs: an icon, a bold
// title and the text in the tool-tip colours, shown without taking the focus at the place
// BalloonGeometry chooses next to the tray. A click on it hides it and is reported.
class TrayBalloon : public QFrame
{
    Q_OBJECT

public:
    TrayBalloon();

    // Shows the balloon beside `anchor` (BalloonGeometry::Anchor) on `screen`. Line breaks of the
    // text (CR, LF or both) become lines; blanks at its end go.
    void showNear(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon,
                  const QRect& anchor, const QRect& screen);

    // Moves the balloon shown beside another anchor (the icon's place arrived later).
    void placeNear(const QRect& anchor, const QRect& screen);

    QString titleText() const;
    QString bodyText() const;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_text;
};
