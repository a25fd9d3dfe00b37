/*
 * Fills two contact detail views from a ContactRecord. ShowContactInListView clears a QTreeWidget
 * and adds label and value rows through AddDetailRow; the company, work, home and misc headings
 * come only when one of that section's fields is filled, and the list ends with the groups
 * SplitContactGroups yields. ShowContactAsText rebuilds a QTextEdit line by line through
 * AppendLabelValueText. Both leave out values made only of blanks and take font and colours from
 * the global display settings, with FontSizePoints turning the size setting into points.
 */
#include "modDetailViews.h"

#include "QtPlatform.h"
#include "modConfig.h"
#include "modContactGroups.h"
#include "modContacts.h"
#include "modDisplaySettings.h"
#include "modString.h"

#include <QFont>
#include <QHeaderView>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>

namespace tovik {

namespace {

// Only the first 100 entries of the split group list are looked at; empty entries are skipped but
// still count toward the 100.
constexpr int kMaxGroupRows = 100;
// Labels are padded to this many characters so that, in the fixed-pitch label font, values start
// in one column; a longer label is kept whole and pushes its value right.
constexpr int kLabelWidth = 30;

// Only blanks count: a value of a tab is shown.
bool isBlank(const QString& value) {
    for (QChar c : value)
        if (c != QLatin1Char(' ')) return false;
    // An empty string is blank too, so empty fields make no row or line.
    return true;
}

bool isHeadingLabel(const QString& label) {
    // Two kinds of heading: the dashed section captions and the three-blank separator row that
    // ShowContactInListView adds after "type".
    return label.startsWith(QLatin1String("-----")) || label.startsWith(QLatin1String("   "));
}

} // namespace

double FontSizePoints(const QString& fontSize) {
    const QString t = fontSize.trimmed();
    qsizetype end = 0;
    // Only the leading number is read: after trimming, one optional sign, then digits with at most
    // one point. "12.5.3pt" reads as "12.5" and " +9px" as 9, while "", "pt" or a lone "-" fail to
    // convert and give 0.
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+'))) ++end;
    bool point = false;
    while (end < t.size() && (t[end].isDigit() || (!point && t[end] == QLatin1Char('.')))) {
        if (t[end] == QLatin1Char('.')) point = true;
        ++end;
    }
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    return ok ? v : 0;
}

void AddDetailRow(QTreeWidget* list, const QString& label, const QString& value) {
    if (!list) return;
    const bool heading = isHeadingLabel(label);
    // Heading rows are kept even with a blank value, so the separator row whose value is three
    // blanks still shows.
    if (!heading && isBlank(value)) return;
    auto* item = new QTreeWidgetItem(list, {label, RecordTextToWidget(value)});
    // Column 0 is always grey and not bold, whatever the list's font; only non-heading values take
    // the set colour and boldness.
    const QColor grey = colorFromValue(kDetailLabelColor);
    QFont plain = list->font();
    plain.setBold(false);
    item->setForeground(0, grey);
    item->setFont(0, plain);
    if (heading) {
        // Dimmed and not selectable, but still enabled so a double-click on it reaches the list.
        item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
        item->setData(0, kGhostedRole, true);
        item->setForeground(1, grey);
        item->setFont(1, plain);
    } else {
        QFont valueFont = list->font();
        valueFont.setBold(gFontBold);
        item->setForeground(1, colorFromValue(gForeColor));
        item->setFont(1, valueFont);
    }
}

void ShowContactInListView(const ContactRecord& c, QTreeWidget* list) {
    if (!list) return;
    list->clear();
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Field "), QStringLiteral("Details ")});
    // Column widths are given in twips and turned into pixels with kTwipsPerPixel.
    list->setColumnWidth(0, 1600 / kTwipsPerPixel);
    list->setColumnWidth(1, 6200 / kTwipsPerPixel);
    // The record counts as the header only when both its KnownAs and ID hold their own field
    // names; the list has already been cleared and given its headings and widths.
    if (c.KnownAs == QLatin1String("KnownAs") && c.ID == QLatin1String("ID")) return;

    QFont font = list->font();
    font.setFamily(gFontName);
    const double points = FontSizePoints(gFontSize);
    // A size setting with no leading number, or one of zero or below, leaves the list's point size
    // as it was.
    if (points > 0) font.setPointSizeF(points);
    list->setFont(font);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Text, colorFromValue(gForeColor));
    list->setPalette(palette);

