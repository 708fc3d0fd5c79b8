// The test send's box shows the mail server's reply as the server wrote it: read as markup, a
// reply could load a local picture into the box or reword it.
#include "alerts/MailOutcomeBox.h"
#include "alerts/EmailAlert.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

// A 40 by 400 picture is saved as a file, and the server reply points an img tag at it. If the box
// rendered the reply as markup, its label would grow past the 100-pixel bound checked at the end.
TEST(MailOutcomeBox, ServerReplyShowsAsWritten)
{
    TestDataFolder data;
    QImage picture(40, 400, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString picturePath = data.path() + QStringLiteral("picture.png");
    ASSERT_TRUE(picture.save(picturePath));
    MailOutcome outcome;
    outcome.boxIsError = true;
    outcome.boxTitle = QStringLiteral("Message Failed!");
    outcome.boxText =
        QStringLiteral("Failed sending data to the peer (554 <img src=\"file://%1\"><b>Relay</b> denied)")
            .arg(picturePath);

    QString text;
    Qt::TextFormat format = Qt::AutoText;
    int height = 0;
    QTimer poll;
    poll.setInterval(50);
    // The box is modal, so ShowMailOutcomeBox returns only after the box closes. The timer fires
    // every 50 ms inside the box's event loop, reads the text and format, and closes the box with
    // Ok.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        text = box->text();
        format = box->textFormat();
        // If no label with this object name is found, height stays 0 and the EXPECT_GT check
        // fails.
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            height = label->sizeHint().height();
        box->done(QMessageBox::Ok);
    });
    poll.start();
    ShowMailOutcomeBox(nullptr, outcome);

    EXPECT_EQ(text, outcome.boxText);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_GT(height, 0);
    EXPECT_LT(height, 100) << "the box showed the picture";
}
