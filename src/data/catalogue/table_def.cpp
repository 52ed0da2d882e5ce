#include "data/catalogue/table_def.h"

namespace qm::data {

bool ColumnDef::isInteger() const {
    switch (type) {
        case ColumnType::Counter:
        case ColumnType::Bool:
        case ColumnType::Byte:
        case ColumnType::SmallInt:
        case ColumnType::Int:
            return true;
        default:
            return false;
    }
}

bool ColumnDef::isNumeric() const {
    return isInteger() || type == ColumnType::Double || type == ColumnType::Money;
}

bool ColumnDef::isTemporal() const {
    return type == ColumnType::Date || type == ColumnType::DateTime || type == ColumnType::Time;
}

const ColumnDef* TableDef::column(const QString& name) const {
    for (const ColumnDef& c : columns)
        if (c.name == name) return &c;
    for (const ColumnDef& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QString TableDef::indexName(const IndexDef& index) const {
    return name + QLatin1Char('_') + index.columns.join(QLatin1Char('_')) +
           (index.unique ? QStringLiteral("_ux") : QStringLiteral("_ix"));
}

TableBuilder::TableBuilder(QString name, Db db) {
    def_.name = std::move(name);
    def_.db = db;
    add(QStringLiteral("Enr"), ColumnType::Counter);
}

TableBuilder& TableBuilder::add(const QString& name, ColumnType type, int size) {
    ColumnDef c;
    c.name = name;
    c.type = type;
    c.size = size;
    if (type == ColumnType::Bool) {
        c.notNull = true;
        c.defaultValue = 0;
    }
    def_.columns.append(c);
    return *this;
}

TableBuilder& TableBuilder::locked() {
    def_.hasLocked = true;
    return add(QStringLiteral("Locked"), ColumnType::Bool);
}
TableBuilder& TableBuilder::text(const QString& n, int size) { return add(n, ColumnType::Text, size); }
TableBuilder& TableBuilder::memo(const QString& n) { return add(n, ColumnType::Memo); }
TableBuilder& TableBuilder::yesNo(const QString& n, bool defaultValue) {
    add(n, ColumnType::Bool);
    def_.columns.last().defaultValue = defaultValue ? 1 : 0;
    return *this;
}
TableBuilder& TableBuilder::byte(const QString& n) { return add(n, ColumnType::Byte); }
TableBuilder& TableBuilder::smallInt(const QString& n) { return add(n, ColumnType::SmallInt); }
TableBuilder& TableBuilder::integer(const QString& n) { return add(n, ColumnType::Int); }
TableBuilder& TableBuilder::real(const QString& n) { return add(n, ColumnType::Double); }
TableBuilder& TableBuilder::money(const QString& n) { return add(n, ColumnType::Money); }
TableBuilder& TableBuilder::date(const QString& n) { return add(n, ColumnType::Date); }
TableBuilder& TableBuilder::dateTime(const QString& n) { return add(n, ColumnType::DateTime); }
TableBuilder& TableBuilder::time(const QString& n) { return add(n, ColumnType::Time); }
TableBuilder& TableBuilder::blob(const QString& n) { return add(n, ColumnType::Blob); }

TableBuilder& TableBuilder::notNull() {
    def_.columns.last().notNull = true;
    return *this;
}
TableBuilder& TableBuilder::noCase() {
    def_.columns.last().caseInsensitive = true;
    return *this;
}
TableBuilder& TableBuilder::memberNumber() {
    def_.columns.last().caseInsensitive = true;
    def_.columns.last().upperCaseKey = true;
    return *this;
}
TableBuilder& TableBuilder::index(QStringList columns) {
    def_.indexes.append({std::move(columns), false});
    return *this;
}
TableBuilder& TableBuilder::unique(QStringList columns) {
    def_.indexes.append({std::move(columns), true});
    return *this;
}
TableBuilder& TableBuilder::foreignKey(const QString& column, const QString& refTable,
                                       const QString& refColumn) {
    def_.foreignKeys.append({column, refTable, refColumn});
    return *this;
}
TableBuilder& TableBuilder::onlyWhen(TableCondition condition) {
    def_.condition = condition;
    return *this;
}
TableBuilder& TableBuilder::stamps() {
    addAuditColumns(def_);
    return *this;
}

void addAuditColumns(TableDef& table) {
    table.hasStamps = true;
    auto add = [&](const char* name, ColumnType type, int size = 0) {
        ColumnDef c;
        c.name = QString::fromLatin1(name);
        c.type = type;
        c.size = size;
        table.columns.append(c);
    };
    add("Cree_le", ColumnType::DateTime);
    add("Cree_poste", ColumnType::Text, 50);
    add("Cree_par", ColumnType::Text, 50);
    add("Modifie_nombre", ColumnType::Int);
    add("Modifie_le", ColumnType::DateTime);
    add("Modifie_poste", ColumnType::Text, 50);
    add("Modifie_par", ColumnType::Text, 50);
    add("Modifie_temps", ColumnType::Int);
}

}  // namespace qm::data
