// missing_list_bench [--articles N] [--rounds R]
// How long F8 takes to put the list of articles without a picture on screen, against isql-fb
// fetching the same query from the same database to /dev/null, in alternating rounds.
// Prints times and ratios; it asserts nothing about time.
#include "data/dm.h"
#include "data/provider.h"
#include "platform/list_grid.h"
#include "platform/messages.h"
#include "support/company_fixture.h"
#include "window/cargafoto.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The query isql-fb runs from its script and the warm pass below hands straight to the provider,
// so both fetch the same rows in the same order.
const char *const kQuery = "select arti_cod, arti_des from articulo where arti_foto is null order by arti_cod";

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The colon keeps one key from matching a longer one that starts with it; from "VmHWM:
    // 123456 kB" the first word after it gives 123456, and a missing key or unreadable file gives
    // -1.
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts a new peak (VmHWM) at the current resident size.
void resetPeak()
{
    // On Linux, writing 5 here sets the peak resident size (VmHWM) back to the current one; if the
    // file cannot be opened, the old peak stays and the growth read later can come out larger.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Times the whole isql-fb process in ms, from start to exit, with its output thrown away; a
// failure, a run over 120 s or any text on stderr ends the program with exit code 1.
double isqlRun(const QString &script, const QString &database)
{
    QProcess isql;
    isql.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                           QStringLiteral("-ch"), QStringLiteral("WIN1252"), QStringLiteral("-i"),
                                           script, database});
    if (!isql.waitForFinished(120000) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0) {
        std::fprintf(stderr, "isql-fb failed: %s\n", isql.readAllStandardError().constData());
        std::exit(1);
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    // Text on stderr counts as a failure even when the exit code is zero.
    const QByteArray err = isql.readAllStandardError();
    if (!err.isEmpty()) {
        std::fprintf(stderr, "isql-fb: %s\n", err.constData());
        std::exit(1);
    }
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // The upper middle for an even count: {1, 2, 3, 4} gives 3; an empty list gives 0.
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    int articles = 100000;
    int rounds = 5;
    const QStringList args = app.arguments();
    // Arguments are read in pairs, so a flag with no value after it is ignored, and an unknown
    // flag is skipped along with its value; a value that is not a number becomes 0 and fails the
    // check below.
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--articles"))
            articles = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--rounds"))
            rounds = args[i + 1].toInt();
    }
    if (articles <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: missing_list_bench [--articles N] [--rounds R]\n");
        return 2;
    }

    const QString base = qEnvironmentVariable("CARGAFOT_TEST_TMP");
    QTemporaryDir tmp = base.isEmpty() ? QTemporaryDir() : QTemporaryDir(QDir(base).filePath(QStringLiteral("bench-XXXXXX")));
    // Without it every path below would hang off the root folder.
    if (!tmp.isValid()) {
        std::fprintf(stderr, "missing_list_bench: cannot make a temporary folder under %s: %s\n",
                     qPrintable(base.isEmpty() ? QDir::tempPath() : base), qPrintable(tmp.errorString()));
        return 1;
    }
    std::vector<messages::Box> boxes;
    messages::setInterceptor([&](const messages::Box &b) {
        boxes.push_back(b);
        return messages::IDOK;
    });
    qputenv("CONTAVO_REGISTRY", tmp.filePath(QStringLiteral("none.reg")).toLocal8Bit());

    QElapsedTimer clock;
    clock.start();
    testsupport::CompanySetup setup;
    setup.articles = articles;
    setup.picturedEvery = 0;
    // With picturedEvery at 0, every article lacks a picture, so the list must show exactly
    // `articles` rows.
    const QString database = testsupport::createCompany(tmp.path(), QStringLiteral("01"), setup);
    std::printf("database: %d articles without a picture, made in %.0f ms\n", articles, double(clock.elapsed()));

    // isql-fb's own start (engine, attach) is timed apart with a query that returns nothing.
    const QString script = tmp.filePath(QStringLiteral("missing.sql"));
    const QString empty = tmp.filePath(QStringLiteral("empty.sql"));
    // The empty script returns no rows, so its time is isql-fb's start alone; both scripts turn
    // headings off.
    for (const auto &[file, query] : {std::pair{script, QByteArray(kQuery)},
                                      std::pair{empty, QByteArray("select arti_cod from articulo where 1 = 0")}}) {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write("SET HEADING OFF;\n" + query + ";\n");
    }

    fdm = new Tfdm;
    fcargafoto = new Tfcargafoto;
    Tfcargafoto &w = *fcargafoto;
    w.show();
    // Waiting for the window to be exposed makes the grid's painting part of the timed work.
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;
    fdm->Contavo->Params().setValue(QStringLiteral("Database"), database);
    w.SpeedButton4->setEnabled(true);
    // Only messages raised during the rounds count against the check below.
    boxes.clear();

    std::vector<double> isqlMs, startMs, listMs, attachMs, ratios;
    std::vector<long> growthKb;
    std::printf("%-6s %11s %15s %9s %7s %10s %13s\n", "round", "isql-fb ms", "isql start ms", "F8 ms", "ratio",
                "attach ms", "peak RSS +MB");
    for (int r = 1; r <= rounds; ++r) {
        // One process at a time may hold the file through the embedded engine.
        w.CRepcliente->close();
        fdm->Contavo->setConnected(false);
        // The empty run goes first, so the timed query does not meet the connection that the start
        // run just paid for.
        const double start = isqlRun(empty, database);
        const double isql = isqlRun(script, database);

        clock.restart();
        // The reconnect is timed apart so that F8 is measured on an open connection.
        fdm->Contavo->setConnected(true); // as the connection step leaves it
        const double attach = double(clock.nsecsElapsed()) / 1e6;

        QCoreApplication::processEvents();
        const long before = statusKb("VmRSS");
        resetPeak();
        clock.restart();
        w.SpeedButton4Click(w.SpeedButton4);
        QCoreApplication::processEvents(); // whatever the grid still had queued for the screen
        const double list = double(clock.nsecsElapsed()) / 1e6;
        // Growth is the peak after F8 less the resident size taken before the reset: 200000 KB
        // before and a 260000 KB peak give 60000 KB, printed as 58.6 MB.
        const long growth = statusKb("VmHWM") - before;

        // Every article shown, no message box and the group box visible; otherwise the timing
        // would not be of a good list, and the program stops.
        if (w.DBGridEh2->shownRowCount() != articles || !boxes.empty() || !w.GroupBox3->isVisible()) {
            std::fprintf(stderr, "the list shows %d rows, %zu message(s)\n", w.DBGridEh2->shownRowCount(), boxes.size());
            return 1;
        }
        isqlMs.push_back(isql);
        startMs.push_back(start);
        listMs.push_back(list);
        attachMs.push_back(attach);
        // Kept per round, so the median of the ratios can differ from the ratio of the medians.
        ratios.push_back(list / isql);
        growthKb.push_back(growth);
        std::printf("%-6d %11.1f %15.1f %9.1f %7.2f %10.1f %13.1f\n", r, isql, start, list, list / isql, attach,
                    double(growth) / 1024);
    }
    // Only the query's share of isql-fb: a 900 ms run less a 300 ms start gives 600 ms.
    const double fetch = median(isqlMs) - median(startMs);
    std::printf("median: isql-fb %.1f ms, F8 %.1f ms, ratio %.2f\n", median(isqlMs), median(listMs), median(ratios));
    std::printf("stricter: F8 with its attach / isql-fb %.2f; F8 / isql-fb less its start (%.1f ms) %.2f\n",
                (median(listMs) + median(attachMs)) / median(isqlMs), fetch, median(listMs) / fetch);
    // What the list and the grid add to the fetch: both again on the now warm connection (each
    // round above starts with a cold page cache, as isql-fb does).
    std::vector<double> fetchMs, warmMs;
    for (int r = 0; r < rounds; ++r) {
        w.CRepcliente->close();
        clock.restart();
        {
            // The packet is freed when the block ends, before the F8 timing starts, so the two
            // timings do not overlap.
            const DataPacket packet = w.PRepcliente->getRecords(QString::fromLatin1(kQuery), {});
            fetchMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        clock.restart();
        w.SpeedButton4Click(w.SpeedButton4);
        QCoreApplication::processEvents();
        warmMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("warm: the provider's fetch alone %.1f ms, F8 %.1f ms\n", median(fetchMs), median(warmMs));
    // Never empty here, since rounds was checked to be at least 1.
    std::printf("peak RSS growth for the list: %.1f MB at most\n",
                double(*std::max_element(growthKb.begin(), growthKb.end())) / 1024);

    // The window goes before the module it was made against.
    delete fcargafoto;
    delete fdm;
    fdm = nullptr;
    // The interceptor captures boxes by reference, and boxes ends with main, so the interceptor is
    // removed first.
    messages::setInterceptor(nullptr);
    return 0;
}
