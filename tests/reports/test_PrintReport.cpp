// The printed contact report: its lines, places and sizes, the groups and flags, the history copied
// from the diary extract, cancelling from the preview and the end of the printer document.
#include "PrintTestSupport.h"
#include "TextCodec.h"
#include "frmPrintPreview.h"
#include "modConfig.h"
#include "modPrintReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPointer>

using namespace tovik;
using namespace tovik::test;

namespace {

class PrintReport : public PrintTest {
protected:
    static ContactRecord alice() {
        ContactRecord c;
        c.KnownAs = "Alice";
        c.CompanyName = "Acme";
        c.workEmail = "a@acme.test";
        c.Salutation = "   ";
        c.FirstName = "Alice";
        c.LastName = "Smith";
        c.JobTitle = "Boss";
        c.workCity = "Springfield";
        c.CustomerNo = "C42";
        c.Has1BeenContacted = " 1";
        c.Has2AskedForQuote = " 0";
        c.Has4Ordered = " 1";
        c.Has5BeenSentProduct = c.Has6PaidForProduct = c.Has7FoundBugInProduct = c.Has8IsHappyWithProduct =
            c.Has9BeenAskedForReferrals = "0 ";
        c.IsCustomer = "Friends;Work;";
        c.homePhone = "555";
        c.Comments = "Line one\r\nLine two";
        c.FirstDate = "2026-01-02";
        c.Balance = "10.00";
        return c;
    }

    // One diary line: 15 fields, each followed by character 31.
    static QString diaryLine(const QString& id, const QString& contact, const QString& details) {
        const QStringList fields = {id, "20260310", "", "1030", "15", "Phone", contact, "",
                                    "", "",         "", "",     "",   "",      details};
        QString line;
        for (const QString& f : fields)
            line += f + QChar(31);
        return line;
    }

    // A diary folder named in the settings, holding one month file with the given lines.
    void useDiary(const QStringList& lines) {
        QDir(programDir.path()).mkpath("diary");
        const QString dir = path("diary") + "/";
        WriteINI("diary", "dataPath", dir, gIniFile);
        gDiaryDataPath = dir;
        writeFile("diary/D202603.dat", (lines.join("\r\n") + "\r\n").toUtf8());
    }

