// One diary event as an object: the fields of a month-file line plus the event's creation, ownership,
// money amounts, flags and group; a reader for one month-file line, checks and classifiers, and the
// event's text, CSV, HTML and network forms.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tovik {

// Money as a count of ten-thousandths.
using Currency = qint64;
inline constexpr Currency kCurrencyUnit = 10000;

class cDiaryRecord {
public:
    // "- no details have been entered", "- no date has been entered", "- no time has been entered",
    // each with CR LF, for each field that is the empty text; "" when the event is complete.
    QString Validation() const;
    // 0 without a date or time (a numeric value of 0, "0000" included), 1 today and not yet passed,
    // 2 a later day, 3 passed.
    int IsThisEventIsReminder() const;
    // details, Reference and the note take the arguments; empty date and time become now; the amount
    // goes to AmountDebit when negative (as its size), else to AmountCredit; length becomes "1".
    void init(const QString& details, const QString& DateEvent, const QString& TimeEvent,
              const QString& Reference, Currency amount, const QString& note);

    QString TimeRemind() const { return m_TimeRemind; }
    void setTimeRemind(const QString& v) { m_TimeRemind = v; }
    QString DateRemind() const { return m_DateRemind; }
    void setDateRemind(const QString& v) { m_DateRemind = v; }
    QString status() const { return m_status; }
    void setstatus(const QString& v) { m_status = v; }
    QString Priority() const { return m_Priority; }
    void setPriority(const QString& v) { m_Priority = v; }
    QString JobToDoID() const { return m_JobToDoID; }
    void setJobToDoID(const QString& v) { m_JobToDoID = v; }
    QString url() const { return m_url; }
    void seturl(const QString& v) { m_url = v; }
    QString ContactID() const { return m_ContactID; }
    void setContactID(const QString& v) { m_ContactID = v; }
    QString ActionToPerform() const { return m_ActionToPerform; }
    void setActionToPerform(const QString& v) { m_ActionToPerform = v; }
    QString Action() const { return m_Action; }
    void setAction(const QString& v) { m_Action = v; }
    QString Reference() const { return m_Reference; }
    void setReference(const QString& v) { m_Reference = v; }
    QString length() const { return m_length; }
    void setlength(const QString& v) { m_length = v; }
    QString group() const { return m_group; }
    void setgroup(const QString& v) { m_group = v; }
    bool IsConfirmedSave() const { return m_IsConfirmedSave; }
    bool IsSavedOnServer() const { return m_IsSavedOnServer; }
    bool IsSavedOnClient() const { return m_IsSavedOnClient; }
    bool IsPrivate() const { return m_IsPrivate; }
    void setIsPrivate(bool v) { m_IsPrivate = v; }
    void setIsConfirmedSave(bool v) { m_IsConfirmedSave = v; }
    void setIsSavedOnServer(bool v) { m_IsSavedOnServer = v; }
    void setIsSavedOnClient(bool v) { m_IsSavedOnClient = v; }
    QString details() const { return m_details; }
    void setdetails(const QString& v) { m_details = v; }
    Currency AmountCredit() const { return m_AmountCredit; }
    void setAmountCredit(Currency v) { m_AmountCredit = v; }
    Currency AmountDebit() const { return m_AmountDebit; }
    void setAmountDebit(Currency v) { m_AmountDebit = v; }
    QString UserOwnedBy() const { return m_UserOwnedBy; }
    void setUserOwnedBy(const QString& v) { m_UserOwnedBy = v; }
    QString UserCreatedBy() const { return m_UserCreatedBy; }
    void setUserCreatedBy(const QString& v) { m_UserCreatedBy = v; }
    QString timeCreated() const { return m_timeCreated; }
    void settimeCreated(const QString& v) { m_timeCreated = v; }
    QString DateCreated() const { return m_DateCreated; }
    void setDateCreated(const QString& v) { m_DateCreated = v; }
    QString TimeEvent() const { return m_TimeEvent; }
    void setTimeEvent(const QString& v) { m_TimeEvent = v; }
    QString DateEvent() const { return m_DateEvent; }
    void setDateEvent(const QString& v) { m_DateEvent = v; }
    QString ID() const { return m_ID; }
    void setID(const QString& v) { m_ID = v; }

