// libFuzzer target: maps.xml, the picture catalogue read at every visit of the images page (an
// installed file, but one users edit and replace). Whatever the bytes: a reading or a refusal
// with a reason, and every map listed has a name and an address with its service key resolved.
#include "base/AppGlobals.h"
#include "images/ImageCatalogue.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QDir>
#include <QFile>

namespace {

// A broken promise stops the run, naming the line of the check that failed.
void require(bool condition, int line = __builtin_LINE())
{
    if (!condition) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        __builtin_trap();
    }
}

QString dataFolder()
{
    static const QString folder = [] {
        // In TMPDIR (run-smoke.sh points it at memory): every write is flushed to the disk.
        QByteArray name = QDir::tempPath().toLocal8Bit() + "/nimbora-fuzz-maps-XXXXXX";
        return QString::fromLocal8Bit(mkdtemp(name.data())) + u'/';
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AppGlobals::SetDataFolder(dataFolder());
    const QString path = dataFolder() + QStringLiteral("maps.xml");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    ImageCatalogue catalogue;
    if (!catalogue.load(path)) {
        require(!catalogue.errorString().isEmpty() && catalogue.regionNames().isEmpty());
        return 0;
    }
    QStringList regions = catalogue.regionNames();
    require(regions.removeDuplicates() == 0);
    for (const QString& region : regions) {
        for (const CatalogueMap& map : catalogue.maps(region))
            require(!map.name.isEmpty() && !map.url.isEmpty() && !map.url.startsWith(u'{'));
    }
    return 0;
}
