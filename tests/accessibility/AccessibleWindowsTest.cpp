// Every window as Qt's accessibility layer hands it to a screen reader: each control a user
// operates has a name, and the settings dialog is worked through with Tab alone, in reading order.
// Faults are named by the control ("Settings > Colors: ComboBox 'ColorBox1' without a name").
#include "alerts/TAlertTextFrm.h"
#include "app/MainWindowWiring.h"
#include "app/TAboutFrm.h"
#include "app/TForm1.h"
#include "browser/TVideoLoginFrm.h"
#include "config/CityList.h"
#include "diagnostics/Tdebug.h"
#include "images/TImageFrm.h"
#include "images/TPropFrm.h"
#include "images/TQVForm.h"
#include "locations/TLocationFrm.h"
#include "locations/TSearchParamsFrm.h"
#include "settings_dialog/TSettingsFrm.h"
#include "tray/ITrayHost.h"
#include "tray/ITrayWeatherSource.h"
#include "tray/TTransFrm.h"
#include "tray/TTrayWForm.h"
#include "tray/TVarForm.h"
#include "weather/NOAAWeather.h"

#include "settings_dialog/DialogTestSupport.h"
#include "support/TestDataFolder.h"
#include "support/Wait.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMetaEnum>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Roles a user operates: a screen reader speaks their names.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

bool takesValue(QAccessible::Role role)
{
    return role == QAccessible::ComboBox || role == QAccessible::SpinBox || role == QAccessible::Slider ||
           role == QAccessible::EditableText;
}

// A label that names it (a buddy), or a name given on purpose.
bool hasLabel(QAccessibleInterface* iface)
{
    if (auto* widget = qobject_cast<QWidget*>(iface->object()); widget && !widget->accessibleName().isEmpty())
        return true;
    if (!iface->relations(QAccessible::Label).isEmpty())
        return true;
    // The line of an editable box is labelled through its box.
    QAccessibleInterface* parent = iface->parent();
    return parent && parent->role() == QAccessible::ComboBox && hasLabel(parent);
}

QString describe(QAccessibleInterface* iface)
{
    const char* role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(iface->role());
    QString text = QString::fromLatin1(role ? role : "?");
    if (QObject* object = iface->object()) {
        text += QStringLiteral(" '%1'").arg(object->objectName().isEmpty()
                                                ? QString::fromLatin1(object->metaObject()->className())
                                                : object->objectName());
        // The nearest label or group beside it says where it is.
        if (QObject* parent = object->parent(); parent && !parent->objectName().isEmpty())
            text += QStringLiteral(" in '%1'").arg(parent->objectName());
    }
    return text;
}

void collectUnnamed(QAccessibleInterface* iface, const QString& where, QStringList& unnamed, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 60 || iface->state().invisible)
        return;
    // Menu entries of closed menus, items of a list: named by their own text, read when shown.
    if (isControl(iface->role()) && iface->text(QAccessible::Name).trimmed().isEmpty())
        unnamed << where + QStringLiteral(": ") + describe(iface) + QStringLiteral(" without a name");
    // A box that holds a value is read by its value; what it is for comes from its label.
    else if (takesValue(iface->role()) && !hasLabel(iface))
        unnamed << where + QStringLiteral(": ") + describe(iface) +
                       QStringLiteral(" read only by its value \"") +
                       iface->text(QAccessible::Name).left(30) + QStringLiteral("\", no label");
    const int count = iface->childCount();
    for (int i = 0; i < count; ++i)
        collectUnnamed(iface->child(i), where, unnamed, depth + 1);
}

QStringList unnamedIn(QWidget* window, const QString& where)
{
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), where, unnamed);
    return unnamed;
}

class NoHost : public ITrayHost
{
};

class RecordSource : public ITrayWeatherSource
{
public:
    RecordSource()
    {
        record.Temperature = QStringLiteral("78");
        record.Conditions = QStringLiteral("Mostly Cloudy");
    }
    const TNOAAWeather& weather() const override { return record; }
    QString lastCityName() const override { return QStringLiteral("Tulsa, OK"); }
    TNOAAWeather record;
};

void showAndSettle(QWidget* window)
{
    window->show();
    WaitUntil([&] { return window->isVisible(); }, 3000);
    Pump(50);
}