    auto row = [list](const char* label, const QString& value) {
        AddDetailRow(list, QString::fromLatin1(label), value);
    };
    // Section headings test for empty strings, not blanks, so a field of spaces alone brings up
    // its heading while its own row is left out.
    auto anyFilled = [](std::initializer_list<const QString*> fields) {
        for (const QString* f : fields)
            if (!f->isEmpty()) return true;
        return false;
    };
    const QString heading = QStringLiteral("---------------------");

    row("Salutation", c.Salutation);
    row("First Name", c.FirstName);
    row("Middle Name", c.MiddleName);
    row("Last Name", c.LastName);
    row("Known As", c.KnownAs);
    row("Email", GetContactEmail(c));
    row("Website", GetContactWebsite(c));
    row("status", c.status);
    row("type", c.type);
    // Three blanks as the label make a heading row, so this always adds a dimmed, empty-looking
    // separator even though its value is blank.
    row("   ", QStringLiteral("   "));
    row("Fastest Method", c.FastestMethod);
    row("IQC", c.IQC);
    row("Pager", c.Pager);
    row("Network", c.Network);
    row("logonID", c.logonID);
    row("cyberNick", c.cyberNick);
    if (anyFilled({&c.Salary, &c.JobTitle, &c.JobStarted, &c.CustomerNo, &c.ReferenceNo, &c.CompanyName,
                   &c.CompanyDept, &c.CompanySect, &c.CompanyNotes}))
        AddDetailRow(list, heading,
                     QStringLiteral("---------------- C O M P A N Y   D E T A I L S ----------"));
    row("Customer No", c.CustomerNo);
    row("Reference No", c.ReferenceNo);
    row("Company Name", c.CompanyName);
    row("Company Dept", c.CompanyDept);
    row("Company Sect", c.CompanySect);
    row("Company Notes", c.CompanyNotes);
    row("Salary", c.Salary);
    row("JobTitle", c.JobTitle);
    row("Job Started", c.JobStarted);
    row("Job Finished", c.JobFinished);
    if (anyFilled({&c.workStreet, &c.workBuilding, &c.workSuburb, &c.workCity, &c.workState, &c.workCountry,
                   &c.workMobile, &c.workEmail, &c.workWebsite, &c.workFax}))
        AddDetailRow(list, heading, QStringLiteral("---------------- W O R K   A D D R E S S ------------"));
    row("work Building", c.workBuilding);
    row("work Street", c.workStreet);
    row("work Suburb", c.workSuburb);
    row("work City", c.workCity);
    row("work PostCode", c.workPostCode);
    row("work State", c.workState);
    row("work Country", c.workCountry);
    row("work Notes", c.workNotes);
    row("work Phone", c.workPhone);
    row("work Fax", c.workFax);
    row("work Mobile", c.workMobile);
    row("work Email", c.workEmail);
    row("work Website", c.workWebsite);
    if (anyFilled({&c.homeStreet, &c.homeName, &c.homeSuburb, &c.homeCity, &c.homeState, &c.homeCountry,
                   &c.homeMobile, &c.homeEmail, &c.homeWebsite, &c.homeFax}))
        AddDetailRow(list, heading, QStringLiteral("---------------- H O M E   A D D R E S S ------------"));
    row("home Name", c.homeName);
    row("home Street", c.homeStreet);
    row("home Suburb", c.homeSuburb);
    row("home City", c.homeCity);
    row("home PostCode", c.homePostCode);
    row("home State", c.homeState);
    row("home Country", c.homeCountry);
    row("home Notes", c.homeNotes);
    row("home Phone", c.homePhone);
    row("home Fax", c.homeFax);
    row("home Mobile", c.homeMobile);
    row("home Email", c.homeEmail);
    row("home Website", c.homeWebsite);
    if (anyFilled({&c.status, &c.ReferredBy, &c.FirstDate, &c.LastDate, &c.NextDate, &c.Balance, &c.JobToDoID,
                   &c.SpouseName, &c.KidsNames, &c.BirthDate, &c.Interests, &c.Comments}))
        AddDetailRow(list, heading, QStringLiteral("---------------- M I S C   D E T A I L S ------------"));
    row("ReferredBy", c.ReferredBy);
    row("Date First met ", c.FirstDate);
    row("First ProductID", c.FirstProductID);
    row("First Payment", c.FirstPayment);
    row("Last Payment", c.LastPayment);
    row("Last ProductID", c.LastProductID);
    row("Date Last met", c.LastDate);
    row("Next Payment", c.NextPayment);
    row("Next ProductID", c.NextProductID);
    row("Next Meeting Date", c.NextDate);
    row("Balance", c.Balance);
    row("JobToDoID", c.JobToDoID);
    row("Spouse Name", c.SpouseName);
    row("Kids Names", c.KidsNames);
    row("BirthDate", c.BirthDate);
    row("Interests", c.Interests);
    row("Comments", c.Comments);
    // The groups caption is always added, even when the contact belongs to no group.
    AddDetailRow(list, heading, QStringLiteral("------ belongs to Groups -------"));

