// The files a skin's style sheet may make the program open: pictures in the skin's own folder
// and built-in resources, with real files, links, a pipe and a large file; everything else is
// refused with the url(...) it came from.
#include "skins/SkinSheetUrls.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixture giving each test a fresh temporary tree. The skin folder sits under a root and holds
// ordinary pictures, an over-size file, a pipe and two symbolic links: one leads out of the skin
// folder and one stays inside it. The root holds a second pipe and a picture outside the skin.
class SkinSheetUrlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The temporary path is resolved to its canonical form. The alias case expects the link's
        // target path in the result, so Confine writes resolved paths, and the expected strings
        // built from root and skin must be resolved too to compare equal.
        root = QFileInfo(tmp.path()).canonicalFilePath();
        skin = root + "/skin";
        ASSERT_TRUE(QDir().mkpath(skin + "/sub"));
        write(skin + "/pic.png", "png");
        write(skin + "/sub/pic2.png", "png");
        write(root + "/outside.png", "png");
        QFile big(skin + "/big.png");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte over SkinSheetUrls::MaxFileSize, so only the size rule can refuse it; resize
        // makes the file that long without writing any content.
        ASSERT_TRUE(big.resize(SkinSheetUrls::MaxFileSize + 1));
        big.close();
        // A pipe inside the skin folder gets "not a regular file". The pipe in the root above gets
        // the folder message instead, so for it the folder rule is what is reported.
        ASSERT_EQ(::mkfifo(QFile::encodeName(skin + "/fifo.png").constData(), 0600), 0);
        ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/fifo").constData(), 0600), 0);
        // escape.png points outside the skin folder and alias.png points inside it; the cases show
        // a link is judged by where it leads, not by where it sits.
        ASSERT_TRUE(QFile::link(root + "/outside.png", skin + "/escape.png"));
        ASSERT_TRUE(QFile::link(skin + "/pic.png", skin + "/alias.png"));
    }

    // A failed open records a fatal failure but returns only from this helper; the file is closed
    // when the QFile goes out of scope.
    static void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // "{s}" stands for the skin's folder, "{r}" for the folder above it.
    QString filled(const char* text) const
    {
        // For example "url({r}/fifo)" becomes "url(" followed by the root's path and "/fifo)".
        return QString::fromUtf8(text).replace("{s}", skin).replace("{r}", root);
    }

    QTemporaryDir tmp;
    QString root, skin;
};

TEST_F(SkinSheetUrlsTest, AcceptsPicturesOfTheSkinsFolderAndResourcesOnly)
{
    // One row of the table: a sheet, and either the exact confined sheet it must yield or a part
    // of the single error it must give.
    struct Case
    {
        const char* name;
        const char* sheet;
        const char* result; // the sheet as confined; empty when refused
        const char* error;  // part of the one error; empty when accepted
    };
    const Case cases[] = {
        {.name = "relative name, found in the skin's folder",
         .sheet = "QPushButton { image: url(pic.png); }",
         .result = "QPushButton { image: url(\"{s}/pic.png\"); }",
         .error = ""},
        {.name = "quoted name in a sub-folder, upper case",
         .sheet = "QFrame { border-image: URL( 'sub/pic2.png' ) 4; }",
         .result = "QFrame { border-image: url(\"{s}/sub/pic2.png\") 4; }",
         .error = ""},
        {.name = "absolute name inside the folder",
         .sheet = "a { image: url(\"{s}/pic.png\") }",
         .result = "a { image: url(\"{s}/pic.png\") }",
         .error = ""},
        {.name = "link inside the folder to a file inside",
         .sheet = "a { image: url(alias.png) }",
         .result = "a { image: url(\"{s}/pic.png\") }",
         .error = ""},
        {.name = "built-in resource",
         .sheet = "a { image: url(:/icons/app.png) }",
         .result = "a { image: url(\":/icons/app.png\") }",
         .error = ""},
        {.name = "a pipe outside the folder",
         .sheet = "a { image: url({r}/fifo) }",
         .result = "",
         .error = "[StyleSheet] url({r}/fifo): only files in the skin's own folder ({s}) are accepted"},
        {.name = "a pipe inside the folder",
         .sheet = "a { image: url(fifo.png) }",
         .result = "",
         .error = "[StyleSheet] url(fifo.png): not a regular file"},
        {.name = "outside path",
         .sheet = "a { image: url(/etc/passwd) }",
         .result = "",
         .error = "only files in the skin's own folder"},
        {.name = "up and out",
         .sheet = "a { image: url(../outside.png) }",
         .result = "",
         .error = "only files in the skin's own folder"},
        {.name = "link escaping the folder",
         .sheet = "a { image: url(escape.png) }",
         .result = "",
         .error = "[StyleSheet] url(escape.png): only files in the skin's own folder"},
        {.name = "a device",
         .sheet = "a { image: url(/dev/zero) }",
         .result = "",
         .error = "only files in the skin's own folder"},
        {.name = "a folder",
         .sheet = "a { image: url(sub) }",
         .result = "",
         .error = "url(sub): not a regular file"},
        {.name = "too large",
         .sheet = "a { image: url(big.png) }",
         .result = "",
         .error = "url(big.png): larger than 4 MiB"},
        {.name = "missing",
         .sheet = "a { image: url(none.png) }",
         .result = "",
         .error = "url(none.png): no such file"},
        {.name = "inside a comment too",
         .sheet = "/* url(/etc/passwd) */ a { color: red }",
         .result = "",
         .error = "url(/etc/passwd)"},
        {.name = "escapes",
         .sheet = "a { image: url(p\\69 c.png) }",
         .result = "",
         .error = "escapes, quotes and control characters are not accepted"},
        {.name = "not closed",
         .sheet = "a { image: url(pic.png",
         .result = "",
         .error = "url( is not closed"},
    };
    // Every row runs on its own error list; SCOPED_TRACE names the failing row in any report.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList errors;
        const QString result = SkinSheetUrls::Confine(filled(c.sheet), skin, errors);
        // An empty error text means the row must be accepted, with no errors and exactly the
        // rewritten sheet.
        if (!*c.error) {
            EXPECT_EQ(errors, QStringList());
            EXPECT_EQ(result.toStdString(), filled(c.result).toStdString());
            continue;
        }
        // A refused row must give exactly one error, and only a part of it is matched, so a row
        // can check just the distinctive words. The returned sheet is not checked for refused
        // rows.
        ASSERT_EQ(errors.size(), 1) << errors.join(u'\n').toStdString();
        EXPECT_TRUE(errors[0].contains(filled(c.error))) << errors[0].toStdString();
    }
}

// Confine keeps going after a refusal. The accepted pic.png between the two bad names adds
// nothing, and each refused url( adds its own error in sheet order.
TEST_F(SkinSheetUrlsTest, EveryRefusedNameIsTold)
{
    QStringList errors;
    SkinSheetUrls::Confine(
        "a { image: url(/etc/passwd) } b { image: url(pic.png) } c { image: url(fifo.png) }", skin, errors);
    ASSERT_EQ(errors.size(), 2) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors[0].contains("url(/etc/passwd)"));
    EXPECT_TRUE(errors[1].contains("url(fifo.png)"));
}

} // namespace
