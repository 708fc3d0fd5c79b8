/*
 * Watches the letters typed with Ctrl held for kWord in order and, once all of it is typed, starts
 * the updater named in the settings from the install folder with the test update address as its
 * one argument. m_matched carries the count of matched letters from one call to the next.
 */
#include "updatecheck/UpdaterTrigger.h"

#include "base/ErrorLog.h"
#include "config/AppSettings.h"
#include "config/ServiceAddresses.h"

#include <cstring>
#include <QFileInfo>
#include <QProcess>

UpdaterTrigger::UpdaterTrigger(const QString& installFolder) : m_installFolder(installFolder) {}

bool UpdaterTrigger::letterTyped(QChar letter)
{
    const int length = static_cast<int>(std::strlen(kWord));
    if (letter == QLatin1Char(kWord[m_matched])) {
        ++m_matched;
    } else {
        // A wrong letter can itself begin the word again: after "UPD", typing "U" leaves one
        // letter matched, and any other letter leaves none.
        m_matched = letter == QLatin1Char(kWord[0]) ? 1 : 0;
        return false;
    }
    if (m_matched < length)
        return false;
    // The count is reset before the launch, so the next letter begins a new word whatever the
    // launch gives.
    m_matched = 0;
    m_started = startUpdater();
    return true;
}

QString UpdaterTrigger::ProgramName()
{
    const QString name = AppSettings::UpdaterProgram().trimmed();
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == QLatin1String("..") ||
        name == QLatin1String("."))
        return QString();
    return name;
}

QString UpdaterTrigger::TestFileAddress()
{
    return ServiceAddresses::Updates() + QStringLiteral("/autoupdator/nimbora_update_test.inf");
}

bool UpdaterTrigger::startUpdater()
{
    const QString name = ProgramName();
    if (name.isEmpty())
        return false;
    // The folder and the name are joined without a separator, so m_installFolder must already end
    // with one.
    const QFileInfo program(m_installFolder + name);
    if (!program.isFile() || !program.isExecutable())
        return false;
    // No shell: the address is one argument whatever it holds.
    const bool started = QProcess::startDetached(
        program.absoluteFilePath(), {QStringLiteral("/URL:") + TestFileAddress()}, m_installFolder);
    if (!started)
        LogLine(QStringLiteral("UPDATER: could not start ") + program.absoluteFilePath());
    return started;
}
