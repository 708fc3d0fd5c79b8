#include "app/PluginWiring.h"

#include "app/MenuMnemonics.h"
#include "app/TForm1.h"
#include "base/PlainMessageBox.h"
#include "plugins/TmxPluginLoader.h"
#include "update/WeatherSession.h"
#include "weather/NOAAWeather.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>

PluginWiring::PluginWiring(TForm1& form, QObject* parent)
    : QObject(parent), m_menu(form.mainMenu().pluginsMenu), m_download(form.mainMenu().downloadPlugins),
      m_loader(std::make_unique<TmxPluginLoader>(this))
{
    m_loader->setWeatherSource([] { return &WeatherRecord(); });
    connect(&WeatherSession::Instance(), &WeatherSession::hazardTextArrived, this,
            [this](TNOAAWeather& weather) { m_loader->NotifyWeather(weather); });
    connect(&form, &TForm1::programEnding, this, &PluginWiring::unloadAll);
}

void PluginWiring::unloadAll()
{
    if (m_loader->PluginCount() > 0)
        m_loader->UnloadAll();
}

PluginWiring::~PluginWiring()
{
    m_loader.reset(); // shuts down what is left before the menu entries go
    qDeleteAll(m_pluginActions);
}

void PluginWiring::loadAll()
{
    restoreFixedEntries();
    m_loader->loadFolders(TmxPluginLoader::StandardFolders());
}

void PluginWiring::restoreFixedEntries()
{
    // An unload took every entry; a load after it (the resident that could not start anew)
    // begins the menu again with "Download Plugins" and its separator.
    if (m_menu->actions().contains(m_download))
        return;
    QAction* first = m_menu->actions().value(0);
    m_menu->insertAction(first, m_download);
    m_menu->insertSeparator(first);
}

void PluginWiring::removePluginMenuEntries()
{
    // "Download Plugins" goes too, but its action belongs to the window and stays alive; a load
    // makes a new separator.
    for (QAction* action : m_menu->actions()) {
        m_menu->removeAction(action);
        if (action->isSeparator())
            delete action;
    }
    qDeleteAll(std::exchange(m_pluginActions, {}));
}

void PluginWiring::newAction(const PluginMenuAction& entry)
{
    // The entry has the plug-in's caption, states and name only: no shortcut, image or hint.
    auto* action = new QAction(entry.caption.section(u'\t', 0, 0), m_menu);
    action->setObjectName(entry.objectName);
    action->setCheckable(entry.checked);
    action->setChecked(entry.checked);
    action->setEnabled(entry.enabled);
    connect(action, &QAction::triggered, this, [trigger = entry.trigger] { trigger(); });
    m_menu->addAction(action);
    MenuMnemonics::Give(m_menu);
    m_pluginActions << action;
}

void PluginWiring::loadError(const QString& fileName, TmxPluginLoadResult result)
{
    // Not modal: start-up goes on while the box waits for its OK.
    QMessageBox* box = PlainMessageBox::Create(nullptr, QMessageBox::Warning, QApplication::applicationName(),
                                               LoadErrorText(fileName, result),
                                               {.objectName = QStringLiteral("PluginLoadErrorBox")});
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}
