#include "tray/TrayIcons.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(TrayIcons, ToolTipLinesAndMarkupInWeatherValues)
{
    EXPECT_EQ(TrayIcons::ToolTipForHost("Springfield\rConditions: Rain"), "Springfield\nConditions: Rain");
    // A value that looks like markup is shown as text, never rendered.
    EXPECT_EQ(TrayIcons::ToolTipForHost("<b>City</b>\rT: 75F"), "<qt>&lt;b&gt;City&lt;/b&gt;<br>T: 75F</qt>");
}

TEST(TrayIcons, UnchangedTextIsNotRedrawn)
{
    TrayIcons icons;
    const int start = icons.redrawCount();
    icons.setTemperatureText("75");
    icons.setTemperatureText("75");
    EXPECT_EQ(icons.redrawCount(), start + 1);
    icons.setStyle(icons.style());
    EXPECT_EQ(icons.redrawCount(), start + 1) << "same look, no redraw";
    TrayIconStyle other = icons.style();
    other.offsetX = 2;
    icons.setStyle(other);
    EXPECT_EQ(icons.redrawCount(), start + 2);
    EXPECT_EQ(icons.temperatureImage().size(), QSize(16, 16));
    EXPECT_EQ(icons.temperatureText(), "75");
    // As drawn: with the panel's colour still unknown, the automatic text carries its outline.
    EXPECT_EQ(icons.temperatureImage(),
              TrayIconRenderer::Render("75", TrayIconRenderer::Resolved(other, icons.panelColor())));
}
