// import_bench [files]: the folder import through the window's handler against a bare loop on the
// Firebird client doing the same per-file work, each on a fresh copy of one company database.
// Prints files per second of both and their ratio (import / bare), on the embedded engine and on
// the loopback server, for plain articles and for articles that already hold 50 pictures, and per
// case one RATIO line: the median ratio over the turns that store pictures, and the overall one.
// First, one LIST line: the found list alone, per stored code, at 1,000 and 100,000 rows
// (import_bench --list prints only that).
#include "bare_import_loop.h"

#include "data/dm.h"
#include "platform/client_dataset.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "support/company_fixture.h"
#include "support/firebird_env.h"
#include "window/cargafoto.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <memory>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int articles = 1500;
constexpr int picturesEach = 50; // the second family of runs: items 2..51 of every article
constexpr int filesPerTurn = 100;
constexpr int rounds = 4; // each case four times over fresh copies: 60 storing turns for its medians
constexpr qint64 bigFile = qint64(1) << 30; // the memory run's one large picture

// A line of /proc/self/status in KB ("VmRSS", "VmHWM").
long statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key)) + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts a new peak of resident memory at the current size; returns that size in KB.
long resetPeakKb()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return statusKb("VmRSS");
}

// N files of 20-200 KB named after article codes A0001...; codes past the articles name none. They
// lie in folders of 100, so that the two loops can take turns folder by folder and a slow spell of
// the disk (every commit waits for its forced write) falls on both alike.
QStringList makeFiles(const QString &root, int count, qsizetype &largest)
{
    QRandomGenerator random(20240611);
    QStringList folders;
    largest = 0;
    for (int i = 1; i <= count; ++i) {
        if ((i - 1) % filesPerTurn == 0) {
            folders << QDir(root).filePath(QStringLiteral("%1").arg(folders.size() + 1, 3, 10, QLatin1Char('0')));
            QDir().mkpath(folders.last());
        }
        const qsizetype size = 20 * 1024 + qsizetype(random.bounded(180 * 1024 + 1));
        QByteArray bytes(size, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
        QFile f(QDir(folders.last()).filePath(testsupport::articleCode(i) + QStringLiteral(".jpg")));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != size)
            throw EFCreateError(QStringLiteral("cannot write ") + f.fileName());
        largest = qMax(largest, size);
    }
    return folders;
}

QString baseCompany(const QString &root, bool pictured)
{
    const QString path = testsupport::createCompany(root, QStringLiteral("01"), testsupport::CompanySetup{articles, 0});
    if (pictured)
        testsupport::runSql(path, {QStringLiteral(
            "EXECUTE BLOCK AS DECLARE c VARCHAR(15); DECLARE i INTEGER; BEGIN "
            "FOR SELECT ARTI_COD FROM ARTICULO INTO :c DO BEGIN i = 2; "
            "WHILE (i <= %1) DO BEGIN "
            "INSERT INTO FOTOS_ARTICULO (ARTI_COD, FTAR_ITEM, FTAR_IMAGEN, FTAR_NOMBRE) "
            "VALUES (:c, :i, LPAD('', 2048, 'x'), 'anterior'); i = i + 1; END END END").arg(picturesEach + 1)});
    return path;
}

QString freshCopy(const QString &base, const QString &to)
{
    QFile::remove(to);
    if (!QFile::copy(base, to))
        throw EFCreateError(QStringLiteral("cannot copy to ") + to);
    return to;
}

struct Totals {
    double seconds = 0;
    int stored = 0;
};

void connect(const QString &database, bool server)
{
    TSQLConnection *c = fdm->Contavo;
    c->Params().setValue(QStringLiteral("Database"), server ? testsupport::overServer(database) : database);
    c->Params().setValue(QStringLiteral("User_Name"), server ? testsupport::testUser() : QStringLiteral("SYSDBA"));
    c->Params().setValue(QStringLiteral("password"), server ? testsupport::testPassword() : QString());
    c->setConnected(true);
}

