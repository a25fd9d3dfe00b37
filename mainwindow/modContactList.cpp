/*
 * Builds the contact list's columns and rows, and the tickable field chooser, from one fixed table
 * that maps each field name to a record field or to a work-else-home rule. A field list is a
 * comma-wrapped string of names such as ",FirstName,Phone,", which is tested by substring.
 * ForEachContactField runs that table in three modes: column headers, one record's cells, or
 * chooser items. FillContactList skips building records and writes each shown row's texts straight
 * from the contact table's fields into the model's UTF-8 buffer. gFieldList is both the source and
 * the target of the chooser's ticks, and gFieldChooserBusy guards it while CheckFieldChooser sets
 * ticks.
 */
#include "modContactList.h"

#include "ContactListModel.h"
#include "Platform.h"
#include "QtPlatform.h"
#include "modConfig.h"
#include "modContactGroups.h"
#include "modContacts.h"
#include "modDisplaySettings.h"

#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace tovik {

// True only while CheckFieldChooser is setting ticks; a ReadFieldChooser call during that time
// returns without changing gFieldList.
bool gFieldChooserBusy = false;

namespace {

// Width of the leading Name column in twips; FillContactList turns it into pixels by dividing by
// kTwipsPerPixel.
constexpr int kNameColumnTwips = 1900;

// How a field's value is found: a record field, or one of the work-else-home rules.
enum class Rule { Field, Phone, Email, Website };

// For Rule::Field, field is the record field index; the other rules store -1 there and never read
// it.
struct FieldSource {
    Rule rule;
    int field;
};

// name is the key used in field lists, column tags and sourceByName; label is the text shown in
// headers and the chooser.
struct FieldEntry {
    const char* name;
    const char* label;
    FieldSource source;
};

// Shorthand for a plain record-field source in the table below.
constexpr FieldSource F(int field) {
    return {Rule::Field, field};
}

// Table order is column order and chooser order, and chosenFields indexes in parallel with it.
// Names are unique, but some entries share a field: Company and CompanyName both read
// cfCompanyName, and Country and workCountry both read cfWorkCountry.
const FieldEntry kFields[] = {
    {"FirstName", "First Name", F(cfFirstName)},
    {"LastName", "Last Name", F(cfLastName)},
    {"Company", "Company", F(cfCompanyName)},
    {"Phone", "Phone", {Rule::Phone, -1}},
    {"Email", "Email", {Rule::Email, -1}},
    {"Website", "Website", {Rule::Website, -1}},
    {"FirstDate", "FirstDate", F(cfFirstDate)},
    {"LastDate", "LastDate", F(cfLastDate)},
    {"NextDate", "NextDate", F(cfNextDate)},
    {"Country", "Country", F(cfWorkCountry)},
    {"id", "TEST - id", F(cfID)},
    {"Salutation", "Salutation", F(cfSalutation)},
    {"MiddleName", "Middle Name", F(cfMiddleName)},
    {"status", "Status", F(cfStatus)},
    {"type", "Type of Contact", F(cfType)},
    {"FastestMethod", "Fastest Method", F(cfFastestMethod)},
    {"IQC", "IQC", F(cfIQC)},
    {"Pager", "Pager", F(cfPager)},
    {"Network", "Network", F(cfNetwork)},
    {"logonID", "logonID", F(cfLogonID)},
    {"cyberNick", "cyberNick", F(cfCyberNick)},
    {"CustomerNo", "Customer No", F(cfCustomerNo)},
    {"ReferenceNo", "Reference No", F(cfReferenceNo)},
    {"CompanyName", "Company Name", F(cfCompanyName)},
    {"CompanyDept", "Company Dept", F(cfCompanyDept)},
    {"CompanySect", "Company Sect", F(cfCompanySect)},
    {"CompanyNotes", "Company Notes", F(cfCompanyNotes)},
    {"Salary", "Salary", F(cfSalary)},
    {"JobTitle", "JobTitle", F(cfJobTitle)},
    {"JobStarted", "Job Started", F(cfJobStarted)},
    {"JobFinished", "Job Finished", F(cfJobFinished)},
    {"workBuilding", "work Building", F(cfWorkBuilding)},
    {"workStreet", "work Street", F(cfWorkStreet)},
    {"workSuburb", "work Suburb", F(cfWorkSuburb)},
    {"workCity", "work City", F(cfWorkCity)},
    {"workPostCode", "work PostCode", F(cfWorkPostCode)},
    {"workState", "work State", F(cfWorkState)},
    {"workCountry", "work Country", F(cfWorkCountry)},
    {"workNotes", "work Notes", F(cfWorkNotes)},
    {"workPhone", "work Phone", F(cfWorkPhone)},
    {"workFax", "work Fax", F(cfWorkFax)},
    {"workMobile", "work Mobile", F(cfWorkMobile)},
    {"workEmail", "work Email", F(cfWorkEmail)},
    {"workWebsite", "work Website", F(cfWorkWebsite)},
    {"homeName", "home Name", F(cfHomeName)},
    {"homeStreet", "home Street", F(cfHomeStreet)},
    {"homeSuburb", "home Suburb", F(cfHomeSuburb)},
    {"homeCity", "home City", F(cfHomeCity)},
    {"homePostCode", "home PostCode", F(cfHomePostCode)},
    {"homeState", "home State", F(cfHomeState)},
    {"homeCountry", "home Country", F(cfHomeCountry)},
    {"homeNotes", "home Notes", F(cfHomeNotes)},
    {"homePhone", "home Phone", F(cfHomePhone)},
    {"homeFax", "home Fax", F(cfHomeFax)},
    {"homeMobile", "home Mobile", F(cfHomeMobile)},
    {"homeEmail", "home Email", F(cfHomeEmail)},
    {"homeWebsite", "home Website", F(cfHomeWebsite)},
    {"ReferredBy", "ReferredBy", F(cfReferredBy)},
    {"FirstProductID", "First ProductID", F(cfFirstProductID)},
    {"FirstPayment", "First Payment", F(cfFirstPayment)},
    {"LastPayment", "Last Payment", F(cfLastPayment)},
    {"LastProductID", "Last ProductID", F(cfLastProductID)},
    {"NextPayment", "Next Payment", F(cfNextPayment)},
    {"NextProductID", "Next ProductID", F(cfNextProductID)},
    {"Balance", "Balance", F(cfBalance)},
    {"JobToDoID", "JobToDoID", F(cfJobToDoID)},
    {"SpouseName", "Spouse Name", F(cfSpouseName)},
    {"KidsNames", "Kids Names", F(cfKidsNames)},
    {"BirthDate", "BirthDate", F(cfBirthDate)},
    {"Interests", "Interests", F(cfInterests)},
    {"comments", "Comments", F(cfComments)},
};

// Built once, on first use, from kFields; lookups match the name exactly, with case.
const QHash<QString, FieldSource>& sourceByName() {
    static const QHash<QString, FieldSource> map = [] {
        QHash<QString, FieldSource> m;
        for (const FieldEntry& e : kFields)
            m.insert(QString::fromLatin1(e.name), e.source);
        return m;
    }();
    return map;
}

// The Phone, Email and Website rules hand the choice between work and home to the GetContact
// functions; the final return is reached only for a rule value outside the enum.
QString valueOf(const ContactRecord& record, const FieldSource& source) {
    switch (source.rule) {
    case Rule::Field:
        return record.field(source.field);
    case Rule::Phone:
        return GetContactPhone(record);
    case Rule::Email:
        return GetContactEmail(record);
    case Rule::Website:
        return GetContactWebsite(record);
    }
    return QString();
}

// The fields chosen by a field list, in table order; kept for the last list asked about, since a
// fill asks once per row.
const std::vector<bool>& chosenFields(const QString& fieldList) {
    // Static cache keyed by the whole list text. The empty() test forces the first build, because
    // kFields is never empty. After that the vector is rebuilt in place only when a different list
    // is asked about, so a held reference sees the new contents.
    static QString cachedList;
    static std::vector<bool> cached;
    if (cached.empty() || fieldList != cachedList) {
        cachedList = fieldList;
        cached.clear();
        for (const FieldEntry& e : kFields)
            cached.push_back(FieldListChooses(fieldList, QString::fromLatin1(e.name)));
    }
    return cached;
}

} // namespace

