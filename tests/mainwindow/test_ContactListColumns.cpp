// A column the user adds to the contact list is as wide as an ordinary column, and a list too narrow
// for its columns scrolls sideways, when the field is ticked and again after a restart; the highlighted
// row stays where it was.
#include "ContactListModel.h"
#include "StartUpFixture.h"
#include "frmMainContacts.h"
#include "modMainWindow.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>

using namespace tovik;
using tovik::test::StartUpTest;

namespace {

struct ColumnCase {
    const char* field;   // ticked beside Company and Phone; it comes after them in the list
    bool restart;        // the window looked at after the next start
    float splitterTwips; // where the splitter stands, 0 for its place
};
void PrintTo(const ColumnCase& c, std::ostream* os) {
    *os << c.field << (c.restart ? " after a restart" : "") << " with the splitter at " << c.splitterTwips;
}

class AddedColumn : public StartUpTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(AddedColumn, IsAsWideAsAnOrdinaryColumnAndTheListScrollsSideways) {
    const ColumnCase& c = GetParam();
    Main();
    frmMainContacts* w = MainContacts();
    ASSERT_NE(w, nullptr);
    if (c.splitterTwips > 0) w->SizeControls(c.splitterTwips);
    ASSERT_EQ(gFieldList, QStringLiteral(",Company,Phone,"));

    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < w->lvFields->topLevelItemCount(); ++i)
        if (w->lvFields->topLevelItem(i)->data(0, Qt::UserRole).toString() == QLatin1String(c.field))
            item = w->lvFields->topLevelItem(i);
    ASSERT_NE(item, nullptr);
    const int row = w->lvFields->indexOfTopLevelItem(item);
    tovik::test::userClickCheckBox(w->lvFields, w->lvFields->model()->index(row, 0));
    ASSERT_EQ(gFieldList, QStringLiteral(",Company,Phone,") + QLatin1String(c.field) + QLatin1Char(','));
    // Only the columns changed: the row of the contact the details show stays highlighted.
    const int highlighted = w->lvContacts->selectedRow();
    ASSERT_GE(highlighted, 0);
    EXPECT_EQ(w->lvContacts->contactModel()->rowTableIndex(highlighted), gCurrentIndex);
    EXPECT_EQ(w->panelText(1),
              QStringLiteral("Record ") + PaddedNumber(highlighted + 1) + QStringLiteral(" of  15"));

    if (c.restart) {
        bool noEnd = true;
        ASSERT_TRUE(w->ExitTOVIK(noEnd));
        resetRun();
        Main();
        w = MainContacts();
        ASSERT_NE(w, nullptr);
    }

    ContactListView* list = w->lvContacts;
    ASSERT_EQ(list->contactModel()->columnCount(), 4);
    const int last = 3;
    EXPECT_EQ(list->contactModel()->columnTag(last), QLatin1String(c.field));
    EXPECT_GE(list->columnWidth(last), list->header()->defaultSectionSize()) << "the added column";

    const int columnsWidth = list->header()->length();
    const int room = list->viewport()->width();
    if (columnsWidth > room) {
        QScrollBar* sideways = list->horizontalScrollBar();
        EXPECT_TRUE(sideways->isVisible()) << "the columns need " << columnsWidth << " pixels of " << room;
        sideways->setValue(sideways->maximum());
        EXPECT_LE(list->header()->sectionViewportPosition(last) + list->columnWidth(last), room)
            << "scrolled to its right end, the list shows the whole added column";
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, AddedColumn,
                         ::testing::Values(ColumnCase{"Email", false, 0}, ColumnCase{"Email", true, 0},
                                           ColumnCase{"Website", false, 4500},
                                           ColumnCase{"Country", false, 7000}));

} // namespace
