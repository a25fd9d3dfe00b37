/*
 * Prepares a first start and reads the contact settings on every start. CreateDefaultSettings
 * merges the default rows into the settings file's lines and opens its rewrite. It then creates
 * the sample contacts file and the group and note-type files in the program folder where they are
 * missing, and only after that commits the settings. A failure records the settings file, so that
 * LoadContactSettings does not report it a second time. LoadContactSettings reads the file paths,
 * falling back to program-folder defaults, warns about unreadable settings or a missing contacts
 * file, loads the table and makes its last contact current.
 */
#include "modFirstRun.h"

#include "ContactRecord.h"
#include "IniFile.h"
#include "Platform.h"
#include "TextCodec.h"
#include "modConfig.h"
#include "modContacts.h"
#include "modDates.h"
#include "modLog.h"
#include "modSysInfo.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <vector>

namespace tovik {

QString gGroupsFile;
QString gHistoryTypeFile;
QString gDiaryDataPath;

namespace {

const QString kSampleFileName = QStringLiteral("Example.lis");
const QString kGroupsFileName = QStringLiteral("Groups.txt");
const QString kNamesFileName = QStringLiteral("names.txt");
const QString kHistoryFileName = QStringLiteral("history.txt");

// The group names written one per line into the groups file when nothing yet exists at its path.
const QStringList kDefaultGroups{QStringLiteral("All Email Addresses"),
                                 QStringLiteral("All Phone Numbers"),
                                 QStringLiteral("All Websites"),
                                 QStringLiteral("Friends"),
                                 QStringLiteral("Government"),
                                 QStringLiteral("Suppliers"),
                                 QStringLiteral("Resources"),
                                 QStringLiteral("Customers"),
                                 QStringLiteral("Leads"),
                                 QStringLiteral("Bills to Pay"),
                                 QStringLiteral("Money Owed to me"),
                                 QStringLiteral("Bad Debts"),
                                 QStringLiteral("Resources")};

// The note types, written one per line into the history file in the same way.
const QStringList kNoteTypes{QStringLiteral("Phone"),   QStringLiteral("email"), QStringLiteral("Visit"),
                             QStringLiteral("website"), QStringLiteral("ICQ"),   QStringLiteral("interview"),
                             QStringLiteral("social")};

struct IniRow {
    const char* section;
    const char* key;
    QString value;
};

// The settings of a first start, in the order they are written.
std::vector<IniRow> defaultSettings() {
    // The creation note records the current time from the platform clock, the program's name and
    // its long version.
    const QDateTime now = platform::clock().now();
    const QString created = FormatDateCodes(now, QStringLiteral("dd-MMMM-yyyy hh:mm:ss")) +
                            QStringLiteral("  by ") + platform::context().exeName +
                            QStringLiteral(" version ") + GetAppVersionLong();
    // Each row is written into the settings lines with IniFile::writeTo under its section and key.
    // The contacts file setting points at the sample file in the program folder, and the diary
    // path is written empty, so LoadContactSettings falls back to the program folder for it.
    return {
        {"general", "ThisFileCreated", created},
        {"display", "DateFormat", QStringLiteral("yyyy-mm-dd")},
        {"display", "FieldList", QStringLiteral(",Company,Phone,")},
        {"Screen", "HorzSplit", QStringLiteral("5900")},
        {"Screen", "VertSplit", QStringLiteral("3000")},
        {"diary", "dataPath", QString()},
        {"Contacts", "dataFile", platform::programFile(kSampleFileName)},
        {"Contacts", "groupsFile", platform::programFile(kGroupsFileName)},
        {"Contacts", "namesFile", platform::programFile(kNamesFileName)},
        {"Contacts", "HistoryTypeFile", platform::programFile(kHistoryFileName)},
        {"frmContactStartup", "Height", QStringLiteral("5745")},
        {"frmContactStartup", "Width", QStringLiteral("3480")},
        {"frmContactStartup", "Left", QStringLiteral("100")},
        {"frmContactStartup", "Top", QStringLiteral("500")},
        {"frmContactCard", "Height", QStringLiteral("6375")},
        {"frmContactCard", "Width", QStringLiteral("8385")},
        {"frmContactCard", "Left", QStringLiteral("3900")},
        {"frmContactCard", "Top", QStringLiteral("500")},
    };
}

// One sample contact: the sequence number of its ID, its first and last contact dates as days from
// today (none when hasDates is false), and a routine that fills its other fields.
struct Sample {
    int number;
    bool hasDates;
    int firstDays;
    int lastDays;
    std::function<void(ContactRecord&)> fill;
};

// The text must hold at least six characters, each becoming the whole value of one flag in the
// order contacted, asked for a quote, sent a quote, ordered, sent product and paid. For example,
// "YYYNNN" sets the first three flags to "Y" and the last three to "N".
void setFlags(ContactRecord& r, const char* six) {
    QString* flags[6] = {&r.Has1BeenContacted, &r.Has2AskedForQuote,   &r.Has3BeenSentAQuote,
                         &r.Has4Ordered,       &r.Has5BeenSentProduct, &r.Has6PaidForProduct};
    for (int i = 0; i < 6; ++i)
        *flags[i] = QString(QLatin1Char(six[i]));
}

// Each sample's number becomes the last four digits of its ID; the numbers are not consecutive.
// The year is used only by the first sample, for its next date of 31 October.
std::vector<Sample> samples(int year) {
    using R = ContactRecord;
    return {
        {1, true, -3000, -100,
         [year](R& r) {
             r.type = "Company";
             r.FastestMethod = "Work Phone";
             r.KnownAs = "Regional Tax Office";
             r.FirstName = "Enquiries";
             // The copy takes KnownAs as set just above, so the order of these assignments
             // matters; the same holds where Comments copies CompanyNotes.
             r.CompanyName = r.KnownAs;
             r.workWebsite = "http://www.tax-office.example";
             r.workPhone = "555 0100";
             r.workCountry = "Australia";
             r.CompanyNotes =
                 "Quarterly statements are due on the 28th day after the end of each quarter.\r\n"
                 "Keep copies of every lodgement.";
             r.Comments = r.CompanyNotes;
             r.Balance = "-$1,250.00";
             r.NextDate = QString::number(year) + "-10-31";
             r.IsCustomer = "Government,All Websites,";
         }},
        {2, true, -1, 0,
         [](R& r) {
             r.type = "Website";
             r.FastestMethod = "Work Website";
             r.KnownAs = "Findwell";
             r.FirstName = r.KnownAs;
             r.CompanyName = r.KnownAs;
             r.workEmail = "info@findwell.example";
             r.workWebsite = "http://www.findwell.example";
             r.workCountry = "USA";
             r.CompanyNotes = "A web search engine.";
             r.Comments = "Good for finding new suppliers.";
             r.IsCustomer = "All Email Addresses,All Websites,Resources";
         }},
        {3, true, -1000, -33,
         [](R& r) {
             r.type = "Company";
             r.FastestMethod = "Website";
             r.KnownAs = "Paperworks";
             r.FirstName = r.KnownAs;
             r.CompanyName = r.KnownAs;
             r.workEmail = "sales@paperworks.example";
             r.workWebsite = "http://www.paperworks.example";
             r.workPhone = "555 0133";
             r.workCountry = "New Zealand";
             r.CompanyNotes = "Paper, envelopes and printer supplies.";
             r.Comments = "Free delivery on orders over $100.";
             r.IsCustomer = "All Email Addresses,All Websites,Suppliers,Resources";
         }},
        {9, true, -1, 0,
         [](R& r) {
             r.type = "Person";
             r.FastestMethod = "Email";
             r.KnownAs = "Jane Citizen";
             r.Salutation = "Ms";
             r.FirstName = "Jane";
             r.LastName = "Citizen";
             r.workEmail = "jane@citizen-consulting.example";
             r.workWebsite = "http://www.citizen-consulting.example";
             r.workStreet = "12 High Street";
             r.workSuburb = "Riverton";
             r.workPostCode = "3000";
             r.workCountry = "Australia";
             r.workPhone = "555 0109";
             r.CompanyName = "Citizen Consulting";
             r.CompanyNotes = "Business adviser.";
             r.Comments = "Prefers e-mail to phone calls.";
             r.FirstProductID = "Met at the small business fair.";
             r.IsCustomer = "All Email Addresses,All Websites,Suppliers,Resources";
         }},
        {10, true, -1000, -1000,
         [](R& r) {
             r.type = "Company";
             r.FastestMethod = "Website";
             r.KnownAs = "Acorn Stationery";
             r.CompanyName = r.KnownAs;
             r.FirstName = "Bob";
             r.LastName = "Smith";
             r.workEmail = "orders@acorn-stationery.example";
             r.workWebsite = "http://www.acorn-stationery.example";
             r.workPhone = "555 0110";
             r.workCountry = "Australia";
             r.CompanyNotes = "EXAMPLE - a supplier that has sent a quote.";
             r.Comments = "Waiting for our order.";
             setFlags(r, "YYYNNN");
             r.IsCustomer = "All Websites,Suppliers";
         }},
        {11, true, -40, -4,
         [](R& r) {
             r.type = "Friend";
             r.FastestMethod = "Phone";
             r.KnownAs = "Sam";
             r.FirstName = "Samuel";
             r.LastName = "Jones";
             r.workEmail = "sam@jones-family.example";
             r.workWebsite = "http://www.jones-family.example";
             r.workPhone = "555 0111";
             r.workCountry = "Canada";
             r.CompanyNotes = "EXAMPLE - a friend.";
             r.Comments = "Plays tennis on Saturdays.";
             r.IsCustomer = "All Phone Numbers,Friends";
         }},
        {12, true, -30, -3,
         [](R& r) {
             r.type = "Person";
             r.FastestMethod = "Phone";
             r.KnownAs = "Pete the Plumber";
             r.FirstName = "Peter";
             r.LastName = "Brown";
             r.workPhone = "555 0112";
             r.workCountry = "Australia";
             r.CompanyNotes = "EXAMPLE - a tradesman.";
             r.Comments = "Call before 8 in the morning.";
             r.IsCustomer = "Suppliers";
         }},
        {13, true, -1200, -1200,
         [](R& r) {
             r.type = "Friend";
             r.FastestMethod = "Phone";
             r.KnownAs = "Alice";
             r.FirstName = "Alice";
             r.LastName = "Green";
             r.workPhone = "555 0113";
             r.CompanyNotes = "EXAMPLE - an old friend.";
             r.Comments = "Birthday in June.";
             r.IsCustomer = "Friends";
         }},
        {14, false, 0, 0,
         [](R& r) {
             r.type = "Company";
             r.FastestMethod = "Phone";
             r.KnownAs = "Hilltop Printing";
             r.CompanyName = r.KnownAs;
             r.FirstName = "Mary";
             r.LastName = "Hill";
             r.workEmail = "print@hilltop.example";
             r.workWebsite = "http://www.hilltop.example";
             r.workPhone = "555 0114";
             r.workCountry = "Australia";
             r.CompanyNotes = "EXAMPLE - an order not yet delivered.";
             r.Comments = "Business cards on order.";
             setFlags(r, "YYYYNN");
             r.IsCustomer = "All Websites,Suppliers";
         }},
        {15, true, -200, -2,
         [](R& r) {
             r.type = "Company";
             r.FastestMethod = "Phone";
             r.KnownAs = "Corner Garage";
             r.CompanyName = "Westside Motors";
             r.FirstName = "Ken";
             r.workWebsite = "http://www.westside-motors.example";
             r.workPhone = "555 0115";
             r.workCountry = "Australia";
             r.CompanyNotes = "EXAMPLE - a delivered order not yet paid for.";
             r.Comments = "Car service every six months.";
             r.Balance = "450";
             setFlags(r, "YYYYYN");
             r.IsCustomer = "Suppliers";
         }},
        {16, true, -500, -50,
         [](R& r) {
             r.type = "Company";
             r.FastestMethod = "Work Address";
             r.KnownAs = "City Council";
             r.CompanyName = r.KnownAs;
             r.workPhone = "555 0116";
             r.workCountry = "Australia";
             r.CompanyNotes = "EXAMPLE - rates and rubbish collection.";
             r.Comments = "Rates notices come in August.";
             r.IsCustomer = "Suppliers";
         }},
        {17, false, 0, 0,
         [](R& r) {
             r.type = "Company";
             r.FastestMethod = "Website";
             r.KnownAs = "Office Supplies Online";
             r.CompanyName = "Office Supplies Online Pty Ltd";
             r.FirstName = "Tom";
             r.LastName = "Baker";
             r.workEmail = "help@office-supplies.example";
             r.workWebsite = "http://www.office-supplies.example";
             r.workCountry = "United Kingdom";
             r.CompanyNotes = "EXAMPLE - an online shop.";
             r.Comments = "Orders before noon ship the same day.";
             r.IsCustomer = "All Websites,Suppliers";
         }},
        {18, true, -10, -10,
         [](R& r) {
             r.type = "Person";
             r.FastestMethod = "Phone";
             r.KnownAs = "Bob at Acorn";
             r.CompanyName = "Acorn Stationery";
             r.FirstName = "Robert";
             r.LastName = "Smith";
             r.workEmail = "bob@acorn-stationery.example";
             r.workWebsite = "http://www.acorn-stationery.example";
             r.workPhone = "555 0118";
             setFlags(r, "YYYYYY");
             r.IsCustomer = "Friend";
         }},
        {19, true, -600, -500,
         [](R& r) {
             r.type = "Company";
             r.FastestMethod = "Email";
             r.KnownAs = "Greenleaf Nursery";
             r.CompanyName = r.KnownAs;
             r.FirstName = "Rose";
             r.workEmail = "plants@greenleaf.example";
             r.workWebsite = "http://www.greenleaf.example";
             r.workPhone = "555 0119";
             r.workCountry = "Australia";
             r.CompanyNotes = "EXAMPLE - plants ordered, not yet delivered.";
             r.Comments = "Hedge plants for the front yard.";
             setFlags(r, "YYYYNN");
             r.IsCustomer = "All Websites,Suppliers, All Email Addresses";
         }},
        {20, false, 0, 0,
         [](R& r) {
             r.type = "Website";
             r.FastestMethod = "Work Website";
             r.KnownAs = "Mapfinder";
             r.FirstName = r.KnownAs;
             r.CompanyName = r.KnownAs;
             r.workEmail = "maps@mapfinder.example";
             r.workWebsite = "http://www.mapfinder.example";
             r.workCountry = "USA";
             r.CompanyNotes = "Street maps and directions.";
             r.Comments = "Asked for a quote for the business listing.";
             r.Has2AskedForQuote = "1";
             r.IsCustomer = "All Email Addresses,All Websites,Resources";
         }},
    };
}

// The settings file that the last CreateDefaultSettings of this run could not write.
QString s_unwrittenSettingsFile;

// Writes a file of lines unless something already exists at that path.
bool createIfMissing(const QString& path, const QStringList& lines, QString* errorText) {
    // Anything already at the path, even a folder or an unreadable file, counts as present and is
    // left alone. errorText must not be null, because it is written on failure without a check.
    if (QFileInfo::exists(path)) return true;
    QString error;
    if (writeTextFile(path, lines, &error)) return true;
    *errorText = QStringLiteral("Cant create the file '") + path + QStringLiteral("' : ") + error;
    LogMessage(*errorText, 0);
    return false;
}

} // namespace

bool CreateDefaultSettings(const QString& iniFile) {
    // The settings are written whole and last: while the file is missing the next start is a first
    // start again, which makes whatever this one, ended by a kill or a full disk, did not. Its rewrite
    // opens first, so a program folder that cannot be written is found before anything is made in it.
    const auto fail = [&iniFile](const QString& error) {
        // Recording the file lets DefaultSettingsFailed tell LoadContactSettings that this failure
        // has already been reported.
        s_unwrittenSettingsFile = iniFile;
        ReportINIWriteFailure(iniFile, error);
        return false;
    };
    QStringList lines;
    QString error;
    // Existing settings are read first so that their other sections and keys survive. A file that
    // exists but cannot be read stops everything here, before anything is opened or created.
    if (QFileInfo::exists(iniFile) && !readTextFile(iniFile, lines, &error)) return fail(error);
    // Each default row is set in the line list in order; nothing reaches the disk until the commit
    // below.
    for (const IniRow& row : defaultSettings())
        IniFile::writeTo(lines, QString::fromLatin1(row.section), QString::fromLatin1(row.key), row.value);
    FileRewriter settings(iniFile);
    if (!settings.open()) return fail(settings.errorString());

    // The sample files always go into the program folder, whatever the settings name.
    const QString sampleFile = platform::programFile(kSampleFileName);
    // An existing sample file is kept as it is; a new one is written only when no file is at that
    // path.
    if (!QFileInfo(sampleFile).isFile() && !CreateSampleDatabase(sampleFile, &error))
        return fail(QStringLiteral("Cant create the sample contacts file '") + sampleFile +
                    QStringLiteral("' : ") + error);
    // The groups file and the history file are each created only when nothing is at their paths.
    // If the groups file fails, the history file is not tried and that error is reported.
    if (!createIfMissing(platform::programFile(kGroupsFileName), kDefaultGroups, &error) ||
        !createIfMissing(platform::programFile(kHistoryFileName), kNoteTypes, &error))
        return fail(error);

    // The settings lines are written only once every other file exists, and the commit then
    // replaces the settings file in one step.
    for (const QString& line : lines)
        settings.writeLine(line);
    if (!settings.commit()) return fail(settings.errorString());
    // A success clears any failure recorded earlier in this run, so DefaultSettingsFailed then
    // returns false for that file.
    s_unwrittenSettingsFile.clear();
    return true;
}

bool DefaultSettingsFailed(const QString& iniFile) {
    // An empty name never counts as failed, even though the stored name is empty after a success.
    return !iniFile.isEmpty() && iniFile == s_unwrittenSettingsFile;
}

bool CreateSampleDatabase(const QString& path, QString* errorText) {
    const QDate today = platform::clock().now().date();
    const QString separator = contactFileSeparator();
    // The header record is the first line, so that loading the file puts it in element 0 and the
    // samples in elements 1 onward.
    QStringList lines{FormatContactRecordToText(GetContactHeaderRecord(), separator)};
    for (const Sample& sample : samples(today.year())) {
        ContactRecord r = GetEmptyContactRecord();
        // The ID is "C", followed by today as yyyyMMdd and then the sample number padded with
        // zeros to four digits: number 9 ends the ID in 0009.
        r.ID = QLatin1Char('C') + today.toString(QStringLiteral("yyyyMMdd")) +
               QStringLiteral("%1").arg(sample.number, 4, 10, QLatin1Char('0'));
        // The dates count from today: first -40 and last -4 give dates forty and four days back.
        // Samples without dates keep the empty record's date fields.
        if (sample.hasDates) {
            r.FirstDate = FormatDate(today.addDays(sample.firstDays));
            r.LastDate = FormatDate(today.addDays(sample.lastDays));
        }
        // The fill routine runs after the ID and dates are set, so it could override them, though
        // the samples here set neither.
        sample.fill(r);
        lines.append(FormatContactRecordToText(r, separator));
    }
    QString error;
    if (writeTextFile(path, lines, &error)) return true;
    LogMessage(
        QStringLiteral("Cant create the sample contacts file '") + path + QStringLiteral("' : ") + error, 0);
    // Here errorText may be null, unlike in createIfMissing.
    if (errorText) *errorText = error;
    return false;
}

void LoadContactSettings() {
    // Without a settings path, the settings file is the program's name plus ".ini", in the program
    // folder.
    if (gIniFile.isEmpty())
        gIniFile = platform::programFile(platform::context().exeName + QStringLiteral(".ini"));
    const QString contacts = QStringLiteral("Contacts");
    gDataFile = ReadINI(gIniFile, contacts, QStringLiteral("dataFile"));
    gNamesFile = ReadINI(gIniFile, contacts, QStringLiteral("namesFile"));
    // Each path missing from the settings falls back to a default name in the program folder. For
    // the contacts file that default is Contacts.lis, not the sample file that the first-start
    // settings name.
    if (gNamesFile.isEmpty()) gNamesFile = platform::programFile(kNamesFileName);
    gGroupsFile = ReadINI(gIniFile, contacts, QStringLiteral("groupsFile"));
    if (gGroupsFile.isEmpty()) gGroupsFile = platform::programFile(kGroupsFileName);
    gHistoryTypeFile = ReadINI(gIniFile, contacts, QStringLiteral("HistoryTypeFile"));
    if (gHistoryTypeFile.isEmpty()) gHistoryTypeFile = platform::programFile(kHistoryFileName);
    if (gDataFile.isEmpty()) gDataFile = platform::programFile(QStringLiteral("Contacts.lis"));

    // Settings that cannot be read are said to be so, not taken for a missing contacts file; a settings
    // file this run could not write was told of already.
    QFile settings(gIniFile);
    // Settings that exist but cannot be opened are reported, unless this run already failed to
    // write them. A missing contacts file is reported only when the settings are readable or
    // absent, and the load below is still attempted after the message.
    if (settings.exists() && !settings.open(QIODevice::ReadOnly)) {
        if (!DefaultSettingsFailed(gIniFile)) ReportINIReadFailure(gIniFile, settings.errorString());
    } else if (!QFileInfo(gDataFile).isFile())
        platform::prompts().message(QStringLiteral("Cant find the Contacts Database file '") + gDataFile +
                                        QStringLiteral("'"),
                                    MsgButtons::OK);

    gDiaryDataPath = ReadINI(gIniFile, QStringLiteral("diary"), QStringLiteral("dataPath"));
    if (gDiaryDataPath.isEmpty()) gDiaryDataPath = platform::context().folder;

    // On failure LoadContactsData tells the user itself and leaves the previous table, count and
    // data file in place.
    LoadContactsData();
    // The last contact becomes current: with five contacts that is index 5, and with none it is 0,
    // which selects an empty record below.
    gCurrentIndex = gNumContacts;
    // Without contacts, element 0 holds the file's heading line: an empty record is current instead.
    if (gCurrentIndex >= 1 && gCurrentIndex < gContacts.size())
        gCurrentContact = gContacts[gCurrentIndex];
    else
        gCurrentContact = GetEmptyContactRecord();
}

void ResetContactSettings() {
    // Only this file's globals and the failure record are cleared; gIniFile, gDataFile and
    // gNamesFile keep their values.
    gGroupsFile.clear();
    gHistoryTypeFile.clear();
    gDiaryDataPath.clear();
    s_unwrittenSettingsFile.clear();
}

} // namespace tovik
