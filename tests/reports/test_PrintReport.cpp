// The printed contact report: its lines, places and sizes, the groups and flags, the history copied
// from the diary extract, cancelling from the preview and the end of the printer document.
#include "PdfText.h"
#include "PrintTestSupport.h"
#include "TextCodec.h"
#include "frmPrintPreview.h"
#include "modConfig.h"
#include "modDiaryNotes.h"
#include "modPrintList.h"
#include "modPrintReport.h"
#include "modString.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <functional>

using namespace tovik;
using namespace tovik::test;

namespace {

// Fixture for the report tests: it builds the sample contact, puts a diary folder into the
// settings, and picks printed pieces out of a target, either the section between two labels or the
// history lines.
class PrintReport : public PrintTest {
protected:
    // The sample contact that most tests print or start from. Its salutation is only blanks and
    // the five flags set to "0 " hold zeros, and none of these shows up among the lines the first
    // test expects. Its comment holds a CRLF, so it prints on two lines.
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
        // Groups are separated by semicolons. The trailing one leaves an empty last name, yet the
        // report shows just the two groups.
        c.IsCustomer = "Friends;Work;";
        c.homePhone = "555";
        c.Comments = "Line one\r\nLine two";
        c.FirstDate = "2026-01-02";
        c.Balance = "10.00";
        return c;
    }

    // One diary line: 15 fields, each followed by character 31.
    static QString diaryLine(const QString& id, const QString& contact, const QString& details) {
        // The id is field 1, the contact's name field 7 and the details field 15; the other fields
        // are the same for every line. The separator also follows the last field, so each line
        // ends with character 31.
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
        // The settings entry and the global path are both set, so code reading either one finds
        // the same folder. The path keeps its trailing slash.
        WriteINI("diary", "dataPath", dir, gIniFile);
        gDiaryDataPath = dir;
        // Every line, the last one included, ends with CRLF.
        writeFile("diary/D202603.dat", (lines.join("\r\n") + "\r\n").toUtf8());
    }

    // The pieces with text after the one reading from up to the one reading to.
    static QVector<PrintedText> piecesBetween(const QVector<PrintedText>& pieces, const QString& from,
                                              const QString& to) {
        QVector<PrintedText> out;
        // Order matters here. The end label is tested first, so it is never included, and the
        // start label is tested last, so it is not included either. Pieces with empty text are
        // dropped. If no end label follows, everything after the start is returned. An end label
        // that comes before the start is ignored, because in is still false then.
        bool in = false;
        for (const PrintedText& p : pieces) {
            if (p.text == to && in) break;
            if (in && !p.text.isEmpty()) out << p;
            if (p.text == from) in = true;
        }
        return out;
    }

    static QStringList historyLines(const QVector<PrintedText>& pieces) {
        QStringList out;
        // Wrapped lines begin with a tab, as the wrapping test checks. That is how history copied
        // from the extract is told apart from the report's other pieces.
        for (const PrintedText& p : pieces)
            if (p.text.startsWith('\t')) out << p.text;
        return out;
    }
};

TEST_F(PrintReport, ReportLinesInOrder) {
    PageTarget page;
    PrintContactDetails(alice(), page);

    // Each expected entry is one printed line, with its pieces joined by a bar, as "Name|Alice"
    // shows. Labels sit six blanks in. A value's second line stands alone, and the two groups
    // share one line.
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
    // The busy count must be back at zero, so every enter was matched by a leave. With no diary
    // folder in the settings, no extract file is written.
    EXPECT_EQ(busy.depth, 0);
    EXPECT_FALSE(gCancelFlag);
    EXPECT_FALSE(fileExists(kPrintExtractFile)) << "no diary folder, no extraction";
}

TEST_F(PrintReport, PlacesSizesAndStyles) {
    PageTarget page;
    PrintContactDetails(alice(), page);
    const QVector<PrintedText>& p = page.printed();

    const PrintedText title = p.front();
    // These setters only prepare for measuring. The title was printed in Arial 15 underlined, so
    // its x must equal the width of five blanks in that font.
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
    // Worked numbers: values start at 2400, a fifth of the 12000 width this page is held to
    // elsewhere. The stamp starts at 8000, two thirds of that width.
    EXPECT_EQ(stamp.x, 8000);
    EXPECT_EQ(stamp.y, title.y) << "the stamp stands on the title's line";
    EXPECT_EQ(stamp.fontSize, 7);
    EXPECT_FALSE(stamp.underline);
    EXPECT_EQ(pieceWithText(p, "on Sunday, 15-March-2026  10:30:00").x, 8000);

    // Sizes differ even inside one section: FirstName is at 10 while JobTitle is at 9, and Date
    // First met is at 8 while Balance is at 9.
    struct Sized {
        QString label;
        double size;
    } sizes[] = {{"      Name", 11},          {"      FirstName", 10},
                 {"      JobTitle", 9},       {"      Work Address", 13},
                 {"      Date First met", 8}, {"      Balance", 9},
                 {"      Has Ordered  1", 9}, {"      Alice is a member of the following Groups", 13}};
    for (const Sized& s : sizes)
        EXPECT_EQ(pieceWithText(p, s.label).fontSize, s.size) << s.label.toStdString();
    // 12000 / 5 = 2400.
    EXPECT_EQ(pieceWithText(p, "Springfield").x, 2400) << "values start at a fifth of the width";
    EXPECT_EQ(pieceWithText(p, "Springfield").fontSize, 9);
    EXPECT_EQ(pieceWithText(p, "Line two").x, 2400) << "every line of a value starts at its column";
}