// One folder through the window's handler, F2 as the operator would press it; its seconds.
double throughWindow(Tfcargafoto &window, const QString &folder, Totals &totals)
{
    window.Dir->setText(folder);
    window.LDoc->setEditText(QStringLiteral("jpg"));
    QElapsedTimer timer;
    timer.start();
    window.SpeedButton3Click(window.SpeedButton3);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    totals.seconds += seconds;
    totals.stored += window.CEncontrados->recordCount();
    return seconds;
}

double bareLoop(bench::BareImportLoop &loop, const QString &folder, Totals &totals)
{
    QElapsedTimer timer;
    timer.start();
    // The listing is part of the work, as it is of the import's.
    totals.stored += loop.importFolder(QFile::encodeName(folder), QByteArrayLiteral(".jpg"));
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    totals.seconds += seconds;
    return seconds;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void compare(Tfcargafoto &window, const QStringList &folders, int count, const QString &company, bool server,
             bool pictured, const QString &work)
{
    const QString bareFile = work + QStringLiteral("/bare.fdb");
    const QString importFile = work + QStringLiteral("/import.fdb");
    Totals bare, mine;
    std::vector<double> ratios, storing; // bare seconds / import seconds, turn by turn; turns that store
    for (int round = 0; round < rounds; ++round) {
        freshCopy(company, bareFile);
        freshCopy(company, importFile);
        // What was just written (the files, the copies) goes to the disk now, not during the first turns.
        ::sync();
        bench::BareImportLoop loop({server ? testsupport::overServer(bareFile) : bareFile,
                                    server ? testsupport::testUser() : QStringLiteral("SYSDBA"),
                                    server ? testsupport::testPassword() : QString()});
        connect(importFile, server);
        for (qsizetype i = 0; i < folders.size(); ++i) {
            // Turns alternate who goes first, so that neither always meets the warmer cache.
            const int storedBefore = bare.stored;
            double b = 0, m = 0;
            if ((i + round) % 2 == 0)
                b = bareLoop(loop, folders[i], bare);
            m = throughWindow(window, folders[i], mine);
            if ((i + round) % 2 == 1)
                b = bareLoop(loop, folders[i], bare);
            ratios.push_back(b / m);
            if (bare.stored > storedBefore)
                storing.push_back(b / m);
        }
        fdm->Contavo->setConnected(false);
    }
    std::printf("%-8s %-25s import %6.1f files/s (%d stored)  bare %6.1f files/s (%d stored)  "
                "ratio %.2f overall, %.2f median of %zu turns, %.2f median of the %zu turns that store "
                "(%.2f-%.2f)\n",
                server ? "server" : "embedded", pictured ? "articles with 50 pictures" : "articles without pictures",
                rounds * count / mine.seconds, mine.stored, rounds * count / bare.seconds, bare.stored,
                bare.seconds / mine.seconds,
                median(ratios), ratios.size(), median(storing), storing.size(),
                storing.empty() ? 0 : *std::min_element(storing.begin(), storing.end()),
                storing.empty() ? 0 : *std::max_element(storing.begin(), storing.end()));
    std::printf("RATIO case=%s/%d storing=%.3f all=%.3f\n", server ? "server" : "embedded",
                pictured ? picturesEach : 0, median(storing), bare.seconds / mine.seconds);
    std::fflush(stdout);
    QFile::remove(bareFile);
    QFile::remove(importFile);
}

// What one press of F2 costs apart from the files: banner, list, listing, repaint.
double emptyRunMs(Tfcargafoto &window, const QString &work)
{
    const QString empty = work + QStringLiteral("/empty");
    QDir().mkpath(empty);
    Totals totals;
    constexpr int runs = 20;
    for (int i = 0; i < runs; ++i)
        throughWindow(window, empty, totals);
    return totals.seconds * 1000 / runs;
}

// What a press of F2 costs beyond the bare loop when it stores a single file: the run's own work
// (banner, list, the lookup prepared for the run, repaints), in ms, median of 20 alternations.
double oneFileRunMs(Tfcargafoto &window, const QString &company, bool server, const QString &work)
{
    const QString bareFile = freshCopy(company, work + QStringLiteral("/bare1.fdb"));
    const QString importFile = freshCopy(company, work + QStringLiteral("/import1.fdb"));
    std::vector<double> extra;
    {
        bench::BareImportLoop loop({server ? testsupport::overServer(bareFile) : bareFile,
                                    server ? testsupport::testUser() : QStringLiteral("SYSDBA"),
                                    server ? testsupport::testPassword() : QString()});
        connect(importFile, server);
        for (int i = 1; i <= 20; ++i) {
            const QString folder = work + QStringLiteral("/one/%1").arg(i);
            QDir().mkpath(folder);
            QFile f(folder + QLatin1Char('/') + testsupport::articleCode(i) + QStringLiteral(".jpg"));
            if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(100 * 1024, 'x')) != 100 * 1024)
                throw EFCreateError(QStringLiteral("cannot write ") + f.fileName());
            f.close();
            Totals bare, mine;
            double b = 0, m = 0;
            if (i % 2 == 0)
                b = bareLoop(loop, folder, bare);
            m = throughWindow(window, folder, mine);
            if (i % 2 == 1)
                b = bareLoop(loop, folder, bare);
            extra.push_back((m - b) * 1000);
        }
        fdm->Contavo->setConnected(false);
    }
    QFile::remove(bareFile);
    QFile::remove(importFile);
    return median(extra);
}

