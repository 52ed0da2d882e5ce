#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace qm::payments::sepa {

// Writes a bank file line by line straight into a device: one element per line, no indentation,
// CR LF after every line (the last included), UTF-8 without byte-order mark, every value
// XML-escaped. Nothing is kept in memory but the line being written.
class SepaLineWriter {
public:
    explicit SepaLineWriter(QIODevice& out) : out_(out) {}

    // A line written as given (the declaration, the root, fixed lines).
    void raw(const QString& line);
    void open(const char* tag);
    void close(const char* tag);
    // <tag attributes>value</tag>; `attributes` is written as given.
    void leaf(const char* tag, const QString& value, const char* attributes = nullptr);

    // False once a write has failed (disk full, device closed).
    bool ok() const { return ok_; }

    static QString escaped(const QString& value);

private:
    void write(const QByteArray& bytes);

    QIODevice& out_;
    QByteArray line_;
    bool ok_ = true;
};

}  // namespace qm::payments::sepa