    QStringList groups;
    SplitContactGroups(c, groups);
    for (int i = 0; i < groups.size() && i < kMaxGroupRows; ++i)
        if (!groups[i].isEmpty()) AddDetailRow(list, QStringLiteral("Group - "), groups[i]);
}

void AppendLabelValueText(QTextEdit* box, const QString& label, const QString& value) {
    // Nothing is appended for a null box or a blank value, so no label stands without a value.
    if (!box || isBlank(value)) return;
    QTextCursor cursor(box->document());
    // A cursor of its own, moved to the end of the document, appends wherever the user's caret is.
    cursor.movePosition(QTextCursor::End);

    QTextCharFormat labelFormat;
    QFont courier(QStringLiteral("Courier"));
    // Courier with the typewriter hint and fixed pitch falls back to some monospaced face, which
    // keeps the padded labels aligned.
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    labelFormat.setFont(courier);
    labelFormat.setFontPointSize(8);
    labelFormat.setForeground(colorFromValue(255));
    // For example, "Email" is written followed by 25 blanks.
    cursor.insertText(label.leftJustified(kLabelWidth, QLatin1Char(' ')), labelFormat);

    // The value keeps the label's size; only its colour and type face change.
    QTextCharFormat valueFormat = labelFormat;
    valueFormat.setFontFamilies({gFontName});
    valueFormat.setFontFixedPitch(false);
    valueFormat.setForeground(colorFromValue(gForeColor));
    cursor.insertText(RecordTextToWidget(value) + QLatin1Char('\n'), valueFormat);
    // Leaves the widget's caret after the new line.
    box->setTextCursor(cursor);
}

