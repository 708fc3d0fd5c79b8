// Names and texts from outside (a city name of the search page, stored in weatherdata.ini) are
// shown in the main window as they are written: as markup, an <img> in a city name loaded a
// local picture into the status bar and its <b> reworded the "Delete ...?" question.
#include "app/MainWindowWiring.h"
#include "app/TForm1.h"
#include "config/CityList.h"
#include "tray/TrayController.h"
#include "tray/TrayPresence.h"

#include "GuiWait.h"
#include "support/TestDataFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace {

// A label that read its text as markup shows the 400 pixels high picture; one line of text is
// far lower.
bool showsOneLine(const QLabel* label)
{
    return label && label->sizeHint().height() < 100;
}

struct SeenBox
{
    bool shown = false;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    bool oneLine = false;
};

// Answers the next modal box with `button` and notes what it showed. The returned timer looks
// for the box until it is destroyed.
std::unique_ptr<QTimer> answerNextBox(QMessageBox::StandardButton button, SeenBox& seen)
{
    auto poll = std::make_unique<QTimer>();
    poll->setInterval(50);
    QObject::connect(poll.get(), &QTimer::timeout, [timer = poll.get(), button, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        if (const QString out = qEnvironmentVariable("NIMBORA_SCREENSHOT_DIR"); !out.isEmpty())
            box->grab().save(out + QStringLiteral("/delete-question.png"));
        seen = {.shown = true,
                .text = box->text(),
                .format = box->textFormat(),
                .oneLine = showsOneLine(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))};
        box->done(button);
    });
    poll->start();
    return poll;
}

class DataShownAsTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QImage picture(40, 400, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString picturePath = data.path() + QStringLiteral("picture.png");
        ASSERT_TRUE(picture.save(picturePath));
        cityName = QStringLiteral("<img src=\"file://%1\">Evil<b>x</b>").arg(picturePath);
        data.writeFile(QStringLiteral("settings.ini"), "[Sounds]\r\nPlay=0\r\n");
        data.writeFile(
            QStringLiteral("weatherdata.ini"),
            (QStringLiteral("[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\nCity=") +
             cityName + QStringLiteral("\r\nCityCode=http://127.0.0.1:9/MapClick.php?lat=1&lon=2\r\n"))
                .toUtf8());
        form = std::make_unique<TForm1>();
        wiring = std::make_unique<MainWindowWiring>(*form);
        CityList::LoadCityList();
        form->show();
        ASSERT_EQ(form->cityBox()->currentText(), cityName);
    }
    void TearDown() override
    {
        wiring.reset();
        form.reset();
    }

    TestDataFolder data;
    QString cityName;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<MainWindowWiring> wiring;
};

TEST_F(DataShownAsTextTest, StatusBarAndCaptionShowTheNameAsWritten)
{
    const struct
    {
        const char* name;
        std::function<void()> show;
        std::function<QLabel*()> label;
    } cases[] = {
        {.name = "title panel, filled by the tray tick",
         .show = [&] { wiring->tray().controller().refreshMainWindow(); },
         .label = [&] { return form->titlePanel(); }},
        {.name = "status line",
         .show = [&] { form->setStatusText(cityName); },
         .label = [&] { return form->statusPanel(); }},
        {.name = "image caption",
         .show = [&] { form->setMapCaption(cityName); },
         .label = [&] { return form->findChild<QLabel*>(QStringLiteral("ImageLabel")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        Pump(20);
        QLabel* label = c.label();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), cityName);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_TRUE(showsOneLine(label)) << "height " << label->sizeHint().height();
    }
    if (const QString out = qEnvironmentVariable("NIMBORA_SCREENSHOT_DIR"); !out.isEmpty())
        form->grab().save(out + QStringLiteral("/names-as-text.png"));
    // The status line's tooltip shows the same text, escaped for the tooltip's rich text.
    EXPECT_TRUE(form->statusPanel()->toolTip().contains(QStringLiteral("&lt;img src=")))
        << form->statusPanel()->toolTip().toStdString();
}

TEST_F(DataShownAsTextTest, DeleteQuestionNamesTheCityAsWritten)
{
    SeenBox seen;
    const auto answer = answerNextBox(QMessageBox::No, seen);
    form->mainMenu().deleteCity->trigger();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, QStringLiteral("Delete ") + cityName + u'?');
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_TRUE(seen.oneLine) << "the question showed the picture";
    EXPECT_TRUE(data.readFile(QStringLiteral("weatherdata.ini")).contains("Evil<b>x</b>"))
        << "No keeps the city";
}

} // namespace