// Groups stand side by side; a group starts a new line once the position has passed four fifths of
// the width or where it would pass the right edge, and one wider than the page goes on under its name.
TEST_F(PrintReport, GroupsBreakPastFourFifthsOfTheWidthOrBeforeTheEdge) {
    ContactRecord c = alice();
    c.IsCustomer.clear();
    QStringList texts; // each group as printed: six blanks, the name and a comma
    // Thirty groups. Groups 9 and 20 are long, the latter carrying a 180-character word
    // ("Stationery", ten letters, times 18), so neither can follow another group on the same line.
    for (int i = 1; i <= 30; ++i) {
        QString name = QStringLiteral("Group number %1").arg(i);
        if (i == 9)
            name += " for the wholesale paper, stationery and office supplies trade "
                    "of the northern counties and the coast";
        if (i == 20) name += " " + QString("Stationery").repeated(18);
        c.IsCustomer += name + ";";
        texts << "      " + name + ",";
    }
    // A name of only blanks must not print; the joined-text check below fails if it does.
    c.IsCustomer += "  ;"; // blank names are left out
    PageTarget page;
    PrintContactDetails(c, page);

    // Measure in the font the groups are printed in, Arial 9. The indent is six blanks wide.
    page.setFontSize(9);
    page.setFontName("Arial");
    const double indent = page.TextWidth("      ");
    const QVector<PrintedText> pieces =
        piecesBetween(page.printed(), "      Alice is a member of the following Groups",
                      "      Home Address and Personal Details");
    QString joined;
    for (const PrintedText& p : pieces)
        joined += p.text;
    // The joined text proves order and wholeness. It also proves that nothing extra, such as the
    // blank name, was printed.
    EXPECT_EQ(joined, texts.join(QString())) << "every group is printed whole";
    expectWithinWidth(page, 12000);

    int group = -1;
    int lineStarts = 0;
    int breaksBeforeTheEdge = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const PrintedText& p = pieces[i];
        // A piece without a group's prefix is the rest of a group too wide for one line, and it
        // must start at the indent.
        if (!p.text.startsWith("      Group number ")) {
            EXPECT_DOUBLE_EQ(p.x, indent) << "a wide group goes on under its name: " << p.text.toStdString();
            continue;
        }
        ++group;
        // The first group has nothing before it to compare with; group is 0 at this point.
        if (i == 0) continue;
        const PrintedText& before = pieces[i - 1];
        const double endOfBefore = before.x + page.TextWidth(before.text);
        // before may be a continuation piece; its end is then where the wrapped group ends.
        // Example: if a group ends at 9500 and the next is 3000 wide, 12500 > 12000, so the next
        // group must start a new line even though 9500 ≤ 9600.
        const bool fits = endOfBefore + page.TextWidth(texts[group]) <= 12000;
        // An x of 0 marks a new line. It is allowed only once the previous end has passed 9600,
        // four fifths of 12000, or when the next group would pass 12000.
        if (p.x == 0) {
            ++lineStarts;
            if (endOfBefore <= 9600) ++breaksBeforeTheEdge;
            EXPECT_TRUE(endOfBefore > 9600 || !fits) << "broke early before " << p.text.toStdString();
            EXPECT_GT(p.y, before.y);
        } else {
            // On the same line, a group starts exactly where the previous one ended, and that end
            // must be at most 9600.
            EXPECT_LE(endOfBefore, 9600) << "ran past four fifths at " << p.text.toStdString();
            EXPECT_TRUE(fits) << p.text.toStdString();
            EXPECT_DOUBLE_EQ(p.x, endOfBefore);
        }
    }
    // group counts from -1, so 29 means all 30 groups were seen as starts.
    EXPECT_EQ(group, 29);
    EXPECT_GT(lineStarts, 3);
    // A break at or before 9600 can come only from the fits test, so at least two such breaks show
    // the edge rule at work.
    EXPECT_GE(breaksBeforeTheEdge, 2) << "groups 9 and 20 would pass the edge";
}

TEST_F(PrintReport, NoGroupsPrintsNone) {
    ContactRecord c = alice();
    // A value of only blanks counts as no groups.
    c.IsCustomer = "  ";
    PageTarget page;
    PrintContactDetails(c, page);
    const QStringList lines = printedLines(page.printed());
    const qsizetype at = lines.indexOf("      Alice is a member of the following Groups");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.mid(at + 1, 4),
              QStringList({"      <none>", "", "", "      Home Address and Personal Details"}));
}

