/*
 * Builds benchmark data from a contact's number alone. makeContact seeds a private generator from
 * that number and fills a ContactRecord from fixed word tables, while personName maps a name
 * number to a first and last name through a stride over every pair. The three writers loop over
 * contact numbers and turn each record into a contacts-file line, an abook section or a CSV row.
 * Each writes through a QSaveFile in chunks of about a megabyte and commits at the end. The CSV
 * writer also keeps its own generator, seeded from its arguments, to pick which rows reuse an
 * existing contact's name.
 */
#include "BenchData.h"

#include <QDate>
#include <QDateTime>
#include <QSaveFile>
#include <QStringList>
#include <QTime>
#include <array>
#include <cstdint>
#include <vector>

namespace tovik::bench {

namespace {

// A small generator of our own, so that the data do not depend on the standard library's
// distributions.
class Rng {
public:
    // The whole state is the seed, so two generators given the same seed return the same sequence
    // on every platform.
    explicit Rng(std::uint64_t seed) : m_state(seed) {}
    // Each call adds a fixed constant to the state and scrambles the sum with three xor-shift
    // steps and two multiplies; unsigned arithmetic wraps modulo 2^64, which is defined behaviour.
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Maps a draw to 0..n-1 by remainder; n must be positive, as n = 0 would divide by zero.
    // below(10) yields a digit, below(1000) a per-mille draw.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // chance(30) holds when the draw from 0..99 is below 30, so chance(0) is never true and
    // chance(100) always.
    bool chance(int percent) { return below(100) < percent; }
    // Returns a reference into the table, which for the constexpr tables here lives for the whole
    // program; the table must not be empty, since below(0) is invalid.
    template <typename T, std::size_t N> const T& pick(const std::array<T, N>& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }

private:
    std::uint64_t m_state;
};

// 168 first names in rows of eight; the accented ones near the end give non-ASCII names, which
// asciiSlug strips for mail addresses.
constexpr auto kFirstNames = std::to_array<const char*>(
    {"James",     "Mary",       "John",      "Patricia",  "Robert",      "Jennifer",  "Michael", "Linda",
     "William",   "Elizabeth",  "David",     "Barbara",   "Richard",     "Susan",     "Joseph",  "Jessica",
     "Thomas",    "Sarah",      "Charles",   "Karen",     "Christopher", "Nancy",     "Daniel",  "Lisa",
     "Matthew",   "Betty",      "Anthony",   "Margaret",  "Mark",        "Sandra",    "Donald",  "Ashley",
     "Steven",    "Kimberly",   "Paul",      "Emily",     "Andrew",      "Donna",     "Joshua",  "Michelle",
     "Kenneth",   "Dorothy",    "Kevin",     "Carol",     "Brian",       "Amanda",    "George",  "Melissa",
     "Edward",    "Deborah",    "Ronald",    "Stephanie", "Timothy",     "Rebecca",   "Jason",   "Sharon",
     "Jeffrey",   "Laura",      "Ryan",      "Cynthia",   "Jacob",       "Kathleen",  "Gary",    "Amy",
     "Nicholas",  "Shirley",    "Eric",      "Angela",    "Jonathan",    "Helen",     "Stephen", "Anna",
     "Larry",     "Brenda",     "Justin",    "Pamela",    "Scott",       "Nicole",    "Brandon", "Emma",
     "Benjamin",  "Samantha",   "Samuel",    "Katherine", "Gregory",     "Christine", "Frank",   "Debra",
     "Alexander", "Rachel",     "Raymond",   "Catherine", "Patrick",     "Carolyn",   "Jack",    "Janet",
     "Dennis",    "Ruth",       "Jerry",     "Maria",     "Tyler",       "Heather",   "Aaron",   "Diane",
     "Jose",      "Virginia",   "Adam",      "Julie",     "Henry",       "Joyce",     "Nathan",  "Victoria",
     "Douglas",   "Olivia",     "Zachary",   "Kelly",     "Peter",       "Christina", "Kyle",    "Lauren",
     "Walter",    "Joan",       "Ethan",     "Evelyn",    "Jeremy",      "Judith",    "Harold",  "Megan",
     "Keith",     "Cheryl",     "Christian", "Andrea",    "Roger",       "Hannah",    "Noah",    "Martha",
     "Gerald",    "Jacqueline", "Carl",      "Frances",   "Terry",       "Gloria",    "Sean",    "Ann",
     "Austin",    "Teresa",     "Arthur",    "Kathryn",   "Lawrence",    "Sara",      "Jesse",   "Janice",
     "Dylan",     "Jean",       "Bryan",     "Alice",     "Zoë",         "José",      "Søren",   "Chloé",
     "Björn",     "Renée",      "Łukasz",    "Ana",       "Mateo",       "Ingrid",    "Hiroshi", "Priya"});

// Thirty heads; each is joined to a tail to make a last name, and a head alone starts each extra
// part of a double-barrelled name.
constexpr auto kSurnameHeads = std::to_array<const char*>(
    {"Ash",  "Black", "Bright", "Brook", "Carr", "Dun", "East",  "Fair", "Gold", "Hart",
     "Hay",  "Holl",  "King",   "Lang",  "Mar",  "Mid", "North", "Oak",  "Pem",  "Rad",
     "Rush", "Stan",  "Stock",  "Thorn", "Un",   "Wal", "West",  "Whit", "Wood", "York"});
// Twenty-four tails, so kLastCount is 30 × 24 = 720 last names; the street names in makeContact
// draw with below(30) and below(24), which must follow any change to these sizes.
constexpr auto kSurnameTails = std::to_array<const char*>(
    {"ley",   "ton",  "wood", "field", "ford", "by",    "well", "ham",  "worth", "more", "ridge", "combe",
     "stead", "wick", "land", "brook", "gate", "croft", "hill", "shaw", "bury",  "dale", "mann",  "er"});

constexpr int kFirstCount = static_cast<int>(kFirstNames.size());
constexpr int kLastCount = static_cast<int>(kSurnameHeads.size() * kSurnameTails.size());
// 168 × 720 = 120,960 distinct first-and-last pairs; name numbers from there on get
// double-barrelled surnames.
constexpr int kNameCombos = kFirstCount * kLastCount;
// Coprime with kNameCombos, so that name numbers spread over the first and last names.
constexpr std::int64_t kNameStride = 7919;

// One city with the fields that must agree with it: a state only where one is used, the dialling
// prefix of its phone numbers, and postcodeDigits, where 0 selects the letter-and-digit form in
// postcode().
struct Place {
    const char* city;
    const char* state;
    const char* country;
    const char* phonePrefix;
    int postcodeDigits;
};
// London here and Friends in kGroups give the second and third words of searchThreeWords; the
// umlauts in some city names keep non-ASCII text in the address fields.
constexpr auto kPlaces = std::to_array<Place>({
    {"London", "", "United Kingdom", "+44 20 ", 0},
    {"Leeds", "", "United Kingdom", "+44 113 ", 0},
    {"Bristol", "", "United Kingdom", "+44 117 ", 0},
    {"Manchester", "", "United Kingdom", "+44 161 ", 0},
    {"Edinburgh", "", "United Kingdom", "+44 131 ", 0},
    {"Sydney", "NSW", "Australia", "+61 2 ", 4},
    {"Melbourne", "VIC", "Australia", "+61 3 ", 4},
    {"Brisbane", "QLD", "Australia", "+61 7 ", 4},
    {"Perth", "WA", "Australia", "+61 8 ", 4},
    {"Adelaide", "SA", "Australia", "+61 8 ", 4},
    {"Auckland", "", "New Zealand", "+64 9 ", 4},
    {"Wellington", "", "New Zealand", "+64 4 ", 4},
    {"Boston", "MA", "USA", "+1 617 ", 5},
    {"Chicago", "IL", "USA", "+1 312 ", 5},
    {"Seattle", "WA", "USA", "+1 206 ", 5},
    {"Austin", "TX", "USA", "+1 512 ", 5},
    {"Denver", "CO", "USA", "+1 303 ", 5},
    {"Toronto", "ON", "Canada", "+1 416 ", 0},
    {"Vancouver", "BC", "Canada", "+1 604 ", 0},
    {"Dublin", "", "Ireland", "+353 1 ", 0},
    {"München", "Bayern", "Germany", "+49 89 ", 5},
    {"Köln", "NRW", "Germany", "+49 221 ", 5},
    {"Zürich", "ZH", "Switzerland", "+41 44 ", 4},
    {"Malmö", "", "Sweden", "+46 40 ", 5},
});

constexpr auto kStreetKinds =
    std::to_array<const char*>({"Road", "Street", "Lane", "Avenue", "Crescent", "Close", "Way", "Parade"});
constexpr auto kGroups =
    std::to_array<const char*>({"Friends", "Family", "Customers", "Suppliers", "Golf Club", "Newsletter",
                                "Old Friends", "Prospects", "Christmas Cards", "Trade Show 2024"});
constexpr auto kCompanyTails =
    std::to_array<const char*>({" & Sons", " Ltd", " Consulting", " Pty Ltd", " Logistics", " Bakery",
                                " Motors", " Design", " Plumbing", " Partners"});
constexpr auto kJobs = std::to_array<const char*>({"Director", "Manager", "Accountant", "Engineer",
                                                   "Sales Rep", "Office Manager", "Owner", "Buyer",
                                                   "Consultant", "Receptionist", "IT Support", "Architect"});
constexpr auto kFreeMail = std::to_array<const char*>(
    {"gmail.com", "yahoo.com", "outlook.com", "bigpond.com", "btinternet.com", "web.de"});
constexpr auto kFastest = std::to_array<const char*>(
    {"Work Phone", "Mobile Phone", "Email", "Home Phone", "Home Address", "Work Address", "Pager", "Fax"});
// Some lines hold double quotes, which csvQuote must double; makeContact joins them with CR LF
// into multi-line comments.
constexpr auto kNoteLines = std::to_array<const char*>(
    {"Met at the trade show, very keen.", "Interested in the premium plan; call back after Easter.",
     "Prefers e-mail to phone calls.", "Sent the brochure and price list.",
     "Asked about delivery times to \"remote\" areas.", "Owes us for the last two invoices.",
     "Referred by a neighbour.", "Wants a quote for 25 units, 10% discount discussed.",
     "Do not call before 10am.", "Birthday card sent every year."});

// Form D splits an accented letter into its base letter and a combining mark; the mark is above
// 127 and dropped, so "Zoë" gives "zoe". Spaces and punctuation go too, so "Hartley & Sons" gives
// "hartleysons".
QString asciiSlug(const QString& text) {
    // Mail and web addresses are ASCII: drop accents, keep letters and digits.
    const QString plain = text.normalized(QString::NormalizationForm_D);
    QString out;
    for (QChar c : plain) {
        if (c.unicode() < 128 && c.isLetterOrNumber()) out += c.toLower();
    }
    return out;
}

// Leading zeros are kept, since the result is text of exactly count digits.
QString digits(Rng& rng, int count) {
    QString out;
    for (int i = 0; i < count; ++i)
        out += QChar('0' + rng.below(10));
    return out;
}

// The place's prefix, then two groups of four digits, giving text of the form "+44 20 1234 5678".
QString phone(Rng& rng, const Place& place) {
    return QString::fromUtf8(place.phonePrefix) + digits(rng, 4) + ' ' + digits(rng, 4);
}

// Places with postcodeDigits above 0 get that many digits; the others get two letters, a number 1
// to 20, a space, a digit and two letters, such as "AB12 3CD".
QString postcode(Rng& rng, const Place& place) {
    if (place.postcodeDigits > 0) return digits(rng, place.postcodeDigits);
    // Letter-and-digit post codes of the other countries.
    const QString letters = QStringLiteral("ABCDEFGHJKLMNPRSTUVWXY");
    auto letter = [&] { return letters.at(rng.below(static_cast<int>(letters.size()))); };
    return QString(letter()) + letter() + QString::number(1 + rng.below(20)) + ' ' +
           QString::number(rng.below(10)) + letter() + letter();
}

QString dateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Check-box fields hold a space and a digit: " 1" when set, " 0" when clear.
QString flag(bool set) {
    return set ? QStringLiteral(" 1") : QStringLiteral(" 0");
}

QByteArray encodeField(const QString& text) {
    // As the contacts file stores them: CR becomes character 30, LF is dropped.
    QString out;
    // The output is never longer than the input, so reserving the input size covers every case.
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QChar('\r'))
            out += QChar(30);
        else if (c != QChar('\n'))
            out += c;
    }
    return out.toUtf8();
}

