// The texts that reading a contacts-file line gives: independent of each other however they are
// changed, decoded as the file format says, shared with the contact before only when equal.
#include "ContactRecord.h"
#include "TestPlatform.h"
#include "modContacts.h"
#include "modLog.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tovik;

namespace {

const QString kSep = QString(QChar(31));
const QChar kMark = QChar(30);

// A line of the given texts in line order, each followed by the separator.
QString joined(const QStringList& parts) {
    QString line;
    for (const QString& p : parts)
        line += p + kSep;
    return line;
}

// A line that fills every field, several with line-break marks, LFs and text beyond Latin-1.
QString fullLine() {
    QStringList parts;
    for (int k = 0; k < kContactFieldCount; ++k)
        parts << QStringLiteral("f%1 text").arg(k);
    parts[1] = QStringLiteral("Zoë Müller");
    parts[2] = QStringLiteral("line one") + kMark + QStringLiteral("line two");
    parts[3] = QStringLiteral("a\nb");
    parts[4] = QStringLiteral("日本");
    return joined(parts);
}

QString deepCopy(const QString& s) {
    return s.isNull() ? QString() : QString(s.constData(), s.size());
}

using Change = std::function<void(QString&)>;
struct NamedChange {
    const char* name;
    Change change;
};

const std::vector<NamedChange>& changes() {
    static const std::vector<NamedChange> list = {
        {"append", [](QString& s) { s += QStringLiteral(" and a much longer tail than before"); }},
        {"append one", [](QString& s) { s.append(QLatin1Char('!')); }},
        {"prepend", [](QString& s) { s.prepend(QStringLiteral(">> ")); }},
        {"insert", [](QString& s) { s.insert(1, QStringLiteral("--")); }},
        {"write a character", [](QString& s) { s[0] = QLatin1Char('#'); }},
        {"write through data", [](QString& s) { s.data()[s.size() - 1] = QLatin1Char('$'); }},
        {"grow", [](QString& s) { s.resize(s.size() + 40, QLatin1Char('+')); }},
        {"shrink", [](QString& s) { s.resize(1); }},
        {"chop", [](QString& s) { s.chop(1); }},
        {"remove front", [](QString& s) { s.remove(0, 1); }},
        {"replace", [](QString& s) { s.replace(QLatin1Char('t'), QStringLiteral("TT")); }},
        {"reserve and squeeze",
         [](QString& s) {
             s.reserve(500);
             s += QLatin1Char('x');
             s.squeeze();
         }},
        {"upper case in place", [](QString& s) { s = std::move(s).toUpper(); }},
        {"clear and refill",
         [](QString& s) {
             s.clear();
             s += QStringLiteral("new");
         }},
    };
    return list;
}

void expectTerminated(const ContactRecord& r) {
    for (int k = 0; k < kContactFieldCount; ++k) {
        const QString& f = r.field(k);
        if (!f.isNull()) {
            EXPECT_EQ(f.utf16()[f.size()], 0) << "field " << k;
        }
    }
}

class ContactLineTexts : public test::TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        ResetContactTable();
        gLogLevel = 0;
    }
    void TearDown() override {
        ResetContactTable();
        TovikTest::TearDown();
    }
};

} // namespace

TEST_F(ContactLineTexts, ChangingOneFieldLeavesTheOthersAlone) {
    for (const NamedChange& c : changes()) {
        for (int k : {0, 1, 2, 3, 4, 40, 81}) {
            ContactRecord r;
            ParseContactRecord(r, fullLine(), kSep);
            expectTerminated(r);
            ContactRecord before;
            for (int j = 0; j < kContactFieldCount; ++j)
                before.field(j) = deepCopy(r.field(j));
            const QString copy = r.field(k);

            QString expected = deepCopy(r.field(k));
            c.change(expected);
            c.change(r.field(k));
            EXPECT_EQ(r.field(k), expected) << c.name << " field " << k;
            EXPECT_EQ(copy, before.field(k)) << c.name << " field " << k;
            for (int j = 0; j < kContactFieldCount; ++j) {
                if (j != k) {
                    EXPECT_EQ(r.field(j), before.field(j)) << c.name << " field " << k << "/" << j;
                }
            }
            expectTerminated(r);
        }
    }
}

TEST_F(ContactLineTexts, FieldLeftAloneCanBeChangedAndOutlivesTheRecord) {
    for (const NamedChange& c : changes()) {
        QString kept;
        QString expected;
        {
            ContactRecord r;
            ParseContactRecord(r, fullLine(), kSep);
            kept = r.field(40);
            expected = deepCopy(kept);
        }
        // The record and every other text of its line are gone; the field still reads and changes.
        EXPECT_EQ(kept, expected) << c.name;
        c.change(expected);
        c.change(kept);
        EXPECT_EQ(kept, expected) << c.name;
        EXPECT_EQ(kept.utf16()[kept.size()], 0) << c.name;
    }
}