const std::vector<ContactListField>& ContactListFields() {
    static const std::vector<ContactListField> fields = [] {
        std::vector<ContactListField> v;
        for (const FieldEntry& e : kFields)
            v.push_back({QString::fromLatin1(e.name), QString::fromLatin1(e.label)});
        return v;
    }();
    return fields;
}

// Commas on both sides keep "Company" from matching inside ",CompanyName,", so a list must begin
// and end with a comma. For example, "FirstName,Phone" chooses neither name, while
// ",FirstName,Phone," chooses both.
bool FieldListChooses(const QString& fieldList, const QString& name) {
    return fieldList.contains(QLatin1Char(',') + name + QLatin1Char(','));
}

// An unknown name shows a message naming it and yields an empty string rather than failing.
QString GetFieldData(const ContactRecord& record, const QString& name) {
    const auto it = sourceByName().constFind(name);
    if (it == sourceByName().constEnd()) {
        platform::prompts().message(QStringLiteral("Invalid field name passed to 'GetFieldData' function"),
                                    MsgButtons::OK, MsgIcon::Information,
                                    QStringLiteral("Field name - '") + name + QStringLiteral("' is invalid"));
        return QString();
    }
    return valueOf(record, *it);
}

// A blank or empty group matches every contact; otherwise the group is looked up, ignoring case,
// in the record's IsCustomer group list.
bool ContactInGroup(const ContactRecord& record, const QString& group) {
    return group.trimmed().isEmpty() || GroupListContainsAnyCase(record.IsCustomer, group);
}

