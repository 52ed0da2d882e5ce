#include "output/merge_data.h"

#include <iconv.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QIODevice>
#include <QTime>
#include <cerrno>

#include "core/french_format.h"
#include "core/money.h"

namespace qm::output {

namespace {

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`; an input sequence that cannot be converted is skipped and `bad`
    // written in its place.
    QByteArray convert(const QByteArray& in, const QByteArray& bad, int badInputLength) {
        QByteArray out;
        out.reserve(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.constData());
        size_t srcLeft = size_t(in.size());
        char buffer[1024];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, int(dst - buffer));
            if (rc == size_t(-1)) {
                if (errno == E2BIG)
                    continue;
                // Unmappable or invalid: one replacement for the offending character.
                out.append(bad);
                size_t skip = size_t(badInputLength);
                if (badInputLength == 0)
                    skip = utf8Length(static_cast<unsigned char>(*src));
                skip = std::min(skip, srcLeft);
                src += skip;
                srcLeft -= skip;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    static size_t utf8Length(unsigned char lead) {
        if (lead >= 0xF0)
            return 4;
        if (lead >= 0xE0)
            return 3;
        if (lead >= 0xC0)
            return 2;
        return 1;
    }
    iconv_t cd_;
};

}  // namespace

QByteArray toWindows1252(const QString& text) {
    // The French grouping space of our formats is U+202F, which the code page lacks; its
    // no-break space is what Windows writes there.
    QString t = text;
    t.replace(QChar(0x202F), QChar(0x00A0));
    Iconv cv("WINDOWS-1252", "UTF-8");
    if (!cv.valid())
        return t.toLatin1();
    return cv.convert(t.toUtf8(), QByteArray("?"), 0);
}

QString fromWindows1252(const QByteArray& bytes) {
    Iconv cv("UTF-8", "WINDOWS-1252");
    if (!cv.valid())
        return QString::fromLatin1(bytes);
    // The five bytes the code page leaves undefined read as "?".
    return QString::fromUtf8(cv.convert(bytes, QByteArray("?"), 1));
}

QStringList splitMergeFields(const QString& fields) {
    return fields.split(QLatin1Char(','));
}

QString cleanMergeValue(const QString& value) {
    QString v = value;
    v.remove(QLatin1Char('\n'));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return v;
}

QString mergeValueText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<core::Money>())
        return core::formatGeneral(value.value<core::Money>());
    switch (value.metaType().id()) {
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            if (dt.time() == QTime(0, 0))
                return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
            return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("HH:mm:ss"));
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("Vrai") : QStringLiteral("Faux");
        case QMetaType::Double:
        case QMetaType::Float:
            return core::formatGeneral(value.toDouble());
        default:
            return value.toString();
    }
}

bool MergeDataWriter::writeLine(const QStringList& values) {
    if (width_ < 0)
        width_ = int(values.size());
    QStringList line;
    line.reserve(width_);
    for (int i = 0; i < width_; ++i)
        line << (i < values.size() ? cleanMergeValue(values[i]) : QString());
    QByteArray bytes = toWindows1252(line.join(QLatin1Char('\t')));
    bytes.append("\r\n");
    return device_.write(bytes) == bytes.size();
}

bool readMergeDataFile(const QString& path, MergeData& data, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Le fichier de données « %1 » ne peut pas être lu.").arg(path);
        return false;
    }
    const QString text = fromWindows1252(file.readAll());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    data = MergeData{};
    if (lines.isEmpty()) {
        if (error)
            *error = QStringLiteral("Le fichier de données « %1 » est vide.").arg(path);
        return false;
    }
    data.fields = lines.takeFirst().split(QLatin1Char('\t'));
    for (const QString& line : lines) data.records.push_back(line.split(QLatin1Char('\t')));
    return true;
}

}  // namespace qm::output
