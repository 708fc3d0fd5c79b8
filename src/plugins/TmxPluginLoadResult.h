#pragma once

#include <QString>

// Outcome of loading one plug-in file, in the fixed order of the loader.
enum TmxPluginLoadResult
{
    lrSuccess,
    lrCannotLoad,      // the file is not trusted or the library does not open
    lrNotmxPlugin,     // no query function, or it returns nothing
    ltPlugInTypeError, // a type the loader does not know
    lrInitError,       // init refused or failed
    lrVersionError,    // built against another interface version
    lrExpired,         // kept for the order; nothing raises it
    lrInstanceError,   // a plug-in of the same name is loaded already
    lrTypeNotEnabled,  // a known type the loader is not set to load
};

// The reason text of the load-error box for a result ("Cannot open the plugin", ...).
QString LoadResultReason(TmxPluginLoadResult result);
// The whole text of the load-error box for a file.
QString LoadErrorText(const QString& fileName, TmxPluginLoadResult result);
// The result's own name, e.g. "lrInitError" (for listings).
QString LoadResultName(TmxPluginLoadResult result);
