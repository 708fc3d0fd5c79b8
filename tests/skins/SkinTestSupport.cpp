/*
 * Builds a skin file's text: a [TitlebarSkin] name, eight [Colors] entries in which only Window
 * varies, and a [StyleSheet] section with a single numbered line only when one is given.
 */
#include "SkinTestSupport.h"

QByteArray SkinText(const QString& skinName, const QString& window, const QString& styleSheetLine)
{
    QString text = QStringLiteral("[TitlebarSkin]\nSkinName=%1\n[Colors]\nWindow=%2\nWindowText=#f0f0f0\n"
                                  "Base=#101820\nText=#f0f0f0\nButton=#304050\nButtonText=#ffffff\n"
                                  "Highlight=#ffb000\nHighlightedText=#000000\n")
                       .arg(skinName, window);
    if (!styleSheetLine.isEmpty())
        text += QStringLiteral("[StyleSheet]\n1=") + styleSheetLine + u'\n';
    return text.toUtf8();
}
