// Fixture and helpers shared by the tests of export, import, CSV conversion and merge.
#pragma once

#include "TestPlatform.h"

#include "ContactRecord.h"
#include "modColvane.h"
#include "modConfig.h"
#include "modContactGroups.h"
#include "modContacts.h"
#include "modDates.h"
#include "modImport.h"
#include "modLog.h"

#include <QFile>
#include <initializer_list>
#include <utility>

namespace tovik::exchangetest {

inline const QString kSep = QString(QChar(31));

// A record with the given fields set, by field number.
inline ContactRecord makeContact(std::initializer_list<std::pair<int, QString>> fields) {
    ContactRecord r;
    for (const auto& [f, v] : fields)
        r.field(f) = v;
    return r;
}

// The bytes of a contacts file: the header line and one line per record.
inline QByteArray contactsFileBytes(const QVector<ContactRecord>& records) {
    QByteArray out = FormatContactRecordToText(GetContactHeaderRecord(), kSep).toUtf8() + "\r\n";
    for (const ContactRecord& r : records)
        out += FormatContactRecordToText(r, kSep).toUtf8() + "\r\n";
    return out;
}

inline QByteArray testData(const QString& name) {
    QFile f(QStringLiteral(TOVIK_TEST_DATA "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// Puts the records into the table as contacts 1 to n.
inline void setTable(const QVector<ContactRecord>& records) {
    gContacts = QVector<ContactRecord>{GetContactHeaderRecord()};
    gContacts += records;
    gNumContacts = int(records.size());
    gCurrentIndex = gNumContacts;
}

class ExchangeTest : public test::TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        resetState();
        gIniFile = path(QStringLiteral("TOVIK.ini"));
    }
    void TearDown() override {
        resetState();
        TovikTest::TearDown();
    }
    static void resetState() {
        ResetContactTable();
        gGroups.clear();
        gNumGroups = 0;
        gImportRefreshHook = nullptr;
        gMergeOptions() = MergeOptions{};
        gActiveDateFormat.clear();
        gIniFile.clear();
        gLogLevel = 0;
    }
    // The lines of a log file in the program folder, without their line ends.
    QStringList logLines(const QString& name) const {
        const QString text = QString::fromUtf8(readFile(name));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    // The audit-style prefix of a line written now by the fixture's user on its computer.
    static QString auditPrefix() { return QStringLiteral("20260315,10:30:00,tester,TESTPC,"); }
};

} // namespace tovik::exchangetest
