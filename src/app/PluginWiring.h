#pragma once

#include "plugins/PluginLoaderEvents.h"

#include <memory>
#include <QList>
#include <QObject>

class QAction;
class QMenu;
class TForm1;
class TmxPluginLoader;

// Joins the plug-in loader to the main window: plug-in entries in the "Plugins" menu, the
// load-error boxes, the weather notice of the update cycle and the unloading when the program
// ends. Lives as long as the window.
class PluginWiring : public QObject, public IPluginLoaderEvents
{
    Q_OBJECT

public:
    explicit PluginWiring(TForm1& form, QObject* parent = nullptr);
    ~PluginWiring() override;

    // Loads the plug-ins of the user's and the installation's plugins folders.
    void loadAll();
    // Unloads what is loaded, as at the end of the program.
    void unloadAll();
    TmxPluginLoader& loader() { return *m_loader; }

    // IPluginLoaderEvents
    void removePluginMenuEntries() override;
    void newAction(const PluginMenuAction& action) override;
    void loadError(const QString& fileName, TmxPluginLoadResult result) override;

private:
    void restoreFixedEntries();

    QMenu* m_menu;
    QAction* m_download;
    QList<QAction*> m_pluginActions;
    std::unique_ptr<TmxPluginLoader> m_loader;
};
