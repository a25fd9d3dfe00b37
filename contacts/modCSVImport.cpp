#include "modCSVImport.h"

#include "Platform.h"
#include "TextCodec.h"
#include "modContacts.h"
#include "modDates.h"
#include "modLog.h"

#include <QFile>
#include <QHash>
#include <QLocale>

namespace tovik {

namespace {
const QChar kSep(31);

struct AliasRow {
    const char* internalName;
    std::initializer_list<const char*> titles;
};

// Column titles that other programs write, by the field they fill. The first row holding a title
// decides.
const AliasRow kAliasRows[] = {
    {"FIRSTNAME", {"FIRST NAME"}},
    {"MIDDLENAME", {"MIDDLE NAME"}},
    {"LASTNAME", {"LAST NAME"}},
    {"KNOWNAS", {"NAME", "KNOWNAS", "NICKNAME"}},
    {"WORKEMAIL", {"EMAIL", "E-MAIL ADDRESS", "EMAIL ADDRESS", "WORK EMAIL", "WORKEMAIL", "BUSINESS EMAIL"}},
    {"COMMENTS", {"NOTES"}},
    {"CYBERNICK", {"CYBERNICK"}},
    {"WORKSTREET", {"STREET", "WORKSTREET", "WORK STREET", "BUSINESS STREET"}},
    {"WORKSUBURB", {"SUBURB", "WORKSUBURB", "WORK SUBURB", "BUSINESS SUBURB"}},
    {"WORKSTATE", {"STATE", "WORKSTATE", "WORK STATE", "BUSINESS STATE"}},
    {"WORKCITY", {"CITY", "WORKCITY", "WORK CITY", "BUSINESS CITY"}},
    {"WORKPOSTCODE",
     {"POSTCODE", "WORKPOSTCODE", "WORK POSTCODE", "WORK POSTAL CODE", "BUSINESS POSTAL CODE"}},
    {"WORKCOUNTRY", {"COUNTRY", "WORKCOUNTRY", "WORK COUNTRY", "BUSINESS COUNTRY"}},
    {"WORKPHONE", {"PHONE", "WORKPHONE", "WORK PHONE", "BUSINESS PHONE"}},
    {"WORKFAX", {"FAX", "WORKFAX", "WORK FAX", "BUSINESS FAX"}},
    {"WORKWEBSITE", {"WEBSITE", "WORKWEBSITE", "WORK WEBSITE", "BUSINESS WEB PAGE"}},
    {"WORKMOBILE", {"MOBILE", "MOBILEPHONE", "MOBILE PHONE", "WORK MOBILE", "WORKMOBILE", "BUSINESS MOBILE"}},
    {"WORKNOTES", {"WORKNOTES", "WORK NOTES", "BUSINESS NOTES"}},
    {"COMPANYNAME", {"WORKNAME", "WORK", "COMPANY"}},
    {"WORKNAME", {"WORK NAME", "BUSINESS NAME"}},
    {"HOMESTREET", {"HOME STREET", "HOMESTREET"}},
    {"HOMESUBURB", {"HOME SUBURB", "HOMESUBURB"}},
    {"HOMESTATE", {"HOME STATE", "HOMESTATE"}},
    {"HOMECITY", {"HOME CITY", "HOMECITY"}},
    {"HOMEPOSTCODE", {"HOME POSTCODE", "HOMEPOSTCODE", "HOME POSTAL CODE"}},
    {"HOMECOUNTRY", {"HOME COUNTRY", "HOMECOUNTRY"}},
    {"HOMEPHONE", {"HOME PHONE", "HOMEPHONE"}},
    {"HOMEFAX", {"HOME FAX", "HOMEFAX"}},
    {"HOMEEMAIL", {"HOME EMAIL", "HOMEEMAIL"}},
    {"HOMEWEBSITE", {"HOME WEBSITE", "HOMEWEBSITE", "PERSONAL WEBPAGE", "PERSONAL WEB PAGE", "PERSONAL URL"}},
    {"HOMEMOBILE", {"HOME MOBILE", "HOMEMOBILE"}},
    {"HOMENOTES", {"HOME NOTES", "HOMENOTES"}},
    {"HOMENAME", {"HOME NAME", "HOMENAME"}},
    {"COMPANYDEPT", {"DEPARTMENT"}},
    {"COMPANYSECT", {"OFFICE LOCATION"}},
    {"JOBTITLE", {"JOBTITLE", "JOB TITLE"}},
    {"JOBTODOID", {"JOBTODOID"}},
    {"SALARY", {"SALARY"}},
    {"JOBSTARTED", {"JOBSTARTED"}},
    {"JOBFINISHED", {"JOBFINISHED"}},
    {"FIRSTDATE", {"FIRSTDATE", "FIRST DATE"}},
    {"FIRSTPRODUCTID", {"FIRSTPRODUCTID"}},
    {"FIRSTPAYMENT", {"FIRSTPAYMENT", "FIRST PAYMENT"}},
    {"LASTPAYMENT", {"LASTPAYMENT"}},
    {"LASTPRODUCTID", {"LASTPRODUCTID"}},
    {"LASTDATE", {"LASTDATE"}},
    {"NEXTPAYMENT", {"NEXTPAYMENT"}},
    {"NEXTPRODUCTID", {"NEXTPRODUCTID"}},
    {"NEXTDATE", {"NEXTDATE"}},
};

const QHash<QString, QString>& aliases() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> h;
        for (const AliasRow& row : kAliasRows)
            for (const char* title : row.titles)
                if (!h.contains(QLatin1String(title)))
                    h.insert(QLatin1String(title), QLatin1String(row.internalName));
        return h;
    }();
    return table;
}

