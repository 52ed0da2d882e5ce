#include "payments/sepa/sepa_line_writer.h"

#include <QIODevice>

namespace qm::payments::sepa {

namespace {
constexpr char kLineEnd[] = "\r\n";
}

QString SepaLineWriter::escaped(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
            case u'&':
                out += QLatin1String("&amp;");
                break;
            case u'<':
                out += QLatin1String("&lt;");
                break;
            case u'>':
                out += QLatin1String("&gt;");
                break;
            case u'"':
                out += QLatin1String("&quot;");
                break;
            default:
                out += c;
        }
    }
    return out;
}

void SepaLineWriter::write(const QByteArray& bytes) {
    if (ok_ && out_.write(bytes) != bytes.size()) {
        ok_ = false;
    }
}

void SepaLineWriter::raw(const QString& line) {
    line_ = line.toUtf8();
    line_ += kLineEnd;
    write(line_);
}

void SepaLineWriter::open(const char* tag) {
    line_.clear();
    line_ += '<';
    line_ += tag;
    line_ += '>';
    line_ += kLineEnd;
    write(line_);
}

void SepaLineWriter::close(const char* tag) {
    line_.clear();
    line_ += "</";
    line_ += tag;
    line_ += '>';
    line_ += kLineEnd;
    write(line_);
}

void SepaLineWriter::leaf(const char* tag, const QString& value, const char* attributes) {
    line_.clear();
    line_ += '<';
    line_ += tag;
    if (attributes) {
        line_ += ' ';
        line_ += attributes;
    }
    line_ += '>';
    line_ += escaped(value).toUtf8();
    line_ += "</";
    line_ += tag;
    line_ += '>';
    line_ += kLineEnd;
    write(line_);
}

}  // namespace qm::payments::sepa
