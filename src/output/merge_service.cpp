#include "output/merge_service.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <algorithm>
#include <optional>

#include "core/french_format.h"
#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "output/merge_data.h"
#include "output/template_merge.h"

namespace qm::output {

namespace {

const QString kMergeTitle = QStringLiteral("Publipostage avec Word");
constexpr int kMaxFields = 256;

// Column types from the catalogue: a query gives raw stored values (amounts in ten-thousandths,
// dates as ISO text) and the column tells how to write them. The engine names the table of a
// plain column; an alias is looked up by name alone, where the settings tables do not count
// (their yes/no switches are named after the columns they show).
std::optional<data::ColumnType> columnType(const QSqlField& field) {
    const data::Catalogue& catalogue = data::Catalogue::instance();
    if (!field.tableName().isEmpty()) {
        for (data::Db db : {data::Db::Gestion, data::Db::Compta})
            if (const data::ColumnDef* c = catalogue.column(field.tableName(), field.name(), db))
                return c->type;
    }
    struct Types {
        QSet<int> plain;
        QSet<int> settings;
    };
    static const QHash<QString, Types> byName = [&catalogue] {
        QHash<QString, Types> map;
        for (data::Db db : {data::Db::Gestion, data::Db::Compta})
            for (const data::TableDef& table : catalogue.tables(db)) {
                const bool settings = table.name == QLatin1String("OPTIONS") ||
                                      table.name == QLatin1String("LICENCE");
                for (const data::ColumnDef& column : table.columns) {
                    Types& t = map[column.name.toLower()];
                    (settings ? t.settings : t.plain).insert(int(column.type));
                }
            }
        return map;
    }();
    const auto it = byName.find(field.name().toLower());
    if (it == byName.end())
        return std::nullopt;
    const QSet<int>& candidates = it->plain.isEmpty() ? it->settings : it->plain;
    if (candidates.size() != 1)
        return std::nullopt;
    return data::ColumnType(*candidates.begin());
}

QString storedValueText(data::Query& q, int i, std::optional<data::ColumnType> type) {
    const QVariant v = q.value(i);
    if (!v.isValid() || v.isNull())
        return {};
    if (!type)
        return mergeValueText(v);
    switch (*type) {
        case data::ColumnType::Money:
            return core::formatGeneral(q.money(i));
        case data::ColumnType::Date:
            return mergeValueText(data::dateFromStorage(v));
        case data::ColumnType::DateTime:
            return mergeValueText(data::dateTimeFromStorage(v));
        case data::ColumnType::Time:
            return mergeValueText(data::timeFromStorage(v));
        case data::ColumnType::Bool:
            return mergeValueText(QVariant(v.toLongLong() != 0));
        case data::ColumnType::Double:
            return mergeValueText(QVariant(v.toDouble()));
        default:
            return mergeValueText(v);
    }
}

struct QueryRows {
    std::vector<QVariantList> raw;
    std::vector<QStringList> texts;
};

// Client-side order on column names: "A, B DESC".
void sortRows(QueryRows& rows, const QSqlRecord& record, const QString& sort) {
    struct Key {
        int column;
        bool descending;
    };
    std::vector<Key> keys;
    for (const QString& part : sort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList words = part.simplified().split(QLatin1Char(' '));
        if (words.isEmpty())
            continue;
        const bool desc = words.size() > 1 &&
                          words.last().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        const int column = record.indexOf(words.first());
        if (column >= 0)
            keys.push_back({column, desc});
    }
    if (keys.empty())
        return;
    QCollator collator(core::frenchLocale());
    std::vector<size_t> order(rows.raw.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto compare = [&](const QVariant& a, const QVariant& b) {
        const bool an = a.isNull() || !a.isValid();
        const bool bn = b.isNull() || !b.isValid();
        if (an || bn)
            return an == bn ? 0 : (an ? -1 : 1);
        bool okA = false;
        bool okB = false;
        const double da = a.toDouble(&okA);
        const double db = b.toDouble(&okB);
        if (okA && okB && a.metaType().id() != QMetaType::QString)
            return da < db ? -1 : (da > db ? 1 : 0);
        return collator.compare(a.toString(), b.toString());
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        for (const Key& k : keys) {
            const int c = compare(rows.raw[x][k.column], rows.raw[y][k.column]);
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
    QueryRows sorted;
    for (size_t i : order) {
        sorted.raw.push_back(std::move(rows.raw[i]));
        sorted.texts.push_back(std::move(rows.texts[i]));
    }
    rows = std::move(sorted);
}

// Runs the statement; the last `amountColumns` columns are amounts, written as currency unless
// `plainAmounts`.
QueryRows readRows(data::Connection& conn, const QString& sql, const QVariantList& binds,
                   int amountColumns, bool plainAmounts, bool keepRaw, QSqlRecord* recordOut) {
    QueryRows rows;
    data::Query q = conn.query(sql, binds);
    const QSqlRecord record = q.record();
    const int count = record.count();
    std::vector<std::optional<data::ColumnType>> types;
    for (int i = 0; i < count; ++i) types.push_back(columnType(record.field(i)));
    while (q.next()) {
        QStringList texts;
        QVariantList raw;
        for (int i = 0; i < count; ++i) {
            if (i >= count - amountColumns) {
                if (q.value(i).isNull())
                    texts << QString();
                else if (plainAmounts)
                    texts << core::formatGeneral(q.money(i));
                else
                    texts << q.money(i).toString(core::Money::Format::Currency);
            } else {
                texts << storedValueText(q, i, types[size_t(i)]);
            }
            if (keepRaw)
                raw << q.value(i);
        }
        rows.texts.push_back(std::move(texts));
        rows.raw.push_back(std::move(raw));
    }
    if (recordOut)
        *recordOut = record;
    return rows;
}

// A new temporary data file; empty when none can be made.
QString newDataFile() {
    QTemporaryFile temp(QDir::temp().filePath(QStringLiteral("qm-fusion-XXXXXX.txt")));
    temp.setAutoRemove(false);
    if (!temp.open())
        return {};
    return temp.fileName();
}

bool writeDataFile(const QString& path, const QStringList& names,
                   const std::vector<QStringList>& records) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    MergeDataWriter writer(file);
    bool ok = writer.writeLine(names);
    for (const QStringList& r : records) ok = ok && writer.writeLine(r);
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

struct RemoveOnExit {
    QString path;
    ~RemoveOnExit() {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

}  // namespace

MergeService::MergeService(data::Connection* conn, const core::Services& services,
                           QString dataFolder, QString outputFolder, MergeEngine* engine)
    : conn_(conn), services_(services), dataFolder_(std::move(dataFolder)) {
    if (!engine) {
        ownEngine_ = std::make_unique<TemplateMergeEngine>(std::move(outputFolder));
        engine = ownEngine_.get();
    }
    engine_ = engine;
}

MergeService::~MergeService() = default;

QString MergeService::templatesFolder(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("Modèles"));
}

QString MergeService::savedListPath(const QString& dataFolder, const QString& listName) {
    return QDir(templatesFolder(dataFolder)).filePath(listName + QStringLiteral(".txt"));
}

MergeResult MergeService::writeMergeDataFile(const QString& templatePath, const QString& dataFile,
                                             const QString& fields, const QString& sql,
                                             const QVariantList& binds, const QString& sort,
                                             bool copy, const QString& target) {
    if (templatePath.isEmpty() || !QFileInfo::exists(templatePath))
        return {};
    QString file = dataFile;
    RemoveOnExit temp;
    if (!sql.isEmpty()) {
        if (!conn_)
            return {};
        QSqlRecord record;
        QueryRows rows = readRows(*conn_, sql, binds, 0, false, !sort.trimmed().isEmpty(), &record);
        if (rows.texts.empty())
            return {};
        if (!sort.trimmed().isEmpty())
            sortRows(rows, record, sort);
        file = newDataFile();
        temp.path = file;
        if (file.isEmpty() || !writeDataFile(file, splitMergeFields(fields), rows.texts))
            return {MergeResult::Status::Failed,
                    {},
                    QStringLiteral("Le fichier de données ne peut pas être écrit.")};
    }
    if (file.isEmpty() || !QFileInfo::exists(file))
        return {};
    temp.path = file;  // merged or not, the data file goes
    return mergeDataFile(templatePath, file, copy, target);
}

MergeResult MergeService::mergeDataFile(const QString& templatePath, const QString& file, bool copy,
                                        const QString& target) {
    if (copy && !target.isEmpty()) {
        QFile::remove(target);
        QFile::copy(file, target);  // a failed copy does not stop the merge
    }
    return runMerge(templatePath, file);
}

MergeResult MergeService::writeMergeDataFromArray(const QString& templatePath,
                                                  const QString& fields, const QString& sql,
                                                  const QVariantList& binds,
                                                  const QString& listName,
                                                  const std::vector<QVariantList>& values,
                                                  bool keepList, bool plainAmounts) {
    if (listName.isEmpty())
        return {};
    std::optional<core::BusyScope> busy;
    if (services_.status)
        busy.emplace(*services_.status);

    QStringList names = splitMergeFields(fields);
    if (names.size() > kMaxFields)
        names = names.mid(0, kMaxFields);
    std::vector<QStringList> records;
    if (!sql.isEmpty()) {
        if (!conn_)
            return {};
        records = readRows(*conn_, sql, binds, 5, plainAmounts, false, nullptr).texts;
    } else {
        for (const QVariantList& record : values) {
            QStringList texts;
            for (const QVariant& v : record) texts << mergeValueText(v);
            records.push_back(std::move(texts));
        }
    }

    const QString file = newDataFile();
    RemoveOnExit temp{file};
    if (file.isEmpty() || !writeDataFile(file, names, records))
        return {MergeResult::Status::Failed,
                {},
                QStringLiteral("Le fichier de données ne peut pas être écrit.")};
    if (keepList) {
        const QString saved = savedListPath(dataFolder_, listName);
        QDir().mkpath(QFileInfo(saved).absolutePath());
        QFile::remove(saved);
        QFile::copy(file, saved);  // a failed copy does not stop the merge
    }
    if (records.empty() || templatePath.isEmpty() || !QFileInfo::exists(templatePath))
        return {};
    return mergeDataFile(templatePath, file, false, {});
}

MergeResult MergeService::runMerge(const QString& templatePath, const QString& dataFile) {
    MergeResult result;
    auto report = [&](const QString& text) {
        result.status = MergeResult::Status::Failed;
        result.error = text;
        if (services_.message)
            services_.message->timedMsgBox(text, core::MsgKind::Ok, core::MsgAnswer::Ok,
                                           kMergeTitle, 30);
    };
    try {
        int status = engine_->initialise(3);
        if (status >= 0)
            status = engine_->merge(templatePath, dataFile, 0);
        if (status < 0) {
            report(QStringLiteral("Erreur (%1): %2")
                       .arg(engine_->lastErrorNumber())
                       .arg(engine_->lastErrorText()));
            return result;
        }
        result.status = MergeResult::Status::Merged;
        result.outputPath = engine_->outputPath();
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    }
    return result;
}

}  // namespace qm::output
