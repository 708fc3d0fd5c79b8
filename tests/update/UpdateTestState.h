#pragma once

// What every update test prepares the same way: the installed page templates in its data folder,
// and the program's state around an update (error log, options, online, no window, no hooks),
// put back afterwards.
#include "base/ErrorLog.h"
#include "config/Options.h"
#include "support/TestDataFolder.h"
#include "update/UpdateCycle.h"
#include "update/WeatherSession.h"
#include "weather/Http.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>
#include <QFile>

// The conditions and no-alerts templates and the error and offline pages, as start-up seeds them.
inline void CopyInstalledPageTemplates(const TestDataFolder& data)
{
    const QString installed = QStringLiteral(NIMBORA_SOURCE_DATA_DIR "/Html/");
    for (const char* file :
         {"templates/conditions.html", "templates/noalerts.html", "error.html", "offline.html"}) {
        QFile source(installed + QLatin1String(file));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << file;
        data.writeFile(QStringLiteral("Html/") + QLatin1String(file), source.readAll());
    }
}

// Before an update: the data folder's error log, the options from its settings, the machine
// online, the cycle without a window or hooks.
inline void PrepareUpdateState(const TestDataFolder& data, UpdateCycle& cycle)
{
    ErrorLog::Open(data.path() + "error.log");
    ResetOptions();
    LoadOptions();
    Http::SetOnlineOverride(1);
    cycle.setWindow(nullptr);
    cycle.hooks() = UpdateHooks();
    WeatherSession::Instance().setLastUpdateFailed(false);
}

// After it: everything PrepareUpdateState set, and the record, back to the program's start.
inline void ResetUpdateState(UpdateCycle& cycle)
{
    cycle.setWindow(nullptr);
    cycle.hooks() = UpdateHooks();
    Http::SetOnlineOverride(-1);
    ErrorLog::Close();
    WeatherRecord() = TNOAAWeather();
    LastCityName.clear();
    ResetOptions();
}