void ApplyContactField(ContactFieldTarget& target, const ContactRecord& record, const QString& mode,
                       const QString& fieldList, const QString& label, const QString& name) {
    // Adds a column whose tag is the field name, which RefreshContactListRow later uses to find
    // the column's source.
    if (mode == QLatin1String("COLUMNHEADER")) {
        if (target.contacts && FieldListChooses(fieldList, name)) target.contacts->addColumn(label, name);
    } else if (mode == QLatin1String("RECORD")) {
        // A negative row means no row to fill, so nothing is appended.
        if (target.contacts && target.row >= 0 && FieldListChooses(fieldList, name))
            target.contacts->appendCell(target.row, GetFieldData(record, name));
    } else if (mode == QLatin1String("CREATEFIELDLIST")) {
        if (!target.checkList) return;
        // Ticked before it joins the list, so that no tick event reads a half-filled list.
        auto* item = new QTreeWidgetItem(QStringList{label, name});
        item->setData(0, Qt::UserRole, name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, FieldListChooses(fieldList, name) ? Qt::Checked : Qt::Unchecked);
        target.checkList->addTopLevelItem(item);
    } else {
        // Any other mode string only shows a message; nothing is added.
        platform::prompts().message(QStringLiteral("Dont know what you want me to do"));
    }
}

// In RECORD mode the cached table-order flags give the same cells, in the same order, as calling
// ApplyContactField per entry, without a name lookup per field. The other modes go entry by entry.
void ForEachContactField(ContactFieldTarget& target, const ContactRecord& record, const QString& mode,
                         const QString& fieldList) {
    if (mode == QLatin1String("RECORD")) {
        // The common case of every fill: the chosen fields are worked out once per field list.
        if (!target.contacts || target.row < 0) return;
        const std::vector<bool>& chosen = chosenFields(fieldList);
        for (size_t i = 0; i < chosen.size(); ++i)
            if (chosen[i]) target.contacts->appendCell(target.row, valueOf(record, kFields[i].source));
        return;
    }
    for (const FieldEntry& e : kFields)
        ApplyContactField(target, record, mode, fieldList, QString::fromLatin1(e.label),
                          QString::fromLatin1(e.name));
}

