/*
 * Registers "post": the form lines go to a URL through HttpPostForm, and the reply body is copied
 * to stdout byte for byte. An empty body exits 1, and fewer than two arguments exit 2.
 */
#include "cli/CliCommand.h"
#include "cli/CliStatusLine.h"
#include "weather/Http.h"

#include <cstdio>

static CliCommandRegistration
    reg(QStringLiteral("post"),
        {QStringLiteral("URL LINE..."),
         QStringLiteral("Posts the form lines (name=value, values encoded as the sunrise/sunset request "
                        "is) to URL and prints the body. Exit 0 when a body came back, 1 otherwise."),
         [](const QStringList& args) {
             if (args.size() < 2) {
                 CliError(QStringLiteral("usage: nimbora-cli post URL LINE..."));
                 return 2;
             }
             CliStatusLine status;
             const QByteArray body = HttpPostForm(args.first(), args.mid(1)).toUtf8();
             // fwrite is used instead of CliPrint, so no newline is appended to the body.
             std::fwrite(body.constData(), 1, size_t(body.size()), stdout);
             std::fflush(stdout);
             return body.isEmpty() ? 1 : 0;
         }});