    // Does nothing.
    void Edit() {}
    // Deleting from the diary is not supported: says so in a message box.
    void Delete();
    // Does nothing; false.
    bool ImportFieldsFromText(const QString&) { return false; }
    // Copies every property of other (not the note); with no other, empties them all.
    void AssignRecord(const cDiaryRecord* other = nullptr);
    // Fills the 15 line fields from one month-file line: a length that is negative or longer than
    // three characters becomes "30" (the second case is logged), details get their character 30 as
    // CR LF and lose their LFs. The other fields keep their values.
    void GetDiaryRecordFromText(const QString& line);

    // Action "PCFile" and Reference "View", "Savrel" or "Edit".
    bool IsDiaryEventAfileAccess() const;
    // Reference "PCFile" and Action "Usage" or "PCUsage".
    bool IsDiaryEventPCUsage() const;
    // status "Private".
    bool IsDiaryEventPrivate() const;
    // Action or Reference begins with "Meeting".
    bool isDiaryRecordMeeting() const;

    // The fields of e allowed by level ("1" to "4", trimmed), each followed by separator, then lineEnd.
    // "" for a blank e, a private e, a level "0" or blank, and when this event is a PC-usage or
    // file-access event and the level is not exactly "4".
    QString FormatDiaryRecordForNetwork(const cDiaryRecord& e, const QString& separator,
                                        const QString& lineEnd, const QString& level) const;
    // The 15 line fields, each followed by separator (details with line breaks as character 30), then
    // lineEnd; "" for a blank event.
    QString FormatDiaryRecordAsCSV(const QString& separator, const QString& lineEnd) const;
    // The 15 heading names, each followed by separator, then lineEnd.
    QString FormatDiaryHeaderAsCSV(const QString& separator, const QString& lineEnd) const;
    // Two cells of a table row, the time and the details styled by the kind of event; values escaped.
    QString FormatDiaryRecordAsHTML() const;
    // monthFileLayout: the 15 line fields; else ID to status, the two amounts, ActionToPerform and
    // details. Each followed by separator; "" for a blank event.
    QString FormatAsText(const QString& separator, bool monthFileLayout) const;
    // Fills the event from a CSV line by the heading table (at least 100 entries), after init with
    // empty texts and the ID "D" + today + "0000". The line is replaced by its converted form.
    void ParseCSVRecord(QString& line, const QStringList& headings);
    // Fills the heading table (indices 0 to 99) with the canonical names of the line's headings. The
    // line is replaced by its converted form.
    void ParseCSVHeader(QString& line, QStringList& headings);

private:
    static QString FormatTimeHHMM(int hour, int minute);
    void ClearRecord();
    bool isBlank() const;

    QString m_ID;
    QString m_DateEvent;
    QString m_TimeEvent;
    QString m_DateCreated;
    QString m_timeCreated;
    QString m_UserCreatedBy;
    QString m_UserOwnedBy;
    Currency m_AmountDebit = 0;
    Currency m_AmountCredit = 0;
    QString m_details;
    bool m_IsPrivate = false;
    bool m_IsSavedOnClient = false;
    bool m_IsSavedOnServer = false;
    bool m_IsConfirmedSave = false;
    QString m_group;
    QString m_length;
    QString m_Reference;
    QString m_Action;
    QString m_ActionToPerform;
    QString m_ContactID;
    QString m_url;
    QString m_JobToDoID;
    QString m_Priority;
    QString m_note; // the note handed to init; nothing reads it
    QString m_status;
    QString m_DateRemind;
    QString m_TimeRemind;
};

// The 15 fields of a month-file line in line order, cut as ParseDiaryLine cuts them.
QStringList CutDiaryLine(const QString& line);

} // namespace tovik