// The found list alone as the import feeds it with a store that does nothing: a list with the
// window's own fields, created, then one code inserted per stored file inside one batch. Median
// of several runs, in microseconds per row; the codes are made beforehand.
double listUsPerRow(const TClientDataSet &found, int rows)
{
    std::vector<QString> codes;
    codes.reserve(size_t(rows));
    for (int i = 1; i <= rows; ++i)
        codes.push_back(testsupport::articleCode(i));
    std::vector<double> perRow;
    QElapsedTimer spent;
    spent.start();
    // At least five runs and half a second, so that the small list is not one timer tick.
    while (perRow.size() < 5 || spent.elapsed() < 500) {
        TClientDataSet list(found.name());
        for (const FieldDef &f : found.fields())
            list.addField(f);
        QElapsedTimer timer;
        timer.start();
        list.createDataSet();
        {
            const TClientDataSet::Batch listing(list);
            for (const QString &code : codes)
                list.insertRecord(Row{code});
        }
        perRow.push_back(double(timer.nsecsElapsed()) / 1e3 / rows);
        if (list.recordCount() != rows || list.currentRow() != 0)
            throw EDatabaseError(QStringLiteral("the found list did not take every code"));
    }
    return median(perRow);
}

void listLine()
{
    Tfdm module;
    Tfcargafoto window;
    std::printf("LIST rows=1000 us_per_row=%.3f", listUsPerRow(*window.CEncontrados, 1000));
    std::fflush(stdout);
    std::printf(" rows=100000 us_per_row=%.3f\n", listUsPerRow(*window.CEncontrados, 100000));
    std::fflush(stdout);
}

