/*
 * Tests the Linux source of system facts: parsing of os-release and cpuinfo text, choosing a
 * screen saver from process names, and a full Collect on the running system. The parsers are
 * static and take literal text. Collect reads the real files and environment, plus a graphics
 * query that a test can replace through setGraphicsQuery.
 */
#include "platform/GraphicsInfo.h"
#include "platform/LinuxSystemFacts.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QGuiApplication>
#include <QSysInfo>
#include <QTemporaryDir>

TEST(SystemFacts, ReadsOsReleaseAndCpuInfoAsTheSystemWritesThem)
{
    // Either kind of quote is removed and a backslash-escaped quote is kept as a quote. The
    // comment line and the line without '=' are skipped, so four keys remain.
    const QMap<QString, QString> os = LinuxSystemFacts::ParseOsRelease(
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME='Debian GNU/Linux'\n# comment\nID=debian\n"
        "VERSION=\"12 (\\\"bookworm\\\")\"\nbroken line\n");
    EXPECT_EQ(os.value("PRETTY_NAME"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(os.value("NAME"), QStringLiteral("Debian GNU/Linux"));
    EXPECT_EQ(os.value("ID"), QStringLiteral("debian"));
    EXPECT_EQ(os.value("VERSION"), QStringLiteral("12 (\"bookworm\")"));
    EXPECT_EQ(os.size(), 4);

    // The vendor comes from vendor_id, or else from CPU implementer with "implementer " in front.
    // The model comes from "model name" or "Model". In the two-processor text the first
    // processor's values are used, and empty text gives empty fields.
    const struct
    {
        const char* name;
        const char* text;
        const char* vendor;
        const char* model;
    } cpus[] = {
        {.name = "x86",
         .text = "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n\n"
                 "processor\t: 1\nvendor_id\t: Other\n",
         .vendor = "GenuineIntel",
         .model = "Intel(R) Xeon(R) CPU @ 2.20GHz"},
        {.name = "arm",
         .text = "processor\t: 0\nCPU implementer\t: 0x41\nModel\t\t: Raspberry Pi 4 Model B Rev 1.4\n",
         .vendor = "implementer 0x41",
         .model = "Raspberry Pi 4 Model B Rev 1.4"},
        {.name = "unreadable", .text = "", .vendor = "", .model = ""},
    };
    for (const auto& c : cpus) {
        const LinuxSystemFacts::Cpu cpu = LinuxSystemFacts::ParseCpuInfo(QString::fromUtf8(c.text));
        EXPECT_EQ(cpu.vendor, QString::fromUtf8(c.vendor)) << c.name;
        EXPECT_EQ(cpu.model, QString::fromUtf8(c.model)) << c.name;
    }

    // A known screen saver among the names is returned; with none, the answer is "None".
    EXPECT_EQ(LinuxSystemFacts::ScreenSaverAmong({"bash", "xscreensaver", "Xvfb"}),
              QStringLiteral("xscreensaver"));
    EXPECT_EQ(LinuxSystemFacts::ScreenSaverAmong({"bash", "swayidle"}), QStringLiteral("swayidle"));
    EXPECT_EQ(LinuxSystemFacts::ScreenSaverAmong({"bash"}), QStringLiteral("None"));
}

TEST(SystemFacts, ComeFromThisSystemsOwnSources)
{
    QTemporaryDir xdg;
    // The old value is saved and restored right after Collect, so the cache folder setting does
    // not outlast the test.
    const QByteArray previous = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", xdg.path().toUtf8());
    LinuxSystemFacts source;
    // A fixed graphics answer, so the graphics line is known exactly.
    source.setGraphicsQuery([] { return QStringLiteral("OpenGL 9.9"); });
    const SystemFacts facts = source.Collect();
    qputenv("XDG_CACHE_HOME", previous);

    EXPECT_EQ(facts.cacheFolder, xdg.path());
    EXPECT_EQ(facts.kernelRelease, QSysInfo::kernelVersion());
    // The graphics line is "Qt ", the Qt version, ", ", then the query's answer.
    EXPECT_EQ(facts.graphics,
              QStringLiteral("Qt ") + QLatin1String(qVersion()) + QStringLiteral(", OpenGL 9.9"));
    QFile osRelease(QStringLiteral("/etc/os-release"));
    // These checks run only where the system files can be read and, for the CPU, where the text
    // has a vendor_id field.
    if (osRelease.open(QIODevice::ReadOnly)) {
        const QMap<QString, QString> os =
            LinuxSystemFacts::ParseOsRelease(QString::fromUtf8(osRelease.readAll()));
        EXPECT_EQ(facts.osId, os.value("ID"));
        EXPECT_FALSE(facts.osName.isEmpty());
    }
    QFile cpuInfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuInfo.open(QIODevice::ReadOnly) && cpuInfo.readAll().contains("vendor_id")) {
        EXPECT_FALSE(facts.cpuVendor.isEmpty());
    }
    EXPECT_FALSE(facts.screenSaver.isEmpty()); // /proc is readable: a name or "None"
    EXPECT_FALSE(facts.libraryFolder.isEmpty());
}

// The graphics line names OpenGL from a context of its own, or says it is unavailable: never the
// Qt version alone.
TEST(SystemFacts, GraphicsNamesOpenGLOrSaysItIsUnavailable)
{
    const QString qt = QStringLiteral("Qt ") + QLatin1String(qVersion()) + QStringLiteral(", ");
    // With no query set, the graphics line says there is no window system.
    LinuxSystemFacts withoutWindows;
    EXPECT_EQ(withoutWindows.Collect().graphics,
              qt + QStringLiteral("OpenGL unavailable (no window system in this program)"));

    LinuxSystemFacts withWindows;
    // OpenGlVersion asks a real OpenGL context, so only the prefix is fixed.
    withWindows.setGraphicsQuery(&OpenGlVersion);
    const QString graphics = withWindows.Collect().graphics;
    EXPECT_TRUE(graphics.startsWith(qt + QStringLiteral("OpenGL "))) << graphics.toStdString();
    // An X display of the test session (Xvfb) has OpenGL through Mesa.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        EXPECT_FALSE(graphics.contains(QStringLiteral("unavailable"))) << graphics.toStdString();
    }
}
