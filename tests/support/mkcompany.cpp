// mkcompany <server folder> <company> [--articles N] [--pictured-every K]
// Makes a company database with sample articles for the demo and the benchmarks.
#include "platform/errors.h"
#include "support/company_fixture.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    testsupport::CompanySetup setup;
    QStringList positional;
    bool ok = true;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Each option takes the next argument as its value. An option given last with no value
        // falls through to the branch below, which fails the usage.
        if ((a == QLatin1String("--articles") || a == QLatin1String("--pictured-every")) && i + 1 < args.size()) {
            bool number = false;
            const int value = args[++i].toInt(&number);
            // A non-number or negative value spoils ok, but the loop keeps reading, so the usage
            // check sees every argument.
            ok = ok && number && value >= 0;
            (a == QLatin1String("--articles") ? setup.articles : setup.picturedEvery) = value;
        } else if (a.startsWith(QLatin1String("--"))) {
            ok = false;
        } else {
            positional << a;
        }
    }
    // Exactly a server folder and a company name must remain; "srv ACME --articles 5" gives those
    // two and 5 articles. Exit codes: 2 for usage, 1 for a failed creation, 0 after printing the
    // path.
    if (!ok || positional.size() != 2) {
        std::fprintf(stderr, "usage: mkcompany <server folder> <company> [--articles N] [--pictured-every K]\n");
        return 2;
    }
    try {
        const QString path = testsupport::createCompany(positional[0], positional[1], setup);
        std::printf("%s\n", qPrintable(path));
    } catch (const Exception &e) {
        std::fprintf(stderr, "mkcompany: %s\n", e.what());
        return 1;
    }
    return 0;
}