// Lines of at most 100 characters, each after a tab; where 100 characters would pass the right edge,
// shorter ones, cut after a blank where there is one. A line break starts a line, after a tab too.
TEST_F(PrintReport, WrappedLinesHoldAtMostTheWidthAndStayInsideThePage) {
    // The letters a to z repeat, so there is no blank anywhere to cut at.
    const auto letters = [](int length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += QChar('a' + i % 26);
        return text;
    };
    // An empty text still prints one line holding only the tab. 201 letters give lines of 100, 100
    // and 1. Wide W's at 100 a line would pass the edge, so they need more lines. The last case
    // mixes CRLF, LF and CR, each starting a line, and its first 150 letters are cut at 100.
    struct Case {
        QString text;
        QList<int> pieces; // empty: cut at the edge, more lines than by 100 characters
        bool cutAtBlanks = false;
    } cases[] = {
        {letters(0), {0}},
        {letters(99), {99}},
        {letters(100), {100}},
        {letters(201), {100, 100, 1}},
        {letters(250), {100, 100, 50}},
        {QString("W").repeated(250), {}},
        {QString("WMWMWM ").repeated(40), {}, true},
        {letters(150) + "\r\n" + letters(30) + "\n" + letters(5) + "\r" + letters(1), {100, 50, 30, 5, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString() + "... of " + std::to_string(c.text.size()));
        PageTarget page;
        PrintWrapped(page, c.text, 100);
        const QStringList lines = printedLines(page.printed());
        if (c.pieces.isEmpty())
            EXPECT_GT(lines.size(), (c.text.size() + 99) / 100);
        else
            ASSERT_EQ(lines.size(), c.pieces.size());
        QString joined;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(lines[i].startsWith('\t'));
            // size() - 1 leaves out the leading tab.
            EXPECT_LE(lines[i].size() - 1, 100);
            if (!c.pieces.isEmpty()) {
                EXPECT_EQ(lines[i].size() - 1, c.pieces[i]);
            }
            if (c.cutAtBlanks && i + 1 < lines.size()) {
                // With blanks present, each line but the last was cut just after a blank.
                EXPECT_TRUE(lines[i].endsWith(' ')) << i;
            }
            joined += lines[i].mid(1);
        }
        // The line breaks themselves are not printed, so they are removed from the source before
        // comparing.
        EXPECT_EQ(joined, QString(c.text).remove('\r').remove('\n')) << "every character is printed";
        expectWithinWidth(page, 12000);
    }
}

