/*
 * Moves one contact between a ContactRecord and the named controls of a card window through one
 * binding table that pairs each record field with a control name and the property that holds it.
 * DisplayContact walks the table and writes each field into its control. SaveFormToRecord first
 * reads the ID, name and company fields, derives the display name from them, then reads the rest
 * of the table into a copy that replaces the record at the end. SaysTheSame compares a stored
 * record with one read back, and lets check-box fields differ in text when they agree on the tick.
 * The program's globals are shared state: the current index, contact count and contact table feed
 * the title and status bar, and the loading flags are set while the controls are filled.
 */
#include "modRecordBinding.h"

#include "StatusPanels.h"
#include "modConfig.h"
#include "modContactGroups.h"
#include "modContacts.h"
#include "modLog.h"
#include "modString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidget>
#include <array>
#include <optional>

namespace tovik {

namespace {

using P = RecordBinding::Property;

// Placeholder display name: a blank display name is saved as this, and a box still showing it is
// refilled from the names on save.
const QString kNewContact = QStringLiteral("<new contact>");

// Blanks only, as the record rules trim.
QString trimBlanks(const QString& text) {
    // Only the space character counts, so tabs and line breaks stay: "  ab " gives "ab", and an
    // all-blank text gives the empty string.
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] == QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

// A number with a leading blank for zero and above, and with its minus sign otherwise: 7 gives "
// 7" and -1 gives "-1". The title, the status text and the stored check-box values use this form.
QString padded(int n) {
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

// Returns the window itself when it carries the name, else its first descendant of that name at
// any depth. It returns null when there is none, and every caller then skips the control.
QWidget* find(QWidget* window, const QString& name) {
    if (!window) return nullptr;
    if (window->objectName() == name) return window;
    return window->findChild<QWidget*>(name);
}

// Writes record text into the widget as the binding's property says, converting line breaks for
// the widget. It returns false and writes nothing when the widget is null or of a kind the
// property does not fit.
bool writeProperty(QWidget* w, P property, const QString& value) {
    if (!w) return false;
    switch (property) {
    case P::Text:
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(RecordTextToWidget(value));
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            t->setPlainText(RecordTextToWidget(value));
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            p->setPlainText(RecordTextToWidget(value));
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // A fixed-list combo box can only select an entry. An exact match is chosen, and text
            // with no matching entry gives index -1, which leaves the box with no current entry.
            if (c->isEditable())
                c->setEditText(RecordTextToWidget(value));
            else
                c->setCurrentIndex(c->findText(RecordTextToWidget(value), Qt::MatchExactly));
        } else {
            return false;
        }
        return true;
    case P::Caption:
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // Contact text is never read as markup.
            l->setTextFormat(Qt::PlainText);
            l->setText(RecordTextToWidget(value));
            return true;
        }
        return false;
    case P::Value:
        if (auto* b = qobject_cast<QCheckBox*>(w)) {
            // Only the two plain states are written, so a stored value never makes the box greyed,
            // even though reading a greyed box gives " 2".
            b->setCheckState(IsTextTrue(value) ? Qt::Checked : Qt::Unchecked);
            return true;
        }
        return false;
    }
    return false;
}

// Mirror of writeProperty: returns the widget's text converted back to record line breaks. It
// gives nullopt for a null widget or an unsuited kind, and callers take that as leaving the field
// alone.
std::optional<QString> readProperty(QWidget* w, P property) {
    if (!w) return std::nullopt;
    switch (property) {
    case P::Text:
        if (auto* e = qobject_cast<QLineEdit*>(w)) return WidgetTextToRecord(e->text());
        if (auto* t = qobject_cast<QTextEdit*>(w)) return WidgetTextToRecord(t->toPlainText());
        if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return WidgetTextToRecord(p->toPlainText());
        if (auto* c = qobject_cast<QComboBox*>(w)) return WidgetTextToRecord(c->currentText());
        return std::nullopt;
    case P::Caption:
        if (auto* l = qobject_cast<QLabel*>(w)) return WidgetTextToRecord(l->text());
        return std::nullopt;
    case P::Value:
        if (auto* b = qobject_cast<QCheckBox*>(w)) {
            // 0 cleared, 1 set, 2 greyed, stored with the sign blank.
            const int value = b->checkState() == Qt::Checked            ? 1
                              : b->checkState() == Qt::PartiallyChecked ? 2
                                                                        : 0;
            return padded(value);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

void readInto(QWidget* window, const QString& control, P property, QString& target) {
    // An empty optional is what keeps target unchanged for a missing or unsuited control.
    if (auto value = readProperty(find(window, control), property)) target = *value;
}

// Returns the widget's raw text, without the record line-break conversion, and is used only to
// compare against the placeholder. Other widget kinds give the empty text.
QString textOf(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    return QString();
}

void setTextOf(QWidget* w, const QString& text) {
    writeProperty(w, P::Text, text);
}

} // namespace

// Built once on the first call and shared by all callers. SaysTheSame derives its check-box set
// from the Value rows here, so a new check box needs a Value row.
const std::vector<RecordBinding>& RecordBindingTable() {
    static const std::vector<RecordBinding> table = {
        {cfID, QStringLiteral("lblID"), P::Caption},
        {cfHas1BeenContacted, QStringLiteral("chkHas1BeenContacted"), P::Value},
        {cfHas2AskedForQuote, QStringLiteral("chkHas2AskedForQuote"), P::Value},
        {cfHas3BeenSentAQuote, QStringLiteral("chkHas3BeenSentAQuote"), P::Value},
        {cfHas4Ordered, QStringLiteral("chkHas4Ordered"), P::Value},
        {cfHas5BeenSentProduct, QStringLiteral("chkHas5BeenSentProduct"), P::Value},
        {cfHas6PaidForProduct, QStringLiteral("chkHas6PaidForProduct"), P::Value},
        {cfHas7FoundBugInProduct, QStringLiteral("chkHas7FoundBugInProduct"), P::Value},
        {cfHas8IsHappyWithProduct, QStringLiteral("chkHas8IsHappyWithProduct"), P::Value},
        {cfHas9BeenAskedForReferrals, QStringLiteral("chkHas9BeenAskedForReferrals"), P::Value},
        {cfKnownAs, QStringLiteral("txtKnownAs"), P::Text},
        {cfCustomerNo, QStringLiteral("txtCustomerNo"), P::Text},
        {cfReferenceNo, QStringLiteral("txtReferenceNo"), P::Text},
        {cfFastestMethod, QStringLiteral("cmbFastestMethod"), P::Text},
        {cfIQC, QStringLiteral("txtICQ"), P::Text},
        {cfPager, QStringLiteral("txtPhone_3"), P::Text},
        {cfNetwork, QStringLiteral("txtNetworkAddress"), P::Text},
        {cfLogonID, QStringLiteral("txtNetworkLogin"), P::Text},
        {cfCyberNick, QStringLiteral("txtCyberNick"), P::Text},
        {cfSalutation, QStringLiteral("cmbDear"), P::Text},
        {cfFirstName, QStringLiteral("txtFirstName"), P::Text},
        {cfLastName, QStringLiteral("txtLastName"), P::Text},
        {cfMiddleName, QStringLiteral("txtMiddleName"), P::Text},
        {cfHomeName, QStringLiteral("txtBuildingName_1"), P::Text},
        {cfHomeStreet, QStringLiteral("txtStreet_1"), P::Text},
        {cfHomeSuburb, QStringLiteral("txtSuberb_1"), P::Text},
        {cfHomePostCode, QStringLiteral("txtPostcode_1"), P::Text},
        {cfHomeState, QStringLiteral("txtState_1"), P::Text},
        {cfHomeCountry, QStringLiteral("txtCountry_1"), P::Text},
        {cfHomeNotes, QStringLiteral("txtDeliveryNotes_1"), P::Text},
        {cfHomePhone, QStringLiteral("txtPhone_1"), P::Text},
        {cfHomeFax, QStringLiteral("txtPhone_5"), P::Text},
        {cfHomeMobile, QStringLiteral("txtPhone_4"), P::Text},
        {cfHomeEmail, QStringLiteral("txtEmail_1"), P::Text},
        {cfHomeWebsite, QStringLiteral("txtWebsite_1"), P::Text},
        {cfWorkBuilding, QStringLiteral("txtBuildingName_0"), P::Text},
        {cfWorkStreet, QStringLiteral("txtStreet_0"), P::Text},
        {cfWorkSuburb, QStringLiteral("txtSuberb_0"), P::Text},
        {cfWorkPostCode, QStringLiteral("txtPostcode_0"), P::Text},
        {cfWorkState, QStringLiteral("txtState_0"), P::Text},
        {cfWorkCountry, QStringLiteral("txtCountry_0"), P::Text},
        {cfWorkNotes, QStringLiteral("txtDeliveryNotes_0"), P::Text},
        {cfWorkPhone, QStringLiteral("txtPhone_0"), P::Text},
        {cfWorkFax, QStringLiteral("txtPhone_6"), P::Text},
        {cfWorkMobile, QStringLiteral("txtPhone_2"), P::Text},
        {cfWorkEmail, QStringLiteral("txtEmail_0"), P::Text},
        {cfWorkWebsite, QStringLiteral("txtWebsite_0"), P::Text},
        {cfReferredBy, QStringLiteral("cmbReferredBy"), P::Text},
        {cfType, QStringLiteral("cmbType"), P::Text},
        {cfJobTitle, QStringLiteral("txtCompanyInfo_2"), P::Text},
        {cfCompanyName, QStringLiteral("txtCompanyInfo_0"), P::Text},
        {cfCompanyDept, QStringLiteral("txtCompanyInfo_1"), P::Text},
        {cfCompanyNotes, QStringLiteral("txtCompanyInfo_3"), P::Text},
        {cfSalary, QStringLiteral("txtSalary"), P::Text},
        {cfFirstDate, QStringLiteral("lblFirstDate"), P::Caption},
        {cfFirstProductID, QStringLiteral("txtFirstProductID"), P::Text},
        {cfLastProductID, QStringLiteral("txtLastProductID"), P::Text},
        {cfLastDate, QStringLiteral("lblLastDate"), P::Caption},
        {cfNextProductID, QStringLiteral("txtNextProductID"), P::Text},
        {cfNextDate, QStringLiteral("lblNextDate"), P::Caption},
        {cfBalance, QStringLiteral("txtBalance"), P::Text},
        {cfSpouseName, QStringLiteral("txtSpouseName"), P::Text},
        {cfKidsNames, QStringLiteral("txtKidsNames"), P::Text},
        {cfBirthDate, QStringLiteral("lblBirthDate"), P::Caption},
        {cfInterests, QStringLiteral("txtInterests"), P::Text},
        {cfComments, QStringLiteral("txtComments"), P::Text},
    };
    return table;
}

void DisplayContact(QWidget* window, const ContactRecord& record) {
    // Both flags are raised before any control changes. gUpdatingList drops again once the title
    // and status bar are set, and gLoadingContact only after the group lists.
    gLoadingContact = true;
    gUpdatingList = true;
    // The title comes from the global index and count, not from the record: index 3 of 10 gives
    // "Record 3 of 10", each number padded with its leading blank.
    if (window)
        window->setWindowTitle(QStringLiteral("Record") + padded(gCurrentIndex) + QStringLiteral(" of ") +
                               padded(gNumContacts));
    // The status text takes KnownAs from the contact table at the current index, not from the
    // record passed in. It is left as it was when the index lies outside the table, for example at
    // -1.
    if (gCurrentIndex >= 0 && gCurrentIndex < gContacts.size())
        SetStatusPanelText(window, 1,
                           QStringLiteral(" Record") + padded(gCurrentIndex) + QStringLiteral(" of ") +
                               padded(gNumContacts) + QStringLiteral(" (") +
                               gContacts[gCurrentIndex].KnownAs + QStringLiteral(")  "));
    gUpdatingList = false;

    // The table's order: ID, the check boxes, then the text fields.
    for (const RecordBinding& b : RecordBindingTable())
        writeProperty(find(window, b.control), b.property, record.field(b.field));

    // The group list may be a tree or a flat list; any other kind, or no list, leaves the group
    // ticks untouched.
    QWidget* groups = find(window, QStringLiteral("lstGroups"));
    if (auto* tree = qobject_cast<QTreeWidget*>(groups))
        CheckContactGroups(tree, record);
    else if (auto* list = qobject_cast<QListWidget*>(groups))
        CheckContactGroups(list, record);
    // The other-contacts list is emptied, not filled, for the contact being shown.
    QWidget* others = find(window, QStringLiteral("lstOtherContactsInGroup"));
    if (auto* list = qobject_cast<QListWidget*>(others))
        list->clear();
    else if (auto* combo = qobject_cast<QComboBox*>(others))
        combo->clear();
    gLoadingContact = false;
}

void SaveFormToRecord(QWidget* window, ContactRecord& record) {
    // Everything is read into a copy that is assigned at the end, so the record changes in one
    // step. Fields with no binding keep their values through the copy.
    ContactRecord work = record;
    // The ID, names and company are read first because the display-name rule below needs them.
    readInto(window, QStringLiteral("lblID"), P::Caption, work.ID);
    readInto(window, QStringLiteral("txtFirstName"), P::Text, work.FirstName);
    readInto(window, QStringLiteral("txtLastName"), P::Text, work.LastName);
    readInto(window, QStringLiteral("txtMiddleName"), P::Text, work.MiddleName);
    readInto(window, QStringLiteral("txtCompanyInfo_0"), P::Text, work.CompanyName);

    // fullName keeps its blank even when a name part is empty: no first name and last name "Lee"
    // give " Lee", which is trimmed only when it becomes KnownAs.
    const QString fullName = work.FirstName + QLatin1Char(' ') + work.LastName;
    QWidget* knownAsBox = find(window, QStringLiteral("txtKnownAs"));
    // Only a box that reads as text takes part. This check also ensures that the readProperty
    // result dereferenced below holds a value.
    if (knownAsBox && readProperty(knownAsBox, P::Text)) {
        // A box still showing the placeholder is refilled. First name "Ann" and last name "Lee"
        // give "Ann Lee"; no first name but company "Acme" gives "Acme"; with neither, fullName is
        // used as it stands.
        if (trimBlanks(textOf(knownAsBox)) == kNewContact) {
            if (!work.FirstName.isEmpty())
                setTextOf(knownAsBox, fullName);
            else if (!work.CompanyName.isEmpty())
                setTextOf(knownAsBox, work.CompanyName);
            else
                setTextOf(knownAsBox, fullName);
        }
        // The box is read again after any refill, so the typed or refilled text decides. Non-blank
        // text is kept untrimmed; blank text falls back through the same first-name, company and
        // full-name order, trimmed.
        const QString typed = *readProperty(knownAsBox, P::Text);
        if (!trimBlanks(typed).isEmpty())
            work.KnownAs = typed;
        else if (!work.FirstName.isEmpty())
            work.KnownAs = trimBlanks(fullName);
        else if (!work.CompanyName.isEmpty())
            work.KnownAs = work.CompanyName;
        else
            work.KnownAs = trimBlanks(fullName);
    }
    // Also reached when the box is missing or unsuited, with KnownAs kept from the record. A name
    // that is still blank becomes the placeholder, and the box shows it too when present.
    if (trimBlanks(work.KnownAs).isEmpty()) {
        work.KnownAs = kNewContact;
        setTextOf(knownAsBox, kNewContact);
    }

    for (const RecordBinding& b : RecordBindingTable()) {
        // Skipping these keeps the derived KnownAs, because reading txtKnownAs again would put
        // back the raw typed text, blank text included.
        switch (b.field) {
        case cfID:
        case cfFirstName:
        case cfLastName:
        case cfMiddleName:
        case cfCompanyName:
        case cfKnownAs:
            continue; // read above
        default:
            readInto(window, b.control, b.property, work.field(b.field));
        }
    }

    // Group ticks go into the copy through the same tree-or-list choice as when displaying.
    QWidget* groups = find(window, QStringLiteral("lstGroups"));
    if (auto* tree = qobject_cast<QTreeWidget*>(groups))
        CollectCheckedGroups(tree, work);
    else if (auto* list = qobject_cast<QListWidget*>(groups))
        CollectCheckedGroups(list, work);

    // An empty ID is logged, but the save still goes ahead.
    if (work.ID.isEmpty()) LogMessage(QStringLiteral("Invalid ID"), 0);
    record = work;
}

bool SaysTheSame(const ContactRecord& stored, const ContactRecord& read) {
    // Built once: a per-field flag marking the fields bound to a check box, taken from the table's
    // Value rows.
    static const auto checkBoxes = [] {
        std::array<bool, kContactFieldCount> boxes{};
        for (const RecordBinding& b : RecordBindingTable())
            if (b.property == P::Value) boxes[size_t(b.field)] = true;
        return boxes;
    }();
    // Equal texts pass. A differing field passes only when it belongs to a check box and both
    // texts give the same IsTextTrue result, so " 0" against " 1" fails.
    for (int f = 0; f < kContactFieldCount; ++f) {
        if (stored.field(f) == read.field(f)) continue;
        if (!checkBoxes[size_t(f)] || IsTextTrue(stored.field(f)) != IsTextTrue(read.field(f))) return false;
    }
    return true;
}

} // namespace tovik
