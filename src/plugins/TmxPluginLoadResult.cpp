/*
 * Turns a load result into text. LoadResultReason gives the reason shown in the error box.
 * LoadErrorText wraps it with the file name, and LoadResultName gives the enumerator's name for
 * logs.
 */
#include "plugins/TmxPluginLoadResult.h"

QString LoadResultReason(TmxPluginLoadResult result)
{
    switch (result) {
    case lrSuccess:
        return QStringLiteral("No Problem...");
    case lrCannotLoad:
        return QStringLiteral("Cannot open the plugin");
    case lrNotmxPlugin:
    case ltPlugInTypeError:
        return QStringLiteral("File is not an mxPlugin");
    case lrInitError:
        return QStringLiteral("Init Error");
    case lrVersionError:
        return QStringLiteral("Incorrect Plugin Version");
    case lrInstanceError:
        return QStringLiteral("Too many active instances!");
    case lrExpired:
    // Both results get an empty reason, so their box reads "The error is: ." with nothing in
    // between.
    case lrTypeNotEnabled:
        break;
    }
    return QString();
}

QString LoadErrorText(const QString& fileName, TmxPluginLoadResult result)
{
    // Example: for "a.MAX" and lrInitError the text is "An Error Occured in a.MAX!\n\rThe error
    // is: Init Error.".
    return QStringLiteral("An Error Occured in %1!\n\rThe error is: %2.")
        .arg(fileName, LoadResultReason(result));
}

QString LoadResultName(TmxPluginLoadResult result)
{
    // The array follows the enum order, which starts at zero, so each result indexes its own name.
    static const char* const names[] = {"lrSuccess",         "lrCannotLoad",    "lrNotmxPlugin",
                                        "ltPlugInTypeError", "lrInitError",     "lrVersionError",
                                        "lrExpired",         "lrInstanceError", "lrTypeNotEnabled"};
    return QString::fromLatin1(names[result]);
}