const QHash<QString, int>& internalNames() {
    static const QHash<QString, int> table = [] {
        QHash<QString, int> h;
        for (int i = 0; i < kContactFieldCount; ++i)
            if (i != cfCompanyNotes) h.insert(contactFieldName(i).toUpper(), i);
        h.insert(QStringLiteral("NOTES"), cfComments);
        h.insert(QStringLiteral("FIRST PAYMENT"), cfFirstPayment);
        return h;
    }();
    return table;
}

const QLocale& english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}
} // namespace

QString SplitCSVLine(const QString& line, CsvValues& values) {
    for (QString& v : values)
        v.clear();
    QString separated;
    separated.reserve(line.size());
    QString field;
    int next = 1;
    auto store = [&] {
        if (next < kCsvValueSize) values[next] = field;
        ++next;
        field.clear();
    };
    bool quoted = false;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            if (quoted && i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                // A doubled quote inside a quoted value is one quote, as the export writes it.
                field.append(c);
                separated.append(c);
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == QLatin1Char(',') && !quoted) {
            store();
            separated.append(kSep);
        } else {
            field.append(c);
            separated.append(c);
        }
    }
    store();
    return separated;
}

QString CsvHeadingAlias(const QString& title) {
    return aliases().value(title.toUpper());
}

int CsvInternalFieldIndex(const QString& internalName) {
    return internalNames().value(internalName, -1);
}

void ParseCSVHeader(QString& heading, CsvColumnMap& map) {
    for (QString& m : map)
        m.clear();
    CsvValues titles;
    heading = SplitCSVLine(heading, titles);
    bool reported = false;
    for (int k = 0; k < kCsvMapSize; ++k) {
        const QString title = titles[k].toUpper();
        if (title.isEmpty()) continue;
        const QString alias = aliases().value(title);
        if (!alias.isEmpty()) {
            map[k] = alias;
            continue;
        }
        map[k] = title;
        if (!reported) {
            reported = true;
            platform::prompts().message(
                QStringLiteral("Unknown Field in ParseCSVHeader :\r\n\r\n") + title +
                    QStringLiteral(
                        "\r\n\r\nThis import will continue, but will ignore this field - you can edit "
                        "this file with a text editor and retry the import"),
                MsgButtons::OK, MsgIcon::Critical,
                QStringLiteral("Dont know how to Parse this Field Heading"));
        }
        QString errorFile = platform::programFile(QStringLiteral("merge_error.txt"));
        LogToFile(errorFile, QStringLiteral("Unknown Field in ParseCSVHeader :") + title, 1, 0, QString());
    }
}

