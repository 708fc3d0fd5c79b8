// Every entry of the main window's menus, the tray menu and the picture menu opens with a key of
// its own: Alt plus the menu bar's letter, then the entry's letter.
#include "app/ImagePageWiring.h"
#include "app/MainWindowWiring.h"
#include "app/TForm1.h"
#include "base/Mnemonics.h"
#include "config/CityList.h"
#include "config/Options.h"
#include "images/TQVForm.h"

#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>

namespace {

// "File > Add City: no mnemonic", "Picture menu: R for both Refresh Now and Properties".
void CheckEntries(const QString& where, const QList<QAction*>& actions, QStringList& faults)
{
    QHash<QChar, QString> used;
    for (QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString plain = Mnemonics::Plain(action->text());
        const QChar key = Mnemonics::Of(action->text());
        if (key.isNull())
            faults << QStringLiteral("%1 > %2: no mnemonic").arg(where, plain);
        else if (used.contains(key))
            faults << QStringLiteral("%1: %2 for both %3 and %4").arg(where, QString(key), used[key], plain);
        else
            used.insert(key, plain);
        if (QMenu* sub = action->menu())
            CheckEntries(where + QStringLiteral(" > ") + plain, sub->actions(), faults);
    }
}

TEST(MenuMnemonics, EveryMenuEntryHasAMnemonicOfItsOwn)
{
    TestDataFolder data;
    data.writeFile(QStringLiteral("settings.ini"), "[Sounds]\r\nPlay=0\r\n[Alerts]\r\nAlertMail=0\r\n");
    // Cities whose names begin alike, one with an ampersand.
    data.writeFile(
        QStringLiteral("weatherdata.ini"),
        "[Forecasts]\r\nTotal=3\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\nCity=Tulsa, OK\r\nSite=TSA\r\n"
        "[Forecast1]\r\nCity=Tucson, AZ\r\nSite=TWC\r\n[Forecast2]\r\nCity=T & C Ranch, TX\r\n"
        "Site=EWX\r\n");
    TForm1 form;
    MainWindowWiring wiring(form);
    CityList::LoadCityList();
    ASSERT_GE(form.trayMenuEntries().selectCity->actions().size(), 3);

    QStringList faults;
    CheckEntries(QStringLiteral("Menu bar"), form.menuBar()->actions(), faults);
    CheckEntries(QStringLiteral("Tray menu"), form.trayMenu()->actions(), faults);
    CheckEntries(QStringLiteral("Picture menu"), form.imageMenu().menu->actions(), faults);
    // The quick viewer's menu, with My Images entries named alike, one with an ampersand.
    TQVForm& viewer = wiring.images().quickViewer();
    viewer.setUserImages(
        {QStringLiteral("Tulsa Radar"), QStringLiteral("Tulsa & Area"), QStringLiteral("Tropics")}, 0);
    CheckEntries(QStringLiteral("Quick viewer menu"), viewer.menu()->actions(), faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    QStringList cities;
    for (const QAction* city : form.trayMenuEntries().selectCity->actions())
        cities << Mnemonics::Plain(city->text());
    EXPECT_TRUE(cities.contains(QStringLiteral("T & C Ranch, TX"))) << "the ampersand is shown";
}

// Alt plus a letter is the menu bar's, an Alt shortcut's or a control's of the page shown: a key
// taken twice opens one and leaves the other unreachable from the keyboard.
TEST(MenuMnemonics, ControlsOfEveryPageLeaveTheMenuBarsAltKeysFree)
{
    TestDataFolder data;
    data.writeFile(QStringLiteral("settings.ini"), "[Sounds]\r\nPlay=0\r\n[Alerts]\r\nAlertMail=0\r\n");
    TForm1 form;
    MainWindowWiring wiring(form);

    QHash<QChar, QString> window;
    for (QAction* menu : form.menuBar()->actions())
        window.insert(Mnemonics::Of(menu->text()), QStringLiteral("menu ") + Mnemonics::Plain(menu->text()));
    for (QAction* action : form.findChildren<QAction*>()) {
        const QKeySequence key = action->shortcut();
        if (!key.isEmpty() && key[0].keyboardModifiers() == Qt::AltModifier && key[0].key() < 0x80)
            window.insert(QChar(key[0].key()).toLower(),
                          Mnemonics::Plain(action->text()) + QStringLiteral(" (Alt)"));
    }
    // Labels outside the pages that take the keyboard to their box.
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (label->buddy() && !form.pageControl()->isAncestorOf(label))
            window.insert(Mnemonics::Of(label->text()), Mnemonics::Plain(label->text()));
    }
    window.remove(QChar());

    QStringList faults;
    QStackedWidget* pages = form.pageControl();
    for (int i = 0; i < pages->count(); ++i) {
        QHash<QChar, QString> page = window;
        for (QAbstractButton* button : pages->widget(i)->findChildren<QAbstractButton*>()) {
            const QChar key = Mnemonics::Of(button->text());
            if (key.isNull())
                continue;
            const QString name = Mnemonics::Plain(button->text());
            if (page.contains(key))
                faults << QStringLiteral("page %1: Alt+%2 for both %3 and %4")
                              .arg(i)
                              .arg(key)
                              .arg(page[key], name);
            page.insert(key, name);
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

} // namespace
