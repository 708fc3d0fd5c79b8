#pragma once

#include "updatecheck/ProgramVersion.h"

#include <optional>
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUrl>

// The update information file on the product's server ([Services] Updates +
// "/autoupdator/nimbora_update.inf"), a small INI text:
//
//   [Update]
//   Version=0.2.0
//   Date=2026-12-01
//   Url=https://nimbora.app/download
//   Note=Faster start-up
//
// Everything in it is outside input: a reply that is not such a file is no update information.
struct UpdateInfo
{
    ProgramVersion version;
    QDate date;
    QUrl downloadPage; // always https
    QString note;      // may be empty; one line of plain text

    static constexpr qint64 kMaxBytes = 64 * 1024;
    static constexpr int kMaxNoteLength = 500;

    struct Reading;
    static Reading Read(const QByteArray& bytes);
};

struct UpdateInfo::Reading
{
    std::optional<UpdateInfo> info;
    QString error; // why there is no info, for the log and a manual check's message
};
