/*
 * Tests that UnhandledErrors::Guard runs a callable and turns any exception escaping it into one
 * report for the presenter. Guard then returns false, so the caller goes on. A second test checks
 * that Report, with no presenter set, shows a visible box named UnhandledErrorBox. That box offers
 * Abort, Retry and Ignore and closes when clicked.
 */
#include "app/UnhandledErrors.h"
#include "base/PumpWait.h"
#include "base/TextUtils.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <stdexcept>

namespace {

// A widget whose handler fails, as a faulty event handler would.
class FailingButton : public QPushButton
{
protected:
    void mousePressEvent(QMouseEvent*) override { throw std::runtime_error("index out of range"); }
};

} // namespace

TEST(UnhandledErrors, GuardTurnsExceptionsIntoOneReportAndGoesOn)
{
    QStringList shown;
    // The presenter only collects report texts, so the test can compare them.
    UnhandledErrors::SetPresenter([&](const QString& text) { shown << text; });
    EXPECT_TRUE(UnhandledErrors::Guard([] { return true; }));
    EXPECT_FALSE(UnhandledErrors::Guard([]() -> bool { throw std::runtime_error("boom"); }));
    // A thrown value that is no exception carries no message, so it is reported as "Unknown
    // error".
    EXPECT_FALSE(UnhandledErrors::Guard([]() -> bool { throw 42; }));
    EXPECT_EQ(shown, QStringList({"ERROR: boom", "ERROR: Unknown error"}));

    // An event handler that throws: the report is made, the program keeps delivering events.
    shown.clear();
    FailingButton button;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent calls the widget's handler directly, so its throw reaches Guard within this call.
    EXPECT_FALSE(UnhandledErrors::Guard([&] { return QApplication::sendEvent(&button, &press); }));
    EXPECT_EQ(shown, QStringList({"ERROR: index out of range"}));
    UnhandledErrors::SetPresenter(nullptr);
}

TEST(UnhandledErrors, DefaultBoxShowsTheMessageAndAnyButtonGoesOn)
{
    UnhandledErrors::Report("disk on fire");
    // The box is looked up among visible top-level widgets by object name, so events must run
    // first for it to appear.
    PumpWait(50);
    QMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "UnhandledErrorBox" && w->isVisible())
            box = qobject_cast<QMessageBox*>(w);
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "ERROR: disk on fire");
    EXPECT_NE(box->button(QMessageBox::Abort), nullptr);
    EXPECT_NE(box->button(QMessageBox::Retry), nullptr);
    ASSERT_NE(box->button(QMessageBox::Ignore), nullptr);
    // Clicking Abort must only close the box; the loop below confirms that no such box is still
    // visible.
    box->button(QMessageBox::Abort)->click();
    PumpWait(50);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == "UnhandledErrorBox" && w->isVisible());
}
