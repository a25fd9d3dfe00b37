// Printing of the contact list: column places, the title, column titles, rows and footer, and the
// failures that end the printout with the error box.
#include "PdfText.h"
#include "PrintTestSupport.h"
#include "frmPrintPreview.h"
#include "modPrintList.h"

#include <QPointer>
#include <QRegularExpression>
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
    // Where the columns of a row of count cells lie on a target width wide: column i from a twentieth
    // of the width plus (i - 1) steps up to where the next starts, the last up to the right edge. A
    // step is the width divided by the count up to 15 columns; from 16 on, where such steps would
    // leave the last column less than a quarter of one, and nothing from 20 on, the columns share the
    // width right of the twentieth.
    struct Column {
        double left = 0, right = 0;
    };
    static QVector<Column> columnsOf(double width, int count) {
        width = std::nearbyint(width);
        const double step = count <= 15 ? std::nearbyint(width / count) : (width - width / 20) / count;
        QVector<Column> columns;
        for (int i = 0; i < count; ++i)
            columns.append({width / 20 + i * step, i + 1 < count ? width / 20 + (i + 1) * step : width});
        return columns;
    }

    // Sorts the pieces printed in the columns into them, in the order printed: each starts at its
    // column's left edge and ends, measured as drawn, inside it. Pieces left of the first column (the
    // title and the footer) are left out.
    static QVector<QVector<PrintedText>> piecesByColumn(PrintTarget& target, const QVector<Column>& columns) {
        QVector<QVector<PrintedText>> out(columns.size());
        QStringList astray;
        for (const PrintedText& p : target.printed()) {
            if (p.text.isEmpty() || p.x < columns.front().left - 0.5) continue;
            useFontOf(target, p);
            const double end = target.TextEnd(p.text, p.x);
            qsizetype c = 0;
            while (c < columns.size() && std::abs(columns[c].left - p.x) > 0.5)
                ++c;
            if (c == columns.size() || end > columns[c].right + 0.5) {
                astray << QStringLiteral("\"%1\" from %2 to %3").arg(p.text).arg(p.x).arg(end);
                continue;
            }
            out[c] << p;
        }
        EXPECT_TRUE(astray.isEmpty()) << astray.size() << " texts leave their column, as\n"
                                      << astray.mid(0, 3).join('\n').toStdString();
        return out;
    }

    // The matching contacts with the columns users show most, holding long names, companies, addresses
    // and web sites, comments of several lines and a word wider than its column.
    static QStringList wideListTitles() {
        return {"Name", "Company", "Phone", "Email", "Website", "LastDate", "id", "Balance", "Comments"};
    }
    static QList<QStringList> wideListRows() {
        return {
            {"Bartholomew Fitzgerald-Worthington", "Northern Paper and Stationery Cooperative",
             "+44 20 7946 0958", "accounts.receivable@paperworks.example.com",
             "https://www.paperworks.example.com/contact/sales", "2026-12-15 10:30", "C202612150001",
             "-$1,250.00", "Call back on Monday\r\nAsk for the order book\r\nSend the price list"},
            {"Alice", "Acme", "555 1234", "a@acme.test", "", "2026-03-01", "C202603010002", "10.00", "Short"},
            {"Sam Hilltop", "Hilltop Printing", "555 9876", "sam@hilltop.test", "www.hilltop.test", "",
             "C202603010003", "", QString("Papermaking").repeated(5)},
            {"Zed", "", "", "", "", "2026-01-02", "C202601020004", "0.00",
             "Prefers a call on Saturdays before ten\nand no calls in August"},
        };
    }

    // The wide list, and lists of 19, 20 and 25 columns and of the most the program shows: every field
    // of the field chooser ticked gives Name and 71 columns more.
    struct ListCase {
        std::string what;
        QStringList titles;
        QList<QStringList> rows;
    };
    static QList<ListCase> listCases() {
        return {{"wide list", wideListTitles(), wideListRows()},
                manyColumns(19),
                manyColumns(20),
                manyColumns(25),
                manyColumns(72)};
    }
    static ListCase manyColumns(int count) {
        const QStringList titles = {"Name",    "First Name",    "Last Name", "Company",
                                    "Phone",   "Email",         "Website",   "work Street",
                                    "Network", "home PostCode", "Balance",   "Comments"};
        const QStringList values = {"Bartholomew Fitzgerald-Worthington",
                                    "Northern Paper and Stationery Cooperative",
                                    "+44 20 7946 0958",
                                    "accounts.receivable@paperworks.example.com",
                                    "https://www.paperworks.example.com/contact",
                                    "2026-12-15 10:30",
                                    "Call back on Monday\r\nAsk for the order book",
                                    QString("Papermaking").repeated(3),
                                    "WWW MMM"};
        const QStringList shortValues = {"Alice", "Acme", "555 1234", "", "a@acme.test", "10.00", "W"};
        ListCase c{std::to_string(count) + " columns", {}, {{}, {}}};
        for (int i = 0; i < count; ++i) {
            c.titles << titles[i % titles.size()];
            c.rows[0] << values[i % values.size()];
            c.rows[1] << shortValues[i % shortValues.size()];
        }
        c.titles.back() = "Company Name";
        return c;
    }

    // Prints the case's list on the target.
    static void printList(const ListCase& lc, PrintTarget& target) {
        QStandardItemModel model;
        fill(model, lc.titles, lc.rows);
        PrintContactList(target, true, &model);
    }
    // Prints the case's list on the printer into a PDF file of its own; returns the file's name.
    QString printOnPaper(const ListCase& lc, PdfPrinter& printer) {
        const QString pdfFile = QString::fromStdString("list of " + lc.what + ".pdf");
        printer.setOutputFile(path(pdfFile));
        printList(lc, printer);
        return pdfFile;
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

// Every cell is printed inside its own column: wrapped after blanks (a word wider than its column broken
// inside it) on as many lines as it needs, a line break in it included, each line from the column's
// left edge and ending before the next column starts, the last at the right edge, even where the next
// cell is empty. The row is as tall as its tallest cell, every cell starts on the row's first line,
// nothing covers anything, and every character but the tabs a break stands for is printed, in order.
TEST_F(PrintList, CellsWrapInsideTheirColumns) {
    const QString address = "accounts.receivable@paperworks.example.com";
    const QString remark =
        "Prefers a call on Saturdays before ten; ask for the order book and the price list";
    const QString huge = QString("Lorem ipsum dolor sit amet, consectetur adipiscing elit. ").repeated(4);
    const QString longCell = "a very long cell that runs on into the next column";
    QString tabbed = "xxxxxxx"; // pasted from a table
    for (int i = 0; i < 12; ++i)
        tabbed += QStringLiteral("\ttabword%1").arg(i, 3, 10, QChar('0'));
    // The last of 19 columns, and every one of the most a row holds, is narrower than a letter where
    // the columns start at even steps from a twentieth of the width.
    QStringList nineteen(18, "Ann");
    nineteen << "Company Name";
    const QStringList most(kPrintRowCells, "WM");
    struct Case {
        const char* what;
        QStringList cells;             // cells 1 to n
        int minLines;                  // the row takes at least this many lines
        QStringList secondColumn = {}; // when given, the lines of cell 2
    } cases[] = {
        {"short cells", {"Alice", "555 1234", "a@x.test"}, 1, {"555 1234"}},
        {"address without a blank, last column", {"Paperworks", "555 1234", address}, 2},
        {"remark in the middle", {"Ann", remark, "555 1234"}, 2},
        {"wider than the page", {huge, "555 1234"}, 3},
        {"two long cells", {"Bob", remark, address}, 2},
        {"long cell before empty ones", {"Alice", longCell, "", "", "555"}, 2},
        {"line breaks",
         {"Alice", "Line one\r\nLine two\rLine three\nfour", "555"},
         4,
         {"Line one", "Line two", "Line three", "four"}},
        {"word wider than its column", {"Ann", QString("Papermaking").repeated(6), "555"}, 2},
        {"tabs", {"Ann", tabbed}, 2},
        {"tabs in a narrow column",
         {"Ann", "Items:\r\n\t\t\t\tstationery\tink", "555", "", "", "", "", "x"},
         3},
        {"19 columns", nineteen, 1, {"Ann"}},
        {"columns narrower than a letter", most, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageTarget page(12000);
        QStringList row(kPrintRowCells + 1);
        for (qsizetype i = 0; i < c.cells.size(); ++i)
            row[i + 1] = c.cells[i];
        ASSERT_TRUE(PrintLines(row, int(c.cells.size()), page, 10, "DejaVu Sans"));
        EXPECT_EQ(page.CurrentX(), 0) << "the row ends its last line";

        const QVector<QVector<PrintedText>> columns =
            piecesByColumn(page, columnsOf(12000, int(c.cells.size())));
        const double firstLine = page.printed().front().y;
        qsizetype tallest = 0;
        for (qsizetype i = 0; i < c.cells.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("cell %1").arg(i + 1).toStdString());
            const QVector<PrintedText>& pieces = columns[i];
            QString joined;
            for (qsizetype k = 0; k < pieces.size(); ++k) {
                joined += pieces[k].text;
                EXPECT_FALSE(pieces[k].text.trimmed().isEmpty()) << "a line that shows nothing";
                if (k > 0) {
                    EXPECT_GT(pieces[k].y, pieces[k - 1].y) << "one piece a line";
                }
            }
            EXPECT_EQ(joined.remove(QRegularExpression(QStringLiteral("\\s"))),
                      QString(c.cells[i]).remove(QRegularExpression(QStringLiteral("\\s"))));
            if (pieces.isEmpty()) continue;
            EXPECT_EQ(pieces.front().y, firstLine) << "starts on the row's first line";
            tallest = std::max(tallest, pieces.size());
        }
        EXPECT_EQ(printedLines(page.printed()).size(), tallest) << "as tall as its tallest cell";
        EXPECT_GE(tallest, c.minLines);
        if (!c.secondColumn.isEmpty()) {
            QStringList lines;
            for (const PrintedText& p : columns[1])
                lines << p.text;
            EXPECT_EQ(lines, c.secondColumn);
        }
        expectWithinWidth(page, 12000);
        expectNoOverlaps(page);
    }
}

// The list on the printer, as a PDF: a long contacts file path, four columns with the e-mail addresses
// last, and rows enough for three pages. Every text lies inside the printable area of its page, every
// address is printed whole in its column, and the footer counts the contacts, not the lines.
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
    QString emailColumn;
    // Held here: a loop over an element of the returned value would outlive that value.
    const QVector<QVector<PrintedText>> columns = piecesByColumn(printer, columnsOf(printer.ScaleWidth(), 4));
    for (const PrintedText& p : columns[3])
        emailColumn += p.text;
    EXPECT_EQ(emailColumn, "Email" + addresses.join(QString()));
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

// The list on paper, read back from the PDF file, with as many columns as the program shows: every
// word of every cell, the column titles included, lies within its own column and the printable width,
// each cell is printed whole, each line of a cell starts at the column's left edge, each row starts on
// one line below the last line of the row before, and no word covers another.
TEST_F(PrintList, EveryWordOnPaperLiesInItsColumn) {
    for (const ListCase& lc : listCases()) {
        SCOPED_TRACE(lc.what);
        PdfPrinter printer;
        const QString pdfFile = printOnPaper(lc, printer);
        expectInsidePages(printer);
        const double leftOfPage = printer.LeftMargin();
        const QVector<Column> columns = columnsOf(printer.ScaleWidth(), int(lc.titles.size()));
        // Cells printed smaller, where a letter is wider than the column, stand at the top of the
        // row's first line: their baselines are higher than the row's.
        bool smaller = false;
        for (const PrintedText& p : printer.printed())
            smaller = smaller || (p.x > 0 && p.fontSize != 10 && p.fontSize != 12);
        printer.EndDoc();

        const PdfText pdf(readFile(pdfFile));
        const QVector<PdfText::Word> words = pdf.placedWords();
        // From the first word after the title, which ends with the contacts file's name, to the footer.
        qsizetype from = 0, to = words.size();
        while (from < words.size() && !words[from].text.endsWith("Contacts.lis"))
            ++from;
        ++from;
        while (to > from && words[to - 1].text != "Printed")
            --to;
        ASSERT_LT(from, to - 1) << "the PDF is read back";

        // Every word in the column it lies in, in the order drawn.
        QVector<QVector<PdfText::Word>> inColumn(columns.size());
        QStringList astray;
        for (qsizetype w = from; w < to - 1; ++w) {
            const PdfText::Word& word = words[w];
            qsizetype c = 0;
            while (c < columns.size() && !(word.left >= (leftOfPage + columns[c].left) / 20 - 0.5 &&
                                           word.right <= (leftOfPage + columns[c].right) / 20 + 0.5))
                ++c;
            if (c == columns.size())
                astray << QStringLiteral("%1 from %2 to %3 pt").arg(word.text).arg(word.left).arg(word.right);
            else
                inColumn[c] << word;
        }
        EXPECT_TRUE(astray.isEmpty()) << astray.size() << " words in no column, as\n"
                                      << astray.mid(0, 3).join('\n').toStdString();

        // Each column holds its title and its cells, in order; each cell's words are cut off by length.
        const QList<QStringList> rows = QList<QStringList>{lc.titles} + lc.rows;
        struct Place {
            int page = 0;
            double baseline = 0;
        };
        QVector<Place> rowStart(rows.size());
        QVector<Place> rowEnd(rows.size()); // its lowest line
        QVector<QVector<Place>> cellStarts(rows.size());
        for (qsizetype c = 0; c < columns.size(); ++c) {
            SCOPED_TRACE(rows[0][c].toStdString());
            qsizetype w = 0;
            for (qsizetype r = 0; r < rows.size(); ++r) {
                const QString cell = QString(rows[r][c]).remove(QRegularExpression(QStringLiteral("\\s")));
                QString read;
                QVector<PdfText::Word> cellWords;
                while (read.size() < cell.size() && w < inColumn[c].size()) {
                    cellWords << inColumn[c][w];
                    read += inColumn[c][w++].text;
                }
                EXPECT_EQ(read, cell) << "row " << r;
                if (cellWords.isEmpty()) continue;
                double lineBaseline = -1;
                for (const PdfText::Word& word : cellWords) {
                    if (word.baseline != lineBaseline) {
                        EXPECT_NEAR(word.left, (leftOfPage + columns[c].left) / 20, 0.5)
                            << "a line of the cell starts at its column: " << word.text.toStdString();
                        lineBaseline = word.baseline;
                    }
                    Place& end = rowEnd[r];
                    if (end.page == 0 || word.page > end.page ||
                        (word.page == end.page && word.baseline < end.baseline))
                        end = {word.page, word.baseline};
                }
                const Place start{cellWords.front().page, cellWords.front().baseline};
                cellStarts[r] << start;
                Place& lowest = rowStart[r];
                if (lowest.page == 0 || start.baseline < lowest.baseline) lowest = start;
            }
            EXPECT_EQ(w, inColumn[c].size()) << "nothing else in the column";
        }
        for (qsizetype r = 0; r < rows.size(); ++r)
            for (const Place& start : cellStarts[r]) {
                EXPECT_EQ(start.page, rowStart[r].page) << "row " << r;
                EXPECT_GE(start.baseline, rowStart[r].baseline - 0.01) << "row " << r;
                EXPECT_LE(start.baseline, rowStart[r].baseline + (smaller ? 9 : 0.01))
                    << "row " << r << " starts on one line";
            }
        for (qsizetype r = 1; r < rows.size(); ++r)
            EXPECT_TRUE(
                rowStart[r].page > rowEnd[r - 1].page ||
                (rowStart[r].page == rowEnd[r - 1].page && rowStart[r].baseline < rowEnd[r - 1].baseline - 5))
                << "row " << r << " starts below the row before";
        EXPECT_LT(rowEnd[1].baseline, rowStart[1].baseline - 5) << "the first contact takes several lines";

        QStringList overlaps;
        for (qsizetype i = from; i < to; ++i)
            for (qsizetype j = i + 1; j < to; ++j)
                if (words[i].page == words[j].page && std::abs(words[i].baseline - words[j].baseline) < 0.5 &&
                    words[i].left < words[j].right - 0.01 && words[j].left < words[i].right - 0.01)
                    overlaps << words[i].text + " and " + words[j].text;
        EXPECT_TRUE(overlaps.isEmpty())
            << overlaps.size() << " words cover others, as " << overlaps.mid(0, 3).join(", ").toStdString();
    }
}

// The preview, sized as the Reports menu sizes it, beside the paper, with as many columns as the
// program shows: the same lines with every text at the same place, every cell whole inside its column
// and no text covering another on either, and nothing drawn in the window past the paper's right edge.
TEST_F(PrintList, PreviewShowsTheListAsPaperDoes) {
    for (const ListCase& lc : listCases()) {
        SCOPED_TRACE(lc.what);
        PdfPrinter printer;
        printOnPaper(lc, printer);

        QPointer<frmPrintPreview> preview = new frmPrintPreview;
        preview->setWidthTwips(Printer().PageWidth());
        preview->move(0, 0);
        preview->show();
        printList(lc, *preview);

        expectSameLayout(preview->printed(), printer.printed());
        const QVector<Column> columns = columnsOf(printer.ScaleWidth(), int(lc.titles.size()));
        for (PrintTarget* target :
             {static_cast<PrintTarget*>(&printer), static_cast<PrintTarget*>(preview.data())}) {
            const QVector<QVector<PrintedText>> inColumns = piecesByColumn(*target, columns);
            for (qsizetype c = 0; c < columns.size(); ++c) {
                QString expected = lc.titles[c], printed;
                for (const QStringList& row : lc.rows)
                    expected += row[c];
                for (const PrintedText& p : inColumns[c])
                    printed += p.text;
                EXPECT_EQ(printed.remove(QRegularExpression(QStringLiteral("\\s"))),
                          expected.remove(QRegularExpression(QStringLiteral("\\s"))));
            }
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
        EXPECT_GT(inkRight, edge - 40) << "the word wider than the last column is broken near the edge";
        EXPECT_LE(inkRight, edge + 1) << "drawn past the paper's right edge";
        delete preview;
    }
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