// A contact whose values are longer than a line, on the printer and on the preview: every text lies
// inside the page, every character of every value is printed, and what would pass the right edge goes
// on in its own column on the next lines, which the page breaks count.
TEST_F(PrintReport, LongValuesGoOnInTheirColumnInsideThePage) {
    ContactRecord c = alice();
    c.KnownAs = "Bartholomew Fitzgerald-Worthington of the Northern Paper and Stationery Cooperative";
    QString comment = "Start of a long single-line comment.";
    // Each added word is a blank, "word" and three digits, 8 characters in all: 36 + 62 × 8 = 532.
    for (int i = 0; i < 62; ++i)
        comment += QStringLiteral(" word%1").arg(i, 3, 10, QChar('0'));
    c.Comments = comment; // about 530 characters on one line
    const QString paragraph =
        QString("A paragraph that runs on well past the edge of the paper. ").repeated(6).trimmed();
    c.homeNotes = "Short first line\r\n" + paragraph;
    // 11 × 18 = 198 characters with no blank, so the value must be cut inside the word.
    c.Interests = QString("Papermaking").repeated(18); // 198 characters without a blank
    c.LastProductID =
        QString("Agreed on the spring catalogue, the price list and the samples. ").repeated(4).trimmed();
    c.Has3BeenSentAQuote = " Sent on the second of March with the spring catalogue, the price list, the "
                           "order forms and a box of samples for the shop window";
    const QString group = QString("Wholesale paper trade ").repeated(8).trimmed();
    c.IsCustomer = "Friends;" + group + ";Work;";
    const QString wide = QString("WMWMWMWM ").repeated(30).trimmed();
    const QString wideWord = QString("W").repeated(120);
    QStringList diary;
    // Ids are padded to two digits so they stay distinct. Twenty-nine details hold the wide
    // phrase; the thirtieth is a single 120-letter word.
    for (int i = 1; i <= 30; ++i)
        diary << diaryLine(QStringLiteral("D2026031000%1").arg(i, 2, 10, QChar('0')), c.KnownAs,
                           i == 30 ? wideWord : wide);
    useDiary(diary);

    const QString stamp = "Printed from Zelmo Softwares Contacts Manager";
    // The same checks run on the printer and on the preview, so the layout must hold at whatever
    // width the target reports.
    const auto expectWholeInsideThePage = [&](PrintTarget& target) {
        const QVector<PrintedText> p = target.printed();
        expectWithinWidth(target, target.ScaleWidth());
        QString text;
        // History lines start with a tab and are left out here, so the value checks cannot match
        // text copied from the diary.
        for (const PrintedText& piece : p)
            if (!piece.text.startsWith('\t')) text += piece.text;
        // Each value must appear whole in the joined text, so wrapping neither drops nor adds
        // characters. In the group line, the groups are joined with their six-blank prefixes.
        for (const QString& value : {"Contact Details for " + c.KnownAs,
                                     "      " + c.KnownAs + " is a member of the following Groups", comment,
                                     QString("Short first line") + paragraph, c.Interests, c.LastProductID,
                                     "      Has Been Sent Quote " + c.Has3BeenSentAQuote,
                                     "      Friends,      " + group + ",      Work,"})
            EXPECT_TRUE(text.contains(value)) << "not printed whole: " << value.toStdString();
        QString history;
        for (const QString& line : historyLines(p))
            history += line.mid(1);
        // 29 history entries carry the wide phrase. The thirtieth is the long word, checked on its
        // own because it is cut across lines.
        EXPECT_EQ(history.count(wide), 29);
        EXPECT_TRUE(history.contains(wideWord));

        // Every piece between a label and the next label, wrapped lines included, sits at the
        // value column, a fifth of the target's width.
        const double valueX = target.ScaleWidth() / 5;
        struct Column {
            QString label, next, value;
        } columns[] = {{"      Notes", "      Phone", c.homeNotes},
                       {"      Interests", "      Comments", c.Interests},
                       {"      Comments", "      History Details", comment},
                       {"      Notes on Last Meeting", "      Balance", c.LastProductID}};
        for (const Column& col : columns) {
            const QVector<PrintedText> pieces = piecesBetween(p, col.label, col.next);
            EXPECT_GT(pieces.size(), 1) << col.label.toStdString();
            for (const PrintedText& piece : pieces)
                EXPECT_DOUBLE_EQ(piece.x, valueX)
                    << col.label.toStdString() << ": " << piece.text.toStdString();
        }

        // The title takes more than one line; the stamp stands beside its end or under it, not over it.
        qsizetype at = 0;
        // The stamp must come after at least two title pieces (at > 1), which shows the long title
        // wrapped.
        while (at < p.size() && p[at].text != stamp)
            ++at;
        ASSERT_LT(at, p.size());
        ASSERT_GT(at, 1);
        for (qsizetype i = 0; i < at; ++i) {
            // Each title piece is measured in its own size and underline, so its right end is
            // exact. It passes if it is on a higher line than the stamp or ends left of it.
            target.setFontSize(p[i].fontSize);
            target.setFontUnderline(p[i].underline);
            EXPECT_TRUE(p[i].y < p[at].y || p[i].x + target.TextWidth(p[i].text) <= p[at].x)
                << p[i].text.toStdString();
        }
    };

    PdfPrinter printer;
    printer.setOutputFile(path("report.pdf"));
    PrintContactDetails(c, printer);
    {
        SCOPED_TRACE("printer");
        expectWholeInsideThePage(printer);
        expectInsidePages(printer);
    }
    // The last piece's page number gives the page count; these long values must fill at least two
    // pages.
    const int pages = printer.printed().back().page;
    EXPECT_GE(pages, 2);
    printer.EndDoc();
    // Each page object in the PDF holds "/Type /Page" followed by a newline, so counting that
    // string gives the pages written.
    EXPECT_EQ(readFile("report.pdf").count("/Type /Page\n"), pages) << "the PDF holds every page printed on";

    QPointer<frmPrintPreview> preview = new frmPrintPreview;
    // A 9000-twip preview is narrower than the printer's page, so the same checks cover a second
    // width.
    preview->setWidthTwips(9000);
    preview->show();
    PrintContactDetails(c, *preview);
    {
        SCOPED_TRACE("preview");
        expectWholeInsideThePage(*preview);
    }
    delete preview;
}

