#include "base/PlainToolTip.h"

#include <QTextDocument>

QString PlainToolTip::Text(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // Escaped, line breaks kept, inside a paragraph that marks it as rich text.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}
