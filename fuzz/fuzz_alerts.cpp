// libFuzzer target: a downloaded hazard page on its way through the alert check's text rules
// (decoding, the alert lines, the suppression list's match, the balloon and notice texts, the
// banner of the conditions page). Whatever the bytes: the rules end, the balloon fits the tray,
// a suppression match is a phrase the alert holds, and the banner's markup is only our own.
#include "alerts/AlertSuppression.h"
#include "alerts/AlertText.h"
#include "base/AppGlobals.h"
#include "FuzzSupport.h"
#include "pages/TemplateFiller.h"

#include <cstddef>
#include <cstdint>

namespace {

QString dataFolder()
{
    static const QString folder = FuzzScratchFolder("alerts");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AppGlobals::SetDataFolder(dataFolder());
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The page, then (after the last NUL byte, when there is one) the user's suppression list.
    const qsizetype nul = bytes.lastIndexOf('\0');
    const QString page = AlertText::Decode(nul < 0 ? bytes : bytes.left(nul));
    const QString listText = nul < 0 ? QString() : AlertText::Decode(bytes.mid(nul + 1));

    const QStringList lines = AlertText::CleanAlertLines(page);
    for (const QString& line : lines)
        require(!line.contains(u'\r') && !line.contains(u'\n'));
    const QString alertText = AlertText::JoinLines(lines);
    require(AlertText::SplitLines(alertText) == lines || lines.isEmpty() || lines.last().isEmpty());

    const QString match = NoAlertsList::FirstMatch(AlertText::SplitLines(listText), alertText);
    require(match.isEmpty() || alertText.contains(match, Qt::CaseInsensitive));

    const QString headline = lines.isEmpty() ? QString() : lines.first();
    require(AlertText::BalloonText(page.left(200), headline).size() <= 255);
    const QString body = AlertText::NoticeBody(page.left(200), headline);
    require(!body.contains(u'\r') && (body.isEmpty() || !body.back().isSpace()));

    const AlertBanner banner{QStringLiteral("/data/Temp/alert.txt"), alertText, true};
    const QString markup = TemplateFiller::AlertBannerMarkup(banner);
    const QString plain =
        TemplateFiller::AlertBannerMarkup({banner.alertFilePath, QStringLiteral("x"), true});
    require(markup.count(u'<') == plain.count(u'<') && markup.count(u'"') == plain.count(u'"'));
    (void)TemplateFiller::AlertMarqueeText(alertText);
    return 0;
}
