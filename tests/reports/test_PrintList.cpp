// Printing of the contact list: column places, the title, column titles, rows and footer, and the
// failures that end the printout with the error box.
#include "PrintTestSupport.h"
#include "frmPrintPreview.h"
#include "modPrintList.h"

#include <QPointer>

#include <QStandardItemModel>
#include <QTreeView>

using namespace tovik;
using namespace tovik::test;

namespace {

class PrintList : public PrintTest {
protected:
    // A list with the given column titles and rows of cells.
    static void fill(QStandardItemModel& model, const QStringList& titles, const QList<QStringList>& rows) {
        model.setColumnCount(static_cast<int>(titles.size()));
        model.setHorizontalHeaderLabels(titles);
        for (const QStringList& cells : rows) {
            QList<QStandardItem*> items;
            for (const QString& c : cells)
                items << new QStandardItem(c);
            model.appendRow(items);
        }
    }
    void expectErrorBox(const QString& errorPart) {
        ASSERT_EQ(prompts.records.size(), 1u);
        const PromptRecord& box = prompts.records.front();
        EXPECT_EQ(box.title, "Error during printing");
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        EXPECT_EQ(box.buttons, MsgButtons::OK);
        EXPECT_EQ(box.text,
                  "Err#" + errorPart +
                      "\r\nYour printer may not be turned on, or you dont have a printer installed");
    }
};

TEST_F(PrintList, ColumnsStartAtTheMarginAndEvenSteps) {
    PageTarget page(12000);
    QStringList row(kPrintRowCells + 1);
    row[1] = "Alice";
    row[2] = "Paperworks Ltd";
    row[3] = "555 1234";
    ASSERT_TRUE(PrintLines(row, 3, page, 10, "DejaVu Sans"));
    ASSERT_EQ(page.printed().size(), 4); // three cells and the line end
    EXPECT_EQ(page.printed()[0].x, 600);
    EXPECT_EQ(page.printed()[1].x, 4600);
    EXPECT_EQ(page.printed()[2].x, 8600);
    EXPECT_TRUE(page.printed()[3].endsLine);
    EXPECT_EQ(page.CurrentX(), 0);

    // A step that is not whole rounds halves to the even neighbour: 10001 / 2 = 5000.5 gives 5000.
    PageTarget odd(10001);
    row[2] = "555 1234";
    ASSERT_TRUE(PrintLines(row, 2, odd, 10, "DejaVu Sans"));
    EXPECT_DOUBLE_EQ(odd.printed()[1].x, 10001.0 / 20 + 5000);
}

// A cell that would run into the next cell of its row, or pass the right edge of the page from its
// column, goes whole on a line of its own under the row, ending at the edge; one wider than the page
// from the margin is broken there and goes on at the margin. A cell may run over an empty one. The
// other cells keep their columns, no text covers another, and nothing passes the edge.
TEST_F(PrintList, CellsThatWouldPassTheRightEdgeGoOnUnderTheRow) {
    const QString address = "accounts.receivable@paperworks.example.com";
    const QString remark =
        "Prefers a call on Saturdays before ten; ask for the order book and the price list";
    const QString huge = QString("Lorem ipsum dolor sit amet, consectetur adipiscing elit. ").repeated(4);
    const QString longCell = "a very long cell that runs on into the next column";
    QString tabbed = "xxxxxxx"; // pasted from a table
    for (int i = 0; i < 12; ++i)
        tabbed += QStringLiteral("\ttabword%1").arg(i, 3, 10, QChar('0'));
    struct Case {
        const char* what;
        QStringList cells; // cells 1 to n
        QString rowLine;   // the row's own line
        QString below;     // what follows under it, joined
        int linesBelow;    // 0: more than one
    } cases[] = {
        {"last cell", {"Paperworks", "555 1234", address}, "Paperworks|555 1234", address, 1},
        {"middle cell", {"Ann", remark, "555 1234"}, "Ann|555 1234", remark, 1},
        {"wider than the page", {huge, "555 1234"}, "555 1234", huge, 0},
        {"two cells", {"Bob", remark, address}, "Bob", remark + address, 2},
        {"into the next cell", {"Alice", longCell, "555 1234"}, "Alice|555 1234", longCell, 1},
        {"over an empty cell", {"Alice", longCell, "", "", "555"}, "Alice|" + longCell + "|555", "", 0},
        {"tabs", {"Ann", tabbed}, "Ann", tabbed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageTarget page(12000);
        QStringList row(kPrintRowCells + 1);
        for (qsizetype i = 0; i < c.cells.size(); ++i)
            row[i + 1] = c.cells[i];
        ASSERT_TRUE(PrintLines(row, int(c.cells.size()), page, 10, "DejaVu Sans"));

        const QStringList lines = printedLines(page.printed());
        ASSERT_GE(lines.size(), c.below.isEmpty() ? 1 : 2);
        EXPECT_EQ(lines[0], c.rowLine);
        EXPECT_EQ(lines.mid(1).join(QString()), c.below) << "the whole cell is printed";
        if (c.linesBelow > 0)
            EXPECT_EQ(lines.size() - 1, c.linesBelow);
        else if (!c.below.isEmpty())
            EXPECT_GT(lines.size() - 1, 1);
        EXPECT_EQ(page.CurrentX(), 0) << "the row ends its last line";
        expectWithinWidth(page, 12000);
        expectNoOverlaps(page);
        if (c.below.isEmpty()) continue;
        if (c.linesBelow > 0) {
            const PrintedText last = page.printed()[page.printed().size() - 2];
            page.setFontName(last.fontName);
            page.setFontSize(last.fontSize);
            EXPECT_NEAR(last.x + page.TextWidth(last.text), 12000, 0.5) << "it ends at the edge";
        } else {
            for (const PrintedText& p : page.printed())
                if (!p.text.isEmpty() && p.y > page.printed().front().y) {
                    EXPECT_EQ(p.x, 600) << "from the margin";
                }
        }
    }
}

// The list on the printer, as a PDF: a long contacts file path, four columns with the e-mail addresses
// last, and rows enough for three pages. Every text lies inside the printable area of its page, every
// address is printed whole on one line, and the footer counts the contacts, not the lines.
TEST_F(PrintList, EmailColumnOnThePrinterStaysInsideThePage) {
    gDataFile = path("customer records/2026/shared with the sales office/contacts of the paper "
                     "and stationery trade.lis");
    QStandardItemModel model;
    QList<QStringList> rows;
    QStringList addresses;
    for (int i = 1; i <= 80; ++i) {
        addresses << QStringLiteral("sales.department%1@paperworks.example.com").arg(i);
        rows << QStringList{QStringLiteral("Contact %1").arg(i), "Paperworks Ltd",
                            QStringLiteral("555 01%1").arg(i), addresses.back()};
    }
    fill(model, {"Name", "Company", "Phone", "Email"}, rows);
    QTreeView view;
    view.setModel(&model);
    PdfPrinter printer;
    printer.setOutputFile(path("list.pdf"));

    PrintContactList(printer, true, &view);

    const QVector<PrintedText> printed = printer.printed();
    expectInsidePages(printer);
    for (const QString& address : addresses)
        pieceWithText(printed, address);
    const QStringList lines = printedLines(printed);
    const QString title = "    Selected Contacts from " + gDataFile;
    ASSERT_GT(lines.indexOf(""), 1) << "the long title takes more than one line";
    EXPECT_EQ(lines.mid(0, lines.indexOf("")).join(QString()), title);
    EXPECT_TRUE(lines.contains("          Printed  80 contacts"));
    EXPECT_TRUE(prompts.records.empty());

    const int pages = printed.back().page;
    EXPECT_GE(pages, 3);
    printer.EndDoc();
    EXPECT_EQ(readFile("list.pdf").count("/Type /Page\n"), pages) << "the PDF holds every page printed on";
}

// The preview, sized as the Reports menu sizes it, beside the paper: the same lines with every text at
// the same place, no text covering another on either, and nothing drawn in the window past the paper's
// right edge.
TEST_F(PrintList, PreviewShowsTheListAsPaperDoes) {
    QStandardItemModel model;
    QList<QStringList> rows;
    for (int i = 1; i <= 6; ++i)
        rows << QStringList{"Paperworks Ltd",
                            QStringLiteral("sales.department%1@paperworks.example.com").arg(i),
                            "www.paperworks.example.com",
                            "2026-12-15 10:30",
                            QStringLiteral("C20261215000%1").arg(i),
                            "-$1,250.00",
                            i % 2 ? "Call back" : "Prefers a call on Saturdays before ten"};
    fill(model, {"Company", "Email", "Website", "LastDate", "id", "Balance", "Comments"}, rows);
    PdfPrinter printer;
    printer.setOutputFile(path("list.pdf"));
    PrintContactList(printer, true, &model);

    QPointer<frmPrintPreview> preview = new frmPrintPreview;
    preview->setWidthTwips(Printer().PageWidth());
    preview->move(0, 0);
    preview->show();
    PrintContactList(*preview, true, &model);

    expectSameLayout(preview->printed(), printer.printed());
    const QStringList lines = printedLines(printer.printed());
    const qsizetype row = lines.indexOf("Paperworks Ltd|2026-12-15 10:30|-$1,250.00|Call back");
    ASSERT_GE(row, 0);
    EXPECT_EQ(lines.mid(row + 1, 3), QStringList({"sales.department1@paperworks.example.com",
                                                  "www.paperworks.example.com", "C202612150001"}))
        << "the cells that would run into the next go under their row";
    for (PrintTarget* target :
         {static_cast<PrintTarget*>(&printer), static_cast<PrintTarget*>(preview.data())}) {
        expectNoOverlaps(*target);
        expectWithinWidth(*target, printer.ScaleWidth());
    }

    const QImage shot = preview->grab().toImage();
    const double pixelsPerTwip = preview->logicalDpiX() / 1440.0;
    const int edge = int(std::ceil((printer.LeftMargin() + printer.ScaleWidth()) * pixelsPerTwip));
    int inkRight = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 160) inkRight = std::max(inkRight, x);
    EXPECT_GT(inkRight, edge - 40) << "the addresses under their rows end near the edge";
    EXPECT_LE(inkRight, edge + 1) << "drawn past the paper's right edge";
    delete preview;
}

TEST_F(PrintList, RowFontFallsBackToSizeNineAndArial) {
    struct Case {
        int size;
        QString name;
        double wantSize;
        QString wantName;
    } cases[] = {{12, "Courier", 12, "Courier"},
                 {0, "Courier", 9, "Courier"},
                 {-3, "", 9, "Arial"},
                 {1, "", 1, "Arial"}};
    for (const Case& c : cases) {
        PageTarget page;
        page.setFontBold(true);
        page.setFontItalic(true);
        page.setForeColor(255);
        gCancelFlag = true;
        QStringList row(kPrintRowCells + 1);
        row[1] = "x";
        ASSERT_TRUE(PrintLines(row, 1, page, c.size, c.name));
        const PrintedText& cell = page.printed().front();
        EXPECT_EQ(cell.fontSize, c.wantSize) << c.size;
        EXPECT_EQ(cell.fontName, c.wantName) << c.size;
        EXPECT_FALSE(cell.bold);
        EXPECT_FALSE(cell.italic);
        EXPECT_EQ(cell.color, 0u);
        EXPECT_FALSE(gCancelFlag) << "each row clears the cancel request";
    }
}

TEST_F(PrintList, PrintsTitleHeadingsRowsAndFooter) {
    QStandardItemModel model;
    fill(model, {"Name", "Phone", "Email"}, {{"Alice", "555", "a@x.test"}, {"Bob", "", "b@x.test"}});
    gFontSize = "8.5"; // taken as a whole number: 8
    PageTarget page;
    page.setFontName("Times");

    PrintContactList(page, true, &model);

    EXPECT_EQ(printedLines(page.printed()),
              QStringList({"    Selected Contacts from " + gDataFile, "", "Name|Phone|Email", "",
                           "Alice|555|a@x.test", "Bob|b@x.test", "", "", "          Printed  2 contacts",
                           "          on Sun, 15-Mar-2026 10:30:00"}));
    const QVector<PrintedText>& p = page.printed();
    EXPECT_EQ(p.front().fontSize, 11);
    EXPECT_EQ(p.front().fontName, "Times") << "the title keeps the target's face";
    const PrintedText title = pieceWithText(p, "Phone");
    EXPECT_EQ(title.fontSize, 12);
    EXPECT_EQ(title.fontName, gFontName);
    EXPECT_FALSE(title.bold);
    EXPECT_EQ(title.x, 4600);
    EXPECT_EQ(pieceWithText(p, "Alice").fontSize, 8);
    EXPECT_EQ(pieceWithText(p, "b@x.test").x, 8600) << "an empty cell keeps its column";
    EXPECT_EQ(p.back().fontSize, 8);
    EXPECT_TRUE(prompts.records.empty());
    EXPECT_GT(busy.begins, 0);
}

TEST_F(PrintList, AllContactsTitleAndEmptyListFromTheView) {
    QStandardItemModel model;
    fill(model, {"Name"}, {});
    QTreeView view;
    view.setModel(&model);
    gFontSize = "abc"; // never needed without rows
    PageTarget page;

    PrintContactList(page, false, &view);

    EXPECT_EQ(printedLines(page.printed()),
              QStringList({"      All Contacts from " + gDataFile, "", "Name", "", "", "",
                           "          Printed  0 contacts", "          on Sun, 15-Mar-2026 10:30:00"}));
    EXPECT_TRUE(prompts.records.empty());
}

TEST_F(PrintList, FailuresEndThePrintoutWithTheErrorBox) {
    struct Case {
        const char* what;
        int columns;
        int rows;
        QString fontSize;
        QString error;
        int linesKept;
    } cases[] = {
        {"no columns", 0, 1, "10", "11 = Division by zero", 2},
        {"size not a number", 2, 2, "big", "13 = Type mismatch", 4},
        {"more than 99 columns", 100, 1, "10", "9 = Subscript out of range", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.records.clear();
        QStandardItemModel model(c.rows, c.columns);
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < c.columns; ++col)
                model.setItem(r, col, new QStandardItem(QStringLiteral("r%1c%2").arg(r).arg(col)));
        gFontSize = c.fontSize;
        PageTarget page;
        prompts.answer(MsgAnswer::OK);

        PrintContactList(page, true, &model);

        expectErrorBox(c.error);
        EXPECT_EQ(printedLines(page.printed()).size(), c.linesKept) << "what was printed stays";
        EXPECT_EQ(busy.depth, 0);
    }
}

TEST_F(PrintList, PrinterThatCannotStartGivesTheErrorBox) {
    const QString pdf = path("no such folder/list.pdf");
    Printer().setOutputFile(pdf);
    QStandardItemModel model;
    fill(model, {"Name"}, {{"Alice"}});
    prompts.answer(MsgAnswer::OK);

    PrintContactList(Printer(), true, &model);

    expectErrorBox("482 = Cannot start printing to the file " + pdf);
    EXPECT_TRUE(Printer().failed());
}

TEST_F(PrintList, ListOnThePrinterLeavesTheDocumentOpenForTheCaller) {
    QStandardItemModel model;
    fill(model, {"Name", "Phone"}, {{"Alice", "555"}});

    PrintContactList(Printer(), true, &model);

    EXPECT_FALSE(readFile("printer.pdf").contains("%%EOF")) << "the caller ends the document";
    EXPECT_EQ(printedLines(Printer().printed()).at(4), "Alice|555");
    Printer().EndDoc();
    EXPECT_TRUE(readFile("printer.pdf").startsWith("%PDF"));
}

} // namespace
