// nimbora-cli page-address: between a file of the data folder and the address the web views show
// it under, both ways, with the same rule the views' page handler applies.
#include "base/PageAddress.h"
#include "cli/CliCommand.h"

#include <QDir>
#include <QFileInfo>

namespace {

int runPageAddress(const QStringList& args)
{
    if (args.size() != 1) {
        CliError(QStringLiteral("usage: nimbora-cli page-address FILE|ADDRESS"));
        return 2;
    }
    const QString given = args.first();
    if (given.startsWith(PageAddress::Scheme() + u':', Qt::CaseInsensitive)) {
        const QString file = PageAddress::FileFor(QUrl(given));
        if (file.isEmpty()) {
            CliError(
                QStringLiteral("not served: only files inside the data folder's Html and Temp folders are"));
            return 1;
        }
        CliPrint(file);
        return 0;
    }
    const QUrl address = PageAddress::ForFile(QFileInfo(given).absoluteFilePath());
    if (!PageAddress::IsOurs(address)) {
        CliError(QStringLiteral("not shown: only files inside the data folder's Html and Temp folders are"));
        return 1;
    }
    CliPrint(QString::fromUtf8(address.toEncoded()));
    return 0;
}

CliCommandRegistration
    reg(QStringLiteral("page-address"),
        {QStringLiteral("FILE|ADDRESS"),
         QStringLiteral("Prints the address the web views show a file of the data folder "
                        "under, or the file an address of theirs shows. Exit 1 for a file or "
                        "address outside the data folder's Html and Temp folders."),
         runPageAddress});

} // namespace