TEST_F(ContactLineTexts, PiecesDecodeAsTheFileFormatSays) {
    struct Case {
        const char* name;
        QString piece;
        QString expected;
        bool null;
    };
    const std::vector<Case> cases = {
        {"empty", QString(), QString(), true},
        {"mark", QStringLiteral("a") + kMark + QStringLiteral("b"), QStringLiteral("a\r\nb"), false},
        {"lf dropped", QStringLiteral("a\nb\n"), QStringLiteral("ab"), false},
        {"only lfs", QStringLiteral("\n\n"), QString(), false},
        {"only marks", QString(2, kMark), QStringLiteral("\r\n\r\n"), false},
        {"other controls stay", QStringLiteral("a\tb\rc"), QStringLiteral("a\tb\rc"), false},
    };
    for (const Case& c : cases) {
        ContactRecord r;
        // ID keeps its piece as it stands.
        ParseContactRecord(r, joined({c.piece, c.piece}), kSep);
        EXPECT_EQ(r.ID, c.piece) << c.name;
        EXPECT_EQ(r.KnownAs, c.expected) << c.name;
        EXPECT_EQ(r.KnownAs.isNull(), c.null) << c.name;
        EXPECT_TRUE(r.CustomerNo.isNull()) << c.name;
        expectTerminated(r);
    }

    // Text behind the last field's separator is not a field.
    QString line = fullLine() + QStringLiteral("beyond") + kSep;
    ContactRecord r;
    ParseContactRecord(r, line, kSep);
    EXPECT_EQ(r.IsCustomer, QStringLiteral("f81 text"));

    // Another separator splits first; marks in its pieces still decode.
    ParseContactRecord(r, QStringLiteral("id,name") + kMark + QStringLiteral("two,"), QStringLiteral(","));
    EXPECT_EQ(r.ID, "id");
    EXPECT_EQ(r.KnownAs, "name\r\ntwo");
    EXPECT_TRUE(r.CustomerNo.isNull());
}

TEST_F(ContactLineTexts, SharingWithThePreviousContactGivesTheSameRecord) {
    QStringList a;
    QStringList b;
    for (int k = 0; k < kContactFieldCount; ++k) {
        a << QStringLiteral("same %1").arg(k);
        b << (k % 3 == 0 ? QStringLiteral("other %1").arg(k) : QStringLiteral("same %1").arg(k));
    }
    // Equal pieces that hold a mark or an LF, and a decoded text that equals another raw piece.
    a[5] = QStringLiteral("x") + kMark + QStringLiteral("y");
    b[5] = a[5];
    a[7] = QStringLiteral("p\nq");
    b[7] = a[7];
    a[8] = QStringLiteral("pq");
    b[8] = QStringLiteral("p\nq");
    ContactRecord first;
    parseContactLine(first, joined(a), kSep, nullptr);
    ContactRecord withPrevious;
    parseContactLine(withPrevious, joined(b), kSep, &first);
    ContactRecord alone;
    ParseContactRecord(alone, joined(b), kSep);
    EXPECT_EQ(withPrevious, alone);
    for (int k = 0; k < kContactFieldCount; ++k)
        EXPECT_EQ(withPrevious.field(k).isNull(), alone.field(k).isNull()) << k;

    // A shared text changed in one contact stays as it was in the other.
    withPrevious.KnownAs += QStringLiteral("!");
    EXPECT_EQ(first.KnownAs, "same 1");
}

TEST_F(ContactLineTexts, LoaderTakesMoreShortLinesThanItReservedRoomFor) {
    // Short lines with an ID are contacts; far more of them fit in a file than full-length lines.
    QByteArray text = FormatContactRecordToText(GetContactHeaderRecord(), kSep).toUtf8() + "\r\n";
    for (int i = 1; i <= 3000; ++i)
        text += "C" + QByteArray::number(i) + "\x1f" + "Same\x1f" + "\r\n";
    writeFile(QStringLiteral("short.lis"), text);
    gDataFile = path(QStringLiteral("short.lis"));
    ASSERT_TRUE(LoadContactsData());
    ASSERT_EQ(gNumContacts, 3000);
    for (int i = 1; i <= 3000; ++i) {
        EXPECT_EQ(gContacts[i].ID, QStringLiteral("C%1").arg(i));
        EXPECT_EQ(gContacts[i].KnownAs, "Same");
    }
}
