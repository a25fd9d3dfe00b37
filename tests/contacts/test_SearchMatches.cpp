// The word search, the finds and the record text against their plain definitions, over many records
// whose texts sit at every position and length the faster code treats differently.
#include "TestPlatform.h"
#include "modContacts.h"
#include "modLog.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace tovik;

namespace {

// Texts of few letters, so that words nearly match in many places; some with characters beyond
// printable ASCII. No Y or N, so that the marks the search sets never decide a later search.
QString randomText(QRandomGenerator& random, int maxLength) {
    static const QString letters = QStringLiteral("abAB xz-") + QChar(0xDF) + QChar(0xB5) + QChar(0xE9) +
                                   QChar(0x3A3) + QChar(u'\r') + QChar(u'\n') + QChar(0x7F) + QChar(0x1F);
    const int length = random.bounded(maxLength + 1);
    QString text;
    for (int i = 0; i < length; ++i) {
        // Mostly plain letters, as most contact text is.
        const int pick = random.bounded(10) < 8 ? random.bounded(6) : random.bounded(int(letters.size()));
        text += letters.at(pick);
    }
    return text;
}

class SearchMatches : public test::TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        ResetContactTable();
        gLogLevel = 0;
        QRandomGenerator random(20260315);
        gContacts = QVector<ContactRecord>(1, GetContactHeaderRecord());
        for (int i = 0; i < 300; ++i) {
            ContactRecord c;
            c.ID = QStringLiteral("C%1").arg(i);
            // IsSearchResult is left to the search, which sets it.
            for (int k = cfIsSearchResult + 1; k < kContactFieldCount; ++k) {
                if (random.bounded(4) == 0) c.field(k) = randomText(random, 40);
            }
            gContacts.append(c);
        }
        gNumContacts = 300;
    }
    void TearDown() override {
        gLogLevel = 0;
        ResetContactTable();
        TovikTest::TearDown();
    }
    // The record text by its definition.
    static QString definedText(const ContactRecord& c) {
        return FormatContactRecordToText(c, QStringLiteral(" ")).toUpper();
    }
};

} // namespace

TEST_F(SearchMatches, RecordTextIsTheFormattedLineInUpperCase) {
    for (int i = 1; i <= gNumContacts; ++i)
        ASSERT_EQ(GetContactRecordText(gContacts[i]), definedText(gContacts[i])) << i;
}

namespace {

// Runs queries against the table as it is, its rows read without making records of them.
void searchAndFindsMatchWhatContainsMatches() {
    QStringList texts;
    QStringList ids;
    for (int i = 1; i <= gNumContacts; ++i) {
        ContactRecord scratch;
        const ContactRecord& c = gContacts.view(i, scratch);
        texts << FormatContactRecordToText(c, QStringLiteral(" ")).toUpper();
        ids << c.ID;
    }
    QRandomGenerator random(7);
    int queriesWithHits = 0;
    for (int q = 0; q < 120; ++q) {
        // Words of one to eleven characters, without blanks, upper-cased as the search does.
        QString word = randomText(random, 11).toUpper().remove(QLatin1Char(' '));
        if (word.isEmpty()) word = QStringLiteral("A");
        const QString second = q % 3 == 0 ? QStringLiteral(" B") : QString();
        QStringList expected;
        int nth = 0;
        for (int i = 1; i <= gNumContacts; ++i) {
            const QString& text = texts[i - 1];
            if (text.contains(word)) {
                if (!nth) nth = i;
                if (second.isEmpty() || text.contains(QLatin1Char('B'))) expected << ids[i - 1];
            }
        }
        QString query = word + second;
        SearchResultNames found;
        const int count = SearchContacts(query, found, false);
        QStringList marked;
        for (int i = 1; i <= gNumContacts; ++i) {
            if (gContacts.fieldEquals(i, cfIsSearchResult, u"Y")) marked << ids[i - 1];
        }
        EXPECT_EQ(marked, expected) << query.toStdString();
        EXPECT_EQ(count, expected.size());
        if (count > 0) ++queriesWithHits;

        gCurrentIndex = 0;
        EXPECT_EQ(FindContact(QString(), 1, gNumContacts, false, word), nth) << word.toStdString();
        QString text = word;
        EXPECT_EQ(FindNthMatchingContact(text, 1), nth) << word.toStdString();
    }
    // Both outcomes occur often enough to mean something.
    EXPECT_GT(queriesWithHits, 20);
    EXPECT_LT(queriesWithHits, 100);
}

} // namespace

TEST_F(SearchMatches, SearchAndFindsMatchWhatContainsMatches) {
    searchAndFindsMatchWhatContainsMatches();
}

// The same contacts loaded from their file, where they stay lines of bytes: ASCII lines and lines
// with other characters are searched where they lie.
TEST_F(SearchMatches, SearchAndFindsMatchOnLinesKeptAsLoaded) {
    QByteArray file = FormatContactRecordToText(GetContactHeaderRecord(), contactFileSeparator()).toUtf8() + "\r\n";
    for (int i = 1; i <= gNumContacts; ++i)
        file += FormatContactRecordToText(gContacts.at(i), contactFileSeparator()).toUtf8() + "\r\n";
    writeFile(QStringLiteral("c.lis"), file);
    gDataFile = path(QStringLiteral("c.lis"));
    ASSERT_TRUE(LoadContactsData());
    ASSERT_EQ(gNumContacts, 300);
    int kept = 0;
    for (int i = 1; i <= gNumContacts; ++i)
        kept += gContacts.line(i) != nullptr;
    EXPECT_EQ(kept, gNumContacts);
    searchAndFindsMatchWhatContainsMatches();
}