// Values of several lines, whichever line break they hold, on paper, read back from the PDF file: every
// line of a value starts at the value column, a fifth of the width in, and a flag's later lines under
// its text; no word covers another anywhere in the report, and the preview lays it out alike.
TEST_F(PrintReport, EveryLineOfAValueStartsAtItsColumnOnPaper) {
    ContactRecord c = alice();
    c.Comments = "Comment one\r\nComment two goes on\r\nComment three, " +
                 QString("which runs on past the edge of the paper ").repeated(4).trimmed();
    // The values use CRLF, CR alone and LF alone as line breaks.
    c.workNotes = "Deliveries at the back\rNot on Sundays";
    c.homeNotes = "Gate code 1234\nRing twice";
    c.LastProductID = "Agreed on samples\r\nPrice list to follow";
    c.NextProductID = "Bring the autumn catalogue\r\nand the order forms";
    c.Has3BeenSentAQuote = " Sent by post\r\nand by e-mail";
    PdfPrinter printer;
    printer.setOutputFile(path("report.pdf"));
    PrintContactDetails(c, printer);
    const double leftOfPage = printer.LeftMargin();
    // PDF positions are in points and the report works in twips, 20 to a point. So the column is
    // the left margin plus a fifth of the width, divided by 20.
    const double valueX = (leftOfPage + printer.ScaleWidth() / 5) / 20;
    printer.setFontName("Arial");
    printer.setFontSize(9);
    // A flag's later lines start under its text, which is after the label and its trailing blank,
    // measured in Arial 9.
    const double flagX = (leftOfPage + printer.TextWidth("      Has Been Sent Quote ")) / 20;
    const QVector<PrintedText> onPaper = printer.printed();
    printer.EndDoc();

    const PdfText pdf(readFile("report.pdf"));
    const QVector<PdfText::Word> words = pdf.placedWords();
    ASSERT_FALSE(words.isEmpty()) << "the PDF is read back";
    struct Value {
        QString text;
        double linesAt; // where every line starts, in points from the page's left edge
        bool firstToo;  // the first line too
    } values[] = {{c.Comments, valueX, true},      {c.workNotes, valueX, true},
                  {c.homeNotes, valueX, true},     {c.LastProductID, valueX, true},
                  {c.NextProductID, valueX, true}, {c.Has3BeenSentAQuote, flagX, false}};
    for (const Value& v : values) {
        SCOPED_TRACE(v.text.toStdString());
        // These are the value's words in order. The search below finds the first place in the PDF
        // where they all follow one another.
        const QStringList tokens = v.text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        qsizetype at = 0;
        for (; at + tokens.size() <= words.size(); ++at) {
            qsizetype k = 0;
            while (k < tokens.size() && words[at + k].text == tokens[k])
                ++k;
            if (k == tokens.size()) break;
        }
        // If the search ran out, at + size exceeds words.size(), and the value was not found as
        // one run.
        ASSERT_LE(at + tokens.size(), words.size()) << "every word printed, in order";
        double lineBaseline = words[at].baseline;
        int lines = 1;
        for (qsizetype k = 0; k < tokens.size(); ++k) {
            const PdfText::Word& word = words[at + k];
            // Half a point of tolerance absorbs rounding between twips and points.
            EXPECT_GE(word.left, v.linesAt - 0.5) << word.text.toStdString() << " left of the column";
            // The same baseline means the same line. A changed baseline starts a new line, and
            // that line must begin at the column.
            if (word.baseline == lineBaseline) continue;
            ++lines;
            lineBaseline = word.baseline;
            EXPECT_NEAR(word.left, v.linesAt, 0.5) << "a line starts at " << word.text.toStdString();
        }
        // A flag's first line begins after its label, so only its later lines are held to flagX.
        if (v.firstToo) {
            EXPECT_NEAR(words[at].left, v.linesAt, 0.5) << "the first line";
        }
        // Every value here holds a line break, so it takes at least two lines.
        EXPECT_GE(lines, 2);
    }

    QStringList overlaps;
    // Two words overlap when they share a page and a baseline and their spans cross by more than
    // 0.01 point. Each pair is compared once.
    for (qsizetype i = 0; i < words.size(); ++i)
        for (qsizetype j = i + 1; j < words.size(); ++j)
            if (words[i].page == words[j].page && std::abs(words[i].baseline - words[j].baseline) < 0.5 &&
                words[i].left < words[j].right - 0.01 && words[j].left < words[i].right - 0.01)
                overlaps << words[i].text + " and " + words[j].text;
    EXPECT_TRUE(overlaps.isEmpty()) << overlaps.size() << " words cover others, as "
                                    << overlaps.mid(0, 3).join(", ").toStdString();

    QPointer<frmPrintPreview> preview = new frmPrintPreview;
    // The preview is as wide as the printer's page, so its pieces can be compared one for one with
    // those on paper.
    preview->setWidthTwips(Printer().PageWidth());
    preview->show();
    PrintContactDetails(c, *preview);
    expectSameLayout(preview->printed(), onPaper);
    // On the preview, the column is a fifth of its own width, with no margin added.
    EXPECT_DOUBLE_EQ(pieceWithText(preview->printed(), "Ring twice").x, preview->ScaleWidth() / 5);
    delete preview;
}

// The preview, sized as the File menu sizes it, beside the paper: the same lines with every text at the
// same place, and no text covering another.
TEST_F(PrintReport, PreviewShowsTheReportAsPaperDoes) {
    ContactRecord c = alice();
    c.KnownAs = "Bartholomew Fitzgerald-Worthington of the Northern Paper and Stationery Cooperative";
    c.Comments = QString("Agreed on the spring catalogue, the price list and the samples. ").repeated(5);
    // Tabs inside a value, as a pasted table would give.
    c.LastProductID = "Samples\tprice list\tspring catalogue\torder forms\tshop window";
    // Twelve group names, so several must share a line.
    c.IsCustomer = QString("Wholesale paper trade;Stationery;Office supplies;").repeated(4);
    PdfPrinter printer;
    printer.setOutputFile(path("report.pdf"));
    PrintContactDetails(c, printer);

    QPointer<frmPrintPreview> preview = new frmPrintPreview;
    preview->setWidthTwips(Printer().PageWidth());
    preview->show();
    PrintContactDetails(c, *preview);

    expectSameLayout(preview->printed(), printer.printed());
    // Both targets must be free of overlaps and stay within the printer's width, since the preview
    // was sized to match it.
    for (PrintTarget* target :
         {static_cast<PrintTarget*>(&printer), static_cast<PrintTarget*>(preview.data())}) {
        expectNoOverlaps(*target);
        expectWithinWidth(*target, printer.ScaleWidth());
    }
    delete preview;
}

