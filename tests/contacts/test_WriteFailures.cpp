// Rewrites of files that cannot write all their bytes (a file-size limit here, a full disk in the
// field) must leave the old file in place and tell the user.
#include "ExchangeTestSupport.h"
#include "FileSizeLimit.h"

#include "modExport.h"

#include <QDir>
#include <functional>

using namespace tovik;
using namespace tovik::exchangetest;

namespace {

// Contacts whose lines together come to several KiB.
QVector<ContactRecord> manyContacts(int n) {
    QVector<ContactRecord> out;
    for (int i = 1; i <= n; ++i)
        out.append(makeContact({{cfID, QStringLiteral("C2025010100%1").arg(i, 2, 10, QLatin1Char('0'))},
                                {cfKnownAs, QStringLiteral("Person %1").arg(i)},
                                {cfFirstName, "Person"},
                                {cfLastName, QString::number(i)},
                                {cfWorkEmail, QStringLiteral("person%1@example.com").arg(i)},
                                {cfIsSearchResult, "Y"},
                                {cfComments, QString(120, QLatin1Char('c'))}}));
    return out;
}

class WriteFailureTest : public ExchangeTest {
protected:
    // The names of the files in the program folder that begin with name but are not name itself:
    // temporary files a rewrite left behind.
    QStringList leftovers(const QString& name) const {
        QStringList out;
        for (const QString& entry : QDir(platform::context().folder).entryList(QDir::Files | QDir::Hidden))
            if (entry.startsWith(name) && entry != name) out.append(entry);
        return out;
    }
};

struct RewriteCase {
    const char* name;
    QString target; // the file the operation rewrites
    std::function<void()> setUp;
    std::function<QString()> operation; // in the child: what the user was told
    QString told;                       // how that message starts
};

TEST_F(WriteFailureTest, RewriteThatCannotWriteEveryByteKeepsTheOldFileAndSaysSo) {
    const QByteArray contactsFile = contactsFileBytes(manyContacts(30));
    QByteArray ini = "[general]\r\n";
    for (int i = 0; i < 60; ++i)
        ini += QStringLiteral("key%1=a value of some length\r\n").arg(i).toUtf8();

    const RewriteCase cases[] = {
        {"contacts file save", "Contacts.lis",
         [&] {
             writeFile("Contacts.lis", "the old contacts file\r\n");
             setTable(manyContacts(30));
             gDataFile = path("Contacts.lis");
         },
         [this] {
             prompts.answer(MsgAnswer::OK);
             const bool saved = SaveContactsData();
             return (saved ? "saved|" : "") + prompts.messageTexts().join('|');
         },
         "An error occurred while saving the contacts file \r\n"},
        {"merge of a CSV file through File > Import", "Contacts.lis",
         [&] {
             writeFile("Contacts.lis", contactsFile);
             gDataFile = path("Contacts.lis");
             ASSERT_TRUE(LoadContactsData());
             writeFile("new.csv", "Name,Email\r\nNewcomer,n@x.com\r\n");
         },
         [this] {
             prompts.answer(MsgAnswer::Yes);
             prompts.answerFile(path("new.csv"));
             prompts.answer(MsgAnswer::OK);
             ImportContactsData();
             return prompts.messageTexts().mid(1).join('|');
         },
         "An error occurred while saving the contacts file \r\n"},
        {"settings file write", "TOVIK.ini", [&] { writeFile("TOVIK.ini", ini); },
         [this] {
             prompts.answer(MsgAnswer::OK);
             const bool written = WriteINI("Contacts", "dataFile", path("Contacts.lis"), gIniFile);
             return (written ? "written|" : "") + prompts.messageTexts().join('|');
         },
         "There was an error writing the settings file '"},
        {"e-mail list export", "email-list-2026-03-15.emailList",
         [&] {
             writeFile("email-list-2026-03-15.emailList", "old,list@x.com\r\n");
             setTable(manyContacts(60));
         },
         [this] {
             prompts.answer(MsgAnswer::OK);
             QString folder = platform::context().folder;
             const QString written = SaveContactListForEmail(folder);
             return written + prompts.messageTexts().join('|');
         },
         "Err#"},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        const QByteArray before = readFile(c.target);
        const std::optional<QString> told = test::runWithFileSizeLimit(1024, c.operation);
        ASSERT_TRUE(told.has_value()) << "the child process did not end normally";
        EXPECT_TRUE(told->startsWith(c.told)) << told->toStdString();
        EXPECT_TRUE(told->contains("File too large")) << told->toStdString();
        EXPECT_EQ(readFile(c.target), before);
        EXPECT_EQ(leftovers(c.target), QStringList());
    }
}

} // namespace
