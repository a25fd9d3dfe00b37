/*
 * Tests the two contact detail views. ShowContactInListView fills a two-column tree with one row
 * per non-blank field, section heading rows and one row per group; ShowContactAsText writes
 * formatted text into a text edit. The fixture sets the global display font, size, colour and bold
 * flag that both views use for values, and TearDown sets them to fixed values again. rowsOf
 * flattens the tree into label/value pairs so that each test can compare a whole listing at once.
 */
#include "QtPlatform.h"
#include "TestPlatform.h"
#include "modDetailViews.h"
#include "modDisplaySettings.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>

using namespace tovik;
using tovik::test::TovikTest;

namespace {

using Rows = std::vector<std::pair<QString, QString>>;

Rows rowsOf(const QTreeWidget& list) {
    Rows rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        rows.emplace_back(list.topLevelItem(i)->text(0), list.topLevelItem(i)->text(1));
    return rows;
}

// kHeadingLabel is the label cell of every heading row; kGroupsHeading is the value of the heading
// row that comes before the group rows.
const QString kHeadingLabel = QStringLiteral("---------------------");
const QString kGroupsHeading = QStringLiteral("------ belongs to Groups -------");

class DetailViews : public TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        gFontName = QStringLiteral("Tahoma");
        gFontSize = QStringLiteral("10");
        gForeColor = 0x0000C0; // dark red
        gFontBold = true;
    }
    void TearDown() override {
        gFontName = QStringLiteral("MS Sans Serif");
        gFontSize = QStringLiteral("8");
        gForeColor = 0;
        gFontBold = true;
        TovikTest::TearDown();
    }
};

} // namespace