void SetupContactColumns(ContactListModel* list) {
    if (!list) return;
    // The Name column comes first with an empty tag, ahead of the chosen fields.
    list->addColumn(QStringLiteral("Name"), QString(), kNameColumnTwips);
    ContactFieldTarget target{list, -1, nullptr};
    ForEachContactField(target, ContactRecord(), QStringLiteral("COLUMNHEADER"), gFieldList);
    // Records which field list the columns were built from.
    list->builtFieldList = gFieldList;
}

void AddContactToListView(const ContactRecord& record, int tableIndex, ContactListModel* list,
                          const QString& fieldList) {
    if (!list) return;
    ContactFieldTarget target{list, list->appendRow(tableIndex, record.ID, GetContactDisplayName(record)),
                              nullptr};
    ForEachContactField(target, record, QStringLiteral("RECORD"), fieldList);
}

namespace {

// GetContactDisplayName of a row, UTF-8 encoded, appended to out.
void appendDisplayName(const ContactTable::Fields& row, std::string& out) {
    // Fallback order: KnownAs, then first and last name only when both are present, then the first
    // non-empty of the work and home emails, the websites and the company. If all are empty,
    // nothing is appended.
    if (!row.isEmpty(cfKnownAs)) return row.appendUtf8(cfKnownAs, out);
    if (!row.isEmpty(cfFirstName) && !row.isEmpty(cfLastName)) {
        row.appendUtf8(cfFirstName, out);
        out.push_back(' ');
        return row.appendUtf8(cfLastName, out);
    }
    for (ContactField f : {cfWorkEmail, cfHomeEmail, cfWorkWebsite, cfHomeWebsite, cfCompanyName}) {
        if (!row.isEmpty(f)) return row.appendUtf8(f, out);
    }
}

// valueOf for a row, UTF-8 encoded, appended to out.
void appendValue(const ContactTable::Fields& row, const FieldSource& source, std::string& out) {
    // Home is used only when work is empty; if both are empty, nothing is appended.
    const auto workElseHome = [&](ContactField work, ContactField home) {
        row.appendUtf8(row.isEmpty(work) ? home : work, out);
    };
    switch (source.rule) {
    case Rule::Field:
        return row.appendUtf8(ContactField(source.field), out);
    case Rule::Phone:
        return workElseHome(cfWorkPhone, cfHomePhone);
    case Rule::Email:
        return workElseHome(cfWorkEmail, cfHomeEmail);
    case Rule::Website:
        return workElseHome(cfWorkWebsite, cfHomeWebsite);
    }
}

} // namespace

