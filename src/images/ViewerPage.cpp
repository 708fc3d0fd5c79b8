/*
 * Builds the page that shows a downloaded picture: LayoutFor turns the two options into a layout,
 * LayoutText reads that layout's text from the compiled-in resource, Fill replaces its
 * placeholders, and Write stores the result at MainPagePath or QuickViewerPagePath.
 */
#include "images/ViewerPage.h"

#include "base/AppGlobals.h"
#include "base/PageAddress.h"
#include "pages/HtmlText.h"

#include <QFile>
#include <QUrl>
#include <QUrlQuery>

static void initViewerResources()
{
    // The layouts are compiled into the static library; this pulls their resource in.
    Q_INIT_RESOURCE(images);
}

namespace ViewerPage {

// Stretch decides first; proportional counts only with stretch, so (false, true) gives Centred.
Layout LayoutFor(bool stretch, bool proportional)
{
    if (stretch && !proportional)
        return Stretched;
    if (stretch && proportional)
        return ProportionalStretch;
    return Centred;
}

QString LayoutText(Layout layout)
{
    // Indexed by the Layout value, so this order must stay Centred, Stretched,
    // ProportionalStretch.
    static const char* const kNames[] = {"centered-no-stretch.txt", "stretch.txt", "prop-stretch.txt"};
    // A function-local static's initializer runs once, so the resource is registered on the first
    // call and never again.
    static const bool resourcesReady = (initViewerResources(), true);
    Q_UNUSED(resourcesReady);
    QFile file(QStringLiteral(":/viewer/") + QLatin1String(kNames[layout]));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

QString Fill(Layout layout, const QString& imagePath, bool scroll, QSize viewSize, qint64 version)
{
    QUrl image = PageAddress::ForFile(imagePath);
    // A version of 0 or less leaves the address without a query; 42 adds v=42.
    if (version > 0)
        image.setQuery(QStringLiteral("v=%1").arg(version));
    QString html = LayoutText(layout);
    html.replace(QLatin1String("{BACKGROUND}"), QLatin1String("#000000"));
    html.replace(QLatin1String("{WIDTH}"), QString::number(viewSize.width()));
    html.replace(QLatin1String("{HEIGHT}"), QString::number(viewSize.height()));
    html.replace(QLatin1String("{SCROLL}"), scroll ? QLatin1String("Yes") : QLatin1String("No"));
    html.replace(QLatin1String("{IMAGE}"), HtmlText::Escape(QString::fromUtf8(image.toEncoded())));
    return html;
}

bool Write(const QString& path, const QString& html)
{
    return HtmlText::ReplaceFile(path, html.toUtf8());
}

QString MainPagePath()
{
    return DataFolder() + QStringLiteral("Temp/viewer.html");
}

QString QuickViewerPagePath()
{
    return DataFolder() + QStringLiteral("Temp/quickviewer.html");
}

} // namespace ViewerPage