// A value holding tabs, as pasted from a table, on the printer: every word is on the paper, read back
// from the PDF file, in the report and in the list.
TEST_F(PrintReport, ValuesWithTabsReachThePaper) {
    // The first word is followed by 48 tab-separated words, 49 in all, each numbered with three
    // digits so every word is unique.
    QString tabbed = "xxxxxxx";
    for (int i = 0; i < 48; ++i)
        tabbed += QStringLiteral("\ttabword%1").arg(i, 3, 10, QChar('0'));
    const QStringList words = tabbed.split('\t');
    ASSERT_EQ(words.size(), 49);
    // The same value is printed once through the report and once through the list, each into its
    // own PDF.
    for (const bool report : {true, false}) {
        SCOPED_TRACE(report ? "report" : "list");
        const QString pdf = report ? "report.pdf" : "list.pdf";
        PdfPrinter printer;
        printer.setOutputFile(path(pdf));
        QStandardItemModel model(1, 3);
        model.setHorizontalHeaderLabels({"Name", "Phone", "Comments"});
        model.setItem(0, 0, new QStandardItem("Alice"));
        model.setItem(0, 1, new QStandardItem("555 1234"));
        model.setItem(0, 2, new QStandardItem(tabbed));
        ContactRecord c = alice();
        c.Comments = tabbed;
        if (report)
            PrintContactDetails(c, printer);
        else
            PrintContactList(printer, true, &model);
        expectInsidePages(printer);
        printer.EndDoc();

        const PdfText text(readFile(pdf));
        ASSERT_GT(text.pages(), 0);
        const QStringList drawn = text.allWords();
        // Finding the first word through allWords shows the file was parsed; visibleWords then
        // tells what lies on the paper.
        ASSERT_TRUE(drawn.contains("xxxxxxx")) << "the PDF is read back";
        const QStringList onPaper = text.visibleWords();
        QStringList lost;
        for (const QString& word : words)
            if (!onPaper.contains(word)) lost << word;
        EXPECT_TRUE(lost.isEmpty()) << lost.size() << " words off the paper, as "
                                    << lost.mid(0, 3).join(' ').toStdString();
    }
}

