#include "images/ImageFileName.h"

#include "base/TextUtils.h"

namespace ImageFileName {

namespace {

constexpr int kMaxLength = 120;

bool allowed(QChar c)
{
    return (c.unicode() < 128 && c.isLetterOrNumber()) || QStringLiteral("._-=&?").contains(c);
}

} // namespace

QString FromUrl(const QString& url)
{
    QString name = LastUrlSegment(url.trimmed());
    for (QChar& c : name)
        if (!allowed(c))
            c = u'_';
    while (name.contains(QLatin1String("..")))
        name.replace(QLatin1String(".."), QLatin1String("."));
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    if (name.size() > kMaxLength)
        name = name.left(kMaxLength);
    return name.isEmpty() ? QStringLiteral("image") : name;
}

bool IsPicture(const QString& fileName)
{
    static const char* const kExtensions[] = {".PNG", ".GIF", ".JPG", ".JPEG", ".BMP", ".XBM"};
    const QString upper = fileName.toUpper();
    for (const char* extension : kExtensions)
        if (upper.contains(QLatin1String(extension)))
            return true;
    return false;
}

} // namespace ImageFileName
