#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qm::data {

// The two logical databases of one physical connection.
enum class Db { Gestion, Compta };

// Logical column types. Each engine maps them in its Dialect.
enum class ColumnType {
    Counter,   // the row key Enr: numbered by the database, never reused
    Text,      // text of at most `size` characters
    Memo,      // long text
    Bool,      // yes/no: 0/1, never Null
    Byte,      // 0..255
    SmallInt,  // 16-bit
    Int,       // 32-bit
    Double,    // floating point (quantities, rates, coordinates; never money)
    Money,     // exact ten-thousandths
    Date,      // a day
    DateTime,  // a day and a time
    Time,      // a time of day
    Blob,      // picture or embedded object
};

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Text;
    int size = 0;              // Text only
    bool notNull = false;
    QVariant defaultValue;     // Bool columns default to 0 unless set
    bool caseInsensitive = false;  // codes, logins, member numbers: compared without case
    // Member numbers: stored in capitals whatever was typed, so that tables join on them by plain
    // comparison; what users type is still compared without case.
    bool upperCaseKey = false;

    bool isNumeric() const;
    bool isInteger() const;
    bool isTemporal() const;
};

struct IndexDef {
    QStringList columns;
    bool unique = false;
};

struct ForeignKeyDef {
    QString column;
    QString refTable;
    QString refColumn;
};

// When the upgrade of an existing database visits a table.
enum class TableCondition {
    Always,
    WhenMediaArticlesExists,  // the media trio lives only beside an existing MEDIA_articles
    WhenBilletteriesEnabled,  // hidden multi-event ticketing module and toy catalogue
};

struct TableDef {
    QString name;
    Db db = Db::Gestion;
    QList<ColumnDef> columns;  // Enr first; Locked second where the table has it; stamps last
    QList<IndexDef> indexes;
    QList<ForeignKeyDef> foreignKeys;
    TableCondition condition = TableCondition::Always;
    bool hasLocked = false;
    bool hasStamps = false;

    // Exact name first, then without case (callers' names come from the same catalogue).
    const ColumnDef* column(const QString& name) const;
    bool hasColumn(const QString& name) const { return column(name) != nullptr; }
    // Generated, unique across the database: "<table>_<columns>_ix" / "_ux".
    QString indexName(const IndexDef& index) const;
};

// Fluent writer of one table definition, in the order the table's columns stand.
class TableBuilder {
public:
    explicit TableBuilder(QString name, Db db = Db::Gestion);  // adds the Enr key

    TableBuilder& locked();  // the row-lock column, second
    TableBuilder& text(const QString& name, int size);
    TableBuilder& memo(const QString& name);
    TableBuilder& yesNo(const QString& name, bool defaultValue = false);
    TableBuilder& byte(const QString& name);
    TableBuilder& smallInt(const QString& name);
    TableBuilder& integer(const QString& name);  // LONG / INTEGER
    TableBuilder& real(const QString& name);     // SINGLE / DOUBLE that hold no money
    TableBuilder& money(const QString& name);    // CURRENCY, and amounts kept in SINGLE/DOUBLE
    TableBuilder& date(const QString& name);
    TableBuilder& dateTime(const QString& name);
    TableBuilder& time(const QString& name);
    TableBuilder& blob(const QString& name);

    TableBuilder& notNull();  // applies to the last column
    TableBuilder& noCase();   // applies to the last column
    TableBuilder& memberNumber();  // the last column holds member numbers (no case, capitals)

    TableBuilder& index(QStringList columns);
    TableBuilder& unique(QStringList columns);
    TableBuilder& foreignKey(const QString& column, const QString& refTable,
                             const QString& refColumn = QStringLiteral("Enr"));
    TableBuilder& onlyWhen(TableCondition condition);
    TableBuilder& stamps();  // the eight row stamps, last

    TableDef build() const { return def_; }
    operator TableDef() const { return def_; }

private:
    TableBuilder& add(const QString& name, ColumnType type, int size = 0);
    TableDef def_;
};

// Appends the eight row stamps (who created the row, who changed it last, how often, how long).
void addAuditColumns(TableDef& table);

}  // namespace qm::data