// Labels are spaced words, and the "Email" row repeats the work email. A whitespace-only field
// gives no row, and a "   " row separates the name fields from the rest. "\r\n" in Comments
// becomes "\n". IsCustomer is split at ";" with empty parts dropped, giving one "Group - " row per
// group. A section heading comes just before the first field of its section that raises it.
TEST_F(DetailViews, ListViewRowsHeadingsAndGroups) {
    ContactRecord c;
    c.Salutation = QStringLiteral("Ms");
    c.FirstName = QStringLiteral("Ann");
    c.KnownAs = QStringLiteral("Annie");
    c.workEmail = QStringLiteral("ann@work.example");
    c.homeEmail = QStringLiteral("ann@home.example");
    c.status = QStringLiteral("Active");
    c.JobFinished = QStringLiteral("2020"); // no company heading for this field alone
    c.workPhone = QStringLiteral("555");
    c.homeCity = QStringLiteral("   "); // blank: no row
    c.Comments = QStringLiteral("a\r\nb");
    c.IsCustomer = QStringLiteral("A;B;;C");
    QTreeWidget list;
    ShowContactInListView(c, &list);
    const Rows expected = {
        {"Salutation", "Ms"},
        {"First Name", "Ann"},
        {"Known As", "Annie"},
        {"Email", "ann@work.example"},
        {"status", "Active"},
        {"   ", "   "},
        {"Job Finished", "2020"},
        {kHeadingLabel, "---------------- W O R K   A D D R E S S ------------"},
        {"work Phone", "555"},
        {"work Email", "ann@work.example"},
        {kHeadingLabel, "---------------- H O M E   A D D R E S S ------------"},
        {"home Email", "ann@home.example"},
        {kHeadingLabel, "---------------- M I S C   D E T A I L S ------------"},
        {"Comments", "a\nb"},
        {kHeadingLabel, kGroupsHeading},
        {"Group - ", "A"},
        {"Group - ", "B"},
        {"Group - ", "C"},
    };
    EXPECT_EQ(rowsOf(list), expected);
    EXPECT_EQ(list.headerItem()->text(0), QStringLiteral("Field "));
    EXPECT_EQ(list.headerItem()->text(1), QStringLiteral("Details "));

    // Labels grey; values in the text colour and weight; headings dimmed and grey.
    const QColor grey = colorFromValue(kDetailLabelColor);
    const QTreeWidgetItem* field = list.topLevelItem(0);
    EXPECT_EQ(field->foreground(0).color(), grey);
    EXPECT_FALSE(field->font(0).bold());
    EXPECT_EQ(field->foreground(1).color(), colorFromValue(gForeColor));
    EXPECT_TRUE(field->font(1).bold());
    EXPECT_FALSE(field->data(0, kGhostedRole).toBool());
    // Row 7 is the work-address heading. Heading rows carry kGhostedRole, cannot be selected, and
    // show their value dimmed instead of in the value colour and weight.
    const QTreeWidgetItem* heading = list.topLevelItem(7);
    EXPECT_TRUE(heading->data(0, kGhostedRole).toBool());
    EXPECT_FALSE(heading->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(heading->foreground(1).color(), grey);
    EXPECT_FALSE(heading->font(1).bold());
    EXPECT_EQ(list.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(list.font().pointSizeF(), 10.0);

    // Each call starts afresh; a work phone alone raises no heading; a comma list is cut at ",".
    ContactRecord d;
    d.workPhone = QStringLiteral("555");
    d.IsCustomer = QStringLiteral("X,Y");
    gFontBold = false;
    // The second call replaces every earlier row. gFontBold, now false, takes bold off the values.
    ShowContactInListView(d, &list);
    const Rows plain = {{"   ", "   "},
                        {"work Phone", "555"},
                        {kHeadingLabel, kGroupsHeading},
                        {"Group - ", "X"},
                        {"Group - ", "Y"}};
    EXPECT_EQ(rowsOf(list), plain);
    EXPECT_FALSE(list.topLevelItem(1)->font(1).bold());
}

// Fields that hold only blanks get no row of their own but still bring in their section heading.
// The groups heading appears even when there are no groups.
TEST_F(DetailViews, BlankFieldsStillRaiseTheirHeading) {
    ContactRecord c;
    c.workStreet = QStringLiteral("  ");
    c.CompanyName = QStringLiteral(" ");
    QTreeWidget list;
    ShowContactInListView(c, &list);
    const Rows expected = {{"   ", "   "},
                           {kHeadingLabel, "---------------- C O M P A N Y   D E T A I L S ----------"},
                           {kHeadingLabel, "---------------- W O R K   A D D R E S S ------------"},
                           {kHeadingLabel, kGroupsHeading}};
    EXPECT_EQ(rowsOf(list), expected);
}

// A record whose every field equals its column name counts as the header. The list view then
// clears its rows, keeps two columns and leaves the font as it was.
TEST_F(DetailViews, HeaderRecordShowsOnlyTheColumnHeadings) {
    ContactRecord header;
    for (int f = 0; f < kContactFieldCount; ++f)
        header.field(f) = contactFieldName(f);
    QTreeWidget list;
    const QFont before = list.font();
    new QTreeWidgetItem(&list, {QStringLiteral("old")});
    ShowContactInListView(header, &list);
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.font(), before);

    // The text view shows it like any contact.
    QTextEdit box;
    ShowContactAsText(header, &box);
    EXPECT_TRUE(box.toPlainText().startsWith(QStringLiteral("KnownAs\n")));
}

// Each field line is the field name padded to 30 characters, then the value. Because the box holds
// plain text, tags in Comments stay literal, and "\r\n" still becomes "\n". The blank Salary gives
// no line, and the group text appears as stored, without splitting.
TEST_F(DetailViews, TextViewLinesArePlainTextWithPaddedLabels) {
    ContactRecord c;
    c.KnownAs = QStringLiteral("Annie");
    c.FirstName = QStringLiteral("Ann");
    c.workEmail = QStringLiteral("ann@work.example");
    c.Comments = QStringLiteral("<b>not bold</b>\r\n& more");
    c.Salary = QStringLiteral(" ");
    c.IsCustomer = QStringLiteral("A;B;");
    QWidget window;
    QTextEdit box(&window);
    box.setVisible(false);
    ShowContactAsText(c, &box);
    auto line = [](const char* label, const char* value) {
        return QString::fromLatin1(label).leftJustified(30) + QString::fromLatin1(value) + QLatin1Char('\n');
    };
    const QString expected =
        QStringLiteral("Annie\n") + line("Email", "ann@work.example") + line("KnownAs", "Annie") +
        line("FirstName", "Ann") + line("workEmail", "ann@work.example") +
        line("comments", "<b>not bold</b>\n& more") + QStringLiteral("\n\nBelongs to the groups :- A;B;\n");
    EXPECT_EQ(box.toPlainText(), expected);
    EXPECT_TRUE(box.isReadOnly());
    EXPECT_TRUE(box.isHidden()); // the fill keeps the box's visible flag

    // Title 16 pt bold; labels red Courier 8 pt; values in the display font and colour.
    QTextCursor at(box.document());
    at.setPosition(1);
    EXPECT_EQ(at.charFormat().fontPointSize(), 16);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    const int labelStart = box.toPlainText().indexOf(QStringLiteral("Email"));
    at.setPosition(labelStart + 1);
    EXPECT_EQ(at.charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(at.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Courier"));
    EXPECT_EQ(at.charFormat().fontPointSize(), 8);
    at.setPosition(labelStart + 31);
    EXPECT_EQ(at.charFormat().foreground().color(), colorFromValue(gForeColor));
    EXPECT_EQ(at.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Tahoma"));
    EXPECT_FALSE(at.charFormat().fontWeight() == QFont::Bold);
}

// An empty record still gets the title line, the blank lines and the groups line with nothing
// after it. The old text is replaced, and a box that was not hidden stays that way.
TEST_F(DetailViews, TextViewOfAnEmptyContact) {
    QWidget window;
    QTextEdit box(&window);
    box.setPlainText(QStringLiteral("old text"));
    ShowContactAsText(ContactRecord(), &box);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("\n\n\nBelongs to the groups :- \n"));
    EXPECT_FALSE(box.isHidden());
}
