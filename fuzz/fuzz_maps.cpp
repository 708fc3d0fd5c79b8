// libFuzzer target: maps.xml, the picture catalogue read at every visit of the images page (an
// installed file, but one users edit and replace). Whatever the bytes: a reading or a refusal
// with a reason, and every map listed has a name and an address with its service key resolved.
#include "base/AppGlobals.h"
#include "FuzzSupport.h"
#include "images/ImageCatalogue.h"

#include <cstddef>
#include <cstdint>
#include <QFile>

namespace {

QString dataFolder()
{
    static const QString folder = FuzzScratchFolder("maps");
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
