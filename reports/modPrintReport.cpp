#include "modPrintReport.h"

#include "Platform.h"
#include "PrintTarget.h"
#include "TextCodec.h"
#include "modContactGroups.h"
#include "modDates.h"
#include "modDiaryFiles.h"
#include "modDiarySearch.h"
#include "modFirstRun.h"
#include "modLog.h"
#include "modPrintList.h"
#include "modString.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

namespace tovik {

namespace {

// Blanks only, as stored texts are compared.
QString trimBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

const QString kSixBlanks = QStringLiteral("      ");

// Prints text from x on, staying on the line; its later lines, after a line break or where it would
// pass the right edge, which would cut it, go on at margin.
void printInsidePage(PrintTarget& target, const QString& text, double x, double margin) {
    PrintInside(target, text, x, target.ScaleWidth(), margin);
}

// The same, and ends the line.
void printLineInsidePage(PrintTarget& target, const QString& text, double x, double margin) {
    printInsidePage(target, text, x, margin);
    target.PrintLine();
}

struct LabelledField {
    const char* label;
    QString ContactRecord::*field;
};

void printFields(PrintTarget& target, const ContactRecord& contact,
                 std::initializer_list<LabelledField> fields, double size, bool printIfBlank) {
    for (const LabelledField& f : fields)
        PrintLabelValue(target, QString::fromLatin1(f.label), contact.*(f.field), size, printIfBlank);
}

void printHeading(PrintTarget& target, const QString& heading) {
    PrintLabelValue(target, heading, QString(), 13, true);
}

void logHistoryFailure(int number, const QString& description) {
    LogMessage(QStringLiteral(" PrintContact (user probably clicked cancel during a history extraction)") +
               QStringLiteral("\r\n") + QStringLiteral("Err#") + QString::number(number) +
               QStringLiteral(" = ") + description);
}

// Copies the extract onto the page, each line trimmed and wrapped at 100 characters; stops at a
// Cancel and at a read error, which it logs.
void copyHistory(PrintTarget& target, const QString& extractFile) {
    QFile file(extractFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (QFileInfo::exists(extractFile))
            logHistoryFailure(75, QStringLiteral("Path/File access error"));
        else
            logHistoryFailure(53, QStringLiteral("File not found"));
        return;
    }
    // A diary note keeps its LFs in the extract's lines, behind a CR LF ended heading.
    LineReader reader(&file, LineReader::LineEnds::AsTheFirst);
    QString line;
    while (reader.readLine(line)) {
        if (gCancelFlag) return;
        // A line break the diary stores as character 30 is one too, as the history list shows it.
        line.replace(kLineBreakMark, QLatin1Char('\n'));
        if (!line.isEmpty()) PrintWrapped(target, trimBlanks(line), 100);
    }
    if (reader.error()) logHistoryFailure(62, QStringLiteral("Input past end of file"));
}

} // namespace

void PrintLabelValue(PrintTarget& target, const QString& label, const QString& value, double size,
                     bool printIfBlank) {
    if (!printIfBlank && trimBlanks(value).isEmpty()) return;
    target.setFontSize(size);
    printInsidePage(target, kSixBlanks + label, target.CurrentX(), target.TextWidth(kSixBlanks));
    const double valueX = target.ScaleWidth() / 5;
    printLineInsidePage(target, value, valueX, valueX);
}

void PrintWrapped(PrintTarget& target, const QString& text, int width) {
    const QString tab = QStringLiteral("\t");
    // Each piece is measured where it is drawn, after the tab.
    const double start = target.TextEnd(tab, 0);
    const double right = target.ScaleWidth();
    // Each line of the text, after a line break as after a cut, starts after its own tab: a note's
    // later lines stand under the start of its entry, not at the left edge under the labels.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\r\n]"));
    for (const QString& line : text.split(lineBreak)) {
        qsizetype pos = 0;
        do {
            QStringView piece = QStringView(line).mid(pos, width < 1 ? -1 : width);
            if (!piece.isEmpty()) piece.truncate(FittingLength(target, piece, start, right));
            target.PrintLine(tab + piece.toString());
            pos += piece.size();
        } while (pos < line.size());
    }
}

void PrintContactDetails(ContactRecord contact, PrintTarget& target) {
    PrintTarget::Use use(target);
    std::optional<BusyCursor> busy(std::in_place);
    gCancelFlag = false;

    target.setForeColor(0);
    target.setFontName(QStringLiteral("Arial"));
    target.setFontBold(false);
    target.setFontItalic(false);
    target.setFontUnderline(true);
    target.setFontSize(15);

    const double titleX = target.TextWidth(QStringLiteral("     "));
    printInsidePage(target, QStringLiteral("Contact Details for ") + contact.KnownAs, titleX, titleX);
    target.setFontBold(false);
    target.setFontUnderline(false);

    // A title that reaches the stamp's place has the stamp under it rather than over it.
    const double stampX = target.ScaleWidth() - target.ScaleWidth() / 3;
    if (target.CurrentX() > stampX) target.PrintLine();
    target.setFontSize(7);
    printLineInsidePage(target, QStringLiteral("Printed from Zelmo Softwares Contacts Manager"), stampX,
                        stampX);
    printLineInsidePage(
        target,
        QStringLiteral("on ") +
            FormatDateCodes(platform::clock().now(), QStringLiteral("DDDD, dd-MMMM-yyyy  hh:mm:ss")),
        stampX, stampX);
    target.PrintLine();

    using C = ContactRecord;
    printFields(target, contact,
                {{"Name", &C::KnownAs},
                 {"Company", &C::CompanyName},
                 {"Phone", &C::workPhone},
                 {"Email", &C::workEmail}},
                11, true);
    target.PrintLine();
    printFields(target, contact,
                {{"Salutation", &C::Salutation},
                 {"FirstName", &C::FirstName},
                 {"MiddleName", &C::MiddleName},
                 {"LastName", &C::LastName}},
                10, false);
    printFields(target, contact,
                {{"IQC", &C::IQC},
                 {"Pager", &C::Pager},
                 {"Network", &C::Network},
                 {"logonID", &C::logonID},
                 {"cyberNick", &C::cyberNick},
                 {"JobTitle", &C::JobTitle},
                 {"CompanyName", &C::CompanyName},
                 {"CompanyDept", &C::CompanyDept},
                 {"CompanySect", &C::CompanySect},
                 {"Salary", &C::Salary},
                 {"JobStarted", &C::JobStarted},
                 {"JobFinished", &C::JobFinished}},
                9, false);
    target.PrintLine();

    printHeading(target, QStringLiteral("Work Address"));
    printFields(target, contact,
                {{"Building", &C::workBuilding},
                 {"Street", &C::workStreet},
                 {"Suburb", &C::workSuburb},
                 {"City", &C::workCity},
                 {"PostCode", &C::workPostCode},
                 {"State", &C::workState},
                 {"Country", &C::workCountry},
                 {"Notes", &C::workNotes},
                 {"Phone", &C::workPhone},
                 {"Fax", &C::workFax},
                 {"Mobile", &C::workMobile},
                 {"Email", &C::workEmail},
                 {"Website", &C::workWebsite}},
                9, false);
    target.PrintLine();

    printHeading(target, QStringLiteral("Customer / Money Details"));
    printFields(target, contact,
                {{"CustomerNo", &C::CustomerNo},
                 {"ReferenceNo", &C::ReferenceNo},
                 {"FastestMethod", &C::FastestMethod},
                 {"ReferredBy", &C::ReferredBy},
                 {"status", &C::status},
                 {"type", &C::type}},
                9, false);
    target.PrintLine();

    // Sales progress: every flag that is not "0", its stored text right after the label.
    target.setFontSize(9);
    const LabelledField flags[] = {{"      Has Been Contacted ", &C::Has1BeenContacted},
                                   {"      Has Asked For Quote ", &C::Has2AskedForQuote},
                                   {"      Has Been Sent Quote ", &C::Has3BeenSentAQuote},
                                   {"      Has Ordered ", &C::Has4Ordered},
                                   {"      Has Been Sent Product ", &C::Has5BeenSentProduct},
                                   {"      Has Paid For Product ", &C::Has6PaidForProduct},
                                   {"      Has Found Bug In Product ", &C::Has7FoundBugInProduct},
                                   {"      Is Happy With Product ", &C::Has8IsHappyWithProduct},
                                   {"      Has Been Asked For Referrals ", &C::Has9BeenAskedForReferrals}};
    for (const LabelledField& f : flags) {
        const QString label = QString::fromLatin1(f.label);
        const QString& stored = contact.*(f.field);
        if (trimBlanks(stored) == QLatin1String("0")) continue;
        // A long text goes on under its own start.
        printLineInsidePage(target, label + stored, 0, target.TextWidth(label));
    }
    target.PrintLine();

    // Groups side by side, a new line once the position has passed four fifths of the width or the
    // next group would pass the edge; a group wider than the page goes on under its name.
    printHeading(target, contact.KnownAs + QStringLiteral(" is a member of the following Groups"));
    target.setFontSize(9);
    if (trimBlanks(contact.IsCustomer).isEmpty())
        printLineInsidePage(target, kSixBlanks + QStringLiteral("<none>"), 0, 0);
    QStringList groups;
    SplitContactGroups(contact, groups);
    const double right = target.ScaleWidth();
    for (const QString& group : groups) {
        if (trimBlanks(group).isEmpty()) continue;
        const QString text = kSixBlanks + group + QStringLiteral(",");
        if (target.CurrentX() > right - right / 5 ||
            (target.CurrentX() > 0 && !FitsBetween(target.TextWidth(text), target.CurrentX(), right)))
            target.PrintLine();
        printInsidePage(target, text, target.CurrentX(), target.TextWidth(kSixBlanks));
    }
    target.PrintLine();
    target.PrintLine();

    printHeading(target, QStringLiteral("Home Address and Personal Details"));
    printFields(target, contact,
                {{"Name", &C::homeName},
                 {"Street", &C::homeStreet},
                 {"Suburb", &C::homeSuburb},
                 {"City", &C::homeCity},
                 {"PostCode", &C::homePostCode},
                 {"State", &C::homeState},
                 {"Country", &C::homeCountry},
                 {"Notes", &C::homeNotes},
                 {"Phone", &C::homePhone},
                 {"Fax", &C::homeFax},
                 {"Mobile", &C::homeMobile},
                 {"Email", &C::homeEmail},
                 {"Website", &C::homeWebsite}},
                9, false);
    target.PrintLine();
    printFields(target, contact,
                {{"SpouseName", &C::SpouseName},
                 {"KidsNames", &C::KidsNames},
                 {"BirthDate", &C::BirthDate},
                 {"Interests", &C::Interests},
                 {"Comments", &C::Comments}},
                9, false);
    target.PrintLine();

    printHeading(target, QStringLiteral("History Details"));
    printFields(target, contact,
                {{"Date First met", &C::FirstDate},
                 {"Notes on First Meeting", &C::FirstProductID},
                 {"Date Last met", &C::LastDate},
                 {"Notes on Last Meeting", &C::LastProductID},
                 {"Date of Next Meeting", &C::NextDate},
                 {"Notes for Next Meeting", &C::NextProductID}},
                8, false);
    printFields(target, contact, {{"Balance", &C::Balance}, {"JobToDoID", &C::JobToDoID}}, 9, false);
    target.PrintLine();

    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    if (!gDiaryDataPath.isEmpty()) {
        InitDiaryPaths(QString());
        const QDate today = platform::clock().now().date();
        QStringList files;
        const int count = CreateDiaryDataFileList(today.addDays(-365), today.addDays(31), files, true);
        const QString extractFile = platform::programFile(kPrintExtractFile);
        QString extractError;
        // A failed extraction leaves an older extract behind, possibly of another contact: print none.
        if (ExtractDiaryEventsToFile(count, files, contact.KnownAs, extractFile, &extractError) < 0) {
            logHistoryFailure(75, extractError);
        } else {
            // A history cut short by Cancel or a read error still ends the document: left open, it
            // would be printed later together with the next print, under that print's name.
            copyHistory(target, extractFile);
        }
    }

    busy.reset();
    Printer().EndDoc();
    if (target.failed()) ShowPrintError({kPrinterErrorNumber, target.errorText()});
}

} // namespace tovik
