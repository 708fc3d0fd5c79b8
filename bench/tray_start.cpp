// Time from start to the tray: launches a program again and again on a session bus where this
// benchmark is the tray's watcher (org.kde.StatusNotifierWatcher, the part of a desktop's panel
// that tray items register with) and times each launch to the registration of its first and its
// second tray item. Run it on a bus and display of its own, through bench/tray_start.sh:
//   bench_tray_start RUNS PROGRAM [ARGUMENTS...]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <vector>

namespace {

// Just enough of a watcher for Qt's tray items: a host is said to be there, and every
// registration is reported to the benchmark.
class TrayWatcher : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)

public:
    explicit TrayWatcher(QObject* parent) : QDBusAbstractAdaptor(parent) {}

    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList registeredItems() const { return m_items; }
    void clear() { m_items.clear(); }

    std::function<void(int)> onRegistered; // the number of items registered so far

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service)
    {
        m_items << service;
        Q_EMIT StatusNotifierItemRegistered(service);
        if (onRegistered)
            onRegistered(static_cast<int>(m_items.size()));
    }
    void RegisterStatusNotifierHost(const QString&) {}

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    QStringList m_items;
};

struct Launch
{
    qint64 firstMs = -1;
    qint64 secondMs = -1;
};

Launch launchOnce(TrayWatcher& watcher, const QString& program, const QStringList& arguments)
{
    Launch launch;
    watcher.clear();
    QEventLoop loop;
    QElapsedTimer clock;
    watcher.onRegistered = [&](int count) {
        if (count == 1)
            launch.firstMs = clock.elapsed();
        if (count == 2) {
            launch.secondMs = clock.elapsed();
            loop.quit();
        }
    };
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    clock.start();
    process.start(program, arguments);
    loop.exec();
    watcher.onRegistered = nullptr;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
    return launch;
}

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

void report(const char* what, std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    if (values.empty()) {
        std::printf("%s: none registered\n", what);
        return;
    }
    std::printf("%s: median %lld ms (fastest %lld, slowest %lld, %zu runs)\n", what,
                static_cast<long long>(median(values)), static_cast<long long>(values.front()),
                static_cast<long long>(values.back()), values.size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_tray_start RUNS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const QString program = QString::fromLocal8Bit(argv[2]);
    QStringList arguments;
    for (int i = 3; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QDBusConnection bus = QDBusConnection::sessionBus();
    QObject root;
    auto* watcher = new TrayWatcher(&root);
    if (!bus.isConnected() || !bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &root) ||
        !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        std::fprintf(stderr, "cannot be the tray watcher on this session bus (run bench/tray_start.sh)\n");
        return 1;
    }

    std::vector<qint64> first;
    std::vector<qint64> second;
    int missed = 0;
    launchOnce(*watcher, program, arguments); // warms the disk cache; not counted
    for (int run = 0; run < runs; ++run) {
        const Launch launch = launchOnce(*watcher, program, arguments);
        if (launch.firstMs >= 0)
            first.push_back(launch.firstMs);
        if (launch.secondMs >= 0)
            second.push_back(launch.secondMs);
        else
            ++missed;
    }
    report("first tray item", first);
    report("both tray items", second);
    if (missed > 0)
        std::printf("%d runs registered fewer than two items within 20 s\n", missed);
    return second.empty() ? 1 : 0;
}

#include "tray_start.moc"