TEST(AccessibleWindows, EveryShownControlHasAName)
{
    DialogEnvironment env;
    env.writeCities({QStringLiteral("Tulsa, OK"), QStringLiteral("Denver, CO")}, 0);
    QStringList faults;

    {
        TForm1 form;
        MainWindowWiring wiring(form);
        CityList::LoadCityList();
        showAndSettle(&form);
        // Every page of the main window, as its buttons show them.
        for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || !button->isCheckable() || button->text().isEmpty())
                continue;
            button->click();
            Pump(20);
            faults << unnamedIn(&form, QStringLiteral("Main window, page ") + button->text().remove(u'&'));
        }
    }
    {
        RecordingTargets targets;
        TSettingsFrm dialog{&targets};
        showAndSettle(&dialog);
        auto* tree = dialog.findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr) << "the settings dialog has no page tree";
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            tree->setCurrentItem(*it);
            Pump(20);
            faults << unnamedIn(&dialog, QStringLiteral("Settings > ") + (*it)->text(0));
        }
    }
    RecordSource source;
    NoHost host;
    const std::pair<const char*, std::function<QWidget*()>> windows[] = {
        {"Location search", [] { return new TLocationFrm; }},
        {"Image viewer", [] { return new TImageFrm; }},
        {"Quick viewer", [] { return new TQVForm; }},
        {"Tray popup", [&] { return new TTrayWForm(&source); }},
        {"Desklet", [&] { return new TTransFrm(&host, &source); }},
        {"Variables", [] { return new TVarForm; }},
        {"Alert text", [] { return new TAlertTextFrm; }},
        {"Diagnostics", [] { return new Tdebug(nullptr); }},
    };
    for (const auto& [name, make] : windows) {
        std::unique_ptr<QWidget> window(make());
        showAndSettle(window.get());
        faults << unnamedIn(window.get(), QString::fromLatin1(name));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

QString nameOf(const QWidget* w)
{
    const QString name =
        QAccessible::queryAccessibleInterface(const_cast<QWidget*>(w))->text(QAccessible::Name);
    return QStringLiteral("%1 '%2'").arg(QString::fromLatin1(w->metaObject()->className()),
                                         name.isEmpty() ? w->objectName() : name.trimmed());
}

// Controls a user reaches with Tab: shown, enabled, taking focus from the keyboard.
QList<QWidget*> tabStops(QWidget* window)
{
    QList<QWidget*> stops;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy() && w->window() == window)
            stops << w;
    }
    return stops;
}

// A later stop that sits wholly above an earlier one of the same column went back up the page.
bool goesBackUp(const QWidget* from, const QWidget* to, const QWidget* window)
{
    const QRect a(from->mapTo(window, QPoint(0, 0)), from->size());
    const QRect b(to->mapTo(window, QPoint(0, 0)), to->size());
    const bool sameColumn = a.left() < b.right() && b.left() < a.right();
    return sameColumn && b.bottom() < a.top();
}

TEST(AccessibleWindows, TabReachesEverySettingsControlInReadingOrder)
{
    DialogEnvironment env;
    env.writeCities({QStringLiteral("Tulsa, OK")}, 0);
    RecordingTargets targets;
    TSettingsFrm dialog{&targets};
    showAndSettle(&dialog);
    QApplication::setActiveWindow(&dialog);
    auto* tree = dialog.findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);

    QStringList faults;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString page = QStringLiteral("Settings > ") + (*it)->text(0);
        tree->setCurrentItem(*it);
        tree->setFocus(Qt::OtherFocusReason);
        Pump(20);
        const QList<QWidget*> stops = tabStops(&dialog);
        QList<QWidget*> visited;
        QWidget* focus = QApplication::focusWidget();
        for (int step = 0; focus && step < 3 * stops.size() + 3; ++step) {
            if (visited.contains(focus))
                break;
            visited << focus;
            PressKey(focus, Qt::Key_Tab);
            focus = QApplication::focusWidget();
        }
        for (QWidget* stop : stops) {
            if (!visited.contains(stop))
                faults << page + QStringLiteral(": Tab never reaches ") + nameOf(stop);
        }
        // The page's own controls in reading order; the tree and the dialog's buttons frame them.
        for (int i = 1; i < visited.size(); ++i) {
            if (goesBackUp(visited[i - 1], visited[i], &dialog))
                faults << page + QStringLiteral(": Tab goes back up from ") + nameOf(visited[i - 1]) +
                              QStringLiteral(" to ") + nameOf(visited[i]);
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The variables window opens from the modal settings dialog: keys typed in it reach it (here Esc,
// which closes it) instead of being held back for the dialog.
TEST(AccessibleWindows, VariablesWindowBesideTheModalDialogTakesKeys)
{
    DialogEnvironment env;
    env.writeCities({QStringLiteral("Tulsa, OK")}, 0);
    RecordingTargets targets;
    TSettingsFrm dialog{&targets};
    dialog.show(); // modal to the whole program, as it shows it
    ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }, 3000));
    auto* variables = dialog.findChild<QPushButton*>(QStringLiteral("VariablesButton"));
    ASSERT_NE(variables, nullptr);
    variables->click();
    TVarForm* window = dialog.variablesWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible() && window->isActiveWindow(); }, 3000))
        << "the variables window did not come up active: the modal settings dialog blocks it";
    // Through the window system's path, where a window blocked by a modal dialog loses its keys.
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return !window->isVisible(); }, 3000))
        << "Esc in the variables window did not reach it: the modal settings dialog blocks it";
    dialog.hide();
}

