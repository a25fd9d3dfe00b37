/*
 * Fills the search-results drop-down from the contact table. Every filter goes through runFilter,
 * which walks contacts 1 to the last valid index in table order. For each contact it clears the
 * search-result mark, sets "Y" on a match, appends an entry holding the table index, display name
 * and ID, and moves gCurrentIndex to that match. SearchResultEntryIndex maps a drop-down position
 * back to a table index, checking the stored index against the stored ID before it searches.
 * SelectAllContacts leaves the listing to SearchContacts, then updates the window's label and
 * status panels, which it finds by object name.
 */
#include "modSelectionFilters.h"

#include "Platform.h"
#include "SearchResultsModel.h"
#include "modConfig.h"
#include "modContacts.h"
#include "modDates.h"
#include "modSearchState.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <algorithm>
#include <functional>

namespace tovik {

namespace {

// Roles under which appendEntry stores each entry's table index and ID; SearchResultEntryIndex
// reads them back through itemData.
constexpr int kIndexRole = SearchResultsModel::kIndexRole;
constexpr int kIdRole = SearchResultsModel::kIdRole;

// The mark runFilter gives a matching contact; ClearContactSelection writes "N" instead, and
// runFilter writes "" for a visited non-match.
const QString kMarkYes = QStringLiteral("Y");

// The last contact element; spare room past gNumContacts is never visited.
int lastContact() {
    // Keeps loops of the form 1..last inside the table: a gNumContacts larger than the table is
    // cut to its last element, and a negative one becomes 0, so such loops run zero times.
    return std::clamp(gNumContacts, 0, static_cast<int>(gContacts.size()) - 1);
}

QString padded(int n) {
    // A leading space takes the place of a minus sign for non-negative numbers: 5 gives " 5" and
    // -1 gives "-1".
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

// Midnight at the start of the date, so that a stored date can be compared with a date-time limit.
QDateTime startOfDay(const QDate& date) {
    return QDateTime(date, QTime(0, 0));
}

// The scheme every filter shares.
int runFilter(QComboBox& results, bool selectLast, const std::function<bool(const ContactRecord&)>& matches) {
    // The entries go in with one insertion: adding a large table's names one by one is slow.
    SearchResultsModel& model = SearchResultsModel::of(results);
    model.beginAppend();
    // Computed once, before the loop, so every filter visits the same range that lastContact
    // allows.
    const int last = lastContact();
    int count = 0;
    // One buffer, reused for every view call in the loop; c is only used within its own iteration.
    ContactRecord scratch;
    for (int i = 1; i <= last; ++i) {
        // Cleared before the test so that a non-match does not keep a "Y" from an earlier filter.
        gContacts.setField(i, cfIsSearchResult, QString());
        const ContactRecord& c = gContacts.view(i, scratch);
        if (!matches(c)) continue;
        // After the loop this holds the last match; with no match it keeps its earlier value.
        gCurrentIndex = i;
        gContacts.setField(i, cfIsSearchResult, kMarkYes);
        // The ID goes into the entry with the index, so SearchResultEntryIndex can still find the
        // contact after the table is reordered.
        model.appendEntry(i, GetContactDisplayName(c), c.ID);
        ++count;
    }
    model.endAppend();
    // With zero matches this passes -1, which leaves the drop-down with no current entry.
    if (selectLast) results.setCurrentIndex(count - 1);
    return count;
}

// A window's control found by its name; nullptr when the window lacks it.
template <typename T> T* child(QObject* parent, const QString& name) {
    // A null parent gives nullptr, so setPanel can pass a status bar that was not found without
    // checking it first.
    return parent ? parent->findChild<T*>(name) : nullptr;
}

// Status panel n is the label "statusBar_n" inside the window's status bar.
void setPanel(QWidget& window, int number, const QString& text) {
    auto* bar = child<QWidget>(&window, QStringLiteral("statusBar"));
    // A missing status bar or panel drops the text without any error.
    if (auto* panel = child<QLabel>(bar, QStringLiteral("statusBar_%1").arg(number))) panel->setText(text);
}

} // namespace

// Appends one entry in a batch of its own. The ID is read only for an index inside the table: -1,
// for example, stores an empty ID.
void AddSearchResultEntry(QComboBox& results, const QString& name, int tableIndex) {
    SearchResultsModel& model = SearchResultsModel::of(results);
    model.beginAppend();
    model.appendEntry(tableIndex, name,
                      tableIndex >= 0 && tableIndex < gContacts.size() ? gContacts.field(tableIndex, cfID)
                                                                       : QString());
    model.endAppend();
}

int SearchResultEntryIndex(const QComboBox& results, int position) {
    // A position outside the drop-down, including the -1 of an empty one, gives 0.
    if (position < 0 || position >= results.count()) return 0;
    const int last = lastContact();
    // Entries appended without an index role take the name path below.
    const QVariant index = results.itemData(position, kIndexRole);
    if (index.isValid()) {
        // The table may have changed since the entry was made (a sort, a delete): the ID decides.
        const QString id = results.itemData(position, kIdRole).toString();
        const int i = index.toInt();
        if (i >= 1 && i <= last && gContacts.fieldEquals(i, cfID, id)) return i;
        // A stale entry with an empty ID gives 0 here; it does not fall back to matching by name.
        if (!id.isEmpty())
            for (int j = 1; j <= last; ++j)
                if (gContacts.fieldEquals(j, cfID, id)) return j;
        return 0;
    }
    // Several contacts can share a display name; this path returns the lowest index among them.
    const QString name = results.itemText(position);
    ContactRecord scratch;
    for (int j = 1; j <= last; ++j)
        if (GetContactDisplayName(gContacts.view(j, scratch)) == name) return j;
    return 0;
}

bool IsFlagSet(const QString& flag) {
    return IsTextTrue(flag.trimmed());
}

int SelectContactsWithBalance(QComboBox& results) {
    // This filter does not select the last entry, so it leaves the drop-down's current index where
    // the model leaves it.
    return runFilter(results, false, [](const ContactRecord& c) { return !c.Balance.trimmed().isEmpty(); });
}

int SelectContactsWantingQuote(QComboBox& results) {
    return runFilter(results, true, [](const ContactRecord& c) {
        // Compared exactly after trimming, so "y" or "yes" does not count as asked, although
        // IsFlagSet would count either one as set.
        const QString asked = c.Has2AskedForQuote.trimmed();
        return !IsFlagSet(c.Has3BeenSentAQuote) &&
               (asked == QLatin1String("1") || asked == QLatin1String("Y"));
    });
}

int SelectContactsQuotedNotOrdered(QComboBox& results) {
    return runFilter(results, true, [](const ContactRecord& c) {
        return IsFlagSet(c.Has3BeenSentAQuote) && !IsFlagSet(c.Has4Ordered);
    });
}

int SelectContactsOrderedNotReceived(QComboBox& results) {
    return runFilter(results, true, [](const ContactRecord& c) {
        return IsFlagSet(c.Has4Ordered) && !IsFlagSet(c.Has5BeenSentProduct);
    });
}

int SelectContactsReceivedNotPaid(QComboBox& results) {
    return runFilter(results, true, [](const ContactRecord& c) {
        return IsFlagSet(c.Has5BeenSentProduct) && !IsFlagSet(c.Has6PaidForProduct);
    });
}

int SelectContactsNotContactedSince(QComboBox& results, int days) {
    // -1 means never contacted. The test is exact, so a LastDate of only spaces does not match
    // here, yet it does match under any other value of days.
    if (days == -1)
        return runFilter(results, true, [](const ContactRecord& c) { return c.LastDate.isEmpty(); });
    // Dates carry no time of day while the limit does, so a date exactly `days` ago is already past it.
    const QDateTime limit = platform::clock().now().addDays(-days);
    return runFilter(results, true, [&limit](const ContactRecord& c) {
        // A blank date counts as not contacted since the limit.
        if (c.LastDate.trimmed().isEmpty()) return true;
        const QDate d = ParseDate(c.LastDate);
        // Example with days 30: a date 31 days back starts at midnight, before now minus 30 days,
        // so it matches. A date 29 days back does not match.
        return d.year() <= 1900 || startOfDay(d) < limit;
    });
}

int SelectContactsContactedWithin(QComboBox& results, int days) {
    // For days -1 the limit lies one day ahead of now, and the comparison below still uses it for
    // a blank LastDate.
    const QDateTime limit = platform::clock().now().addDays(-days);
    return runFilter(results, true, [&limit, days](const ContactRecord& c) {
        const QDate d = ParseDate(c.LastDate);
        if (days == -1 && !c.LastDate.trimmed().isEmpty()) return d.year() > 1900;
        // Strictly after the limit. With days 0 the limit is now, so today's midnight does not
        // pass and only later dates match.
        return startOfDay(d) > limit;
    });
}

void ClearContactSelection() {
    // "N" rather than the "" that runFilter writes for non-matches. gCurrentIndex and the
    // drop-down are left unchanged.
    const QString no = QStringLiteral("N");
    const int last = lastContact();
    for (int i = 1; i <= last; ++i)
        gContacts.setField(i, cfIsSearchResult, no);
}

void SelectAllContacts(QWidget& window) {
    auto* frame = child<QWidget>(&window, QStringLiteral("frameSearchResults"));
    auto* label = child<QLabel>(&window, QStringLiteral("lblSearchResults"));
    auto* results = child<QComboBox>(&window, QStringLiteral("cmbSearchResults"));
    // Any control the window lacks is skipped; a missing drop-down goes to SearchContacts as
    // nullptr.
    if (frame) frame->setVisible(true);
    if (label) label->setVisible(true);
    if (results) results->clear();

    // The empty query marks every contact "Y" and lists each, with its index and ID.
    QString everything;
    SearchContacts(everything, results, true);

    setPanel(window, 3, QStringLiteral(" Added All Contactsto search results"));
    gLastSearchText = QStringLiteral("ALL CONTACTS");
    // Without a drop-down, gCurrentIndex, the label and panel 2 keep their earlier state.
    if (!results) return;
    // Only a found entry (i > 0) moves gCurrentIndex.
    if (const int i = SearchResultEntryIndex(*results, results->currentIndex()); i > 0) gCurrentIndex = i;
    // Example: entry 9 current out of 10 gives " 10 of  10 matches".
    if (label)
        label->setText(padded(results->currentIndex() + 1) + QStringLiteral(" of ") +
                       padded(results->count()) + QStringLiteral(" matches"));
    // One more leading space than the label: ten entries give "  10 matches ".
    setPanel(window, 2, QLatin1Char(' ') + padded(results->count()) + QStringLiteral(" matches "));
}

} // namespace tovik
