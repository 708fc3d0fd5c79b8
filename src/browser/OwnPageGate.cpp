/*
 * Keeps a process-wide list of addresses, each opened for a single pass. Open appends a timed
 * entry, and Pass removes the first matching entry and reports whether one was found. Both first
 * drop entries older than ten seconds and trim the list to the 32 newest.
 */
#include "browser/OwnPageGate.h"

#include <QElapsedTimer>
#include <QList>

namespace {

constexpr qint64 kLifetimeMs = 10000;
constexpr int kMaxOpen = 32;

struct Gate
{
    QUrl url;
    QElapsedTimer opened;
};

QList<Gate>& gates()
{
    static QList<Gate> open;
    return open;
}

// The engine asks for the address without its fragment.
QUrl key(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveFragment);
}

void dropStale()
{
    QList<Gate>& open = gates();
    open.removeIf([](const Gate& gate) { return gate.opened.hasExpired(kLifetimeMs); });
    // Entries are appended at the end, so removing from the front discards the oldest opens first.
    while (open.size() > kMaxOpen)
        open.removeFirst();
}

} // namespace

namespace OwnPageGate {

void Open(const QUrl& url)
{
    dropStale();
    Gate gate{key(url), {}};
    gate.opened.start();
    gates().append(gate);
}

bool Pass(const QUrl& url)
{
    dropStale();
    QList<Gate>& open = gates();
    const QUrl wanted = key(url);
    for (qsizetype i = 0; i < open.size(); ++i) {
        if (open.at(i).url == wanted) {
            open.removeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace OwnPageGate
