/*
 * Tests the main window's contact list. They cover the fixed table of list fields and
 * GetFieldData, how the comma-delimited gFieldList picks columns and the check list that mirrors
 * it, and which rows a group or the search results fill. They also cover heading-click sorting,
 * the field presets and chooser dialog, and rows built from file lines kept unparsed. Each test
 * opens the window from the MainWindowTest fixture's five contacts (Zed, amy, Bob, Carl, Dee in
 * table order, elements 1 to 5). It then changes globals such as gFieldList or gContacts and
 * refills the list before reading it back through column() and headings().
 */
#include "MainWindowFixture.h"
#include "frmChooseContactFields.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <numeric>

using namespace tovik;
using tovik::test::MainWindowTest;

// Field 10 carries a test label, so it is checked by name and label alongside the two ends of the
// table.
TEST_F(MainWindowTest, FieldTableHas71FieldsInColumnOrder) {
    const auto& fields = ContactListFields();
    // Asserted rather than expected, since the indexes below would read past a shorter table.
    ASSERT_EQ(fields.size(), 71u);
    EXPECT_EQ(fields.front().name, QStringLiteral("FirstName"));
    EXPECT_EQ(fields[10].name, QStringLiteral("id"));
    EXPECT_EQ(fields[10].label, QStringLiteral("TEST - id"));
    EXPECT_EQ(fields.back().name, QStringLiteral("comments"));
    EXPECT_EQ(fields.back().label, QStringLiteral("Comments"));

    ContactRecord c;
    c.CompanyName = QStringLiteral("Acme");
    c.homePhone = QStringLiteral("home 1");
    c.workEmail = QStringLiteral("w@x.example");
    c.homeEmail = QStringLiteral("h@x.example");
    c.homeWebsite = QStringLiteral("home.example");
    c.workCountry = QStringLiteral("Workland");
    c.homeCountry = QStringLiteral("Homeland");
    c.status = QStringLiteral("Active");
    c.Comments = QStringLiteral("Note");
    // Company and CompanyName both give the company. Email and Country give the work value when
    // both work and home are set, and Website gives the home site when only that one is set.
    const std::pair<const char*, const char*> values[] = {
        {"Company", "Acme"},      {"CompanyName", "Acme"},     {"Phone", "home 1"},
        {"Email", "w@x.example"}, {"Website", "home.example"}, {"Country", "Workland"},
        {"status", "Active"},     {"comments", "Note"},        {"homeCountry", "Homeland"}};
    // Streaming the name labels which pair failed.
    for (const auto& [name, value] : values)
        EXPECT_EQ(GetFieldData(c, QString::fromLatin1(name)), QString::fromLatin1(value)) << name;

    // Queues the OK answer for the message box an unknown name raises; "Status" is unknown because
    // names compare exactly and the table holds "status".
    prompts.answer(MsgAnswer::OK);
    EXPECT_EQ(GetFieldData(c, QStringLiteral("Status")), QString());
    // Exactly one prompt shows that the bad name is reported once and the call still returns an
    // empty string.
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text,
              QStringLiteral("Invalid field name passed to 'GetFieldData' function"));
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("Field name - 'Status' is invalid"));
    EXPECT_EQ(prompts.records[0].icon, MsgIcon::Information);
}

