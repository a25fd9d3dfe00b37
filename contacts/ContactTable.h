// The contact table: element 0 is the header record, elements 1 on are contacts.
//
// A contact read from the contacts file is kept as its line for as long as nobody needs it as a
// record: the line costs a fraction of the 82 separate texts and needs no parsing. Lines are kept as
// the UTF-8 bytes the file holds; the loader hands in the whole file as one block, and its rows point
// into it, so that loading makes no text per line. Element access (operator[], at, last) turns the
// row into a full ContactRecord on first use and keeps it so; the reference stays valid until the row
// is removed or the table replaced, also while the table grows. Loops over the whole table read and
// write single fields through field(), setField(), fields() and view(), which leave lines as lines.
#pragma once

#include "ContactRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVector>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tovik {

// The text of UTF-8 bytes, a byte-order mark at the start included, as a piece of a line reads.
QString textOfUtf8(QByteArrayView bytes);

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
    void clear() {
        m_rows.clear();
        m_blocks.clear();
    }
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
    // The same for the bytes of a line as a file holds them, without the line end. Bytes that are not
    // UTF-8 are read as decodeLine reads them. A line that lies in the block last given to adoptBlock
    // is not copied.
    void appendLine(QByteArrayView bytes);
    // Keeps bytes (a whole file's content) for the lines that appendLine finds in them.
    void adoptBlock(const QByteArray& bytes);

    // The row's line as the file holds it, when the row is kept as a line; nullptr otherwise. It
    // equals FormatContactRecordToText of the row's record. The text is the table's: it is valid until
    // the next call.
    const QString* line(qsizetype i) const;
    // The same as UTF-8 bytes, without making a text: false, with bytes unchanged, when the row is not
    // kept as a line. The bytes are valid until the table changes.
    bool lineBytes(qsizetype i, QByteArrayView& bytes) const;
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

    // The fields of one row, for a caller that reads several fields of many rows: a kept line is
    // looked through once. Valid until the table changes.
    class Fields {
    public:
        Fields();
        // The fields the caller reads of every row: a line is then looked through in steps that pass
        // over the separators of other fields. Fields not named here read all the same, more slowly.
        void want(const std::vector<ContactField>& fields);
        bool isEmpty(ContactField f) const;
        bool equals(ContactField f, QStringView text) const;
        // The field as field() gives it, UTF-8 encoded, appended to out.
        void appendUtf8(ContactField f, std::string& out) const;
        QString text(ContactField f) const;

    private:
        friend class ContactTable;
        QByteArrayView piece(ContactField f) const;
        const ContactRecord* m_record = nullptr;
        const char* m_line = nullptr;
        qsizetype m_size = 0;
        // The separators found so far from the start of the line, and how far it was looked through:
        // a row is read only as far as the fields asked for lie.
        mutable int m_known = 0;
        mutable qsizetype m_scanned = 0;
        mutable qsizetype m_ends[kContactFieldCount];
        // For each separator number, the first wanted separator from it on (kContactFieldCount: none).
        int m_nextWanted[kContactFieldCount + 1];
    };
    void fields(qsizetype i, Fields& out) const;

    // Rows low to high reordered so that row low + k becomes the row that was at order[k].
    void reorder(qsizetype low, const std::vector<int>& order);

private:
    struct Row {
        std::unique_ptr<ContactRecord> record; // the row as a record, once it is one
        QByteArray own;                        // the line, when it lies in no block
        qsizetype offset = 0;                  // where the line starts in its block
        qsizetype size = 0;                    // the line's size in its block
        int block = -1;                        // the block holding the line; -1 for own
    };
    ContactRecord& record(qsizetype i) const;
    QByteArrayView bytes(const Row& row) const;
    // The row's line bytes to change in place, or nullptr when they are shared with another table.
    char* writableBytes(Row& row);
    void keepBytes(Row& row, QByteArrayView bytes);
    // Where field f lies in a line: start and size; false when the line has no such field.
    static bool span(QByteArrayView line, ContactField f, qsizetype& start, qsizetype& size);

    std::vector<QByteArray> m_blocks;
    mutable std::vector<Row> m_rows;
    mutable QString m_lineText; // what line() returned last
};

} // namespace tovik