    static QStringList historyLines(const QVector<PrintedText>& pieces) {
        QStringList out;
        for (const PrintedText& p : pieces)
            if (p.text.startsWith('\t')) out << p.text;
        return out;
    }
};

TEST_F(PrintReport, ReportLinesInOrder) {
    PageTarget page;
    PrintContactDetails(alice(), page);

    EXPECT_EQ(printedLines(page.printed()),
              QStringList({"Contact Details for Alice|Printed from Zelmo Softwares Contacts Manager",
                           "on Sunday, 15-March-2026  10:30:00",
                           "",
                           "      Name|Alice",
                           "      Company|Acme",
                           "      Phone",
                           "      Email|a@acme.test",
                           "",
                           "      FirstName|Alice",
                           "      LastName|Smith",
                           "      JobTitle|Boss",
                           "      CompanyName|Acme",
                           "",
                           "      Work Address",
                           "      City|Springfield",
                           "      Email|a@acme.test",
                           "",
                           "      Customer / Money Details",
                           "      CustomerNo|C42",
                           "",
                           "      Has Been Contacted  1",
                           "      Has Been Sent Quote ",
                           "      Has Ordered  1",
                           "",
                           "      Alice is a member of the following Groups",
                           "      Friends,|      Work,",
                           "",
                           "      Home Address and Personal Details",
                           "      Phone|555",
                           "",
                           "      Comments|Line one",
                           "Line two",
                           "",
                           "      History Details",
                           "      Date First met|2026-01-02",
                           "      Balance|10.00",
                           ""}));
    EXPECT_EQ(busy.depth, 0);
    EXPECT_FALSE(gCancelFlag);
    EXPECT_FALSE(fileExists(kPrintExtractFile)) << "no diary folder, no extraction";
}

TEST_F(PrintReport, PlacesSizesAndStyles) {
    PageTarget page;
    PrintContactDetails(alice(), page);
    const QVector<PrintedText>& p = page.printed();

    const PrintedText title = p.front();
    page.setFontName("Arial");
    page.setFontSize(15);
    page.setFontUnderline(true);
    EXPECT_DOUBLE_EQ(title.x, page.TextWidth("     "));
    EXPECT_EQ(title.fontSize, 15);
    EXPECT_TRUE(title.underline);
    EXPECT_FALSE(title.bold);
    EXPECT_EQ(title.fontName, "Arial");
    EXPECT_EQ(title.color, 0u);

    const PrintedText stamp = p[1];
    EXPECT_EQ(stamp.x, 8000);
    EXPECT_EQ(stamp.y, title.y) << "the stamp stands on the title's line";
    EXPECT_EQ(stamp.fontSize, 7);
    EXPECT_FALSE(stamp.underline);
    EXPECT_EQ(pieceWithText(p, "on Sunday, 15-March-2026  10:30:00").x, 8000);

    struct Sized {
        QString label;
        double size;
    } sizes[] = {{"      Name", 11},          {"      FirstName", 10},
                 {"      JobTitle", 9},       {"      Work Address", 13},
                 {"      Date First met", 8}, {"      Balance", 9},
                 {"      Has Ordered  1", 9}, {"      Alice is a member of the following Groups", 13}};
    for (const Sized& s : sizes)
        EXPECT_EQ(pieceWithText(p, s.label).fontSize, s.size) << s.label.toStdString();
    EXPECT_EQ(pieceWithText(p, "Springfield").x, 2400) << "values start at a fifth of the width";
    EXPECT_EQ(pieceWithText(p, "Springfield").fontSize, 9);
}

TEST_F(PrintReport, GroupsBreakOnlyPastFourFifthsOfTheWidth) {
    ContactRecord c = alice();
    c.IsCustomer.clear();
    for (int i = 1; i <= 30; ++i)
        c.IsCustomer += QStringLiteral("Group number %1;").arg(i);
    c.IsCustomer += "  ;"; // blank names are left out
    PageTarget page;
    PrintContactDetails(c, page);

    page.setFontSize(9);
    page.setFontName("Arial");
    QVector<PrintedText> groups;
    for (const PrintedText& p : page.printed())
        if (p.text.startsWith("      Group number ")) groups << p;
    ASSERT_EQ(groups.size(), 30);
    int lineStarts = 0;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        const PrintedText& before = groups[i - 1];
        const double endOfBefore = before.x + page.TextWidth(before.text);
        if (groups[i].x == 0) {
            ++lineStarts;
            EXPECT_GT(endOfBefore, 9600) << "broke early before " << groups[i].text.toStdString();
            EXPECT_GT(groups[i].y, before.y);
        } else {
            EXPECT_LE(endOfBefore, 9600) << "ran past four fifths at " << groups[i].text.toStdString();
            EXPECT_DOUBLE_EQ(groups[i].x, endOfBefore);
        }
    }
    EXPECT_GT(lineStarts, 2);
    EXPECT_EQ(groups.back().text, "      Group number 30,");
}

TEST_F(PrintReport, NoGroupsPrintsNone) {
    ContactRecord c = alice();
    c.IsCustomer = "  ";
    PageTarget page;
    PrintContactDetails(c, page);
    const QStringList lines = printedLines(page.printed());
    const qsizetype at = lines.indexOf("      Alice is a member of the following Groups");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.mid(at + 1, 4),
              QStringList({"      <none>", "", "", "      Home Address and Personal Details"}));
}

TEST_F(PrintReport, WrappedLinesHoldAtMostTheWidth) {
    struct Case {
        int length;
        QList<int> pieces;
    } cases[] = {{0, {0}}, {99, {99}}, {100, {100}}, {201, {100, 100, 1}}, {250, {100, 100, 50}}};
    for (const Case& c : cases) {
        PageTarget page;
        QString text;
        for (int i = 0; i < c.length; ++i)
            text += QChar('a' + i % 26);
        PrintWrapped(page, text, 100);
        const QStringList lines = printedLines(page.printed());
        ASSERT_EQ(lines.size(), c.pieces.size()) << c.length;
        QString joined;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(lines[i].startsWith('\t'));
            EXPECT_EQ(lines[i].size() - 1, c.pieces[i]) << c.length;
            joined += lines[i].mid(1);
        }
        EXPECT_EQ(joined, text) << "every character is printed";
    }
}

