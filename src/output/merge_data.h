#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class QIODevice;

namespace qm::output {

// Merge data files: Windows-1252 text, CR LF after every line, the field names on the first line,
// values separated by one TAB, no quoting. A value never breaks its line: tabs and carriage
// returns become spaces and line feeds are removed.

// Windows-1252 bytes of a text: the narrow no-break space of French grouping becomes the code
// page's no-break space, any other character it lacks '?'.
QByteArray toWindows1252(const QString& text);
QString fromWindows1252(const QByteArray& bytes);

// The field list as callers give it: split on ",", names kept as written (not trimmed).
QStringList splitMergeFields(const QString& fields);

// A value made safe for its line.
QString cleanMergeValue(const QString& value);

// The text a value is written as under the French regional settings: dates "dd/MM/yyyy" (with
// " HH:mm:ss" when they carry a time), numbers with a decimal comma and no grouping, amounts
// likewise, yes/no as "Vrai"/"Faux", Null as an empty text.
QString mergeValueText(const QVariant& value);

// Writes the lines of a merge data file on an open device.
class MergeDataWriter {
public:
    explicit MergeDataWriter(QIODevice& device) : device_(device) {}
    // One line of exactly `width` values (missing ones empty, extra ones dropped); the width is
    // set by the first line written.
    bool writeLine(const QStringList& values);

private:
    QIODevice& device_;
    int width_ = -1;
};

// A merge data file read back: the field names and the records, values as written.
struct MergeData {
    QStringList fields;
    std::vector<QStringList> records;
};
bool readMergeDataFile(const QString& path, MergeData& data, QString* error = nullptr);

}  // namespace qm::output