void ShowContactAsText(const ContactRecord& c, QTextEdit* box) {
    if (!box) return;
    const bool wasHidden = box->isHidden();
    // The box is hidden while it is rebuilt, and read-only is lifted so the text can be inserted.
    box->setVisible(false);
    box->setReadOnly(false);
    box->clear();

    QTextCursor cursor(box->document());
    QTextCharFormat title;
    title.setFontPointSize(16);
    title.setFontWeight(QFont::Bold);
    title.setForeground(colorFromValue(gForeColor));
    cursor.insertText(RecordTextToWidget(GetContactDisplayName(c)) + QLatin1Char('\n'), title);
    cursor.movePosition(QTextCursor::Start);
    box->setTextCursor(cursor);

    auto line = [box](const char* label, const QString& value) {
        AppendLabelValueText(box, QString::fromLatin1(label), value);
    };
    // Lines come in this fixed order, which differs from the list view's; AppendLabelValueText
    // leaves out each blank field.
    line("Email", GetContactEmail(c));
    line("Website", GetContactWebsite(c));
    line("Salary", c.Salary);
    line("KnownAs", c.KnownAs);
    line("CustomerNo", c.CustomerNo);
    line("ReferenceNo", c.ReferenceNo);
    line("FastestMethod", c.FastestMethod);
    line("IQC", c.IQC);
    line("Pager", c.Pager);
    line("Network", c.Network);
    line("logonID", c.logonID);
    line("cyberNick", c.cyberNick);
    line("Salutation", c.Salutation);
    line("FirstName", c.FirstName);
    line("LastName", c.LastName);
    line("MiddleName", c.MiddleName);
    line("homeName", c.homeName);
    line("homeStreet", c.homeStreet);
    line("homeSuburb", c.homeSuburb);
    line("homeCity", c.homeCity);
    line("homePostCode", c.homePostCode);
    line("homeState", c.homeState);
    line("homeCountry", c.homeCountry);
    line("homeNotes", c.homeNotes);
    line("homePhone", c.homePhone);
    line("homeFax", c.homeFax);
    line("homeMobile", c.homeMobile);
    line("homeEmail", c.homeEmail);
    line("homeWebsite", c.homeWebsite);
    line("workBuilding", c.workBuilding);
    line("workStreet", c.workStreet);
    line("workSuburb", c.workSuburb);
    line("workCity", c.workCity);
    line("workPostCode", c.workPostCode);
    line("workState", c.workState);
    line("workCountry", c.workCountry);
    line("workNotes", c.workNotes);
    line("workPhone", c.workPhone);
    line("workFax", c.workFax);
    line("workMobile", c.workMobile);
    line("workEmail", c.workEmail);
    line("workWebsite", c.workWebsite);
    line("ReferredBy", c.ReferredBy);
    line("status", c.status);
    line("type", c.type);
    line("JobTitle", c.JobTitle);
    line("CompanyName", c.CompanyName);
    line("CompanyDept", c.CompanyDept);
    line("CompanySect", c.CompanySect);
    line("CompanyNotes", c.CompanyNotes);
    line("JobStarted", c.JobStarted);
    line("JobFinished", c.JobFinished);
    line("FirstDate", c.FirstDate);
    line("FirstProductID", c.FirstProductID);
    line("FirstPayment", c.FirstPayment);
    line("LastPayment", c.LastPayment);
    line("LastProductID", c.LastProductID);
    line("LastDate", c.LastDate);
    line("NextPayment", c.NextPayment);
    line("NextProductID", c.NextProductID);
    line("NextDate", c.NextDate);
    line("Balance", c.Balance);
    line("JobToDoID", c.JobToDoID);
    line("SpouseName", c.SpouseName);
    line("KidsNames", c.KidsNames);
    line("BirthDate", c.BirthDate);
    line("Interests", c.Interests);
    line("comments", c.Comments);

    // The closing line takes the format of the text before it.
    cursor.movePosition(QTextCursor::End);
    // The text after the caption is the record's IsCustomer field, passed through
    // RecordTextToWidget.
    cursor.insertText(QStringLiteral("\n\nBelongs to the groups :- ") + RecordTextToWidget(c.IsCustomer) +
                      QLatin1Char('\n'));
    box->setTextCursor(cursor);

    box->setReadOnly(true);
    // The box stays read-only and is shown again only if it was visible on entry.
    box->setVisible(!wasHidden);
}

} // namespace tovik