TEST_F(PrintReport, HistoryCopiedFromTheExtractAndDocumentEnded) {
    const QString longDetails = QString("Called about the order. ").repeated(6); // 144 characters
    useDiary({diaryLine("D202603100001", "Alice", "Asked for a quote"),
              diaryLine("D202603100002", "Bob", "Not hers"),
              diaryLine("D202603100003", "alice", longDetails)});
    PrintContactDetails(alice(), Printer());

    QStringList extract;
    ASSERT_TRUE(readTextFile(path(kPrintExtractFile), extract));
    ASSERT_TRUE(extract.join("\n").contains("Asked for a quote"));
    ASSERT_FALSE(extract.join("\n").contains("Not hers"));
    QStringList expected;
    for (QString line : extract) {
        line = line.trimmed();
        if (line.isEmpty()) continue;
        for (qsizetype at = 0; at < line.size(); at += 100)
            expected << "\t" + line.mid(at, 100);
    }
    EXPECT_EQ(historyLines(Printer().printed()), expected);
    EXPECT_GT(expected.size(), extract.size() - 4) << "the long event wraps";
    EXPECT_TRUE(readFile("printer.pdf").contains("%%EOF")) << "the printer document was ended";
    EXPECT_EQ(busy.depth, 0);
}

TEST_F(PrintReport, ExtractThatCannotBeWrittenPrintsNoHistory) {
    useDiary({diaryLine("D202603100001", "Alice", "Asked for a quote")});
    QDir(programDir.path()).mkpath(kPrintExtractFile); // a folder where the extract should go

    PrintContactDetails(alice(), Printer());

    EXPECT_TRUE(historyLines(Printer().printed()).isEmpty());
    EXPECT_TRUE(readFile("printer.pdf").contains("%%EOF")) << "the report without history is still printed";
    EXPECT_TRUE(readFile("TOVIK.log").contains("PrintContact"));
}

TEST_F(PrintReport, PreviewClickCancelsTheHistoryAndClosesTheWindow) {
    useDiary({diaryLine("D202603100001", "Alice", "Asked for a quote")});
    QPointer<frmPrintPreview> preview = new frmPrintPreview;
    preview->setWidthTwips(12000);
    preview->show();
    // The click waits in the queue until the report lets window events run.
    const QPointF at(10, 10);
    QCoreApplication::postEvent(preview,
                                new QMouseEvent(QEvent::MouseButtonPress, at, preview->mapToGlobal(at),
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(preview,
                                new QMouseEvent(QEvent::MouseButtonRelease, at, preview->mapToGlobal(at),
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));

    PrintContactDetails(alice(), *preview);

    EXPECT_TRUE(gCancelFlag);
    EXPECT_EQ(busy.depth, 0);
    ASSERT_FALSE(preview.isNull()) << "deleted while the report still printed on it";
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(historyLines(preview->printed()).isEmpty());
    EXPECT_TRUE(fileExists(kPrintExtractFile));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull()) << "the closed preview goes once the report is done";
}

TEST_F(PrintReport, PreviewShowsTheReport) {
    QPointer<frmPrintPreview> preview = new frmPrintPreview;
    EXPECT_EQ(preview->windowTitle(), "Print Preview - click on form to return to application");
    EXPECT_EQ(preview->height(), preview->screen()->geometry().height());
    preview->setWidthTwips(12000);
    preview->show();

    PrintContactDetails(alice(), *preview);

    EXPECT_EQ(printedLines(preview->printed()).at(3), "      Name|Alice");
    EXPECT_DOUBLE_EQ(pieceWithText(preview->printed(), "Alice").x, preview->ScaleWidth() / 5);
    const QImage shot = preview->grab().toImage();
    int dark = 0;
    for (int y = 0; y < std::min(shot.height(), 200); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 128) ++dark;
    EXPECT_GT(dark, 100) << "the report is drawn in the window";
    EXPECT_FALSE(gCancelFlag);
    delete preview;
}

TEST_F(PrintReport, PrinterThatCannotStartIsReported) {
    const QString pdf = path("no such folder/report.pdf");
    Printer().setOutputFile(pdf);
    prompts.answer(MsgAnswer::OK);

    PrintContactDetails(alice(), Printer());

    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].title, "Error during printing");
    EXPECT_TRUE(prompts.records[0].text.startsWith("Err#482 = Cannot start printing to the file " + pdf));
    EXPECT_EQ(busy.depth, 0);
}

} // namespace