ContactRecord ParseCSVContactRecord(QString& line, const CsvColumnMap& map) {
    CsvValues values;
    line = SplitCSVLine(line, values);
    const QDateTime now = platform::clock().now();

    ContactRecord r;
    r.ID = QLatin1Char('C') + now.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0000");
    for (int k = 0; k < kCsvMapSize; ++k) {
        if (map[k].isEmpty()) continue;
        const int f = CsvInternalFieldIndex(map[k].toUpper());
        if (f >= 0) r.field(f) = values[k];
    }
    if (r.KnownAs.isEmpty()) r.KnownAs = GetContactDisplayName(r);

    if (r.workWebsite.isEmpty() && !r.workEmail.isEmpty()) {
        const qsizetype at = r.workEmail.indexOf(QLatin1Char('@'));
        if (at >= 1) {
            r.workWebsite = QStringLiteral("http://www.") + r.workEmail.mid(at + 1, 99).trimmed();
            r.cyberNick = r.workEmail.left(at);
        }
    }

    if (r.FirstDate.isEmpty()) r.FirstDate = FormatDate(now);
    if (r.LastDate.isEmpty()) r.LastDate = FormatDate(now);
    if (r.IsCustomer.isEmpty()) r.IsCustomer = QStringLiteral("All Email addresses");
    if (r.type.isEmpty()) r.type = QStringLiteral("Person");
    if (r.ReferredBy.isEmpty()) r.ReferredBy = QStringLiteral("Imported from Email");
    if (r.Has1BeenContacted.isEmpty()) r.Has1BeenContacted = QStringLiteral("1");
    if (r.FastestMethod.isEmpty()) r.FastestMethod = QStringLiteral("Email");
    return r;
}

bool ConvertCSVToContactsFile(const QString& csvPath, const QString& outputPath) {
    auto conversionFailed = [](int number, const QString& description) {
        platform::prompts().message(QStringLiteral("There was a problem reading in the CSV file.\r\nErr#") +
                                        QString::number(number) + QLatin1Char(' ') + description,
                                    MsgButtons::OK, MsgIcon::Information,
                                    QStringLiteral("Error converting the CSV File"));
        return false;
    };

    QFile in(csvPath);
    if (!in.open(QIODevice::ReadOnly)) return conversionFailed(in.error(), in.errorString());
    FileRewriter out(outputPath);
    if (!out.open()) return conversionFailed(out.error(), out.errorString());

    LineReader reader(&in);
    QString line;
    CsvColumnMap map;
    if (!reader.readLine(line)) line.clear();
    ParseCSVHeader(line, map);

    const QString note =
        QStringLiteral("This email contact was imported on ") +
        english().toString(platform::clock().now(), QStringLiteral("ddd,dd-MMM-yyyy HH:mm:ss")) +
        QStringLiteral(" from ") + csvPath;
    while (reader.readLine(line)) {
        if (line.trimmed().isEmpty()) continue;
        ContactRecord r = ParseCSVContactRecord(line, map);
        if (r.FirstProductID.isEmpty())
            r.FirstProductID = csvPath;
        else
            r.Comments = csvPath;
        r.homeNotes = note;
        if (!out.writeLine(FormatContactRecordToText(r, QString(kSep)))) break;
    }
    if (reader.error()) {
        out.cancel();
        return conversionFailed(in.error(), in.errorString());
    }
    if (!out.commit()) return conversionFailed(out.error(), out.errorString());
    return true;
}

} // namespace tovik
