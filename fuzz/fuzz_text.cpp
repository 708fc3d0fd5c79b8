// libFuzzer target: hostile page templates filled with hostile values, the text and address
// helpers that cut downloaded text, and the old sun form service's reply. Whatever the bytes: a
// filled page holds no markup but the template's own and the alert banner's, the helpers end
// (no endless replacing) and keep their promises, and a picture file name stays in its folder.
#include "base/AppGlobals.h"
#include "base/TextUtils.h"
#include "FuzzSupport.h"
#include "images/ImageCatalogue.h"
#include "images/ImageFileName.h"
#include "pages/TemplateFiller.h"
#include "weather/NOAAWeather.h"
#include "weather/SunLookup.h"

#include <cstddef>
#include <cstdint>

namespace {

QString dataFolder()
{
    static const QString folder = FuzzScratchFolder("text");
    return folder;
}

void checkTemplate(const QStringList& fields)
{
    const auto field = [&](qsizetype i) { return fields.isEmpty() ? QString() : fields[i % fields.size()]; };
    TNOAAWeather w;
    for (int slot = 0; slot < TNOAAWeather::SlotCount; ++slot)
        w.slot(slot) = field(1 + slot);
    TemplateValues values;
    values.weather = &w;
    values.colours = {field(2), field(3), field(4), field(5)};
    values.iconPath = field(6);
    values.site = field(7);
    values.alert = {field(8), field(9), true};

    const QStringList lines = field(0).split(u'\n');
    QStringList filled = TemplateFiller::FillLines(lines, values);
    require(filled.size() == lines.size());
    // Our own markup taken away, only the template's '<' remain: every inserted value was escaped.
    const QString link = TemplateFiller::AlertLinkMarkup(values.alert);
    const QString banner = TemplateFiller::AlertBannerMarkup(values.alert);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = filled[i];
        line.remove(link).remove(banner);
        require(line.count(u'<') == lines[i].count(u'<'));
    }
}

void checkTextHelpers(const QStringList& fields)
{
    const auto field = [&](qsizetype i) { return i < fields.size() ? fields[i] : QString(); };
    const QString text = field(0).left(4096);
    const QString needle = field(1).left(64);
    const QString replacement = field(2).left(64);

    const QString replaced = ReplaceAll(needle, replacement, text);
    if (needle.isEmpty())
        require(replaced == text);
    require(text.contains(TextBetween(needle, replacement, text)));
    require(text.contains(TextAfterMarker(text, needle, replacement)));
    require(!LastUrlSegment(text).contains(u'/'));
    const QString br = LineBreaksToBr(text);
    require(!br.contains(u'\r') && !br.contains(u'\n'));
    if (!text.isEmpty() && IsDigitsOnly(text)) {
        bool ok = false;
        text.toInt(&ok);
        require(ok);
    }
    if (!replacement.isEmpty()) {
        const QString trimmed = TrimCharRight(text, replacement[0]);
        require(text.startsWith(trimmed) && !trimmed.endsWith(replacement[0]));
    }
    (void)ReformatDateTime(text);
    QStringList lines = text.split(u'\n');
    ReplaceInLines(lines, needle, replacement);

    // A picture's Temp file name never leaves the Temp folder.
    const QString fileName = ImageFileName::FromUrl(text);
    require(!fileName.contains(u'/') && fileName != QLatin1String("..") && fileName != QLatin1String("."));
    const QString address = ImageCatalogue::ResolveAddress(text);
    require(address == text || !address.startsWith(u'{'));

    const SunLookup::Times sun = SunLookup::ParseReply(text);
    require(!sun.sunrise.contains(u' ') && !sun.sunset.contains(u' '));
    if (const auto line = SunLookup::FormLine(needle, QDate(2026, 12, 13)))
        require(!line->contains(u'\n') && !line->contains(u'\r') && line->count(u'&') == 6 &&
                line->count(u'=') == 7);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AppGlobals::SetDataFolder(dataFolder());
    const QStringList fields =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split(QChar(0));
    checkTemplate(fields);
    checkTextHelpers(fields);
    return 0;
}
