// Writes a benchmark data set: tovik_benchgen --out DIR --contacts N [--csv-rows M] [--match-share S]
// gives DIR/contacts.lis (N contacts), DIR/contacts.abook (the same contacts for the peer address
// book) and, with M > 0, DIR/import-M.csv (M rows, a share S of them naming existing contacts).
#include "BenchData.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using namespace tovik::bench;

namespace {
int usage() {
    std::fprintf(stderr, "usage: tovik_benchgen --out DIR --contacts N [--csv-rows M] [--match-share S]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString out;
    int contacts = -1;
    int csvRows = 0;
    double share = 0.3;
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        const QString& key = args[i];
        const QString& value = args[i + 1];
        bool ok = true;
        if (key == QLatin1String("--out"))
            out = value;
        else if (key == QLatin1String("--contacts"))
            contacts = value.toInt(&ok);
        else if (key == QLatin1String("--csv-rows"))
            csvRows = value.toInt(&ok);
        else if (key == QLatin1String("--match-share"))
            share = value.toDouble(&ok);
        else
            return usage();
        if (!ok) return usage();
    }
    if (args.size() % 2 || out.isEmpty() || contacts < 0 || csvRows < 0 || share < 0 || share > 1)
        return usage();
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out));
        return 1;
    }
    const QDir dir(out);
    QString error;
    if (!writeContactsFile(dir.filePath(QStringLiteral("contacts.lis")), contacts, &error) ||
        !writeAbookFile(dir.filePath(QStringLiteral("contacts.abook")), contacts, &error) ||
        (csvRows > 0 && !writeCsvFile(dir.filePath(QStringLiteral("import-%1.csv").arg(csvRows)), csvRows,
                                      contacts, share, &error))) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