void FillContactList(ContactListView* list, const QString& group, const QString& mode) {
    if (!list) return;
    BusyCursor busy;
    QCoreApplication::processEvents();
    ContactListModel* model = list->contactModel();
    model->beginFill();
    model->setRowColor(colorFromValue(gForeColor));
    SetupContactColumns(model);
    const bool searchResults = mode == kSearchResultsMode;
    // Rows run from index 1 to last, clamped to the table's last index, so index 0 is never
    // listed.
    const int last = std::min(gNumContacts, static_cast<int>(gContacts.size()) - 1);
    // The rows' texts are read from the table's fields: no contact becomes a record for this, and
    // only the shown fields are read.
    std::vector<FieldSource> shownFields;
    const std::vector<bool>& chosen = chosenFields(gFieldList);
    for (size_t k = 0; k < chosen.size(); ++k)
        if (chosen[k]) shownFields.push_back(kFields[k].source);
    // Reserves text space at 32 bytes per row plus 16 per shown field. For example, 1000 rows with
    // 3 shown fields reserve 80,000 bytes.
    model->reserveRows(last, qsizetype(last) * qsizetype(32 + 16 * shownFields.size()));
    // A group name with blanks around it, as a text editor may leave it in the groups file, lists the
    // members of the trimmed name.
    const QString groupUpper = group.trimmed().toUpper();
    ContactTable::Fields row;
    // Each work-else-home rule adds both of its fields, because appendValue chooses between them
    // per row.
    std::vector<ContactField> read{cfID, cfKnownAs};
    for (const FieldSource& source : shownFields) {
        switch (source.rule) {
        case Rule::Field:
            read.push_back(ContactField(source.field));
            break;
        case Rule::Phone:
            read.insert(read.end(), {cfWorkPhone, cfHomePhone});
            break;
        case Rule::Email:
            read.insert(read.end(), {cfWorkEmail, cfHomeEmail});
            break;
        case Rule::Website:
            read.insert(read.end(), {cfWorkWebsite, cfHomeWebsite});
            break;
        }
    }
    row.want(read);
    std::string& text = model->textBuffer();
    for (int i = 1; i <= last; ++i) {
        gContacts.fields(i, row);
        // In search-results mode only rows flagged "Y" show. Otherwise the group matches as a
        // case-insensitive substring of IsCustomer: "vip" matches "Friends,VIP" and also "VIPER".
        const bool shown =
            searchResults ? row.equals(cfIsSearchResult, u"Y")
                          : groupUpper.isEmpty() || row.text(cfIsCustomer).toUpper().contains(groupUpper);
        if (!shown) continue;
        model->startRow(i);
        // Each text is closed by endText in a fixed order: ID, display name, then one text per
        // shown field in table order.
        row.appendUtf8(cfID, text);
        model->endText();
        appendDisplayName(row, text);
        model->endText();
        for (const FieldSource& source : shownFields) {
            appendValue(row, source, text);
            model->endText();
        }
    }
    model->endFill();
    for (int col = 0; col < model->columnCount(); ++col) {
        const int twips = model->columnWidthTwips(col);
        // A negative column width in twips falls back to the header's default section size.
        list->setColumnWidth(col, twips >= 0 ? twips / kTwipsPerPixel : list->header()->defaultSectionSize());
    }
    list->selectFirstRow();
    list->setVisible(true);
    QCoreApplication::processEvents();
}

bool RefreshContactListRow(ContactListView* list, int tableIndex) {
    // Returns false for a null list or an index outside 1 to gNumContacts or past the end of the
    // table.
    if (!list || tableIndex < 1 || tableIndex > gNumContacts || tableIndex >= gContacts.size()) return false;
    ContactListModel* model = list->contactModel();
    const ContactRecord record = gContacts[tableIndex];
    QStringList texts{record.ID, GetContactDisplayName(record)};
    // The columns the list shows, whatever the field list says now.
    for (int c = 1; c < model->columnCount(); ++c) {
        const auto it = sourceByName().constFind(model->columnTag(c));
        texts.append(it == sourceByName().constEnd() ? QString() : valueOf(record, *it));
    }
    return model->replaceRowTexts(tableIndex, texts);
}

void FillFieldChooser(QTreeWidget* list) {
    ContactFieldTarget target{nullptr, -1, list};
    // Items are ticked according to the current gFieldList.
    ForEachContactField(target, ContactRecord(), QStringLiteral("CREATEFIELDLIST"), gFieldList);
}

void ReadFieldChooser(QTreeWidget* list) {
    if (gFieldChooserBusy || !list) return;
    // Produces the same comma-wrapped form FieldListChooses expects. With no ticks the list is
    // just ",", which chooses no field.
    QString fields = QStringLiteral(",");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            fields += item->data(0, Qt::UserRole).toString().trimmed() + QLatin1Char(',');
    }
    gFieldList = fields;
}

void CheckFieldChooser(QTreeWidget* list) {
    if (!list) return;
    // The signal blocker silences the tree while ticks change, and the flag makes any
    // ReadFieldChooser call in that time return early, so gFieldList is never rewritten from a
    // half-updated list.
    gFieldChooserBusy = true;
    {
        const QSignalBlocker quiet(list);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            const bool chosen = FieldListChooses(gFieldList, item->data(0, Qt::UserRole).toString());
            item->setCheckState(0, chosen ? Qt::Checked : Qt::Unchecked);
        }
    }
    gFieldChooserBusy = false;
}

} // namespace tovik