// CR LF pairs are replaced first so that a pair becomes one ", " rather than two spaces; a lone CR
// or LF then becomes a space. "Flat 3\r\n12 Oak Road" gives "Flat 3, 12 Oak Road".
QString oneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
    text.replace(QChar('\r'), QChar(' '));
    text.replace(QChar('\n'), QChar(' '));
    return text;
}

// Every value is quoted, even an empty one, and inner quotes are doubled, so commas and quotes
// inside a value stay inside its field.
QByteArray csvQuote(const QString& value) {
    QString v = value;
    v.replace(QChar('"'), QStringLiteral("\"\""));
    return '"' + v.toUtf8() + '"';
}

// QSaveFile writes to a temporary file and replaces path only on a successful commit, so a failed
// run leaves any earlier file at path as it was. error may be null.
bool commit(QSaveFile& file, const QString& path, QString* error) {
    if (!file.commit()) {
        if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Opening fails before any data are generated; error may be null, in which case only the false
// return reports the failure.
bool open(QSaveFile& file, const QString& path, QString* error) {
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

// The stride is coprime with kNameCombos, so k = 0..120,959 hit every pair once in a scattered
// order. For k = 1, spread is 7,919, f = 7,919 % 168 = 23 ("Lisa") and l = 47, giving head 47 / 24
// = 1 ("Black") and tail 47 % 24 = 23 ("er"): "Lisa Blacker". k = 0 gives "James Ashley".
QString personName(int k, QString* first, QString* last) {
    const std::int64_t spread = (static_cast<std::int64_t>(k % kNameCombos) * kNameStride) % kNameCombos;
    const int f = static_cast<int>(spread % kFirstCount);
    const int l = static_cast<int>(spread / kFirstCount);
    const QString firstName = QString::fromUtf8(kFirstNames[static_cast<std::size_t>(f)]);
    QString lastName = QString::fromUtf8(kSurnameHeads[static_cast<std::size_t>(l / kSurnameTails.size())]) +
                       QString::fromUtf8(kSurnameTails[static_cast<std::size_t>(l % kSurnameTails.size())]);
    // Past the number of distinct pairs a double-barrelled name keeps every name distinct.
    for (int round = k / kNameCombos; round > 0; round /= kLastCount) {
        // k = 120,960 gives round 1 and the pair of k = 0, so "James Black-Ashley"; each pass
        // divides round by 720 and adds one more head while round stays positive.
        lastName = QString::fromUtf8(kSurnameHeads[static_cast<std::size_t>(round % kSurnameHeads.size())]) +
                   QStringLiteral("-") + lastName;
    }
    // Both outputs are optional; either pointer may be null.
    if (first) *first = firstName;
    if (last) *last = lastName;
    return firstName + ' ' + lastName;
}

// The generator is seeded from i alone, so contact i is the same whatever other contacts are made.
// The order of the rng calls below fixes every field: adding or moving a draw changes the later
// fields of every contact, and the benchmark data with them. Name number i - 1 is used, so contact
// 1 gets name 0.
ContactRecord makeContact(int i) {
    Rng rng(static_cast<std::uint64_t>(i) * 0x2545F4914F6CDD1Dull + 17);
    ContactRecord r;
    QString first, last;
    r.KnownAs = personName(i - 1, &first, &last);
    r.FirstName = first;
    r.LastName = last;

    // IDs as the program makes them: prefix, the day the contact was added, running number.
    const QDate added = QDate(2005, 1, 1).addDays((i - 1) / 20);
    // Twenty contacts per day from 1 January 2005, so i = 1..20 share 20050101 and the running
    // number 0001..0020 keeps their IDs distinct; i = 21 gives "C200501020001".
    r.ID = QStringLiteral("C") + added.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral("%1").arg((i - 1) % 20 + 1, 4, 10, QChar('0'));
    r.FirstDate = dateText(added);
    // About 30% of last dates carry a time between 08:00:00 and 17:59:59, the rest a date only, so
    // both formats occur; either lies 0 to 2,999 days after the added date.
    if (rng.chance(30))
        r.LastDate =
            QDateTime(added.addDays(rng.below(3000)), QTime(8 + rng.below(10), rng.below(60), rng.below(60)))
                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    else
        r.LastDate = dateText(added.addDays(rng.below(3000)));
    // Next dates fall in the 365 days from 1 January 2026, birth dates in the 65 × 365 days from 1
    // January 1940.
    if (rng.chance(30)) r.NextDate = dateText(QDate(2026, 1, 1).addDays(rng.below(365)));
    if (rng.chance(30)) r.BirthDate = dateText(QDate(1940, 1, 1).addDays(rng.below(365 * 65)));

    // Half the contacts get a salutation, then Mr or Ms at even odds; the inner chance is drawn
    // only when the outer one holds.
    if (rng.chance(50)) r.Salutation = rng.chance(50) ? QStringLiteral("Mr") : QStringLiteral("Ms");
    const Place& home = rng.pick(kPlaces);
    QString street = QString::number(1 + rng.below(300)) + ' ' +
                     QString::fromUtf8(kSurnameHeads[static_cast<std::size_t>(rng.below(30))]) +
                     QString::fromUtf8(kSurnameTails[static_cast<std::size_t>(rng.below(24))]) + ' ' +
                     QString::fromUtf8(rng.pick(kStreetKinds));
    // About 15% of streets get a first line "Flat n" ending in CR LF, giving the two-line fields
    // that encodeField and oneLine must handle.
    if (rng.chance(15)) street = QStringLiteral("Flat %1\r\n").arg(1 + rng.below(40)) + street;
    r.homeStreet = street;
    r.homeCity = QString::fromUtf8(home.city);
    r.homeState = QString::fromUtf8(home.state);
    r.homePostCode = postcode(rng, home);
    r.homeCountry = QString::fromUtf8(home.country);
    // Home phone and mobile are drawn independently, so a contact may have neither.
    if (rng.chance(70)) r.homePhone = phone(rng, home);
    if (rng.chance(60)) r.homeMobile = phone(rng, home);

    // Built before the company branch so that work and home addresses share it, e.g. "zoe.ashley"
    // for Zoë Ashley.
    const QString user = asciiSlug(first) + '.' + asciiSlug(last);
    if (rng.chance(60)) {
        // The company name starts with the last name, so its domain is the slug of, say, "Hartley
        // Ltd": "hartleyltd.com".
        r.CompanyName = last + QString::fromUtf8(rng.pick(kCompanyTails));
        r.JobTitle = QString::fromUtf8(rng.pick(kJobs));
        r.workPhone = phone(rng, home);
        const QString domain = asciiSlug(r.CompanyName) + QStringLiteral(".com");
        if (rng.chance(75)) r.workEmail = user + '@' + domain;
        if (rng.chance(50)) r.workWebsite = QStringLiteral("http://www.") + domain;
    }
    // A home address is always given when there is no work address, so every contact has at least
    // one e-mail; a number 0 to 99 follows the user part.
    if (r.workEmail.isEmpty() || rng.chance(20))
        r.homeEmail = user + QString::number(rng.below(100)) + '@' + QString::fromUtf8(rng.pick(kFreeMail));

    r.type = QStringLiteral("Person");
    r.FastestMethod = QString::fromUtf8(rng.pick(kFastest));
    QString groups;
    // Zero to three draws, with a repeated group skipped, so a contact is in at most three groups,
    // each followed by ';', e.g. "Friends;Golf Club;".
    for (int g = rng.below(4); g > 0; --g) {
        const QString name = QString::fromUtf8(rng.pick(kGroups));
        if (!groups.contains(name + ';')) groups += name + ';';
    }
    r.IsCustomer = groups;
    r.IsSearchResult = QStringLiteral("N");

    // Contacts saved from the card carry every check box; imported ones only the first.
    const bool fromCard = rng.chance(50);
    // progress 0 to 9 sets the progress flags in order: progress 3 on a card contact gives Has1 to
    // Has3 " 1" and Has4 to Has9 " 0". An imported contact gets Has1 set and the other eight left
    // unset here.
    int progress = rng.below(10);
    r.Has1BeenContacted = flag(progress >= 1 || !fromCard);
    if (fromCard) {
        r.Has2AskedForQuote = flag(progress >= 2);
        r.Has3BeenSentAQuote = flag(progress >= 3);
        r.Has4Ordered = flag(progress >= 4);
        r.Has5BeenSentProduct = flag(progress >= 5);
        r.Has6PaidForProduct = flag(progress >= 6);
        r.Has7FoundBugInProduct = flag(progress >= 7);
        r.Has8IsHappyWithProduct = flag(progress >= 8);
        r.Has9BeenAskedForReferrals = flag(progress >= 9);
    }
    // About 20% carry a balance such as "1234.05", one in five of those negative; the cents are
    // padded to two digits.
    if (rng.chance(20))
        r.Balance = QStringLiteral("%1%2.%3")
                        .arg(rng.chance(20) ? QStringLiteral("-") : QString())
                        .arg(rng.below(5000))
                        .arg(rng.below(100), 2, 10, QChar('0'));
    // One to three note lines, repeats possible, joined with CR LF.
    if (rng.chance(40)) {
        QStringList lines;
        for (int n = 1 + rng.below(3); n > 0; --n)
            lines << QString::fromUtf8(rng.pick(kNoteLines));
        r.Comments = lines.join(QStringLiteral("\r\n"));
    }
    if (rng.chance(15))
        r.LastProductID = QStringLiteral("(Phone call) ") + QString::fromUtf8(rng.pick(kNoteLines));
    return r;
}

// Fields follow contactLineOrder(), each followed by character 31, the last one included; only the
// first field is written as plain UTF-8, without the CR and LF conversion the others get.
QByteArray contactsFileLine(const ContactRecord& record) {
    QByteArray line;
    line.reserve(512);
    bool first = true;
    for (int f : contactLineOrder()) {
        line += first ? record.field(f).toUtf8() : encodeField(record.field(f));
        line += char(31);
        first = false;
    }
    return line;
}

bool writeContactsFile(const QString& path, int n, QString* error) {
    QSaveFile file(path);
    if (!open(file, path, error)) return false;
    ContactRecord header;
    for (int f = 0; f < kContactFieldCount; ++f)
        header.field(f) = f == cfCompanyNotes ? QString() : contactFieldName(f);
    // The header is a record whose fields hold the field names, with cfCompanyNotes left empty,
    // and it goes through the same line builder as the data.
    QByteArray chunk = contactsFileLine(header) + "\r\n";
    for (int i = 1; i <= n; ++i) {
        chunk += contactsFileLine(makeContact(i));
        chunk += "\r\n";
        // The buffer is written whenever it passes 1 << 20 = 1,048,576 bytes, so memory stays
        // bounded for any n; the remainder is written after the loop.
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return commit(file, path, error);
}

bool writeAbookFile(const QString& path, int n, QString* error) {
    QSaveFile file(path);
    if (!open(file, path, error)) return false;
    // Contacts follow this fixed header as sections [0], [1], … numbered from zero, that is i - 1.
    QByteArray chunk = "# abook addressbook file\n\n[format]\nprogram=abook\nversion=0.6.1\n\n";
    // Empty values are left out rather than written as "key="; oneLine flattens multi-line values,
    // since each key takes a single line.
    auto put = [&chunk](const char* key, const QString& value) {
        if (value.isEmpty()) return;
        chunk += key;
        chunk += '=';
        chunk += oneLine(value).toUtf8();
        chunk += '\n';
    };
    for (int i = 1; i <= n; ++i) {
        const ContactRecord r = makeContact(i);
        chunk += "\n[" + QByteArray::number(i - 1) + "]\n";
        put("name", r.KnownAs);
        QStringList mails;
        // Work address first, then home, joined by a comma with no space.
        if (!r.workEmail.isEmpty()) mails << r.workEmail;
        if (!r.homeEmail.isEmpty()) mails << r.homeEmail;
        put("email", mails.join(','));
        put("address", r.homeStreet);
        put("city", r.homeCity);
        put("state", r.homeState);
        put("zip", r.homePostCode);
        put("country", r.homeCountry);
        put("phone", r.homePhone);
        put("workphone", r.workPhone);
        put("mobile", r.homeMobile);
        put("url", r.workWebsite);
        put("notes", r.Comments);
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return commit(file, path, error);
}

bool writeCsvFile(const QString& path, int rows, int existing, double matchShare, QString* error,
                  int* newPeople) {
    QSaveFile file(path);
    if (!open(file, path, error)) return false;
    // The layout of a common desktop mail program's contact export; "Categories" is a column that
    // the import does not know.
    QByteArray chunk =
        "First Name,Middle Name,Last Name,E-mail Address,Home Phone,Business Phone,Mobile Phone,"
        "Company,Department,Job Title,Business Street,Business City,Business State,"
        "Business Postal Code,Business Country,Business Web Page,Notes,Categories\r\n";
    // A generator of its own, seeded from rows and existing, so the same arguments always give the
    // same file, apart from the contacts' own generators.
    Rng rng(0xC5F1u + static_cast<std::uint64_t>(rows) * 31 + static_cast<std::uint64_t>(existing));
    // matchShare 0.25 becomes 250 per mille after rounding; a row matches when a draw from 0..999
    // falls below that.
    const int matchPermille = static_cast<int>(matchShare * 1000.0 + 0.5);
    // fresh counts up from existing, so unmatched rows take contact numbers existing + 1, existing
    // + 2, …, whose names a file of existing contacts does not hold.
    int fresh = existing;
    // Existing contacts a row has named: a second row of the same name is added.
    std::vector<bool> named(size_t(existing) + 1, false);
    int namedAgain = 0;
    for (int row = 0; row < rows; ++row) {
        // With existing = 0 the draw is skipped altogether and every row is a new person.
        const bool match = existing > 0 && rng.below(1000) < matchPermille;
        const int contact = match ? 1 + rng.below(existing) : ++fresh;
        // A contact already named by an earlier row adds one to namedAgain, as the merge adds that
        // second row as a new contact.
        if (match) {
            if (named[size_t(contact)]) ++namedAgain;
            named[size_t(contact)] = true;
        }
        // Another address book knows the same person with other details: only the names agree.
        const ContactRecord base = makeContact(contact);
        // The seed offset of 1,000,003 gives another contact's phones, address and notes, while
        // names, e-mail, company, job and web page come from base.
        const ContactRecord other = makeContact(contact + 1000003);
        QStringList groups = base.IsCustomer.split(';', Qt::SkipEmptyParts);
        QList<QByteArray> v;
        // The two rng draws in this chain run left to right, as C++17 sequences the operands of
        // <<, so the middle initial is always drawn before the department.
        v << csvQuote(base.FirstName)
          << csvQuote(rng.chance(20) ? QString(QChar('A' + rng.below(26))) : QString())
          << csvQuote(base.LastName) << csvQuote(base.workEmail.isEmpty() ? base.homeEmail : base.workEmail)
          << csvQuote(other.homePhone) << csvQuote(other.workPhone) << csvQuote(other.homeMobile)
          << csvQuote(base.CompanyName) << csvQuote(rng.chance(30) ? QStringLiteral("Sales") : QString())
          << csvQuote(base.JobTitle) << csvQuote(oneLine(other.homeStreet)) << csvQuote(other.homeCity)
          << csvQuote(other.homeState) << csvQuote(other.homePostCode) << csvQuote(other.homeCountry)
          << csvQuote(base.workWebsite) << csvQuote(oneLine(other.Comments))
          << csvQuote(groups.join(QStringLiteral(", ")));
        chunk += v.join(',');
        chunk += "\r\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    // Example: existing 100 and 10 rows, of which three match contacts 5, 5 and 9. fresh ends at
    // 107 and namedAgain is 1, so newPeople is 7 + 1 = 8.
    if (newPeople) *newPeople = fresh - existing + namedAgain;
    return commit(file, path, error);
}

QString searchWord() {
    // A last name that, like every last name here, belongs to about one contact in 720.
    return QStringLiteral("Hartley");
}

// The last name, a group and a home city, which occur together in some contacts.
QString searchThreeWords() {
    return QStringLiteral("Hartley Friends London");
}

QString everyContactWord() {
    // The type of every contact (makeContact).
    return QStringLiteral("person");
}

} // namespace tovik::bench