// Esc, typed where the window has put its focus, closes every secondary window.
TEST(AccessibleWindows, EscClosesEverySecondaryWindow)
{
    DialogEnvironment env;
    env.writeCities({QStringLiteral("Tulsa, OK")}, 0);
    RecordingTargets targets;
    const std::pair<const char*, std::function<QWidget*()>> windows[] = {
        {"Settings", [&] { return new TSettingsFrm(&targets); }},
        {"Location search", [] { return new TLocationFrm; }},
        {"Search examples", [] { return new TSearchParamsFrm; }},
        {"Image viewer", [] { return new TImageFrm; }},
        {"Quick viewer", [] { return new TQVForm; }},
        {"Picture properties",
         [] {
             return new TPropFrm(QStringLiteral("http://127.0.0.1/radar.gif"), QStringLiteral("Radar"),
                                 QStringLiteral("Tulsa, OK"));
         }},
        {"Variables", [] { return new TVarForm; }},
        {"Alert text", [] { return new TAlertTextFrm; }},
        {"Diagnostics", [] { return new Tdebug(nullptr); }},
        {"About", [] { return new TAboutFrm; }},
        {"Video login", [] { return new TVideoLoginFrm; }},
    };
    QStringList stayed;
    for (const auto& [name, make] : windows) {
        std::unique_ptr<QWidget> window(make());
        showAndSettle(window.get());
        window->activateWindow();
        WaitUntil([&] { return window->isActiveWindow(); }, 2000);
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        if (!WaitUntil([&] { return !window->isVisible(); }, 2000))
            stayed << QString::fromLatin1(name);
    }
    EXPECT_TRUE(stayed.isEmpty()) << "Esc left open: " << stayed.join(QStringLiteral(", ")).toStdString();
}

// Captions cut by their control: a button or an unwrapped label narrower or lower than its text.
QStringList clippedIn(QWidget* window, const QString& where)
{
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        const auto* label = qobject_cast<QLabel*>(w);
        const auto* button = qobject_cast<QAbstractButton*>(w);
        const bool textLabel =
            label && !label->wordWrap() && !label->text().isEmpty() && label->pixmap().isNull();
        const bool textButton = button && !button->text().isEmpty();
        if (!textLabel && !textButton)
            continue;
        // Labels that elide on purpose say so with a tooltip of their whole text.
        if (label && !label->toolTip().isEmpty())
            continue;
        const QSize need = w->minimumSizeHint();
        if (w->width() < need.width() || w->height() < need.height())
            faults << QStringLiteral("%1: %2 is %3x%4 for a caption of %5x%6")
                          .arg(where, nameOf(w))
                          .arg(w->width())
                          .arg(w->height())
                          .arg(need.width())
                          .arg(need.height());
    }
    return faults;
}

// The desktop's font twice the size: every caption stays whole.
TEST(AccessibleWindows, LargerDesktopFontCutsNoCaption)
{
    DialogEnvironment env;
    env.writeCities({QStringLiteral("Tulsa, OK")}, 0);
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 2);
    QApplication::setFont(large);

    QStringList faults;
    {
        RecordingTargets targets;
        TSettingsFrm dialog{&targets};
        showAndSettle(&dialog);
        auto* tree = dialog.findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            tree->setCurrentItem(*it);
            Pump(20);
            faults << clippedIn(&dialog, QStringLiteral("Settings > ") + (*it)->text(0));
        }
    }
    const std::pair<const char*, std::function<QWidget*()>> windows[] = {
        {"Location search", [] { return new TLocationFrm; }},
        {"Alert text", [] { return new TAlertTextFrm; }},
        {"Diagnostics", [] { return new Tdebug(nullptr); }},
        {"Variables", [] { return new TVarForm; }},
    };
    for (const auto& [name, make] : windows) {
        std::unique_ptr<QWidget> window(make());
        showAndSettle(window.get());
        faults << clippedIn(window.get(), QString::fromLatin1(name));
    }
    QApplication::setFont(normal);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

} // namespace
