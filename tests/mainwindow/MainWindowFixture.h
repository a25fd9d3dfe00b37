// A small contact table in memory, a groups file and a main window filled as the load leaves it.
#pragma once

#include "ContactListModel.h"
#include "TestPlatform.h"
#include "frmMainContacts.h"
#include "modContactGroups.h"
#include "modContactList.h"
#include "modContacts.h"
#include "modDisplaySettings.h"
#include "modFirstRun.h"
#include "modMainWindow.h"
#include "modSearchState.h"

#include <QTreeWidget>
#include <memory>

namespace tovik::test {

// Test fixture that sets up the main window. SetUp fills the global contact table and writes a
// groups file. openWindow then builds a frmMainContacts and loads it from those globals in the
// same order the program's load uses. The helpers that follow (column, headings, selectGroup,
// fieldRow) read or drive that window, so they need openWindow to have been called first.
class MainWindowTest : public TovikTest {
protected:
    // The base SetUp runs first, because path and writeFile below depend on the test folder it
    // prepares.
    void SetUp() override {
        TovikTest::SetUp();
        ResetContactTable();
        ResetContactSettings();
        // The field list is comma-delimited with a comma at each end, and tests compare it as an
        // exact string.
        gFieldList = QStringLiteral(",Company,Phone,");
        gForeColor = 0;
        gLastSearchText.clear();
        gFillingSearchResults = false;
        gFieldChooserBusy = false;
        // The file names only Friends and Leads. Dee's group, Best Friends, is in neither but its
        // text ends in "Friends;", like Zed's and Bob's.
        writeFile(QStringLiteral("Groups.txt"), "Friends\r\nLeads\r\n");
        gGroupsFile = path(QStringLiteral("Groups.txt"));
        // Only the name is set here; no Contacts.lis is written by this fixture.
        gDataFile = path(QStringLiteral("Contacts.lis"));
        // KnownAs, FirstName, LastName, CompanyName, workPhone, homePhone, groups
        addContact("Zed", "Zed", "Young", "Zeta Ltd", "555 0001", "", "Friends;");
        addContact("amy", "Amy", "Adams", "Acme", "", "555 0002", "Leads;");
        addContact("Bob", "Bob", "Brown", "", "555 0003", "", "Friends;Leads;");
        addContact("Carl", "Carl", "Cole", "Cole & Co", "", "", "");
        addContact("Dee", "Dee", "Dunn", "Acme", "555 0005", "555 9995", "Best Friends;");
        // After five adds gNumContacts is 5, so the current contact is Dee at table index 5, the
        // last row.
        gCurrentIndex = gNumContacts;
        LoadCurrentContact();
    }

    // The window is destroyed before the table and settings it was filled from are reset.
    void TearDown() override {
        window.reset();
        ResetContactTable();
        ResetContactSettings();
        gFieldList.clear();
        gLastSearchText.clear();
        TovikTest::TearDown();
    }

    // The table is 1-based: slot 0 holds a header record whose fields are the field names, and
    // contacts sit in slots 1 to gNumContacts. The groups text is stored in IsCustomer. The third
    // contact added gets ID C202603150003 and workCountry "Work land 3", while homeCountry is the
    // same for every contact.
    void addContact(const char* knownAs, const char* first, const char* last, const char* company,
                    const char* workPhone, const char* homePhone, const char* groups) {
        // Makes sure slot 0 exists before the header is written into it.
        if (gContacts.isEmpty()) gContacts.resize(1);
        if (gNumContacts == 0) {
            ContactRecord header;
            for (int f = 0; f < kContactFieldCount; ++f)
                header.field(f) = contactFieldName(f);
            gContacts[0] = header;
        }
        ContactRecord c;
        c.ID = QStringLiteral("C2026031500%1").arg(gNumContacts + 1, 2, 10, QLatin1Char('0'));
        c.KnownAs = QString::fromUtf8(knownAs);
        c.FirstName = QString::fromUtf8(first);
        c.LastName = QString::fromUtf8(last);
        c.CompanyName = QString::fromUtf8(company);
        c.workPhone = QString::fromUtf8(workPhone);
        c.homePhone = QString::fromUtf8(homePhone);
        c.IsCustomer = QString::fromUtf8(groups);
        c.workCountry = QStringLiteral("Work land %1").arg(gNumContacts + 1);
        c.homeCountry = QStringLiteral("Home land");
        // Example: with gNumContacts at 2 the table grows to 4 slots, the new contact goes into
        // slot 3, and the count becomes 3.
        gContacts.resize(gNumContacts + 2);
        gContacts[gNumContacts + 1] = c;
        ++gNumContacts;
    }

    // The window as its load leaves it: groups, field chooser, all contacts, the last row selected.
    frmMainContacts& openWindow() {
        // Assigning a new window destroys any earlier one, but only after the new one has been
        // built.
        window = std::make_unique<frmMainContacts>();
        frmMainContacts& w = *window;
        LoadGroups(gGroupsFile, w.lstGroups);
        FillFieldChooser(w.lvFields);
        w.lstGroups->setCurrentItem(w.lstGroups->topLevelItem(0));
        // Fills the list with every contact, passing empty strings for both text arguments.
        FillContactList(w.lvContacts, QString(), QString());
        // The chooser is ticked from gFieldList before being read back, so the list's columns
        // follow ",Company,Phone,".
        CheckFieldChooser(w.lvFields);
        ReadFieldChooser(w.lvFields);
        w.ShowSelectedGroup();
        return w;
    }

    // Texts of a column of the contact list, top to bottom.
    QStringList column(int c) const {
        QStringList out;
        ContactListModel* m = window->lvContacts->contactModel();
        for (int r = 0; r < m->rowCount(); ++r)
            out.append(m->data(m->index(r, c), Qt::DisplayRole).toString());
        return out;
    }
    QStringList headings() const {
        QStringList out;
        ContactListModel* m = window->lvContacts->contactModel();
        for (int c = 0; c < m->columnCount(); ++c)
            out.append(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        return out;
    }
    // Takes a 1-based position: selectGroup(1) picks topLevelItem(0). The group is then applied
    // the same way the load applies it.
    void selectGroup(int oneBased) {
        window->lstGroups->setCurrentItem(window->lstGroups->topLevelItem(oneBased - 1));
        window->ShowSelectedGroup();
    }
    // Matches on the field name held in column 0's UserRole data, not on the text shown. Returns
    // nullptr when no row has that name.
    QTreeWidgetItem* fieldRow(const QString& name) const {
        for (int i = 0; i < window->lvFields->topLevelItemCount(); ++i)
            if (window->lvFields->topLevelItem(i)->data(0, Qt::UserRole).toString() == name)
                return window->lvFields->topLevelItem(i);
        return nullptr;
    }

    // Owned by the fixture and null until openWindow runs.
    std::unique_ptr<frmMainContacts> window;
};

} // namespace tovik::test
