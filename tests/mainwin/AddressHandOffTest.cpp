// The View and Help menu entries that hand a file or an address to the desktop: the installed
// readme and history reach the opener, and a hand-off that cannot be made says so.
#include "app/MainMenu.h"
#include "app/TForm1.h"

#include "GuiWait.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace {

// A PATH of one folder: with `withOpener` it holds a stand-in xdg-open that writes its
// arguments to opened.txt; without, nothing on PATH can open anything.
class OpenerPath
{
public:
    explicit OpenerPath(bool withOpener) : m_old(qgetenv("PATH"))
    {
        if (withOpener) {
            QFile script(m_bin.filePath(QStringLiteral("xdg-open")));
            script.open(QIODevice::WriteOnly);
            script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > %1.part\n/bin/mv %1.part %1\n")
                             .arg(record())
                             .toUtf8());
            script.close();
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", m_bin.path().toLocal8Bit());
    }
    ~OpenerPath() { qputenv("PATH", m_old); }
    QString record() const { return m_bin.filePath(QStringLiteral("opened.txt")); }

private:
    QTemporaryDir m_bin;
    QByteArray m_old;
};

// The texts of the message boxes that open while `action` runs (each answered with OK).
QStringList BoxesShownBy(QAction* action)
{
    QStringList texts;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts << box->text();
            box->accept();
        }
    });
    answer.start(30);
    action->trigger();
    Pump(100);
    return texts;
}

class AddressHandOffTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data.writeFile(
            QStringLiteral("settings.ini"),
            "[Services]\r\nWebSite=http://127.0.0.1:9\r\nDonationPage=http://127.0.0.1:9/give\r\n");
        window = std::make_unique<TForm1>();
    }
    TestDataFolder data;
    std::unique_ptr<TForm1> window;
};

TEST_F(AddressHandOffTest, ReadmeAndHistoryAreInstalledAndOpened)
{
    struct Case
    {
        const char* label;
        QAction* MainMenu::*action;
        const char* file;
        const char* firstLine;
    };
    const Case cases[] = {
        {.label = "Readme", .action = &MainMenu::readme, .file = "readme.txt", .firstLine = "Nimbora"},
        {.label = "History", .action = &MainMenu::history, .file = "history.txt", .firstLine = "Nimbora"},
    };
    OpenerPath path(true); // one opener: the desktop services keep the first one they find
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(path.record());
        EXPECT_EQ(BoxesShownBy(window->mainMenu().*c.action), QStringList());
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(path.record()); }, 5000)) << "nothing was opened";
        QFile record(path.record());
        ASSERT_TRUE(record.open(QIODevice::ReadOnly));
        const QString opened = QString::fromUtf8(record.readAll()).trimmed();
        EXPECT_TRUE(opened.endsWith(QStringLiteral("docs/") + QLatin1String(c.file))) << opened.toStdString();
        QFile doc(QUrl(opened).isLocalFile() ? QUrl(opened).toLocalFile() : opened);
        ASSERT_TRUE(doc.open(QIODevice::ReadOnly)) << opened.toStdString();
        EXPECT_TRUE(doc.readLine().startsWith(c.firstLine));
    }
}

TEST_F(AddressHandOffTest, AFailedHandOffIsToldNotSwallowed)
{
    struct Case
    {
        const char* label;
        QAction* MainMenu::*action;
        QString box;
    };
    const Case cases[] = {
        {.label = "Visit web site",
         .action = &MainMenu::visitCorvane,
         .box = "Cannot locate URL: http://127.0.0.1:9/"},
        {.label = "Donation",
         .action = &MainMenu::donation,
         .box = "Cannot locate URL: http://127.0.0.1:9/give"},
    };
    OpenerPath nothing(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(BoxesShownBy(window->mainMenu().*c.action), QStringList{c.box});
    }
    const QStringList readme = BoxesShownBy(window->mainMenu().readme);
    ASSERT_EQ(readme.size(), 1);
    EXPECT_TRUE(readme[0].startsWith("Cannot locate URL: ") && readme[0].endsWith("readme.txt"))
        << readme[0].toStdString();
}

} // namespace
