// The contact table: element 0 is the header record, elements 1 on are contacts.
//
// A contact read from the contacts file is kept as its line for as long as nobody needs it as a
// record: the line costs a fifth of the 82 separate texts and needs no parsing. Element access
// (operator[], at, last) turns the row into a full ContactRecord on first use and keeps it so; the
// reference stays valid until the row is removed or the table replaced, also while the table grows.
// Loops over the whole table read and write single fields through field(), setField() and view(),
// which leave lines as lines.
#pragma once

#include "ContactRecord.h"

#include <QString>
#include <QStringView>
#include <QVector>
#include <initializer_list>
#include <memory>
#include <vector>

namespace tovik {

class ContactTable {
public:
    ContactTable() = default;
    explicit ContactTable(qsizetype count);
    ContactTable(qsizetype count, const ContactRecord& value);
    ContactTable(std::initializer_list<ContactRecord> records);
    // So that a table can still be set from a list of records.
    ContactTable(const QVector<ContactRecord>& records);
    ContactTable(const ContactTable& other);
    ContactTable& operator=(const ContactTable& other);
    ContactTable(ContactTable&&) noexcept = default;
    ContactTable& operator=(ContactTable&&) noexcept = default;

    qsizetype size() const { return qsizetype(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    qsizetype capacity() const { return qsizetype(m_rows.capacity()); }

    ContactRecord& operator[](qsizetype i) { return record(i); }
    const ContactRecord& operator[](qsizetype i) const { return record(i); }
    const ContactRecord& at(qsizetype i) const { return record(i); }
    ContactRecord& last() { return record(size() - 1); }
    const ContactRecord& last() const { return record(size() - 1); }

    void resize(qsizetype count);
    void reserve(qsizetype count) { m_rows.reserve(size_t(std::max<qsizetype>(count, 0))); }
    void squeeze() { m_rows.shrink_to_fit(); }
    void clear() { m_rows.clear(); }
    void append(const ContactRecord& value);
    void append(ContactRecord&& value);
    void append(const QVector<ContactRecord>& values);
    ContactTable& operator+=(const QVector<ContactRecord>& values) {
        append(values);
        return *this;
    }
    ContactRecord& emplaceBack();
    void remove(qsizetype i);
    void removeLast() { m_rows.pop_back(); }
    QVector<ContactRecord> mid(qsizetype pos, qsizetype length = -1) const;
    bool operator==(const ContactTable& other) const;

    // Appends a row from a contacts-file line (fields separated by character 31). The line is kept as
    // it stands when formatting its record gives the same line again; otherwise it is parsed now.
    void appendLine(QString line);
    // The row's line as the file holds it, when the row is kept as a line; nullptr otherwise. It
    // equals FormatContactRecordToText of the row's record.
    const QString* line(qsizetype i) const;
    // The record of row i without making it a record for good: the row's own record, or the line
    // parsed into scratch.
    const ContactRecord& view(qsizetype i, ContactRecord& scratch) const;
    // One field of row i, as the record would hold it.
    QString field(qsizetype i, ContactField f) const;
    bool fieldIsEmpty(qsizetype i, ContactField f) const;
    // Whether field f of row i equals text exactly.
    bool fieldEquals(qsizetype i, ContactField f, QStringView text) const;
    // Sets one field of row i; a row kept as a line stays one when the text needs no encoding.
    void setField(qsizetype i, ContactField f, const QString& text);

    // Rows low to high reordered so that row low + k becomes the row that was at order[k].
    void reorder(qsizetype low, const std::vector<int>& order);

private:
    struct Row {
        QString line; // the file's line while record is null; empty for an empty record
        std::unique_ptr<ContactRecord> record;
    };
    ContactRecord& record(qsizetype i) const;
    // Where field f lies in a row's line: start and size; false when the line has no such field.
    static bool span(const QString& line, ContactField f, qsizetype& start, qsizetype& size);

    mutable std::vector<Row> m_rows;
};

} // namespace tovik
