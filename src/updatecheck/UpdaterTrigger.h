#pragma once

#include <QString>

// The About box's hidden trigger of the external updater: while Ctrl is held, the letters of
// kWord typed in order start the updater program with "/URL:" and the address of the test update
// file. A letter that does not continue the word starts it again (at its second letter when the
// letter was the word's first). The program is [General] UpdaterProgram, a file name looked up
// in the installation folder only; when it is not there nothing happens.
class UpdaterTrigger
{
public:
    static constexpr const char* kWord = "UPDATE";

    explicit UpdaterTrigger(const QString& installFolder);

    // One letter typed with Ctrl held. True when it completed the word (the updater was then
    // started if it exists).
    bool letterTyped(QChar letter);
    // True when the last completed word started the updater.
    bool started() const { return m_started; }

    // The updater's file name from the settings (default "nimbora-updater"); empty when the
    // setting is not a plain file name, so that a setting cannot name a program elsewhere.
    static QString ProgramName();
    // [Services] Updates + "/autoupdator/nimbora_update_test.inf".
    static QString TestFileAddress();

private:
    bool startUpdater();

    QString m_installFolder;
    int m_matched = 0;
    bool m_started = false;
};