// Headings always start with Name and then follow the field table's order, whatever order the list
// names them in.
TEST_F(MainWindowTest, FieldListChoosesColumnsInTableOrder) {
    frmMainContacts& w = openWindow();
    struct Case {
        const char* fieldList;
        QStringList headings;
    };
    // The Company/CompanyName/Country case yields Country before Company Name because that is
    // their order in the table.
    const Case cases[] = {
        {",", {"Name"}},
        {"", {"Name"}},
        {" Company,  Email, Website, Phone, ", {"Name"}}, // the old default: no name between two commas
        {",company,phone,", {"Name"}},                    // names compare exactly
        {",Phone,Company,", {"Name", "Company", "Phone"}},
        {",Company,CompanyName,Country,", {"Name", "Company", "Country", "Company Name"}},
        {",comments,id,status,", {"Name", "TEST - id", "Status", "Comments"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fieldList);
        // The list is read on each refill, so setting the global and calling ShowSelectedGroup
        // rebuilds the columns.
        gFieldList = QString::fromLatin1(c.fieldList);
        w.ShowSelectedGroup();
        EXPECT_EQ(headings(), c.headings);
        // CheckFieldChooser ticks the window's check list from gFieldList. The tick count equals
        // the headings less the Name column, e.g. ",Phone,Company," gives three headings and two
        // ticks.
        CheckFieldChooser(w.lvFields);
        int ticked = 0;
        for (int i = 0; i < w.lvFields->topLevelItemCount(); ++i)
            ticked += w.lvFields->topLevelItem(i)->checkState(0) == Qt::Checked;
        EXPECT_EQ(ticked, c.headings.size() - 1);
    }
    // The last case shows the company twice and the work country.
    gFieldList = QStringLiteral(",Company,CompanyName,Country,");
    w.ShowSelectedGroup();
    // Company per contact in table order; Bob has none.
    EXPECT_EQ(column(1), (QStringList{"Zeta Ltd", "Acme", "", "Cole & Co", "Acme"}));
    EXPECT_EQ(column(2),
              (QStringList{"Work land 1", "Work land 2", "Work land 3", "Work land 4", "Work land 5"}));
    // The Company Name column shows the same texts, as both fields read the company name.
    EXPECT_EQ(column(3), column(1));

    // A field list naming Phone before Company is rewritten in table order by the next tick change.
    gFieldList = QStringLiteral(",Phone,Company,");
    // Ticking from an out-of-order list does not rewrite it; only a later tick change does.
    CheckFieldChooser(w.lvFields);
    fieldRow(QStringLiteral("Email"))->setCheckState(0, Qt::Checked); // a user's tick
    // The change reads every tick in table order, so Company now precedes Phone, and the headings
    // refresh at once.
    EXPECT_EQ(gFieldList, QStringLiteral(",Company,Phone,Email,"));
    EXPECT_EQ(headings(), (QStringList{"Name", "Company", "Phone", "Email"}));
    fieldRow(QStringLiteral("Company"))->setCheckState(0, Qt::Unchecked);
    fieldRow(QStringLiteral("Phone"))->setCheckState(0, Qt::Unchecked);
    fieldRow(QStringLiteral("Email"))->setCheckState(0, Qt::Unchecked);
    // With nothing ticked the list becomes a bare comma, which shows the Name column alone.
    EXPECT_EQ(gFieldList, QStringLiteral(","));
    EXPECT_EQ(headings(), (QStringList{"Name"}));
}

// FillFieldChooser builds one row per table field: label in column 0, name in column 1 and the
// Qt::UserRole data.
TEST_F(MainWindowTest, FieldCheckListRows) {
    QTreeWidget list;
    gFieldList = QStringLiteral(",Email,id,");
    FillFieldChooser(&list);
    ASSERT_EQ(list.topLevelItemCount(), 71);
    const QTreeWidgetItem* id = list.topLevelItem(10);
    EXPECT_EQ(id->text(0), QStringLiteral("TEST - id"));
    EXPECT_EQ(id->text(1), QStringLiteral("id"));
    EXPECT_EQ(id->data(0, Qt::UserRole).toString(), QStringLiteral("id"));
    EXPECT_EQ(id->checkState(0), Qt::Checked);
    // Row 4 is Email and row 0 is FirstName, which the list does not name.
    EXPECT_EQ(list.topLevelItem(4)->checkState(0), Qt::Checked);
    EXPECT_EQ(list.topLevelItem(0)->checkState(0), Qt::Unchecked);
    // Clearing first proves ReadFieldChooser rebuilds the whole list from the ticks.
    gFieldList.clear();
    ReadFieldChooser(&list);
    EXPECT_EQ(gFieldList, QStringLiteral(",Email,id,"));
    // While the ticks are being set by code, reading does nothing.
    gFieldChooserBusy = true;
    gFieldList = QStringLiteral("untouched");
    ReadFieldChooser(&list);
    EXPECT_EQ(gFieldList, QStringLiteral("untouched"));
    gFieldChooserBusy = false;
}

TEST_F(MainWindowTest, GroupsAndSearchResultsChooseTheRows) {
    frmMainContacts& w = openWindow();
    // An unfiltered fill shows table order and the "All Contacts" heading.
    EXPECT_EQ(column(0), (QStringList{"Zed", "amy", "Bob", "Carl", "Dee"}));
    EXPECT_EQ(w.lblHeadingGroup->text(), QStringLiteral("  Displaying All Contacts  "));
    // Any case, anywhere in the group list.
    FillContactList(w.lvContacts, QStringLiteral("lead"), QString());
    EXPECT_EQ(column(0), (QStringList{"amy", "Bob"}));
    FillContactList(w.lvContacts, QStringLiteral("Lead"), QString());
    EXPECT_EQ(column(0), (QStringList{"amy", "Bob"}));

    // Only an exact "Y" counts. Elements 1 (Zed) and 5 (Dee) are results, while "y" and " Y" do
    // not qualify Bob and Carl.
    gContacts[1].IsSearchResult = QStringLiteral("Y");
    gContacts[2].IsSearchResult = QStringLiteral("y");
    gContacts[3].IsSearchResult = QStringLiteral(" Y");
    gContacts[5].IsSearchResult = QStringLiteral("Y");
    gLastSearchText = QStringLiteral("SMITH");
    // selectGroup counts from 1, so selectGroup(2) picks this item at index 1.
    ASSERT_EQ(w.lstGroups->topLevelItem(1)->text(0), QStringLiteral("<Search Results>"));
    selectGroup(2);
    EXPECT_EQ(column(0), (QStringList{"Zed", "Dee"}));
    EXPECT_EQ(w.lblHeadingGroup->text(), QStringLiteral("  Search Results - SMITH"));
    EXPECT_EQ(w.lvContacts->selectedRow(), 0); // the first row counts as selected after a fill
    // The panel shows the selected row's position, the row count and the group text, which begins
    // with a space.
    EXPECT_EQ(w.panelText(1), QStringLiteral("  1 of  2  in ' <Search Results>'"));

    // Rows keep the text colour of the fill.
    gForeColor = 255;
    FillContactList(w.lvContacts, QString(), QString());
    EXPECT_EQ(w.lvContacts->contactModel()
                  ->data(w.lvContacts->contactModel()->index(0, 1), Qt::ForegroundRole)
                  .value<QColor>(),
              QColor(255, 0, 0));
}

TEST_F(MainWindowTest, HeadingClicksSortAndTheSortSurvivesRefills) {
    frmMainContacts& w = openWindow();
    // Emitting sectionClicked stands in for a mouse click on the heading.
    auto clickHeading = [&w](int section) { emit w.lvContacts->header()->sectionClicked(section); };
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList names;
    };
    // One sort order is shared by all columns. After ascending names, a click on Company goes
    // descending: Zeta Ltd, Cole & Co, Acme, Acme, empty. That gives Zed, Carl, amy, Dee, Bob,
    // with the two Acme rows keeping their earlier order.
    const Step steps[] = {
        {"first click on Name sorts descending",
         [&] { clickHeading(0); },
         {"Zed", "Dee", "Carl", "Bob", "amy"}},
        {"second click ascending, case ignored",
         [&] { clickHeading(0); },
         {"amy", "Bob", "Carl", "Dee", "Zed"}},
        {"a refill keeps the order", [&] { w.ShowSelectedGroup(); }, {"amy", "Bob", "Carl", "Dee", "Zed"}},
        {"another column flips the one order",
         [&] { clickHeading(1); },
         {"Zed", "Carl", "amy", "Dee", "Bob"}},
        {"a group refill is sorted too", [&] { selectGroup(3); }, {"Zed", "Dee", "Bob"}},
        {"unsorted shows table order", [&] { w.mnuFieldsUnsorted->trigger(); }, {"Zed", "Bob", "Dee"}},
        {"all contacts unsorted", [&] { selectGroup(1); }, {"Zed", "amy", "Bob", "Carl", "Dee"}},
        {"next click after unsorted is descending",
         [&] { clickHeading(0); },
         {"Zed", "Dee", "Carl", "Bob", "amy"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(column(0), s.names);
    }
    // Fewer columns than the sort column: the rows keep table order among equal (empty) keys.
    w.lvContacts_ColumnClick(2);
    gFieldList = QStringLiteral(",");
    w.ShowSelectedGroup();
    EXPECT_EQ(column(0), (QStringList{"Zed", "amy", "Bob", "Carl", "Dee"}));

    // The selection follows its row through a sort, and the first row counts after a fill.
    gFieldList = QStringLiteral(",Company,Phone,");
    // The unsorted refill selects row 0.
    w.mnuFieldsUnsorted->trigger();
    EXPECT_EQ(w.lvContacts->selectedRow(), 0);
    // Row 2 is Bob in table order; after the descending name sort Bob is row 3, and the selection
    // moves with him.
    w.lvContacts->selectRow(2); // Bob
    clickHeading(0);            // descending: Zed Dee Carl Bob amy
    EXPECT_EQ(w.lvContacts->selectedRow(), 3);
    // ClickContactOnList loads the selected row's contact into gCurrentContact.
    w.ClickContactOnList();
    EXPECT_EQ(gCurrentContact.KnownAs, QStringLiteral("Bob"));
}

TEST_F(MainWindowTest, FieldPresetsAndTheChooserWindow) {
    frmMainContacts& w = openWindow();
    // Preset index 2 comes last so the tests below start from ",Company,Phone,".
    const std::pair<int, const char*> presets[] = {{3, ",Email,Website,"},
                                                   {4, ",FirstName,LastName,Country,"},
                                                   {5, ",FirstDate,LastDate,NextDate,"},
                                                   {2, ",Company,Phone,"}};
    for (const auto& [index, fields] : presets) {
        w.mnuFields[index]->trigger();
        EXPECT_EQ(gFieldList, QString::fromLatin1(fields));
        // builtFieldList shows the model was rebuilt from the new list, not just the global set.
        EXPECT_EQ(w.lvContacts->contactModel()->builtFieldList, gFieldList);
    }
    EXPECT_EQ(headings(), (QStringList{"Name", "Company", "Phone"}));

    // Edit Fields List: Cancel changes nothing.
    tovik::test::onNextModal([](QWidget* modal) {
        auto* chooser = qobject_cast<frmChooseContactFields*>(modal);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Choose the List of Fields to display"));
        // A tick before Cancel shows that Cancel throws edits away.
        chooser->lvFields->topLevelItem(0)->setCheckState(0, Qt::Checked);
        QTest::mouseClick(chooser->CancelButton, Qt::LeftButton);
    });
    w.mnuFields[0]->trigger();
    EXPECT_EQ(gFieldList, QStringLiteral(",Company,Phone,"));
    EXPECT_EQ(headings(), (QStringList{"Name", "Company", "Phone"}));

    // OK takes the chooser's ticks; the main check list follows.
    tovik::test::onNextModal([](QWidget* modal) {
        auto* chooser = qobject_cast<frmChooseContactFields*>(modal);
        ASSERT_NE(chooser, nullptr);
        ASSERT_EQ(chooser->lvFields->topLevelItemCount(), 71);
        // The chooser starts from the current list. Unticking rows 2 and 3 and ticking row 0
        // leaves ",FirstName,".
        EXPECT_EQ(chooser->lvFields->topLevelItem(2)->checkState(0), Qt::Checked); // Company
        // The field-name column is hidden, so only labels show.
        EXPECT_TRUE(chooser->lvFields->isColumnHidden(1));
        chooser->lvFields->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
        chooser->lvFields->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
        chooser->lvFields->topLevelItem(0)->setCheckState(0, Qt::Checked);
        QTest::mouseClick(chooser->OKButton, Qt::LeftButton);
    });
    w.mnuFields[0]->trigger();
    EXPECT_EQ(gFieldList, QStringLiteral(",FirstName,"));
    EXPECT_EQ(headings(), (QStringList{"Name", "First Name"}));
    EXPECT_EQ(fieldRow(QStringLiteral("FirstName"))->checkState(0), Qt::Checked);
    EXPECT_EQ(fieldRow(QStringLiteral("Company"))->checkState(0), Qt::Unchecked);

    // OK with nothing ticked leaves "," and the name column alone.
    tovik::test::onNextModal([](QWidget* modal) {
        auto* chooser = qobject_cast<frmChooseContactFields*>(modal);
        ASSERT_NE(chooser, nullptr);
        chooser->lvFields->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(chooser->OKButton, Qt::LeftButton);
    });
    // ShowModal reports OK with true even when nothing is ticked.
    EXPECT_TRUE(frmChooseContactFields::ShowModal(&w));
    EXPECT_EQ(gFieldList, QStringLiteral(","));
}

TEST_F(MainWindowTest, HiddenSortCommandsListEveryContactAsAResult) {
    frmMainContacts& w = openWindow();
    // The answer is queued before the trigger so the warning is accepted.
    prompts.answer(MsgAnswer::OK); // the table sort warns before it sorts and saves
    w.mnuDataSortName->trigger();
    // This sort compares case-sensitively, so "amy" follows the capitalised names.
    EXPECT_EQ(column(0), (QStringList{"Bob", "Carl", "Dee", "Zed", "amy"}));
    // Element 0 is the header record, so contacts run from 1 to gNumContacts.
    for (int i = 1; i <= gNumContacts; ++i)
        EXPECT_EQ(gContacts[i].IsSearchResult, QStringLiteral("Y"));
    // Row 2 is now Dee, showing the list follows the re-sorted table.
    w.lvContacts->selectRow(2);
    w.ClickContactOnList();
    EXPECT_EQ(gCurrentContact.KnownAs, QStringLiteral("Dee"));
}

// The list is filled from the table's fields without making records of its rows: for lines kept as
// the file holds them and for records alike, every cell shows what GetFieldData and the display-name
// rule give for the row's record, and every column sorts as those texts sort.
TEST_F(MainWindowTest, RowsShowAndSortTheirRecordsTextsWhetherKeptOrParsed) {
    QVector<ContactRecord> records;
    const auto add = [&records](std::initializer_list<std::pair<ContactField, const char*>> fields) {
        ContactRecord c;
        // The running count is padded to two digits, so each ID is distinct.
        c.ID = QStringLiteral("C2026031500%1").arg(records.size() + 1, 2, 10, QLatin1Char('0'));
        for (const auto& [f, v] : fields)
            c.field(f) = QString::fromUtf8(v);
        records.append(c);
    };
    // Line breaks, quotes, non-ASCII bytes and an empty company test how texts survive writing and
    // reading.
    add({{cfKnownAs, "amy"}, {cfCompanyName, "Acme"}, {cfHomePhone, "555 2"}, {cfHomeStreet, "1 Road\r\nFlat 2"}});
    add({{cfFirstName, "\xC3\x89mile"}, {cfLastName, "Zola"}, {cfWorkPhone, "555 3"}, {cfHomePhone, "555 9"}});
    add({{cfHomeEmail, "h@x.example"}, {cfWorkWebsite, "w.example"}, {cfCompanyName, "Z\xC3\xB6ll"}});
    add({{cfKnownAs, "_Sam"}, {cfComments, "say \"hi\"\r\nbye"}, {cfWorkCountry, "Zed"}});
    add({{cfKnownAs, "zo\xC3\xAB"}, {cfHomeWebsite, "h.example"}, {cfCompanyName, "acme"}});
    add({{cfKnownAs, "ZO\xC3\x8B"}, {cfFirstName, "only first"}, {cfCompanyName, ""}});
    add({{cfCompanyName, "Bob & Co"}, {cfFirstName, "Bob"}});
    add({{cfKnownAs, "Bob"}, {cfWorkEmail, "w@x.example"}, {cfHomeEmail, "h@x.example"}});
    // Long texts that begin alike and differ only far on, or where one begins the other.
    add({{cfKnownAs, "Christopher Columbus-Smith"}, {cfCompanyName, "Gold-Walcroft Bakery"}});
    add({{cfKnownAs, "christopher columbus-Jones"}, {cfCompanyName, "Gold-Walcroft Bak"}});
    add({{cfKnownAs, "Christopher Columbus"}, {cfCompanyName, "gold-walcroft bakery \xC3\xA9"}});
    // The header record comes first, then one line per record, each ended by CRLF.
    QByteArray file = FormatContactRecordToText(GetContactHeaderRecord(), contactFileSeparator()).toUtf8() + "\r\n";
    for (const ContactRecord& r : records)
        file += FormatContactRecordToText(r, contactFileSeparator()).toUtf8() + "\r\n";
    writeFile(QStringLiteral("kept.lis"), file);
    gDataFile = path(QStringLiteral("kept.lis"));
    ASSERT_TRUE(LoadContactsData());
    // Setting a field turns element 3 into a record; the check below shows element 2 is still a
    // kept line.
    gContacts[3].Interests = QStringLiteral("made a record"); // the others stay lines
    ASSERT_NE(gContacts.line(2), nullptr);

    frmMainContacts& w = openWindow();
    ContactListModel* model = w.lvContacts->contactModel();
    // Naming every field makes the second pass build all 71 columns.
    QString every = QStringLiteral(",");
    for (const ContactListField& f : ContactListFields())
        every += f.name + QLatin1Char(',');
    for (const QString& fieldList : {QStringLiteral(",Company,Phone,"), every}) {
        SCOPED_TRACE(fieldList.toStdString());
        gFieldList = fieldList;
        // The unsorted command refills in table order and resets the sort before the column
        // clicks.
        w.mnuFieldsUnsorted->trigger();
        // What each row shows, by the record of its contact.
        std::vector<QStringList> expected;
        for (int i = 1; i <= gNumContacts; ++i) {
            ContactRecord scratch;
            // view returns a reference for both kinds of element, parsing a kept line into scratch
            // when needed.
            const ContactRecord& r = gContacts.view(i, scratch);
            QStringList cells{GetContactDisplayName(r)};
            for (const ContactListField& f : ContactListFields())
                if (FieldListChooses(fieldList, f.name)) cells.append(GetFieldData(r, f.name));
            expected.push_back(cells);
        }
        ASSERT_EQ(model->rowCount(), gNumContacts);
        ASSERT_EQ(model->columnCount(), expected.front().size());
        for (int r = 0; r < model->rowCount(); ++r) {
            // Row r holds element r + 1 because element 0 is the header.
            EXPECT_EQ(model->rowTableIndex(r), r + 1);
            EXPECT_EQ(model->rowId(r), records[r].ID);
            EXPECT_EQ(model->row(r).cells, expected[size_t(r)]);
        }
        // Each column sorts up and down as its texts compare without regard to case; equal texts keep
        // the order they had.
        std::vector<int> order(expected.size());
        // order starts as table order and is re-sorted after every click, so ties keep the
        // previous pass's order as the model's should.
        std::iota(order.begin(), order.end(), 0);
        for (int c = 0; c < model->columnCount(); ++c) {
            for (int pass = 0; pass < 2; ++pass) {
                SCOPED_TRACE("column " + std::to_string(c) + (pass ? " down" : " up"));
                w.lvContacts_ColumnClick(c);
                // sortOrder() of 1 is taken as descending; each click toggles it.
                const bool down = model->sortOrder() == 1;
                std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                    // value(c) gives an empty string past a row's end, matching a missing cell.
                    const int k = QString::compare(expected[size_t(a)].value(c), expected[size_t(b)].value(c),
                                                   Qt::CaseInsensitive);
                    return down ? k > 0 : k < 0;
                });
                for (int r = 0; r < model->rowCount(); ++r) {
                    // ASSERT stops the column at the first wrong row instead of reporting every
                    // row after it.
                    ASSERT_EQ(model->rowTableIndex(r), order[size_t(r)] + 1) << "row " << r;
                    ASSERT_EQ(model->cellText(r, c), expected[size_t(order[size_t(r)])].value(c)) << "row " << r;
                }
            }
        }
    }
}
