// Fixture for the diary readers: a program log, a settings file naming a diary folder, an empty
// contact table, and helpers that write month-file lines.
#pragma once

#include "DiaryWriteTest.h"
#include "modDates.h"

#include <QDir>
#include <QFile>

namespace tovik::test {

// The writer's fixture, with no cancel request pending.
class DiaryReadTest : public DiaryWriteTest {
protected:
    void SetUp() override {
        DiaryWriteTest::SetUp();
        gCancelFlag = false;
    }
    void TearDown() override {
        gCancelFlag = false;
        DiaryWriteTest::TearDown();
    }

    // A month-file line: each of the 15 values followed by character 31.
    static QString diaryLine(const QString& id, const QString& date, const QString& reference,
                             const QString& time, const QString& length, const QString& action,
                             const QString& contact, const QString& details, const QString& url = QString()) {
        const QStringList values = {id,        date,      reference, time,      length,
                                    action,    contact,   url,       QString(), QString(),
                                    QString(), QString(), QString(), QString(), details};
        QString line;
        for (const QString& v : values)
            line += v + kFieldEnd;
        return line;
    }

    // A note line of the contact, as the program writes them.
    static QString noteLine(const QString& date, const QString& time, const QString& length,
                            const QString& contact, const QString& details, int number = 1) {
        return diaryLine(
            QStringLiteral("D") + date + QString::number(number).rightJustified(4, QLatin1Char('0')), date,
            QStringLiteral("Phone"), time, length, QStringLiteral("Contacts"), contact, details);
    }

    // Writes a month file in the diary folder (created) with an empty first line, CR LF line ends.
    QString writeMonthFile(const QString& name, const QStringList& lines, const QString& folder = "diary") {
        QDir(platform::context().folder).mkpath(folder);
        QByteArray bytes("\r\n");
        for (const QString& l : lines)
            bytes += l.toUtf8() + "\r\n";
        const QString file = path(folder + QLatin1Char('/') + name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }
};

} // namespace tovik::test
