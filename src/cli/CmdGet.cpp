/*
 * Fetches one URL through the application's HttpGet and writes the returned text to stdout as raw
 * UTF-8 bytes, with no newline added, so the body can be piped or compared byte for byte.
 */
#include "cli/CliCommand.h"
#include "cli/CliStatusLine.h"
#include "weather/Http.h"

#include <cstdio>

static CliCommandRegistration
    reg(QStringLiteral("get"),
        {QStringLiteral("URL"),
         QStringLiteral("Fetches URL the way the application fetches forecasts and prints the body. "
                        "Exit 0 when a body came back, 1 otherwise (failures go to error.log)."),
         [](const QStringList& args) {
             if (args.size() != 1) {
                 CliError(QStringLiteral("usage: nimbora-cli get URL"));
                 return 2;
             }
             CliStatusLine status;
             const QByteArray body = HttpGet(args.first()).toUtf8();
             std::fwrite(body.constData(), 1, size_t(body.size()), stdout);
             std::fflush(stdout);
             // An empty body counts as failure, even when the server answered with an empty
             // response.
             return body.isEmpty() ? 1 : 0;
         }});
