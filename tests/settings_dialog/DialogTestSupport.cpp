/*
 * Sets up and tears down a sandbox for the settings-dialog tests and gives them tools to type keys
 * and answer message boxes. The environment points the XDG config folder at a temporary directory,
 * installs the in-memory secret store and prompt answerer, and writes two weather packs and three
 * cities into the test data folder. The destructor undoes these steps. BoxAnswer polls the
 * top-level widgets for a visible message box, and TypeText and PressKey send synthetic key press
 * and release pairs.
 */
#include "settings_dialog/DialogTestSupport.h"

#include "config/CityList.h"
#include "config/CityListModel.h"
#include "config/IniFile.h"
#include "config/Options.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

DialogEnvironment::DialogEnvironment()
{
    // Saved so the destructor can put the caller's value back.
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    // From here on, anything read or written under the XDG config folder lands in the temporary
    // directory, which is removed with `config`.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    SecretSetting::SetStore(&secrets);
    // Options and city list hooks are reset before new hooks are installed, so nothing set up by
    // an earlier test carries over.
    ResetOptions();
    CityList::ResetHooks();
    CityList::SetPrompts(&prompts);
    // The destructor's ResetHooks ends this connection.
    QObject::connect(&CityListModel::Instance(), &CityListModel::currentCityChosen, [this] { ++updates; });
    // Two weather packs, "noaa" and "storm", each with one image; the tests choose between them
    // through General/WeatherPack.
    data.writeFile(QStringLiteral("Html/images/conditions/noaa/1.png"), "x");
    data.writeFile(QStringLiteral("Html/images/conditions/storm/1.jpg"), "x");
    // Every test starts with three cities and Tulsa current at index 0.
    writeCities({QStringLiteral("Tulsa, OK"), QStringLiteral("Dallas, TX"), QStringLiteral("Fresno, CA")}, 0);
}

DialogEnvironment::~DialogEnvironment()
{
    // Runs first so the lambda connection capturing `this` ends before any member is destroyed;
    // the store is then cleared because `secrets` dies after this body.
    CityList::ResetHooks();
    SecretSetting::SetStore(nullptr);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    ResetOptions();
}

void DialogEnvironment::writeCities(const QStringList& names, int lastIdx)
{
    IniFile ini(CityList::FileName());
    // All old sections are erased, so the file holds only the list passed in; an empty `names`
    // leaves Total at 0 and no Forecast sections.
    for (const QString& section : ini.sections())
        ini.eraseSection(section);
    ini.writeInteger(QStringLiteral("Forecasts"), QStringLiteral("Total"), static_cast<int>(names.size()));
    ini.writeInteger(QStringLiteral("Forecasts"), QStringLiteral("LastIdx"), lastIdx);
    ini.writeInteger(QStringLiteral("Forecasts"), QStringLiteral("CIdx"), 0);
    for (int i = 0; i < names.size(); ++i) {
        const QString section = QStringLiteral("Forecast%1").arg(i);
        ini.writeString(section, QStringLiteral("City"), names.at(i));
        // The CityCode query ends with the record's index, so records stay distinct even when two
        // names repeat.
        ini.writeString(section, QStringLiteral("CityCode"),
                        QStringLiteral("http://127.0.0.1:9/MapClick.php?lat=36.1&lon=-95.9&n=%1").arg(i));
        ini.writeString(section, QStringLiteral("Site"), QStringLiteral("TSA"));
        ini.writeString(section, QStringLiteral("SunCity"), names.at(i));
    }
    // The file must be written before LoadCityList, or the reload would read the old records.
    ini.updateFile();
    CityList::LoadCityList();
}

int DialogEnvironment::lastIdx() const
{
    // Gives -1 when the key is absent.
    return IniFile(CityList::FileName())
        .readInteger(QStringLiteral("Forecasts"), QStringLiteral("LastIdx"), -1);
}

// The timer has no parent; BoxAnswer owns it, and deleting it in the destructor ends the polling.
BoxAnswer::BoxAnswer(QMessageBox::StandardButton button) : m_timer(new QTimer)
{
    // Polling lets the box be answered while the test is blocked in the call that opened it,
    // provided that call runs an event loop.
    m_timer->setInterval(20);
    QObject::connect(m_timer, &QTimer::timeout, [this, button] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible()) {
                // The text is taken before the click, so text() is set even though the box then
                // closes.
                m_text = box->text();
                if (QAbstractButton* b = box->button(button))
                    b->click();
                else
                    box->close();
                // The timer keeps running, so a later box within this object's lifetime is
                // answered too and overwrites m_text.
                return;
            }
        }
    });
    m_timer->start();
}

BoxAnswer::~BoxAnswer()
{
    delete m_timer;
}

void TypeText(QWidget* target, const QString& text)
{
    for (const QChar c : text)
        PressKey(target, 0x10000 | c.unicode());
}

void PressKey(QWidget* target, int key)
{
    // 0x10000 marks a printable character; other values are Qt::Key codes.
    const bool printable = key & 0x10000;
    const QString text = printable ? QString(QChar(key & 0xFFFF)) : QString();
    // Example: 'a' (0x61) becomes 0x10061, which gives text "a" and code 0x41, Qt::Key_A;
    // Qt::Key_Tab lacks the 0x10000 bit, so it is sent as a bare key code with no text.
    const int code = printable ? QChar(key & 0xFFFF).toUpper().unicode() : key;
    QWidget* receiver = target; // a spin box hands keys on to its text line itself
    // Press and release are sent in pairs with no modifiers, as a single keystroke.
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(receiver, &release);
}