// What printing a long one-line value measures grows with its length, not with its square: each piece
// measures about what fits on one line. Counted in characters measured, from 5,000 to 40,000.
TEST_F(PrintReport, LongValuesCostInProportionToTheirLength) {
    const auto words = [](int length) {
        QString text;
        // The words "word0 ", "word1 " and so on, cut to the exact length.
        for (int i = 0; text.size() < length; ++i)
            text += QStringLiteral("word%1 ").arg(i);
        return text.left(length);
    };
    // 16 characters repeated length / 16 times: 5000 gives 312 copies, 4992 characters, and 40000
    // gives 2500 copies.
    const auto pasted = [](int length) { return QString("0123456789abcdef").repeated(length / 16); };
    struct Case {
        const char* what;
        std::function<QString(int)> value;
        bool report;
    } cases[] = {{"comment of words", words, true},
                 {"comment without a blank", pasted, true},
                 {"list cell", words, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto measuredPerCharacter = [&](int length) {
            PageTarget page;
            const QString value = c.value(length);
            if (c.report) {
                ContactRecord contact = alice();
                contact.Comments = value;
                PrintContactDetails(contact, page);
            } else {
                // The row holds kPrintRowCells + 1 cells; the name goes in cell 1 and the long
                // value in cell 2.
                QStringList row(kPrintRowCells + 1);
                row[1] = "Alice";
                row[2] = value;
                PrintLines(row, 2, page, 10, "DejaVu Sans");
            }
            QString printed;
            for (const PrintedText& p : page.printed())
                printed += p.text;
            // The value's last 40 characters on the page show the whole value was worked through.
            EXPECT_TRUE(printed.contains(value.right(40)));
            // Characters measured per character of value; a cost linear in the length keeps this
            // near constant.
            return double(page.measuredCharacters()) / length;
        };
        const double small = measuredPerCharacter(5000);
        const double large = measuredPerCharacter(40000);
        // 40000 is eight times 5000. A cost growing with the square would raise the ratio about
        // eightfold, while a linear one keeps it under 1.5 times.
        EXPECT_LT(large, small * 1.5) << "per character: " << small << " at 5,000, " << large << " at 40,000";
    }
}

TEST_F(PrintReport, HistoryCopiedFromTheExtractAndDocumentEnded) {
    // 24 characters × 6 = 144, more than one 100-character line.
    const QString longDetails = QString("Called about the order. ").repeated(6); // 144 characters
    useDiary({diaryLine("D202603100001", "Alice", "Asked for a quote"),
              diaryLine("D202603100002", "Bob", "Not hers"),
              diaryLine("D202603100003", "alice", longDetails)});
    // Printer() is the shared printer; the checks below read its printed pieces and printer.pdf.
    PrintContactDetails(alice(), Printer());

    QStringList extract;
    ASSERT_TRUE(readTextFile(path(kPrintExtractFile), extract));
    ASSERT_TRUE(extract.join("\n").contains("Asked for a quote"));
    // The line for another contact must stay out of the extract.
    ASSERT_FALSE(extract.join("\n").contains("Not hers"));
    QStringList expected;
    // The expected history is every nonblank extract line, trimmed and cut every 100 characters,
    // each piece after a tab. A 144-character line would give pieces of 100 and 44.
    for (QString line : extract) {
        line = line.trimmed();
        if (line.isEmpty()) continue;
        for (qsizetype at = 0; at < line.size(); at += 100)
            expected << "\t" + line.mid(at, 100);
    }
    EXPECT_EQ(historyLines(Printer().printed()), expected);
    EXPECT_GT(expected.size(), extract.size() - 4) << "the long event wraps";
    // "%%EOF" ends a PDF file, so finding it shows the shared printer's document was ended.
    EXPECT_TRUE(readFile("printer.pdf").contains("%%EOF")) << "the printer document was ended";
    EXPECT_EQ(busy.depth, 0);
}

// History entries of several lines on paper, read back from the PDF file: a note written with line
// breaks, a call whose notes hold a line break and a line longer than the page, and an entry the
// diary stored with character 30 for its line breaks. Every later line of an entry starts where the
// entry starts, after a line break as after a cut, right of the labels; every line is on the paper;
// and the preview lays the history out alike.
TEST_F(PrintReport, EveryLineOfAHistoryEntryStartsUnderItsStartOnPaper) {
    const ContactRecord c = alice();
    useDiary({diaryLine("D202603100001", "Alice",
                        QStringLiteral("Sent the samples") + kLineBreakMark + "Asked for the price list")});
    // Two more entries are written through the diary functions. Both must report Written, or the
    // history would lack them.
    ASSERT_EQ(AddContactNoteToDiary(c, "Phone",
                                    "Line one of the note\r\nLine two of the note\r\nLine three of it", "5"),
              DiaryWrite::Written);
    const QString longLine =
        QString("Wants the spring catalogue, the order forms and a box of samples. ").repeated(3).trimmed();
    ASSERT_EQ(LogPhoneCallToDiary(c, "Called about the order\r\n" + longLine, "00:03:00", "555 1234"),
              DiaryWrite::Written);

    PdfPrinter printer;
    printer.setOutputFile(path("report.pdf"));
    PrintContactDetails(c, printer);
    expectInsidePages(printer);
    // Labels start six blanks in from the left margin, converted to points by dividing by 20.
    const double labelsX = (printer.LeftMargin() + printer.TextWidth("      ")) / 20;
    const QVector<PrintedText> onPaper = printer.printed();
    printer.EndDoc();

    const PdfText pdf(readFile("report.pdf"));
    const QVector<PdfText::Word> words = pdf.placedWords();
    ASSERT_FALSE(words.isEmpty()) << "the PDF is read back";
    // Each entry from its date to the word before the next entry's date (or the totals).
    const auto isDate = [](const QString& w) {
        // The shape an entry's date word has in the PDF: nine characters, year digits first, a
        // comma last.
        return w.size() == 9 && w.startsWith("2026") && w.endsWith(',');
    };
    const auto isTotal = [](const QString& w) { return w == "Total"; };
    int entriesOfSeveralLines = 0;
    for (qsizetype at = 0; at < words.size(); ++at) {
        if (!isDate(words[at].text)) continue;
        qsizetype end = at + 1;
        // An entry runs until the next date or the word "Total".
        while (end < words.size() && !isDate(words[end].text) && !isTotal(words[end].text))
            ++end;
        QString text;
        for (qsizetype k = at; k < end; ++k)
            text += words[k].text + ' ';
        SCOPED_TRACE(text.toStdString());
        const double start = words[at].left;
        EXPECT_GT(start, labelsX) << "the entry starts right of the labels";
        int lines = 1;
        for (qsizetype k = at + 1; k < end; ++k) {
            // A new line is a change of baseline or of page, and each new line must start under
            // the entry's first word.
            if (words[k].baseline == words[k - 1].baseline && words[k].page == words[k - 1].page) continue;
            ++lines;
            EXPECT_NEAR(words[k].left, start, 0.5)
                << "a later line starts under the entry: " << words[k].text.toStdString();
        }
        if (lines > 1) ++entriesOfSeveralLines;
        // Setting end - 1 lets the loop's ++ land on the next date.
        at = end - 1;
    }
    // Three entries span several lines: the note, the call and the diary line with the mark.
    EXPECT_EQ(entriesOfSeveralLines, 3);
    QString printedText;
    for (const PdfText::Word& w : words)
        printedText += w.text + ' ';
    for (const QString& piece :
         {QString("Line two of the note Line three of it"), QString("price list"), longLine.right(30)})
        EXPECT_TRUE(printedText.contains(piece)) << piece.toStdString();

    QPointer<frmPrintPreview> preview = new frmPrintPreview;
    preview->setWidthTwips(Printer().PageWidth());
    preview->show();
    PrintContactDetails(c, *preview);
    expectSameLayout(preview->printed(), onPaper);
    const QStringList history = historyLines(preview->printed());
    // On the preview, each later line of an entry is its own tab-led history line.
    EXPECT_TRUE(history.contains("\tLine two of the note"));
    EXPECT_TRUE(history.contains("\tLine three of it"));
    EXPECT_TRUE(history.contains("\tAsked for the price list"));
    delete preview;
}

TEST_F(PrintReport, ExtractThatCannotBeWrittenPrintsNoHistory) {
    useDiary({diaryLine("D202603100001", "Alice", "Asked for a quote")});
    // With a folder at the extract's path, writing the extract fails.
    QDir(programDir.path()).mkpath(kPrintExtractFile); // a folder where the extract should go

    PrintContactDetails(alice(), Printer());

    EXPECT_TRUE(historyLines(Printer().printed()).isEmpty());
    EXPECT_TRUE(readFile("printer.pdf").contains("%%EOF")) << "the report without history is still printed";
    // The failure is logged under PrintContact.
    EXPECT_TRUE(readFile("TOVIK.log").contains("PrintContact"));
}

TEST_F(PrintReport, PreviewClickCancelsTheHistoryAndClosesTheWindow) {
    useDiary({diaryLine("D202603100001", "Alice", "Asked for a quote")});
    QPointer<frmPrintPreview> preview = new frmPrintPreview;
    preview->setWidthTwips(12000);
    preview->show();
    // The click waits in the queue until the report lets window events run.
    const QPointF at(10, 10);
    // Press then release at (10, 10). Both are posted, not sent, so they wait until the report
    // processes events.
    QCoreApplication::postEvent(preview,
                                new QMouseEvent(QEvent::MouseButtonPress, at, preview->mapToGlobal(at),
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(preview,
                                new QMouseEvent(QEvent::MouseButtonRelease, at, preview->mapToGlobal(at),
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));

    PrintContactDetails(alice(), *preview);

    // The click set the cancel flag, and the busy count still went back to zero.
    EXPECT_TRUE(gCancelFlag);
    EXPECT_EQ(busy.depth, 0);
    // The QPointer turns null if the window is deleted; it must still exist after the report has
    // run.
    ASSERT_FALSE(preview.isNull()) << "deleted while the report still printed on it";
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(historyLines(preview->printed()).isEmpty());
    // The extract was still written, so the cancel came after extraction, while the history was
    // printing.
    EXPECT_TRUE(fileExists(kPrintExtractFile));
    // Deletion was deferred; running the deferred deletes removes the closed window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull()) << "the closed preview goes once the report is done";
}

TEST_F(PrintReport, PreviewShowsTheReport) {
    QPointer<frmPrintPreview> preview = new frmPrintPreview;
    EXPECT_EQ(preview->windowTitle(), "Print Preview - click on form to return to application");
    // The preview fills the screen's height.
    EXPECT_EQ(preview->height(), preview->screen()->geometry().height());
    preview->setWidthTwips(12000);
    preview->show();

    PrintContactDetails(alice(), *preview);

    // Index 3 is the first line after the title, the stamp and a blank.
    EXPECT_EQ(printedLines(preview->printed()).at(3), "      Name|Alice");
    EXPECT_DOUBLE_EQ(pieceWithText(preview->printed(), "Alice").x, preview->ScaleWidth() / 5);
    const QImage shot = preview->grab().toImage();
    int dark = 0;
    // Count dark pixels, gray below 128, in the top 200 rows; more than 100 shows text was drawn.
    for (int y = 0; y < std::min(shot.height(), 200); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 128) ++dark;
    EXPECT_GT(dark, 100) << "the report is drawn in the window";
    EXPECT_FALSE(gCancelFlag);
    delete preview;
}

TEST_F(PrintReport, PrinterThatCannotStartIsReported) {
    const QString pdf = path("no such folder/report.pdf");
    // The folder does not exist, so starting the document fails.
    Printer().setOutputFile(pdf);
    // The error prompt is answered OK in advance, so nothing waits for input.
    prompts.answer(MsgAnswer::OK);

    PrintContactDetails(alice(), Printer());

    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].title, "Error during printing");
    // The message names the error number and the file.
    EXPECT_TRUE(prompts.records[0].text.startsWith("Err#482 = Cannot start printing to the file " + pdf));
    // The busy count is balanced on the error path too.
    EXPECT_EQ(busy.depth, 0);
}

} // namespace