// --memory <database over the server> <big folder> <folder>...: the import alone, in a process of
// its own with no engine inside, so that its peak resident memory is the import's: first over the
// folders, then over one big file (1 GiB) of an article whose picture is taken away for it.
int memoryRun(const QStringList &args)
{
    messages::setInterceptor([](const messages::Box &) { return messages::IDOK; });
    Tfdm module;
    Tfcargafoto window;
    window.show();
    QCoreApplication::processEvents();
    connect(args[0], true);
    const long before = resetPeakKb();
    Totals totals;
    for (const QString &folder : args.mid(2))
        throughWindow(window, folder, totals);
    const long folders = statusKb("VmHWM") - before;
    testsupport::runSql(testsupport::overServer(args[0]), {QStringLiteral("DELETE FROM FOTOS_ARTICULO WHERE ARTI_COD = 'A0001'")});
    const long beforeBig = resetPeakKb();
    Totals big;
    throughWindow(window, args[1], big);
    const long bigGrowth = statusKb("VmHWM") - beforeBig;
    fdm->Contavo->setConnected(false);
    std::printf("MEMORY file=%lldKB growth=%ldKB\n", static_cast<long long>(bigFile / 1024), bigGrowth);
    std::printf("memory   import alone over the server: resident %ld KB before; peak growth %ld KB over %d files, "
                "%ld KB over one file of %lld KB\n",
                before, folders, totals.stored, bigGrowth,
                static_cast<long long>(QFileInfo(args[1] + QStringLiteral("/A0001.jpg")).size() / 1024));
    return big.stored == 1 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    messages::setInterceptor([](const messages::Box &box) {
        if (!box.text.contains(QLatin1String("Contavo2021"))) // no registry here, and none is needed
            std::fprintf(stderr, "box: %s\n", qPrintable(box.text.left(400)));
        return messages::IDOK;
    });
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.value(0) == QLatin1String("--memory") && args.size() >= 4)
            return memoryRun(args.mid(1));
        if (args.value(0) == QLatin1String("--list")) {
            listLine();
            return 0;
        }

        const int count = args.isEmpty() ? 2000 : args[0].toInt();
        if (count <= 0 || count > 9999) {
            std::fprintf(stderr, "usage: import_bench [files 1..9999] | --list\n");
            return 2;
        }
        const QString base = qEnvironmentVariable("CARGAFOT_TEST_TMP");
        QTemporaryDir work((base.isEmpty() ? QDir::tempPath() : base) + QStringLiteral("/import-bench-XXXXXX"));
        // Without it every path below would hang off the root folder.
        if (!work.isValid()) {
            std::fprintf(stderr, "import_bench: cannot make a temporary folder under %s: %s\n",
                         qPrintable(base.isEmpty() ? QDir::tempPath() : base), qPrintable(work.errorString()));
            return 1;
        }
        // Before the files and the databases, so that neither waits on it.
        listLine();
        qsizetype largest = 0;
        const QStringList folders = makeFiles(work.filePath(QStringLiteral("fotos")), count, largest);
        std::printf("%d files of 20-200 KB (largest %lld KB) over %d articles, in turns of %d files\n", count,
                    static_cast<long long>(largest / 1024), articles, filesPerTurn);

        const bool server = testsupport::firebirdAvailable(true);
        if (!server)
            std::printf("no server on %s:3050: embedded engine only\n", qPrintable(testsupport::testServer()));
        {
            Tfdm module;
            Tfcargafoto window;
            window.show(); // so that the banner's repaints are real work
            QCoreApplication::processEvents();
            std::printf("a run over an empty folder takes %.1f ms\n", emptyRunMs(window, work.path()));
            for (const bool pictured : {false, true}) {
                const QString company = baseCompany(
                    work.filePath(pictured ? QStringLiteral("pictured") : QStringLiteral("plain")), pictured);
                if (!pictured) {
                    std::printf("a run that stores one file takes %.1f ms more than the bare loop on the embedded engine",
                                oneFileRunMs(window, company, false, work.path()));
                    if (server)
                        std::printf(", %.1f ms more over the server", oneFileRunMs(window, company, true, work.path()));
                    std::printf("\n");
                }
                compare(window, folders, count, company, false, pictured, work.path());
                if (server)
                    compare(window, folders, count, company, true, pictured, work.path());
                if (pictured || !server)
                    QFile::remove(company);
            }
        }
        if (server) {
            const QString plain = testsupport::companyPath(work.filePath(QStringLiteral("plain")), QStringLiteral("01"));
            const QString big = work.filePath(QStringLiteral("big"));
            QDir().mkpath(big);
            // Sparse: it reads back as zeros without taking the disk's room or time to write.
            QFile file(big + QStringLiteral("/A0001.jpg"));
            if (!file.open(QIODevice::WriteOnly) || !file.resize(bigFile))
                throw EFCreateError(QStringLiteral("cannot write ") + file.fileName());
            file.close();
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(app.applicationFilePath(), QStringList{QStringLiteral("--memory"), plain, big} + folders);
            child.waitForFinished(-1);
            QFile::remove(plain);
            if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
                std::fprintf(stderr, "import_bench: the memory run did not store its large file\n");
                return 1;
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "import_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
