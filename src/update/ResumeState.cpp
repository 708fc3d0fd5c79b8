/*
 * Saves and restores the weather record and the run's state across a restart, as one compact JSON
 * file in the temp folder. FromRecord and ApplyTo move the record through its numbered slots. Save
 * writes the file; Take reads it once and deletes it. FromJson rejects a wrong shape and clamps
 * out-of-range numbers.
 */
#include "update/ResumeState.h"

#include "base/DataPaths.h"
#include "base/WholeFile.h"
#include "weather/NOAAWeather.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A state larger than this is not ours: 45 short texts and a few numbers.
constexpr qint64 kMaxBytes = 256 * 1024;

// Stores the reason when the caller asked for one; the calls here do not use the returned copy.
QString fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return why;
}

} // namespace

ResumeState ResumeState::FromRecord(const TNOAAWeather& record)
{
    ResumeState state;
    for (int i = 0; i < TNOAAWeather::SlotCount; ++i)
        state.fields.append(record.slot(i));
    state.alertActive = record.AlertActive;
    state.sunStays = static_cast<int>(record.SunStays);
    return state;
}

void ResumeState::ApplyTo(TNOAAWeather& record) const
{
    // The reset comes first, so a state with fewer slots leaves the rest at their defaults instead
    // of the old values.
    record = TNOAAWeather();
    for (int i = 0; i < TNOAAWeather::SlotCount && i < fields.size(); ++i)
        record.slot(i) = fields[i];
    record.AlertActive = alertActive;
    record.SunStays = static_cast<TNOAAWeather::SunAllDay>(sunStays);
}

QString ResumeState::Path()
{
    return DataPaths::TempFolder() + QStringLiteral("resume.json");
}

bool ResumeState::Save(QString* error) const
{
    // The folder may not exist yet; a failure here shows up as the write's error.
    QDir().mkpath(DataPaths::TempFolder());
    return WholeFile::Write(Path(), ToJson(), error);
}

std::optional<ResumeState> ResumeState::Take(QString* error)
{
    QFile file(Path());
    // A missing file is not an error: the caller gets nullopt with error untouched.
    if (!file.exists())
        return std::nullopt;
    std::optional<ResumeState> state;
    // An unreadable or oversized file gives nullopt with error set, and the file is still removed
    // below.
    if (!file.open(QIODevice::ReadOnly))
        fail(error, file.errorString());
    else if (file.size() > kMaxBytes)
        fail(error, QStringLiteral("the file is too large"));
    else
        state = FromJson(file.readAll(), error);
    file.close();
    // Read once: a state left behind must not come back at a later start.
    file.remove();
    return state;
}

QByteArray ResumeState::ToJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("slots"), QJsonArray::fromStringList(fields));
    o.insert(QStringLiteral("alertActive"), alertActive);
    o.insert(QStringLiteral("sunStays"), sunStays);
    // Times are stored as UTC with milliseconds; an invalid time is written as empty text and
    // reads back as invalid.
    o.insert(QStringLiteral("recordFilled"), recordFilled.toUTC().toString(Qt::ISODateWithMs));
    o.insert(QStringLiteral("refreshIntervalMs"), refreshIntervalMs);
    o.insert(QStringLiteral("refreshDueInMs"), refreshDueInMs);
    o.insert(QStringLiteral("page"), page);
    o.insert(QStringLiteral("statusText"), statusText);
    o.insert(QStringLiteral("cityName"), cityName);
    o.insert(QStringLiteral("savedAt"), savedAt.toUTC().toString(Qt::ISODateWithMs));
    QJsonArray processes;
    for (const Process& p : leftovers)
        processes.append(QJsonObject{{QStringLiteral("pid"), p.pid}, {QStringLiteral("started"), p.started}});
    o.insert(QStringLiteral("leftovers"), processes);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<ResumeState> ResumeState::FromJson(const QByteArray& json, QString* error)
{
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        fail(error, QStringLiteral("not a JSON object: ") + parse.errorString());
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    const QJsonValue fields = o.value(QStringLiteral("slots"));
    // The state is restored only if there are exactly SlotCount slots and each one is text.
    if (!fields.isArray() || fields.toArray().size() != TNOAAWeather::SlotCount) {
        fail(error, QStringLiteral("no weather record of %1 fields").arg(TNOAAWeather::SlotCount));
        return std::nullopt;
    }
    ResumeState s;
    for (const QJsonValue& v : fields.toArray()) {
        if (!v.isString()) {
            fail(error, QStringLiteral("a slot of the weather record is not text"));
            return std::nullopt;
        }
        s.fields.append(v.toString());
    }
    s.alertActive = o.value(QStringLiteral("alertActive")).toBool();
    s.sunStays = o.value(QStringLiteral("sunStays")).toInt();
    // Anything outside 0 to Down falls back to 0, so ApplyTo only casts values within the enum's
    // range.
    if (s.sunStays < 0 || s.sunStays > static_cast<int>(TNOAAWeather::SunAllDay::Down))
        s.sunStays = 0;
    s.recordFilled =
        QDateTime::fromString(o.value(QStringLiteral("recordFilled")).toString(), Qt::ISODateWithMs);
    // A missing or negative interval reads as 0.
    s.refreshIntervalMs = qMax<qint64>(0, o.value(QStringLiteral("refreshIntervalMs")).toInteger());
    // A missing value reads as -1, and anything lower, such as -500, is raised to -1.
    s.refreshDueInMs = qMax<qint64>(-1, o.value(QStringLiteral("refreshDueInMs")).toInteger(-1));
    s.page = o.value(QStringLiteral("page")).toInt();
    s.statusText = o.value(QStringLiteral("statusText")).toString();
    s.cityName = o.value(QStringLiteral("cityName")).toString();
    s.savedAt = QDateTime::fromString(o.value(QStringLiteral("savedAt")).toString(), Qt::ISODateWithMs);
    // Only real process ids: a wait for 0 or -1 would take any child, a signal to them a group.
    for (const QJsonValue& v : o.value(QStringLiteral("leftovers")).toArray()) {
        // An entry that is not an object yields 0 for both fields and is dropped below, as are pid
        // 0, pid 1, negative pids and non-positive start times.
        const Process p{v[QStringLiteral("pid")].toInteger(), v[QStringLiteral("started")].toInteger()};
        if (p.pid > 1 && p.started > 0)
            s.leftovers.append(p);
    }
    return s;
}
