// The outlines and focus rings the skins rely on, read from the pictures of real controls in a
// dark and a light stored skin.
#include "skins/SkinStyle.h"
#include "skins/SkinContrast.h"
#include "skins/SkinEngine.h"
#include "skins/SkinFile.h"
#include "skins/StoredSkins.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace {

// Runs the event loop for at least `ms` milliseconds so repaints and focus changes land before a
// control is grabbed; each processEvents call waits at most 10 ms.
void Pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// QColor::rgb() carries alpha in its top byte; the mask keeps only the red, green and blue bytes
// the contrast formula takes.
double Ratio(const QColor& a, const QColor& b)
{
    return SkinContrast::Ratio(a.rgb() & 0xFFFFFFu, b.rgb() & 0xFFFFFFu);
}

// The colours of a control's edge: the top row and the row below it, in the middle.
struct Edge
{
    QColor outer, inner;
};

// Grabs `area` of the control as an image and samples the middle column at rows 0 and 1. For
// example, a 100-pixel-wide area is read at x = 50.
Edge EdgeOf(QWidget* control, const QRect& area)
{
    const QImage picture = control->grab(area).toImage();
    const int x = picture.width() / 2;
    return {picture.pixelColor(x, 0), picture.pixelColor(x, 1)};
}

// The rectangle the installed style gives the check box's indicator, in the box's own coordinates,
// so EdgeOf can grab its top edge.
QRect IndicatorOf(QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
}

// For each of four stored skins, the ring colour must contrast with both Window and Base by at
// least OutlineMinimum. Each box's top row must be the Mid colour while unfocused and, with focus,
// both of its top rows must be the ring colour. The unchecked indicator must also be outlined in
// Mid.
TEST(SkinStyle, OutlinesStandOutAndTheFocusedBoxShowsARing)
{
    SkinEngine engine;
    ASSERT_TRUE(qobject_cast<SkinStyle*>(QApplication::style())) << "the engine installs the style";
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(QStringLiteral("Tulsa, OK"));
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("Dallas,TX"), QStringLiteral("Denver,CO")});
    auto* list = new QListWidget;
    list->addItems({QStringLiteral("Water Vapor-NWS"), QStringLiteral("Infrared-NWS")});
    auto* check = new QCheckBox(QStringLiteral("Show feels-like"));
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo), static_cast<QWidget*>(list),
                       static_cast<QWidget*>(check)})
        layout->addWidget(w);
    window.resize(260, 260);
    window.show();
    QApplication::setActiveWindow(&window); // no window manager hands out the focus under Xvfb

    for (const int number :
         {5 /* Antares, dark */, 17 /* Plex-MX, dark */, 6 /* Neos, pale highlight */, 13 /* Plex */}) {
        SCOPED_TRACE(StoredSkins::Caption(number).toStdString());
        const SkinReading reading = SkinFile::Read(StoredSkins::FilePath(number));
        ASSERT_TRUE(reading.skin);
        QString error;
        ASSERT_TRUE(engine.loadSkin(*reading.skin, &error)) << error.toStdString();
        engine.setSkinning(true);
        // Focus is parked on the check box so that the three boxes start unfocused; the same
        // happens after each box at the end of the loop.
        check->setFocus();
        Pump(100);
        // The palette is read back from the window after loading, so the expected colours are the
        // ones the engine actually applied.
        const QPalette palette = window.palette();
        const QColor windowColour = palette.color(QPalette::Window);
        const QColor outline = palette.color(QPalette::Mid);
        const QColor ring = SkinStyle::FocusRingColour(palette);
        EXPECT_GE(Ratio(ring, windowColour), SkinContrast::OutlineMinimum);
        EXPECT_GE(Ratio(ring, palette.color(QPalette::Base)), SkinContrast::OutlineMinimum);

        struct Control
        {
            const char* name;
            QWidget* widget;
            QRect area;
        };
        const Control boxes[] = {
            {.name = "edit box", .widget = edit, .area = edit->rect()},
            {.name = "combo box", .widget = combo, .area = combo->rect()},
            {.name = "list", .widget = list, .area = list->rect()},
        };
        for (const Control& box : boxes) {
            SCOPED_TRACE(box.name);
            EXPECT_EQ(EdgeOf(box.widget, box.area).outer, outline) << "outlined when not focused";
            box.widget->setFocus(Qt::TabFocusReason);
            Pump(60);
            // Stops here if focus did not move, since the ring comparisons would otherwise be made
            // against an unfocused frame.
            ASSERT_TRUE(box.widget->hasFocus());
            const Edge focused = EdgeOf(box.widget, box.area);
            // Both the first and the second row must be the ring colour, which is what makes the
            // ring two pixels wide.
            EXPECT_EQ(focused.inner, ring) << "a ring two pixels wide";
            EXPECT_EQ(focused.outer, ring);
            check->setFocus();
            Pump(60);
        }
        // The indicator's edge must be Mid and must also stand out against the window colour by
        // the outline minimum.
        const Edge indicator = EdgeOf(check, IndicatorOf(check));
        EXPECT_EQ(indicator.outer, outline) << "the unchecked box has an outline";
        EXPECT_GE(Ratio(indicator.outer, windowColour), SkinContrast::OutlineMinimum);
    }
}

} // namespace
